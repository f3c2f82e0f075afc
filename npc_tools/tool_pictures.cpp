/*
 * Builds the look of a button that shows only pictures. picture_button has plate paint one image
 * for each of four button states and leaves the caption empty, so the lettering exists only inside
 * the images. Black is both the background that plate fills in and the transparent colour, so the
 * two have to change together.
 */
#include "tool_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tool_pictures {

namespace {

// A rounded plate with its label; black around it is cut out.
QImage plate(QSize size, const QColor& top, const QColor& bottom, const QColor& ink, const QString& label)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    QPainterPath shape;
    // Inset by one pixel because the pen is two wide: the outer half of the stroke still falls
    // inside the image.
    shape.addRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), size.height() / 3.0,
                         size.height() / 3.0);
    p.fillPath(shape, fill);
    p.setPen(QPen(QColor(0xf0, 0xe0, 0xb0), 2));
    p.drawPath(shape);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(size.height() / 2);
    f.setWeight(QFont::Black);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(img.rect(), Qt::AlignCenter, label);
    return img;
}

}  // namespace

ButtonExSettings picture_button(const QString& label, QSize size, const QString& tip)
{
    ButtonExSettings s;
    s.Appearance = 2;
    s.Caption = QString();
    s.HighlightPicture = true;
    s.TransparentColor = 0;
    s.SkinUp = plate(size, QColor(0x2a, 0x5c, 0xa8), QColor(0x12, 0x2c, 0x60), QColor(0xf8, 0xf4, 0xe0), label);
    s.SkinOver = plate(size, QColor(0x46, 0x82, 0xd8), QColor(0x1c, 0x40, 0x84), Qt::white, label);
    // Pressed uses the normal gradient upside down.
    s.SkinDown = plate(size, QColor(0x12, 0x2c, 0x60), QColor(0x2a, 0x5c, 0xa8), QColor(0xd8, 0xd0, 0xb0), label);
    s.SkinDisabled = plate(size, QColor(0x60, 0x60, 0x60), QColor(0x34, 0x34, 0x34), QColor(0x98, 0x98, 0x98), label);
    s.ToolTipText = tip;
    return s;
}

}  // namespace tool_pictures
