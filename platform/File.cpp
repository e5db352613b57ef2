/*
 * Reads a file whole, in blocks of up to 4096 bytes.
 */
#include "platform/File.h"

namespace platform {

bool ReadWholeFile(const std::string& path, std::string& text, std::int64_t longest) {
    File file;
    if (!file.Open(path, File::Mode::Read, longest)) return false;
    // A failed open leaves text untouched; a read error leaves what came before it.
    text.clear();
    char block[4096];
    for (std::int64_t got; (got = file.Read(block, sizeof block)) != 0;) {
        if (got < 0) return false;
        text.append(block, static_cast<std::size_t>(got));
    }
    return true;
}

}  // namespace platform
