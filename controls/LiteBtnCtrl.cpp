/*
 * Runs a flat button that paints itself from a few fields: texts, caption style, background colour
 * and four edge lines. Mouse handlers change those fields, then call DrawCaptions(), which
 * repaints at once, and emit their signal last. Hover starts with a mouse move and ends when
 * Timer1 finds the pointer elsewhere. Both constructors run setup() before setting the texts,
 * since each text setter already draws.
 */
#include "LiteBtnCtrl.h"
#include "HandCursor.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

LiteBtnCtrl::LiteBtnCtrl(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    // The name must be set first, because InitProperties() takes the caption from it.
    setObjectName(name);
    setup();
    InitProperties();
}

LiteBtnCtrl::LiteBtnCtrl(const QString& name, const LiteBtnCtrlSettings& design, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    setup();
    setCaption(design.Caption.value_or(name));
    setHotKeyCaption(design.HotKeyCaption);
    setCaptionStyle(design.CaptionStyle);
}

void LiteBtnCtrl::setup()
{
    // Without tracking, moves arrive only while a mouse button is held, and hover would not start.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // paintEvent() fills the whole face itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(hand_cursor());
    Timer1.setInterval(10);
    connect(&Timer1, &QTimer::timeout, this, &LiteBtnCtrl::Timer1_Timer);
    setEdges(syscolor::ButtonHighlight, syscolor::ButtonShadow);
    // The handler ignores its argument; this call places the edge lines for the current size
    // before any real resize arrives.
    resizeEvent(nullptr);
}

QFont LiteBtnCtrl::captionFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    return f;
}

void LiteBtnCtrl::setCaptionStyle(int style)
{
    captionStyle_ = style;
    DrawCaptions(false);
}

void LiteBtnCtrl::setCaption(const QString& text)
{
    caption_ = text;
    DrawCaptions(false);
}

void LiteBtnCtrl::setHotKeyCaption(const QString& text)
{
    hotKeyCaption_ = text;
    DrawCaptions(false);
}

void LiteBtnCtrl::InitProperties()
{
    setCaption(objectName());
    setHotKeyCaption(QString());
    // The store's default is 2, so WriteProperties() does write the style of a newly placed
    // button.
    setCaptionStyle(1);
}

void LiteBtnCtrl::ReadProperties(const PropertyBag& bag)
{
    // Each setting is applied as it is read: if a later one has the wrong kind and throws, the
    // earlier ones stay set.
    setCaption(bag.readString("Caption", objectName()));
    setHotKeyCaption(bag.readString("HotKeyCaption", QString()));
    setCaptionStyle(bag.readInt("CaptionStyle", 2));
}

void LiteBtnCtrl::WriteProperties(PropertyBag& bag) const
{
    bag.WriteProperty("Caption", caption_, objectName());
    bag.WriteProperty("HotKeyCaption", hotKeyCaption_, QString());
    bag.WriteProperty("CaptionStyle", captionStyle_, 2);
}

bool LiteBtnCtrl::IsCursorOver() const
{
    // widgetAt() gives the topmost widget, so a window covering the button counts as the pointer
    // having left.
    return QApplication::widgetAt(QCursor::pos()) == this;
}

// Draws at once; only the press draws its texts moved. Any later paint (an expose while the button is
// held included) draws them unshifted.
void LiteBtnCtrl::DrawCaptions(bool pressed)
{
    pressed_ = pressed;
    drawPressed_ = pressed;
    // This has to be repaint(): a delayed update() would paint after drawPressed_ is reset and
    // lose the shift.
    repaint();
    drawPressed_ = false;
}

void LiteBtnCtrl::setVisible(bool on)
{
    visible_ = on;
    QWidget::setVisible(on);
}

void LiteBtnCtrl::setEdges(OleColor topLeft, OleColor bottomRight)
{
    lineTop_.color = lineLeft_.color = topLeft;
    lineRight_.color = lineBottom_.color = bottomRight;
}

