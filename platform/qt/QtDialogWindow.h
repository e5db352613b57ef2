#pragma once
// The window of one dialog on Qt: builds the layout and turns Qt's events into the dialog's
// dispatch. Only EndDialog ends it; closing and keys go through the dialog's message map.
#include <QBasicTimer>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <map>

#include "platform/Dialog.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/QtControlSet.h"

namespace platform::qt {

// A message that the window posts to itself, handled in turn by the event loop.
class PostedDialogMessage : public QEvent {
public:
    PostedDialogMessage(unsigned message, WParam wParam, LParam lParam);
    static QEvent::Type EventType();

    unsigned message;
    WParam wParam;
    LParam lParam;
};

class QtDialogWindow : public QDialog {
public:
    QtDialogWindow(CDialog& dialog, const DialogTemplate& layout, QWidget* owner);

    CDialog& Dialog() const { return m_dialog; }
    const DialogTemplate& Layout() const { return m_layout; }
    QtControlSet& Controls() { return m_controls; }
    const QtControlSet& Controls() const { return m_controls; }
    QWidget* Control(int id) const { return m_controls.Find(id); }
    const QFont& LookFont() const { return m_boldFont; }


    unsigned StartTimer(unsigned id, unsigned periodMs);
    void StopTimer(unsigned id);
    void Post(unsigned message, WParam wParam, LParam lParam);

    void End(int result);
    bool HasEnded() const { return m_ended; }
    // Runs the modal loop unless the dialog already ended; returns the result given to End.
    int RunModalLoop();

    // Qt's own ways to end a dialog do nothing here.
    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void customEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyWindowStyle(QWidget* owner);
    void DispatchCommand(int id);
    void PressEnter();
    void PaintWindow();

    CDialog& m_dialog;
    const DialogTemplate& m_layout;
    DialogBaseUnits m_base;
    QFont m_dialogFont;
    QFont m_boldFont;
    QtControlSet m_controls;
    std::map<unsigned, QBasicTimer> m_timers;
    bool m_ended = false;
    int m_result = 0;
};

}  // namespace platform::qt
