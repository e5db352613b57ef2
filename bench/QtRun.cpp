/*
 * Runs the update dialog to its end in Qt with no display and no user: a 50 ms timer plays the
 * user while DoModal runs. Each tick takes at most one step, chosen from what is showing, with an
 * open message box dealt with before any button. The result comes from the session, not from the
 * clicks.
 */
#include "bench/QtRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/qt/QtDialogBackend.h"

namespace {

QAbstractButton* Button(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* button = top->findChild<QAbstractButton*>(name);
        if (button != nullptr && button->isVisible()) return button;
    }
    return nullptr;
}

}  // namespace

bool RunWithQtOffscreen(CZELT_UpdateDlg& dialog, const CUpdateSession& session) {
    int argc = 1;
    char name[] = "zelt-bench";
    char* argv[] = {name, nullptr};
    // Qt picks its platform when QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::qt::QtDialogBackend backend;
    platform::SetDialogBackend(&backend);
    bool pressed = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->accept();
            return;
        }
        QAbstractButton* begin = Button("ctl1006");
        if (!pressed && begin != nullptr && begin->isEnabled()) {
            // Set before click(), which runs the button's handlers before it returns; a tick
            // arriving meanwhile must not press again.
            pressed = true;
            begin->click();
        } else if (pressed && begin != nullptr && begin->isEnabled() && begin->text() == "Begin Update") {
            if (QAbstractButton* done = Button("ctl2")) done->click();
        }
    });
    driver.start(50);
    dialog.DoModal();
    platform::SetDialogBackend(nullptr);
    return session.Outcome().kind == OutcomeKind::Succeeded;
}
