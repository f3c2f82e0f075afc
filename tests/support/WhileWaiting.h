#pragma once

#include "OtherSession.h"

#include <QApplication>
#include <QCursor>

// What a window showed while its action waited for rows another session held: whether it waited, the shape of
// the application's cursor then (-1: the ordinary one), and the caption `caption` read then.
struct ShownWhileWaiting {
    bool waited = false;
    int cursor = -1;
    QString caption;
};

// Runs `press` while another session holds the rows of `held`, and notes what the window showed once it waited.
inline ShownWhileWaiting shown_while_waiting(const QStringList& held, const std::function<QString()>& caption,
                                             const std::function<void()>& press)
{
    ShownWhileWaiting seen;
    seen.waited = OtherSession::look_while_waiting(
        held,
        [&] {
            const QCursor* c = QApplication::overrideCursor();
            seen.cursor = c ? int(c->shape()) : -1;
            seen.caption = caption();
        },
        press);
    return seen;
}
