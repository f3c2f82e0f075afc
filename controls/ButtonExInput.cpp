/*
 * Turns Qt's input events into the button's own events and redraws the button as its state
 * changes. Buttons, modifiers and keys are first translated to the numbers the signals carry;
 * mouse positions go out in twips, drag positions in pixels. A mouse move starts Timer1, which
 * polls the pointer and ends the hover once it has left. A mouse click needs a left press, which
 * sets leftArmed_, and a release on the shape.
 */
#include "ButtonEx.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QToolTip>

namespace {

short vb_button(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// One bit for each held button, so left and right together give 3.
short vb_buttons(Qt::MouseButtons bs)
{
    return short((bs & Qt::LeftButton ? 1 : 0) | (bs & Qt::RightButton ? 2 : 0) |
                 (bs & Qt::MiddleButton ? 4 : 0));
}

short vb_shift(Qt::KeyboardModifiers m)
{
    return short((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                 (m & Qt::AltModifier ? 4 : 0));
}

// The key code the windows know (the virtual-key numbering).
short vb_key_code(int key)
{
    // Qt's codes for these keys equal the virtual-key numbers: A is 65, 0 is 48.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
        key == Qt::Key_Space)
        return short(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return short(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // A key not listed gives the low 16 bits of its Qt code.
    default: return short(key & 0xFFFF);
    }
}

} // namespace

bool ButtonEx::event(QEvent* e)
{
    if (e->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent*>(e)->shortcutId() == accessKeyId_) {
        RaiseEventByName(QStringLiteral("Click"));
        return true;
    }
    // The tip belongs to the picture, not to the whole button. Returning true keeps QWidget from
    // handling the event as well.
    if (e->type() == QEvent::ToolTip) {
        const QPoint p = static_cast<QHelpEvent*>(e)->pos();
        if (!s_.ToolTipText.isEmpty() && imgPicture_.hasImage() && imgPicture_.rect().contains(p))
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), s_.ToolTipText, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void ButtonEx::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) {
        // The attribute is also set while a parent is disabled, so s_.Enabled follows the
        // effective state. When it already holds that state, nothing is redrawn.
        const bool enabled = !testAttribute(Qt::WA_Disabled);
        if (enabled != s_.Enabled) {
            s_.Enabled = enabled;
            if (enabled) currentState_ = Up;
            redraw();
        }
    } else if (e->type() == QEvent::FontChange) {
        redraw();
    }
    QWidget::changeEvent(e);
}

void ButtonEx::focusInEvent(QFocusEvent*)
{
    focusOrDefault_ = true;
    redraw();
}

void ButtonEx::focusOutEvent(QFocusEvent*)
{
    focusOrDefault_ = false;
    redraw();
}

void ButtonEx::keyPressEvent(QKeyEvent* e)
{
    RaiseEventByName(QStringLiteral("KeyDown"), {vb_key_code(e->key()), vb_shift(e->modifiers())});
    const QString t = e->text();
    // Keys without text, such as the arrows, raise no KeyPress, and neither do characters above
    // 255. Enter raises KeyDown and then KeyPress, both with 13.
    if (t.size() == 1 && t[0].unicode() < 256)
        RaiseEventByName(QStringLiteral("KeyPress"), {t[0].unicode()});
    QWidget::keyPressEvent(e);
}

void ButtonEx::keyReleaseEvent(QKeyEvent* e)
{
    RaiseEventByName(QStringLiteral("KeyUp"), {vb_key_code(e->key()), vb_shift(e->modifiers())});
    QWidget::keyReleaseEvent(e);
}

void ButtonEx::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) leftArmed_ = true;
    onMouseDown(vb_button(e->button()), vb_shift(e->modifiers()), e->position().toPoint());
}

// The surface reports the second press of a double-click as a double-click only.
void ButtonEx::mouseDoubleClickEvent(QMouseEvent*) { leftArmed_ = false; }

void ButtonEx::mouseMoveEvent(QMouseEvent* e)
{
    onMouseMove(vb_buttons(e->buttons()), vb_shift(e->modifiers()), e->position().toPoint());
}

