#include "app/ZELT_UpdateApp.h"
#include "platform/Application.h"

int main(int argc, char** argv) { return platform::RunApplication(argc, argv, theApp); }
