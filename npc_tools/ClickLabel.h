#pragma once

#include <QLabel>

// A label or picture box that reports mouse presses (button as 1 left, 2 right, 4 middle, and the
// position) and clicks (a left press released over it).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr) : QLabel(parent) {}

signals:
    void pressed(int button, QPoint at);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool left_down_ = false;
};

// The button number of a mouse button: 1 left, 2 right, 4 middle, 0 any other.
int mouse_button_number(Qt::MouseButton b);
