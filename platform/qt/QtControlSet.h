#pragma once
// The controls of one dialog window, built from its layout and found by id.
#include <QFont>
#include <QString>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "platform/Dialog.h"
#include "platform/qt/DialogUnits.h"

class QButtonGroup;
class QWidget;

namespace platform::qt {

class QtControlSet {
public:
    using ClickHandler = std::function<void(int id)>;

    QtControlSet(QWidget& window, CDialog& dialog, DialogBaseUnits base, const QFont& boldFont, ClickHandler onClicked);

    void Build(std::span<const ControlTemplate> controls);

    QWidget* Find(int id) const;
    QString Text(int id) const;
    void SetText(int id, const QString& text);
    // Checks `check` among the radio buttons first..last and unchecks the others; 0 unchecks all.
    void CheckRadioButton(int first, int last, int check);
    int CheckedRadioButton(int first, int last) const;
    // The first control in layout order with a tab stop that can take the focus.
    QWidget* FirstTabStop() const;
    // Enter without a focused push button presses the default one of the layout, or sends command 1.
    int DefaultCommandId() const { return m_defaultCommandId; }

private:
    QWidget* Create(const ControlTemplate& control);
    QWidget* CreatePushButton(const ControlTemplate& control);
    QWidget* CreateRadioButton(const ControlTemplate& control);
    QWidget* CreateGroupBox(const ControlTemplate& control);
    QWidget* CreateBlackFrame();
    QWidget* CreateIcon();
    QWidget* CreateLinkText(const ControlTemplate& control);
    void Place(QWidget& widget, const ControlTemplate& control);

    struct Entry {
        ControlTemplate control;
        QWidget* widget;
    };

    QWidget& m_window;
    CDialog& m_dialog;
    DialogBaseUnits m_base;
    QFont m_boldFont;
    ClickHandler m_onClicked;
    std::vector<Entry> m_inLayoutOrder;
    std::map<int, QWidget*> m_byId;
    QButtonGroup* m_radioGroup = nullptr;
    int m_defaultCommandId = kIdOk;
};

}  // namespace platform::qt
