#pragma once
// A static text control. Before each repaint it asks the dialog how its text should look,
// so the rule for bold and coloured lines lives in the dialog alone.
#include <QFont>
#include <QLabel>

#include "platform/Dialog.h"

namespace platform::qt {

// Qt text flags for the style bits of a static text.
int StaticTextFlags(unsigned style);

class QtStaticText : public QLabel {
public:
    QtStaticText(const ControlTemplate& control, CDialog& dialog, const QFont& boldFont, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ControlLook AskLook();
    QColor TextColor(const ControlLook& look) const;

    int m_id;
    int m_flags;
    CDialog& m_dialog;
    QFont m_boldFont;
};

}  // namespace platform::qt
