// What a run shows: each status line and box goes to the view, and into the run's trace.
#include "update/TransferTexts.h"
#include "update/UpdateSession.h"

namespace {

const char* StatusKind(StatusLine line) {
    switch (line) {
        case StatusLine::BootLoader: return "status-boot-loader";
        case StatusLine::FirmwareFile: return "status-firmware-file";
        case StatusLine::Progress: return "status-progress";
        case StatusLine::Result: return "status-result";
        case StatusLine::Step: return "status-step";
    }
    return "status";
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

void CUpdateSession::ShowStatus(StatusLine line, const std::string& text) {
    m_recorder.Trace().Event(StatusKind(line), text);
    m_view->ShowStatus(line, text);
}

// The first box of a run is the one that says why it ended. A box that tells a run's end waits
// for the user, who may never answer it: the record is written before it opens.
bool CUpdateSession::RecordMessage(const std::string& text, const std::string& caption) {
    m_recorder.Trace().Event("message", caption + ": " + text);
    m_recorder.NoteMessage(FirstLine(text));
    return WriteRecordIfDue();
}

void CUpdateSession::ShowMessage(const std::string& text, const std::string& caption, platform::MessageIcon icon) {
    RecordMessage(text, caption);
    m_view->ShowMessage(text, caption, icon);
}

// A failure that ends the run names the trace just written, for the user to send to support.
void CUpdateSession::ShowFailure(const std::string& text, platform::MessageIcon icon) {
    m_view->ShowProgress(platform::ProgressState::Error, m_transfer.pagesAccepted, m_transfer.pageCount);
    m_view->RequestAttention();
    m_bTraceInBox = RecordMessage(text, kErrorCaption) && m_recorder.Last().traceWritten;
    const std::string shown = m_bTraceInBox ? WithTraceParagraph(text, m_recorder.Last().tracePath) : text;
    m_view->ShowMessage(shown, kErrorCaption, icon);
    m_view->ShowProgress(platform::ProgressState::None, 0, 0);
}
