#pragma once
#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

namespace ctl {

// A shown top-level window to place controls on.
std::unique_ptr<QWidget> shown_host(QSize size = QSize(300, 200));

// The bounding box of the pixels inside area that satisfy pred (null when none).
QRect ink_box(const QImage& img, const QRect& area, const std::function<bool(QRgb)>& pred);

// True for a pixel whose red, green and blue equal c's.
std::function<bool(QRgb)> is_color(QRgb c);
// True for a pixel that is none of the given colours.
std::function<bool(QRgb)> not_colors(std::initializer_list<QRgb> cs);

// A w x h picture of one colour, with an optional rectangle of another.
QImage picture(int w, int h, QRgb fill, QRect patch = QRect(), QRgb patchColor = 0);

// Waits for pred (up to ms), running the event loop.
bool wait_for(const std::function<bool()>& pred, int ms = 1000);

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override;
};

// Moves the cursor to a point of w, delivering the move to whatever lies under it.
void move_cursor(QWidget* w, QPoint p);

} // namespace ctl
