// Loads each DLL named on its command line by its bare name, as a program without a limited
// search would: run beside planted DLLs, it shows that they are loaded when nothing keeps
// them out. Prints one line per name; exits 1 when any could not be loaded.
//
//   zelt_planted_probe NAME...
#include <cstdio>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

int main(int argc, char** argv) {
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        bool loaded = LoadLibraryA(argv[i]) != nullptr;
        std::printf("%s %s\n", argv[i], loaded ? "loaded" : "not loaded");
        if (!loaded) status = 1;
    }
    return status;
}
