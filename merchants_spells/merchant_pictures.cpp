/*
 * Paints the backgrounds and button faces of the merchant windows into opaque RGB32 images. The
 * functions share no state and do not call one another. Each fills the whole image first, since a
 * new QImage holds undefined pixels, and then lays borders, rivets or text over it.
 */
#include "merchant_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace merchant {

QImage textured_panel(QSize size, const QVector<QRect>& frames)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient ground(0, 0, size.width(), size.height());
    ground.setColorAt(0, QColor(44, 40, 36));
    ground.setColorAt(1, QColor(22, 20, 20));
    p.fillRect(image.rect(), ground);
    // A fixed grain, the same on every drawing.
    quint32 seed = 2463534242u;
    // One dot per 24 pixels, so 240 x 240 gives 2400 dots. A zero width or height gives no turns,
    // so the remainders below do not divide by zero.
    for (int i = 0; i < size.width() * size.height() / 24; ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        const int x = int(seed % quint32(size.width()));
        // Shifted by 11 so that row and column are not taken from the same number.
        const int y = int((seed >> 11) % quint32(size.height()));
        p.setPen(QColor(255, 240, 220, 10 + int(seed % 18)));
        p.drawPoint(x, y);
    }
    for (const QRect& r : frames) {
        // A 32 x 32 frame at (10, 10) gets a 40 x 40 box at (6, 6).
        const QRect box = r.adjusted(-4, -4, 4, 4);
        p.fillRect(box, QColor(0, 0, 0, 90));
        p.setPen(QPen(QColor(150, 120, 70), 1));
        p.drawRect(box);
        p.setPen(QPen(QColor(70, 56, 34), 1));
        p.drawRect(box.adjusted(1, 1, -1, -1));
    }
    return image;
}

QImage riveted_panel(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient metal(0, 0, 0, size.height());
    metal.setColorAt(0, QColor(150, 154, 160));
    metal.setColorAt(1, QColor(90, 94, 100));
    p.fillRect(image.rect(), metal);
    const QRect inner = image.rect().adjusted(10, 10, -10, -10);
    QLinearGradient blue(0, inner.top(), 0, inner.bottom());
    blue.setColorAt(0, QColor(20, 34, 80));
    blue.setColorAt(1, QColor(8, 14, 44));
    p.fillRect(inner, blue);
    p.setPen(QColor(40, 40, 44));
    p.drawRect(inner);
    p.setBrush(QColor(200, 204, 210));
    p.setPen(QColor(60, 60, 64));
    for (int x = 5; x < size.width(); x += 40)
        for (int y : {5, size.height() - 5})
            p.drawEllipse(QPointF(x, y), 2.5, 2.5);
    // The row at height 5 is drawn above, so the sides start one step down; a height of 200 gives
    // 45, 85, 125 and 165.
    for (int y = 45; y < size.height() - 20; y += 40)
        for (int x : {5, size.width() - 5})
            p.drawEllipse(QPointF(x, y), 2.5, 2.5);
    return image;
}

QImage go_back_picture(int state)
{
    QImage image(87, 23, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Indexed by `state`, which must be 0, 1 or 2.
    const QColor faces[] = {QColor(96, 72, 40), QColor(130, 98, 52), QColor(70, 52, 30)};
    QLinearGradient face(0, 0, 0, 23);
    face.setColorAt(0, faces[state].lighter(130));
    face.setColorAt(1, faces[state].darker(130));
    p.fillRect(image.rect(), face);
    p.setPen(QColor(200, 170, 110));
    // drawRect with a thin pen reaches one pixel past the right and bottom of its rectangle, so
    // the rectangle is shrunk to keep the border inside the image.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    QFont font;
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(state == 1 ? QColor(255, 240, 190) : QColor(240, 220, 170));
    p.drawText(image.rect().translated(state == 2 ? 1 : 0, state == 2 ? 1 : 0), Qt::AlignCenter,
               QStringLiteral("Go Back"));
    return image;
}

}  // namespace merchant