void LiteBtnCtrl::resizeEvent(QResizeEvent*)
{
    const int w = width(), h = height();
    // Only the coordinates that depend on the size are set; the others stay 0. At 90 x 26 the top
    // line covers x 0 to 88 and the right line x 89, y 0 to 25, so the corner has the right line's
    // colour.
    lineTop_.p2.setX(w - 1);
    lineLeft_.p2.setY(h - 1);
    lineRight_.p1.setX(w - 1);
    lineRight_.p2 = QPoint(w - 1, h);
    lineBottom_.p1.setY(h - 1);
    lineBottom_.p2 = QPoint(w, h - 1);
}

void LiteBtnCtrl::mouseMoveEvent(QMouseEvent*)
{
    // One MouseOver per visit: further moves are ignored until the timer ends the hover.
    if (hover_) return;
    backColor_ = syscolor::InfoBackground;
    DrawCaptions(false);
    hover_ = true;
    Timer1.start();
    emit MouseOver();
}

void LiteBtnCtrl::Timer1_Timer()
{
    if (IsCursorOver()) return;
    Timer1.stop();
    hover_ = false;
    backColor_ = syscolor::ButtonFace;
    DrawCaptions(false);
    emit MouseLeave();
}

void LiteBtnCtrl::mousePressEvent(QMouseEvent*)
{
    setEdges(syscolor::ButtonShadow, syscolor::ButtonHighlight);
    DrawCaptions(true);
}

void LiteBtnCtrl::mouseReleaseEvent(QMouseEvent*)
{
    setEdges(syscolor::ButtonHighlight, syscolor::ButtonShadow);
    DrawCaptions(false);
    // Click comes last, so its handlers find the button already raised.
    emit Click();
}

// The second press of a double-click is not reported as a press; its release still is.
void LiteBtnCtrl::mouseDoubleClickEvent(QMouseEvent*) {}

void LiteBtnCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), to_qcolor(backColor_));
    const int r = width(), b = height();
    // The corners are inclusive, hence the extra -1. At 90 x 26 the text box runs from (5, 5) to
    // (84, 20), and pressed from (6, 6) to (85, 21): same size, moved by one pixel.
    const QRect text = drawPressed_ ? QRect(QPoint(6, 6), QPoint(r - 4 - 1, b - 4 - 1))
                                : QRect(QPoint(5, 5), QPoint(r - 5 - 1, b - 5 - 1));
    p.setFont(captionFont());
    p.setPen(Qt::black);
    const int single = Qt::TextSingleLine | Qt::TextShowMnemonic;
    switch (captionStyle_) {
    case 0:
        p.drawText(text, single | Qt::AlignVCenter | Qt::AlignLeft, caption_);
        p.drawText(text, single | Qt::AlignVCenter | Qt::AlignRight, hotKeyCaption_);
        break;
    case 1:
        p.drawText(text, single | Qt::AlignVCenter | Qt::AlignHCenter, caption_);
        p.drawText(text, single | Qt::AlignVCenter | Qt::AlignRight, hotKeyCaption_);
        break;
    case 2:
        p.drawText(text, Qt::TextWordWrap | Qt::TextShowMnemonic | Qt::AlignTop | Qt::AlignHCenter,
                   caption_);
        p.drawText(text, single | Qt::AlignBottom | Qt::AlignRight, hotKeyCaption_);
        break;
    // Any other style draws no text, but the face and edges still appear.
    default:
        break;
    }
    for (const Line* l : {&lineTop_, &lineLeft_, &lineRight_, &lineBottom_}) drawLine(p, *l);
}

// A one-pixel line from p1 up to, not including, p2.
void LiteBtnCtrl::drawLine(QPainter& p, const Line& l) const
{
    // The loop ends only on meeting p2 exactly, so lines must be horizontal or vertical. A line of
    // no length or running backwards, as on an empty widget, gives a zero step and is skipped.
    const QPoint d(l.p2.x() > l.p1.x() ? 1 : 0, l.p2.y() > l.p1.y() ? 1 : 0);
    if (d.isNull()) return;
    p.setPen(to_qcolor(l.color));
    for (QPoint q = l.p1; q != l.p2; q += d) p.drawPoint(q);
}
