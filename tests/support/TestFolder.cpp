/*
 * Gives a test its own temporary folder, with file access in binary so that bytes come back
 * unchanged.
 */
#include "tests/support/TestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TestFolder::TestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelt-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern must be writable and afterwards holds
    // the real path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern + "/";
}

TestFolder::~TestFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

void TestFolder::WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(m_path + name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TestFolder::ReadFile(const std::string& name) const { return ReadWholeFile(m_path + name); }

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
