// The command line: arguments split at NUL bytes, as a shell or a shortcut hands them over.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) arguments.emplace_back();
        else arguments.back() += static_cast<char>(data[i]);
    }
    std::uint8_t port = 255;
    std::string tracePath;
    CCommandLine parser(port, tracePath);
    platform::ParseArguments(arguments, parser);
    // A port is 1 to 100, or none at all.
    if (port != 255 && (port < 1 || port > 100)) __builtin_trap();
    return 0;
}
