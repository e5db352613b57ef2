#pragma once
// The fuzzer's bytes as a file, for readers that take a path: one private folder per process,
// the same file rewritten for every input.
#include <cstddef>
#include <cstdint>
#include <string>

// The folder, made once, ending in '/'.
const std::string& FuzzFolder();
// Writes the bytes to FuzzFolder() + name and returns the path.
std::string WriteFuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size);
