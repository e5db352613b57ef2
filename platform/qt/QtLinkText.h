#pragma once
// A link control: a one-line text that, once shown as a link, is drawn as one and reports the
// mouse on its link and the gain of the focus to the dialog as EventKind::Notify. It is no tab
// stop; a click gives it the focus, as a rich edit control takes it.
#include <QLabel>

#include "platform/Dialog.h"

namespace platform::qt {

class QtLinkText : public QLabel {
public:
    QtLinkText(const ControlTemplate& control, CDialog& dialog, QWidget* parent);

    // The whole text becomes one link.
    void ShowAsLink();
    bool IsLink() const { return m_isLink; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool OnLink(const QPointF& position) const;
    void ReportMouse(QMouseEvent* event, NotifyCode code);
    void Report(NotifyCode code);

    int m_id;
    CDialog& m_dialog;
    bool m_isLink = false;
};

}  // namespace platform::qt
