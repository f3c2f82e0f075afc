#pragma once
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

// A picture surface with a position, a background and a text colour: the icon holder and
// the scratch pictures of the button, and the operand of the copy routines.
struct PictureHolder {
    QImage image;      // what it shows (null: no image)
    QPoint pos;        // left, top in the button's surface
    QColor back;       // background colour
    QColor text;       // text (fore) colour

    bool hasImage() const { return !image.isNull(); }
    QRect rect() const { return hasImage() ? QRect(pos, image.size()) : QRect(pos, QSize(0, 0)); }
};
