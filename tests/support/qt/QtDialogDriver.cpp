#include "tests/support/qt/QtDialogDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <exception>
#include <memory>
#include <thread>

#include "platform/qt/QtDialogBackend.h"
#include "platform/qt/QtDialogWindow.h"

namespace {

// Lives on the window thread; the script's thread reaches it only through posted calls.
struct RunState {
    bool scriptDone = false;
    QEventLoop* waitForScript = nullptr;
    std::unique_ptr<QTimer> sweeper;
};

// Puts the Qt backend in for one run and the previous one back afterwards.
class QtBackendScope {
public:
    QtBackendScope() : m_previous(&platform::CurrentDialogBackend()) { platform::SetDialogBackend(&m_backend); }
    ~QtBackendScope() { platform::SetDialogBackend(m_previous); }
    QtBackendScope(const QtBackendScope&) = delete;
    QtBackendScope& operator=(const QtBackendScope&) = delete;

private:
    platform::qt::QtDialogBackend m_backend;
    platform::DialogBackend* m_previous;
};

bool SomethingShows() {
    platform::qt::QtDialogWindow* top = QtDialogProbe::TopWindow();
    return (top != nullptr && top->isVisible()) || qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Ends what the script left open: message boxes first, then the windows from the top down.
void EndWhatIsOpen() {
    while (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        if (!box->isVisible()) break;
        box->done(QMessageBox::Ok);
    }
    const auto& windows = platform::qt::QtDialogBackend::OpenWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!(*it)->HasEnded()) (*it)->End(platform::kIdCancel);
    }
}

// From now on until the run is over, whatever opens is ended, so that DoModal returns.
void FinishScript(RunState& state) {
    state.scriptDone = true;
    state.sweeper = std::make_unique<QTimer>();
    QObject::connect(state.sweeper.get(), &QTimer::timeout, [] { EndWhatIsOpen(); });
    state.sweeper->start(10);
    EndWhatIsOpen();
    if (state.waitForScript != nullptr) state.waitForScript->quit();
}

void RunScript(RunState& state, const QtDialogDriver::Script& script) {
    QtDialogProbe probe;
    try {
        if (probe.WaitUntil(SomethingShows)) {
            script(probe);
        } else {
            ADD_FAILURE() << "the dialog's window did not show";
        }
    } catch (const std::exception& error) {
        ADD_FAILURE() << "the test script failed: " << error.what();
    } catch (...) {
        ADD_FAILURE() << "the test script failed";
    }
    PostToWindowThread([&state] { FinishScript(state); });
}

}  // namespace

int QtDialogDriver::Run(platform::CDialog& dialog, Script script) {
    if (QApplication::instance() == nullptr) {
        ADD_FAILURE() << "no QApplication: link zelt_qt_test_support into the test program";
        return -1;
    }
    QtBackendScope backend;
    RunState state;
    std::thread scriptThread([&state, &script] { RunScript(state, script); });
    int result = dialog.DoModal();
    if (!state.scriptDone) {
        QEventLoop waitForScript;
        state.waitForScript = &waitForScript;
        waitForScript.exec();
        state.waitForScript = nullptr;
    }
    scriptThread.join();
    return result;
}
