#pragma once
#include <string>

namespace platform {

// Per-user integer settings under company, application and section; one half per OS.
int ReadProfileInt(const std::string& company, const std::string& app, const std::string& section,
                   const std::string& entry, int defaultValue);
bool WriteProfileInt(const std::string& company, const std::string& app, const std::string& section,
                     const std::string& entry, int value);
// The file that holds those settings; empty where the system keeps them elsewhere (the registry).
std::string ProfileFilePath(const std::string& company, const std::string& app);

}  // namespace platform
