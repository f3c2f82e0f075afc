/*
 * Draws the pointer in code and returns it as a cursor. The hand is painted first and the cuff
 * then joins it along y 24.5. A QGuiApplication must exist, as QPixmap needs one.
 */
#include "HandCursor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPainterPath hand_outline()
{
    // The half coordinates put the one-pixel outline on pixel centres.
    QPainterPath p;
    p.moveTo(10.5, 2.5);              // index finger, up to the tip
    p.quadTo(12.5, 0.5, 14.5, 2.5);
    p.lineTo(14.5, 11.5);
    p.quadTo(16.5, 9.5, 18.5, 11.5);  // middle finger knuckle
    p.quadTo(20.5, 9.5, 22.5, 12.5);  // ring finger
    p.quadTo(24.5, 11.5, 25.5, 14.5); // little finger
    p.lineTo(25.5, 21.5);
    p.lineTo(23.5, 24.5);
    p.lineTo(12.5, 24.5);
    p.lineTo(6.5, 17.5);              // thumb side
    p.quadTo(6.5, 14.5, 9.5, 15.5);
    p.lineTo(10.5, 16.5);
    p.closeSubpath();
    return p;
}

} // namespace

QCursor hand_cursor()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(hand_outline());
    p.setBrush(QColor(0, 0, 255)); // cuff
    p.drawRect(QRectF(12.5, 24.5, 11, 5));
    // The painter must let go of the pixmap before the cursor takes it.
    p.end();
    return QCursor(pm, 12, 1);
}
