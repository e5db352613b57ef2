#pragma once
// A group box drawn the way the layouts expect it: the frame's top line runs through the middle
// of the title, which sits at the left on the window's background.
#include <QGroupBox>

namespace platform::qt {

class QtGroupBox : public QGroupBox {
public:
    QtGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform::qt
