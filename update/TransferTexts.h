#pragma once
// Texts of the page transfer: status lines, message heads and the closing text.
#include <cstdint>
#include <string>

#include "update/RunOutcome.h"

// The caption of each failure's box: the transfer's, the port's and the page image's.
inline constexpr const char* kErrorCaption = "Firmware Update Error";
inline constexpr const char* kFailureStatus = "Firmware update failed";
inline constexpr const char* kTempFileOpenMessage = "Unable to open the temporary firmware file.               ";


std::string ProgressLine(int page, int pageCount, int resent);
std::string BootLoaderVersionLine(const char* version);
// The head of a failure's message; rejections only for PageNotAccepted.
std::string FailureHead(FailureKind failure, int rejections);
// Appended to every failure message: what happened, what to do, whom to call.
std::string ClosingText();
std::string SuccessStatus();
std::string SuccessMessage();
inline constexpr const char* kSuccessCaption = "Firmware Update Complete";
std::string OpenPortFailedMessage(int port);
// The terminal's closing line of a transfer: "157 pages in 20.7 s, 132 ms a page (1.01 × the
// line's floor)"; pages above 0.
std::string LinePaceLine(int pages, std::uint32_t ms, double floorMsPerPage);
// Why no update can start: the folder of the run folders is not the user's private one.
std::string TempFolderTakenText(const std::string& folder);
// The head of the message about a device that went away while the run was armed.
std::string PortLostMessage(int port);
