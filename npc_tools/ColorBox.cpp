/*
 * Shows one colour as a filled box and lets it be dragged to another box. The press position is
 * remembered, a long enough move with the left button held starts the drag, and the receiving box
 * only emits dropped(), without taking over the colour itself.
 */
#include "ColorBox.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

const QString ColorBox::kMime = QStringLiteral("application/x-quorvane-tint-colour");

QColor ole_to_qcolor(qint32 colour)
{
    const quint32 c = quint32(colour);
    // The low byte is red: 0x000080FF gives red 255, green 128, blue 0.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

ColorBox::ColorBox(qint32 colour, QWidget* parent) : ClickLabel(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setColor(colour);
}

void ColorBox::setColor(qint32 colour)
{
    colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, ole_to_qcolor(colour));
    setPalette(p);
}

void ColorBox::mousePressEvent(QMouseEvent* e)
{
    // The drag distance in mouseMoveEvent is measured from here.
    press_at_ = e->position().toPoint();
    ClickLabel::mousePressEvent(e);
}

void ColorBox::mouseMoveEvent(QMouseEvent* e)
{
    if (!drag_source_ || !(e->buttons() & Qt::LeftButton) ||
        (e->position().toPoint() - press_at_).manhattanLength() < QApplication::startDragDistance())
        return;
    auto* mime = new QMimeData;
    // The whole value travels as signed decimal text, top byte included.
    mime->setData(kMime, QByteArray::number(colour_));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    QPixmap swatch(24, 24);
    swatch.fill(ole_to_qcolor(colour_));
    drag->setPixmap(swatch);
    drag->exec(Qt::CopyAction);
}

void ColorBox::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(kMime))
        e->acceptProposedAction();
}

void ColorBox::dropEvent(QDropEvent* e)
{
    if (!e->mimeData()->hasFormat(kMime))
        return;
    e->acceptProposedAction();
    emit dropped();
}
