#pragma once

#include <QImage>
#include <QRect>
#include <QVector>

// The pictures of the merchant windows, drawn in code.
namespace merchant {

// Dark textured panel with a framed box behind each of `frames`.
QImage textured_panel(QSize size, const QVector<QRect>& frames);
// Dark blue panel in a riveted metal frame.
QImage riveted_panel(QSize size);
// The "Go Back" button face: 0 up, 1 over, 2 down.
QImage go_back_picture(int state);

}  // namespace merchant
