/*
 * Drags a window by its bare surface through an event filter installed on it. A press records the
 * pointer and window positions, moves hand the drag to the window system or shift the window
 * themselves, and a release ends it. The filter is a child of its window, which therefore deletes
 * it.
 */
#include "Window.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

// Moves its window while the left button, pressed on the window's own
// surface, is held. Uses the window system's move when it offers one.
class SurfaceDrag : public QObject {
public:
    explicit SurfaceDrag(QWidget* w) : QObject(w), window_(w) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != window_)
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress: press(static_cast<QMouseEvent*>(e)); break;
        case QEvent::MouseMove: move(static_cast<QMouseEvent*>(e)); break;
        case QEvent::MouseButtonRelease: dragging_ = false; break;
        default: break;
        }
        // False lets the window handle the event as well.
        return false;
    }

private:
    void press(QMouseEvent* e)
    {
        dragging_ = e->button() == Qt::LeftButton && !window_->childAt(e->position().toPoint());
        system_move_ = false;
        press_global_ = e->globalPosition().toPoint();
        start_pos_ = window_->pos();
    }

    void move(QMouseEvent* e)
    {
        if (!dragging_ || !(e->buttons() & Qt::LeftButton))
            return;
        if (system_move_)
            return;
        QWindow* handle = window_->windowHandle();
        if (handle && handle->startSystemMove()) {
            system_move_ = true;
            return;
        }
        // Measured from the press, not the last event: window at (100, 50), press at (300, 200),
        // pointer at (310, 190) gives (110, 40).
        window_->move(start_pos_ + (e->globalPosition().toPoint() - press_global_));
    }

    QWidget* window_;
    bool dragging_ = false;
    bool system_move_ = false;
    QPoint press_global_;
    QPoint start_pos_;
};

}  // namespace

void enable_surface_drag(QWidget* w)
{
    if (w)
        w->installEventFilter(new SurfaceDrag(w));
}

}  // namespace ui
