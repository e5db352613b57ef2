/*
 * Runs one dialog from setup to teardown: builds its window and host, lets the dialog initialise,
 * loops until it ends, then dispatches Destroy. Nested calls share the list of open windows, which
 * grows and shrinks like a stack.
 */
#include "platform/qt/QtDialogBackend.h"

#include <algorithm>

#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtDialogWindow.h"

namespace platform::qt {

namespace {
std::vector<QtDialogWindow*> g_openWindows;

// Keeps the window in the list of open windows and attached to its dialog while it lives.
class OpenWindow {
public:
    OpenWindow(QtDialogWindow& window, QtDialogHost& host) : m_window(window) {
        window.Dialog().AttachHost(&host);
        g_openWindows.push_back(&window);
    }
    ~OpenWindow() {
        m_window.Dialog().AttachHost(nullptr);
        g_openWindows.erase(std::remove(g_openWindows.begin(), g_openWindows.end(), &m_window), g_openWindows.end());
    }
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;

private:
    QtDialogWindow& m_window;
};
}  // namespace

const std::vector<QtDialogWindow*>& QtDialogBackend::OpenWindows() { return g_openWindows; }

int QtDialogBackend::RunModal(CDialog& dialog, const DialogTemplate& layout) {
    QtDialogWindow window(dialog, layout, g_openWindows.empty() ? nullptr : g_openWindows.back());
    // Locals are destroyed in reverse order, so the dialog loses its host pointer before the host
    // and then the window go away.
    QtDialogHost host(window);
    OpenWindow open(window, host);
    if (dialog.OnInitDialog()) {
        if (QWidget* first = window.Controls().FirstTabStop()) first->setFocus(Qt::TabFocusReason);
    }
    int result = window.RunModalLoop();
    // Destroy goes out while the host is still attached, so its handler can still reach the
    // controls.
    dialog.Dispatch(EventKind::Destroy, 0);
    return result;
}

}  // namespace platform::qt
