/*
 * Holds the caller in a nested event loop while a window is shown application-modal, and ends the
 * loop when the window hides or is destroyed.
 */
#include "WindowOpener.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>

namespace {

// Ends the wait when the watched window hides.
class HideWatch : public QObject {
public:
    explicit HideWatch(QEventLoop* loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            loop_->quit();
        return false;
    }

private:
    QEventLoop* loop_;
};

}  // namespace

namespace opener {

void run_modal(QWidget* w)
{
    QPointer<QWidget> guard(w);
    QEventLoop loop;
    HideWatch watch(&loop);
    w->installEventFilter(&watch);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    w->raise();
    w->activateWindow();
    // A window that closes itself while being shown has already sent its hide event; a loop
    // started after that would wait for good.
    if (w->isVisible())
        loop.exec();
    if (guard) {
        guard->removeEventFilter(&watch);
        guard->setWindowModality(Qt::NonModal);
    }
}

}  // namespace opener
