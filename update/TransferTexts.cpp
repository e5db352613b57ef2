/*
 * Builds the texts of a page transfer from its numbers and failure kinds; the functions change no
 * state. A failure message is put together in order: a head, then ClosingText, then the trace
 * paragraph. LinePaceLine derives the pace of the pages from a TransferReport and compares it with
 * the least time that PageLeastMs gives for the line.
 */
#include "update/TransferTexts.h"

#include <algorithm>
#include <cstdio>

#include "resources/Strings.h"
#include "update/LineFloor.h"

namespace {
// Being a std::string, it lets + join it to the literals around it.
const std::string kProduct = kProductName;

// Text beyond 255 characters is cut off. The arguments pass through C varargs, so their types must
// match the format, and a std::string cannot be passed.
template <class... Args>
std::string Format(const char* format, Args... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}
}  // namespace

std::string ProgressLine(int page, int pageCount, int resent) {
    // The padded fields keep the line's length steady while numbers grow: page 7 of 157 takes as
    // much room as page 107.
    return Format("Sending firmware page  %3d  of  %3d.   Number of firmware pages that had to be resent = %2d",
                  page, pageCount, resent);
}

std::string BootLoaderVersionLine(const char* version) { return std::string("Boot loader version  =  ") + version; }

std::string FailureHead(FailureKind failure, int rejections) {
    switch (failure) {
        case FailureKind::NoResponse:
            return "No response from the " + kProduct + ".\n\nThis procedure is trying to update a " +
                   "ZQT Indicator that contains a TQ9.1 Radio Module" + ".";
        case FailureKind::InvalidVersion: return "Invalid version response from the " + kProduct + ".     ";
        case FailureKind::NoReady: return "No ready response from the " + kProduct + ".";
        case FailureKind::InvalidReady: return "Invalid ready response from the " + kProduct + ".     ";
        case FailureKind::EmptyFirmware:
            return "The firmware file holds no data, so there is nothing to send to the " + kProduct + ".";
        case FailureKind::PageUnreadable: return "Unable to read the temporary firmware file.";
        case FailureKind::NoPageResponse: return "No response from the " + kProduct + ".";
        case FailureKind::PageNotAccepted:
            // The product name is joined on outside Format and so takes no room in its buffer; 5
            // rejections read "Have tried 5 times".
            return Format("Have tried %d times to send the current firmware page to the ", rejections) + kProduct + ".";
        case FailureKind::SentBytesDiffer:
            return "The firmware pages sent differ from the firmware file that was checked, so the update was not "
                   "completed.";
        case FailureKind::EndMarkerUnsent:
            return "Unable to send the end of the firmware to the " + kProduct + ", so the update was not completed.";
        default: break;
    }
    // Kinds without a head here, such as PortLost, give an empty text; PortLostMessage serves that
    // one.
    return std::string();
}

std::string ClosingText() {
    // Starts with two line breaks, so it can be appended directly to a head.
    return "\n\nFirmware update terminated.\n\nIf some of the firmware file was transferred, the firmware in the " +
           kProduct + " may be corrupt.\n\nYou should retry the firmware update procedure.\n\n" +
           "If you continue to have problems, contact Quendrel Systems for support.\n" + "     Office hours " +
           kContactOfficeHours + "\n" + "     " + kContactPhone + "\n" + "     " + kContactSupportEmail + "\n" +
           "     " + kContactWeb + "\n" + "\n";
}

std::string SuccessStatus() { return kProduct + " firmware successfully updated"; }

std::string SuccessMessage() { return "The " + kProduct + " firmware has been successfully updated.     "; }

// Takes the resends out of the total before dividing. With 157 pages in 27800 ms, of which 400 ms
// went on 2 resends, 27400 / 157 gives "175 ms a page first sent".
std::string LinePaceLine(const TransferReport& transfer, std::uint32_t pagesMs, bool utf8) {
    const int pages = transfer.pagesAccepted;
    const int resent = transfer.pagesResent;
    std::string text = Format("%d %s in %.1f s", pages, pages == 1 ? "page" : "pages", pagesMs / 1000.0);
    if (resent > 0)
        text += Format(", %d %s in %.1f s", resent, resent == 1 ? "resend" : "resends", transfer.resentMs / 1000.0);
    // The subtraction is unsigned: without min, a resentMs above pagesMs would wrap to a huge time
    // instead of stopping at 0.
    const std::uint32_t firstSendsMs = pagesMs - std::min(pagesMs, transfer.resentMs);
    // Counting at least one page avoids a division by zero when none was accepted.
    const double perPage = static_cast<double>(firstSendsMs) / std::max(pages, 1);
    text += Format(", %.0f ms a page%s", perPage, resent > 0 ? " first sent" : "");
    const double least = PageLeastMs(transfer.line);
    // Without a speed the least time covers the pauses alone, so a ratio to it would say nothing
    // about the line.
    if (transfer.line.bitsPerSecond == 0)
        return text + Format(" (least %.0f ms, the pauses alone: this line has no speed)", least);
    // A pace of 200 ms against a least of 177 ms gives the ratio 1.13.
    return text + Format(" (least %.0f ms at %u baud: %.2f %s)", least, static_cast<unsigned>(transfer.line.bitsPerSecond),
                         perPage / least, utf8 ? "\u00d7" : "x");
}

std::string OpenPortFailedMessage(int port) { return Format("Unable to open serial port COM%d     ", port); }

std::string PortLostMessage(int port) { return "The serial port COM" + std::to_string(port) + " is no longer available."; }

// The message's own blanks and line breaks stay; one blank line sets the trace apart.
std::string WithTraceParagraph(const std::string& message, const std::string& tracePath) {
    // Counts the line breaks at the end, two at most, and the next step adds those lacking: a
    // message ending in one gets one more, ClosingText's two get none. The size test keeps the
    // index inside an empty or very short message.
    std::size_t breaks = 0;
    while (breaks < 2 && breaks < message.size() && message[message.size() - 1 - breaks] == '\n') ++breaks;
    return message + std::string(2 - breaks, '\n') + kTraceOfRun + tracePath;
}

// The message box escapes what it shows; the path comes from the environment.
std::string TempFolderTakenText(const std::string& folder) {
    // Joined without Format, whose buffer could cut a long path.
    return "No update can be started: the folder " + folder +
           " holds the page image of every run of this user, but it is not this user's private folder (it belongs "
           "to another user, is a link, or others can open it). Remove it, or let TMPDIR name another folder.";
}
