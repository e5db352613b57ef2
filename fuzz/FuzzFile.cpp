/*
 * Keeps the fuzz input in a temporary folder and aborts on any file error.
 */
#include "fuzz/FuzzFile.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

const std::string& FuzzFolder() {
    static const std::string folder = [] {
        // mkdtemp overwrites the X characters in place, so the template must be a writable string.
        std::string name = "/tmp/zelt-fuzz-XXXXXX";
        if (mkdtemp(name.data()) == nullptr) std::abort();
        return name + "/";
    }();
    return folder;
}

std::string WriteFuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = FuzzFolder() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // fclose is checked too, as buffered bytes may reach the file only then.
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
    return path;
}
