/*
 * Helpers for window flags, opacity, pending events, the wait cursor and paths; those taking a
 * widget do nothing on null.
 */
#include "Window.h"

#include <QApplication>
#include <QWidget>

namespace ui {

void set_top_most(QWidget* w)
{
    if (!w || w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    const bool visible = w->isVisible();
    const QRect geometry = w->geometry();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);  // hides a visible window
    if (visible) {
        w->setGeometry(geometry);
        w->show();
    }
}

void set_opacity(QWidget* w, int alpha0to255)
{
    if (w)
        w->setWindowOpacity(qBound(0, alpha0to255, 255) / 255.0);
}

void do_events() { QCoreApplication::processEvents(); }

// Override cursors stack, so guards can nest: each destructor pops what its constructor pushed.
HourglassGuard::HourglassGuard() { QApplication::setOverrideCursor(Qt::WaitCursor); }

HourglassGuard::~HourglassGuard() { QApplication::restoreOverrideCursor(); }

QString local_path(const QString& path)
{
    QString p = path;
    return p.replace(u'\\', u'/');
}

}  // namespace ui
