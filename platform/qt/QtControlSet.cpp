/*
 * Builds the child widgets of one dialog window from its control templates, then serves them by
 * id. Build creates, places and records each widget in template order, which matters because radio
 * grouping and the default command are gathered along the way. The id map answers reads and writes
 * of texts and checks; the layout list serves the stacking of frames and the search for the first
 * tab stop. Clicks on push and radio buttons all go out through the one handler given at
 * construction.
 */
#include "platform/qt/QtControlSet.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/QtGroupBox.h"
#include "platform/qt/QtLinkText.h"
#include "platform/qt/QtPictures.h"
#include "platform/qt/QtStaticText.h"
#include "platform/qt/QtText.h"

namespace platform::qt {

// Window and dialog are kept by reference, so both must outlive this set. No widget exists until
// Build runs.
QtControlSet::QtControlSet(QWidget& window, CDialog& dialog, DialogBaseUnits base, const QFont& boldFont,
                           ClickHandler onClicked)
    : m_window(window), m_dialog(dialog), m_base(base), m_boldFont(boldFont), m_onClicked(std::move(onClicked)) {}

void QtControlSet::Build(std::span<const ControlTemplate> controls) {
    for (const ControlTemplate& control : controls) {
        QWidget* widget = Create(control);
        Place(*widget, control);
        // A control without an id is reachable only through the layout list. If an id occurs
        // twice, the later widget takes the map entry, while both stay in the list.
        if (control.id != kNoControlId) {
            widget->setObjectName(QStringLiteral("ctl%1").arg(control.id));
            m_byId[control.id] = widget;
        }
        // An explicit hide persists when the window is shown; the other children appear together
        // with it.
        if ((control.style & StyleHidden) != 0) widget->hide();
        m_inLayoutOrder.push_back({control, widget});
    }
    // Frames lie under the controls that they surround, in their own order among themselves.
    for (auto entry = m_inLayoutOrder.rbegin(); entry != m_inLayoutOrder.rend(); ++entry)
        if (entry->control.kind == ControlKind::GroupBox) entry->widget->lower();
}

QWidget* QtControlSet::Create(const ControlTemplate& control) {
    // A control with the group mark that is no radio button ends the running radio group.
    if (control.kind != ControlKind::RadioButton && (control.style & StyleGroup) != 0) m_radioGroup = nullptr;
    switch (control.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: return CreatePushButton(control);
        case ControlKind::RadioButton: return CreateRadioButton(control);
        case ControlKind::GroupBox: return CreateGroupBox(control);
        case ControlKind::Static: return new QtStaticText(control, m_dialog, m_boldFont, &m_window);
        case ControlKind::BlackFrame: return CreateBlackFrame();
        case ControlKind::Icon: return CreateIcon();
        case ControlKind::RichEditLink: return CreateLinkText(control);
    }
    // A kind that matches no case still gets an empty widget, so Build can use the result without
    // a null check.
    return new QWidget(&m_window);
}

// Enter presses no button of its own accord: the window presses the focused push button, else
// sends the default button's command, 1 when the layout has none.
QWidget* QtControlSet::CreatePushButton(const ControlTemplate& control) {
    auto* button = new QPushButton(ToQString(control.text), &m_window);
    button->setAutoDefault(false);
    if (control.kind == ControlKind::DefPushButton) {
        button->setDefault(true);
        // With several default buttons the last one sets the command.
        m_defaultCommandId = control.id;
    }
    // Without a tab stop the Tab key skips the button, but a click still focuses it.
    if ((control.style & StyleTabStop) == 0) button->setFocusPolicy(Qt::ClickFocus);
    int id = control.id;
    // The id is copied because the template reference may not last until the click. The lambda
    // also holds this set, which must therefore live as long as the button can be clicked.
    QObject::connect(button, &QPushButton::clicked, &m_window, [this, id] { m_onClicked(id); });
    return button;
}

QWidget* QtControlSet::CreateRadioButton(const ControlTemplate& control) {
    auto* button = new QRadioButton(ToQString(control.text), &m_window);
    // All radio buttons share the window as parent, so Qt's exclusivity by parent would join them
    // into one set; the button groups separate them instead.
    button->setAutoExclusive(false);
    // A group mark starts a new group and unmarked buttons join the running one: 10 (marked), 11,
    // 12 (marked), 13 become {10, 11} and {12, 13}.
    if (m_radioGroup == nullptr || (control.style & StyleGroup) != 0) {
        m_radioGroup = new QButtonGroup(&m_window);
        m_radioGroup->setExclusive(true);
    }
    m_radioGroup->addButton(button, control.id);
    int id = control.id;
    QObject::connect(button, &QRadioButton::clicked, &m_window, [this, id] { m_onClicked(id); });
    return button;
}

QWidget* QtControlSet::CreateGroupBox(const ControlTemplate& control) {
    return new QtGroupBox(ToQString(control.text), &m_window);
}

QWidget* QtControlSet::CreateBlackFrame() {
    auto* frame = new QFrame(&m_window);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    QPalette palette = frame->palette();
    // A plain frame is drawn in the WindowText colour, so the line stays black whatever palette
    // the window has.
    palette.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(palette);
    return frame;
}

// The application's icon, at the size that a dialog shows icons.
QWidget* QtControlSet::CreateIcon() {
    auto* label = new QLabel(&m_window);
    label->setPixmap(ApplicationIcon().pixmap(32, 32));
    return label;
}

QWidget* QtControlSet::CreateLinkText(const ControlTemplate& control) {
    return new QtLinkText(control, m_dialog, &m_window);
}

void QtControlSet::Place(QWidget& widget, const ControlTemplate& control) {
    QRect rect = DialogRectToPixels(control.x, control.y, control.cx, control.cy, m_base);
    // Only an icon's position scales with the base units; its size matches the 32 x 32 pixmap,
    // whatever the template says.
    if (control.kind == ControlKind::Icon) rect.setSize({32, 32});
    widget.setGeometry(rect);
}

// An unknown id gives null. The casts in the callers pass null on, so Text returns an empty string
// and SetText does nothing.
QWidget* QtControlSet::Find(int id) const {
    auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second;
}

// Texts and states of the controls, by id.
QString QtControlSet::Text(int id) const {
    QWidget* widget = Find(id);
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    // Push and radio buttons both come through here.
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
    // Qt refuses to uncheck the checked button of an exclusive group, so without this a call to
    // CheckRadioButton with 0 could not clear the last check.
    if (exclusive) group->setExclusive(false);
    button.setChecked(checked);
    if (exclusive) group->setExclusive(true);
}
}  // namespace

// Ids in the range that are missing or belong to other kinds of control are skipped. Setting a
// check this way emits no clicked signal, so the click handler is not called.
void QtControlSet::CheckRadioButton(int first, int last, int check) {
    for (int id = first; id <= last; ++id) {
        if (auto* button = qobject_cast<QRadioButton*>(Find(id))) SetChecked(*button, id == check);
    }
}

// Returns the lowest checked id in the range, or 0 when none is checked.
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
        // Visibility is asked relative to the window, so the answer is already right before the
        // window itself is shown.
        bool canTakeFocus =
            widget->isEnabled() && widget->isVisibleTo(&m_window) && widget->focusPolicy() != Qt::NoFocus;
        // The style is tested as well because a push button without a tab stop still has a click
        // focus policy and would pass the focus test.
        if ((entry.control.style & StyleTabStop) != 0 && canTakeFocus) return widget;
    }
    return nullptr;
}

}  // namespace platform::qt
