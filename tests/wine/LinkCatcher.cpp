// Stands in for the desktop's mail program and web browser: the tests register it as the
// program that opens mailto: and http: links, and it appends the link it was given, as one
// line, to a file.
//
//   zelt_link_catcher.exe FILE LINK
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zelt_link_catcher.exe FILE LINK (got %d arguments)\n", argc - 1);
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "a");
    if (file == nullptr) return 1;
    std::fprintf(file, "%s\n", argv[2]);
    std::fclose(file);
    return 0;
}
