#pragma once
// Texts of the page transfer: status lines, message heads and the closing text.
#include <cstdint>
#include <string>

#include "update/RunOutcome.h"
#include "update/TransferReport.h"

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
// The terminal's closing line of a transfer that sent pages: "157 pages in 27.8 s, 177 ms a page
// (least 177 ms at 38400 baud: 1.00 ×)". The pace is the first sends'; resends are named on
// their own, and a line without a speed gets no ratio. pagesMs: from the first page's start to
// the last page accepted. Without UTF-8 the text is plain ASCII.
std::string LinePaceLine(const TransferReport& transfer, std::uint32_t pagesMs, bool utf8);
// Why no update can start: the folder of the run folders is not the user's private one.
std::string TempFolderTakenText(const std::string& folder);
// The head of the message about a device that went away while the run was armed.
std::string PortLostMessage(int port);
// A failed run's box names the trace that support asks for, in a last paragraph of its own
// after the message as it stands: "Trace of this run: " and the trace's path.
inline constexpr const char* kTraceOfRun = "Trace of this run: ";
std::string WithTraceParagraph(const std::string& message, const std::string& tracePath);
