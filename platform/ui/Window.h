#pragma once

#include <QString>

class QWidget;

namespace ui {

// Keeps the window above others, without moving or resizing it.
void set_top_most(QWidget* w);

// Window opacity from 0 (invisible) to 255 (opaque); values outside are clamped.
void set_opacity(QWidget* w, int alpha0to255);

// Holding the left button on the window's own surface (not on one of its
// controls) and moving the mouse moves the window.
void enable_surface_drag(QWidget* w);

// One pass of the event loop.
void do_events();

// Shows the wait cursor for its lifetime.
class HourglassGuard {
public:
    HourglassGuard();
    ~HourglassGuard();
    HourglassGuard(const HourglassGuard&) = delete;
    HourglassGuard& operator=(const HourglassGuard&) = delete;
};

// A path written with backslashes as a local path with "/".
QString local_path(const QString& path);

}  // namespace ui
