/*
 * Turns mouse events into press and click signals; left_down_ carries a left press over to its
 * release, so a release without one emits no click.
 */
#include "ClickLabel.h"

#include <QMouseEvent>

int mouse_button_number(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

void ClickLabel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        left_down_ = true;
    emit pressed(mouse_button_number(e->button()), e->position().toPoint());
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // Saved before the reset below clears it.
    const bool was_down = left_down_;
    if (e->button() == Qt::LeftButton)
        left_down_ = false;
    if (was_down && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}
