// Texts and states of the controls of a dialog window, by id.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "platform/qt/QtControls.h"

namespace platform::qt {

QString QtControlSet::Text(int id) const {
    QWidget* widget = Find(id);
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title();
    return {};
}

void QtControlSet::SetText(int id, const QString& text) {
    QWidget* widget = Find(id);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
        label->update();  // a text set again repaints too, and with it the look is asked anew
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(text);
    if (auto* box = qobject_cast<QGroupBox*>(widget)) box->setTitle(text);
}

namespace {
// An exclusive group keeps one button checked; it lets go while the program sets the checks.
void SetChecked(QAbstractButton& button, bool checked) {
    QButtonGroup* group = button.group();
    bool exclusive = group != nullptr && group->exclusive();
    if (exclusive) group->setExclusive(false);
    button.setChecked(checked);
    if (exclusive) group->setExclusive(true);
}
}  // namespace

void QtControlSet::CheckRadioButton(int first, int last, int check) {
    for (int id = first; id <= last; ++id) {
        if (auto* button = qobject_cast<QRadioButton*>(Find(id))) SetChecked(*button, id == check);
    }
}

int QtControlSet::CheckedRadioButton(int first, int last) const {
    for (int id = first; id <= last; ++id) {
        auto* button = qobject_cast<QRadioButton*>(Find(id));
        if (button != nullptr && button->isChecked()) return id;
    }
    return 0;
}

QWidget* QtControlSet::FirstTabStop() const {
    for (const Entry& entry : m_inLayoutOrder) {
        QWidget* widget = entry.widget;
        bool canTakeFocus =
            widget->isEnabled() && widget->isVisibleTo(&m_window) && widget->focusPolicy() != Qt::NoFocus;
        if ((entry.control.style & StyleTabStop) != 0 && canTakeFocus) return widget;
    }
    return nullptr;
}

}  // namespace platform::qt
