#pragma once
// The date and time shown after the firmware file's name.
#include <ctime>
#include <optional>
#include <string>

// "     (m-d-yyyy, hh:mm:ss AM)" from the file's last change in local calendar time; without
// a calendar time (the conversion failed) the fields read 0-0-0 and -1:-1:-1 AM.
std::string FirmwareDateText(const std::optional<std::tm>& local);