// A left press and release on the button's shape is a click.
void ButtonEx::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    onMouseUp(vb_button(e->button()), vb_shift(e->modifiers()), p);
    if (e->button() != Qt::LeftButton) return;
    // Tested after onMouseUp(), so against the mask and size the Up redraw has left, and MouseUp
    // comes before Click. The release that ends a double-click finds leftArmed_ false and raises
    // no second Click.
    const bool click = leftArmed_ && isInsideShape(p);
    leftArmed_ = false;
    if (click) RaiseEventByName(QStringLiteral("Click"));
}

bool ButtonEx::isInsideShape(QPoint p) const
{
    // An empty mask means that none is set; the whole rectangle then counts.
    return rect().contains(p) && (mask().isEmpty() || mask().contains(p));
}

void ButtonEx::onMouseDown(int button, int shift, QPoint p)
{
    if (button == 1) {
        // Must be read before drawState() changes the state: a press on a button already Down
        // stores 1, any other left press 0.
        s_.Value = currentState_ == Down ? 1 : 0;
        drawState(Down, true);
    }
    RaiseEventByName(QStringLiteral("MouseDown"), {button, shift, toTwipsX(p.x()), toTwipsY(p.y())});
}

void ButtonEx::onMouseMove(int button, int shift, QPoint p)
{
    // The move that starts the timer changes no state; the Over look comes with the next one.
    // button holds all held buttons here, so left plus right (3) redraws nothing.
    if (containerUserMode() && !Timer1.isActive()) {
        Timer1.start();
    } else if (button == 0 && currentState_ != Over) {
        RedrawState(Over);
    } else if (button == 1 && currentState_ != Down) {
        RedrawState(Down);
    }
    // The same limits as in Timer1_Timer(), so both agree on what is inside: at width 80, x = 80
    // still counts. The mask plays no part.
    if (p.x() < 0 || p.y() < 0 || p.x() > width() || p.y() > height()) return;
    RaiseEventByName(QStringLiteral("MouseEnter"));
    RaiseEventByName(QStringLiteral("MouseMove"), {button, shift, toTwipsX(p.x()), toTwipsY(p.y())});
}

void ButtonEx::onMouseUp(int button, int shift, QPoint p)
{
    if (button == 1) RedrawState(Up);
    RaiseEventByName(QStringLiteral("MouseUp"), {button, shift, toTwipsX(p.x()), toTwipsY(p.y())});
}

void ButtonEx::Timer1_Timer()
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    if (p.x() >= 0 && p.y() >= 0 && p.x() <= width() && p.y() <= height()) return;
    // onMouseMove() tests for an idle timer, so it has to stop here for the next hover to start it
    // again.
    Timer1.stop();
    RaiseEventByName(QStringLiteral("MouseExit"));
    if (currentState_ != Up) RedrawState(Up);
}

void ButtonEx::dragEnterEvent(QDragEnterEvent* e)
{
    const QPoint p = e->position().toPoint();
    // The last argument tells the phase of the drag: 0 for entering, 2 for moving, 1 for leaving.
    emit OLEDragOver(e->mimeData(), int(e->dropAction()), vb_buttons(e->buttons()),
                     vb_shift(e->modifiers()), p.x(), p.y(), 0);
    e->acceptProposedAction(); // so that the moves, the leave and the drop are reported too
    RedrawState(Over);
}

void ButtonEx::dragMoveEvent(QDragMoveEvent* e)
{
    const QPoint p = e->position().toPoint();
    emit OLEDragOver(e->mimeData(), int(e->dropAction()), vb_buttons(e->buttons()),
                     vb_shift(e->modifiers()), p.x(), p.y(), 2);
}

void ButtonEx::dragLeaveEvent(QDragLeaveEvent*)
{
    // Leaving has no data or position to report, so a slot must be ready for a null Data.
    emit OLEDragOver(nullptr, 0, 0, 0, 0, 0, 1);
    RedrawState(Up);
}

void ButtonEx::dropEvent(QDropEvent* e)
{
    const QPoint p = e->position().toPoint();
    emit OLEDragDrop(e->mimeData(), int(e->dropAction()), vb_buttons(e->buttons()),
                     vb_shift(e->modifiers()), p.x(), p.y());
}
