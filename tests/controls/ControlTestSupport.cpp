/*
 * Gives the control tests a shown window, plain pictures, pixel searches and waits that run the
 * event loop. A predicate from is_color or not_colors can be passed to ink_box, whose result lets
 * a test check a drawing by place and colour.
 */
#include "ControlTestSupport.h"

#include <QCursor>
#include <QTest>

namespace ctl {

std::unique_ptr<QWidget> shown_host(QSize size)
{
    auto host = std::make_unique<QWidget>();
    host->resize(size);
    host->show();
    host->activateWindow();
    (void)QTest::qWaitForWindowExposed(host.get());
    return host;
}

QRect ink_box(const QImage& img, const QRect& area, const std::function<bool(QRgb)>& pred)
{
    QRect box;
    // Clipping keeps pixel() within the image. An area wholly outside it becomes empty, so the
    // loops do not run and the box stays null.
    const QRect a = area.intersected(img.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (pred(img.pixel(x, y))) box = box.united(QRect(x, y, 1, 1));
    return box;
}

std::function<bool(QRgb)> is_color(QRgb c)
{
    return [c](QRgb p) { return (p & 0xFFFFFF) == (c & 0xFFFFFF); };
}

std::function<bool(QRgb)> not_colors(std::initializer_list<QRgb> cs)
{
    std::vector<QRgb> v(cs);
    return [v](QRgb p) {
        for (QRgb c : v)
            if ((p & 0xFFFFFF) == (c & 0xFFFFFF)) return false;
        return true;
    };
}

QImage picture(int w, int h, QRgb fill, QRect patch, QRgb patchColor)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    // The default patch is a null rectangle whose bottom is -1, so nothing is drawn over the fill.
    for (int y = patch.top(); y <= patch.bottom(); ++y)
        for (int x = patch.left(); x <= patch.right(); ++x)
            if (img.valid(x, y)) img.setPixel(x, y, patchColor);
    return img;
}

bool wait_for(const std::function<bool()>& pred, int ms)
{
    return QTest::qWaitFor(pred, ms);
}

bool PaintCounter::eventFilter(QObject*, QEvent* e)
{
    if (e->type() == QEvent::Paint) ++count;
    // Returning false passes the event on, so the counted widget still paints.
    return false;
}

void move_cursor(QWidget* w, QPoint p)
{
    QTest::mouseMove(w, p);
    QTest::qWait(5);
}

} // namespace ctl
