#include "platform/qt/QtInterrupts.h"

#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <string>

#include "platform/TerminalRun.h"
#include "platform/qt/QtDialogBackend.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/terminal/ProgressLine.h"
#include "platform/terminal/TerminalText.h"
#include "platform/terminal/WordWrap.h"

namespace platform::qt {

namespace {

// What the run says about an interrupt goes where the signal came from: the terminal that
// started the window.
class ErrorConsole : public TerminalConsole {
public:
    void PrintLine(const std::string& text) override {
        const std::string escaped = EscapeForTerminal(text);
        const bool terminal = isatty(STDERR_FILENO) == 1;
        std::fprintf(stderr, "%s\n", (terminal ? WrapToWidth(escaped, TerminalColumns(STDERR_FILENO)) : escaped).c_str());
        std::fflush(stderr);
    }
    void PrintError(const std::string& text) override { PrintLine(text); }
    bool InputIsTerminal() const override { return false; }
    bool ShowsUtf8() const override { return TerminalIsUtf8(); }
};

ErrorConsole& Console() {
    static ErrorConsole console;
    return console;
}

// Once the run is finished, it has its last word and the program's window (the first) ends as
// its Cancel ends it.
bool EndWhenFinished() {
    TerminalRun* run = CurrentTerminalRun();
    const auto& windows = QtDialogBackend::OpenWindows();
    if (run == nullptr || windows.empty() || !run->Finished()) return false;
    run->Finish(Console());
    windows.front()->Dialog().Dispatch(EventKind::Command, kIdCancel);
    return true;
}

// The box that tells a run's end is answered as OK would answer it: the run is recorded already,
// and the handler that opened it goes on to its end.
void CloseMessageBoxes() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->isVisible()) box->done(QMessageBox::Ok);
    }
}

}  // namespace

void WatchInterrupts(int interruptFd, QObject& owner) {
    if (interruptFd < 0) return;
    auto* notifier = new QSocketNotifier(interruptFd, QSocketNotifier::Read, &owner);
    // A run stopped by an interrupt ends in its own time (a transfer after its page in flight).
    auto* check = new QTimer(&owner);
    check->setInterval(50);
    QObject::connect(check, &QTimer::timeout, check, [check] {
        if (EndWhenFinished()) check->stop();
    });
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [interruptFd, check] {
        char byte = 0;
        // One byte for each signal, so a second one is a second interrupt.
        while (read(interruptFd, &byte, 1) == 1) {
            TerminalRun* run = CurrentTerminalRun();
            if (run == nullptr) continue;
            run->OnInterrupt(Console());
            if (run->OnlyEndMessageLeft()) CloseMessageBoxes();
        }
        if (!EndWhenFinished()) check->start();
    });
}

}  // namespace platform::qt
