#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace ui {

// While an action runs on the window's thread and may wait for the database (another session's rows, a table
// another session holds): the busy cursor from the press until the action ends, and the window's working
// caption, painted before the first statement is sent.
class Working {
public:
    // `show` puts up the window's own working caption (a status label's text, a button's caption); the action
    // itself sets what follows. Without it, the window's title ends in " - WORKING..." until the end.
    explicit Working(QWidget* window, const std::function<void()>& show = {});
    ~Working();
    Working(const Working&) = delete;
    Working& operator=(const Working&) = delete;

    // Ends it early, before the action's closing message.
    void end();

    static const QString kTitleSuffix;  // " - WORKING..."

private:
    QPointer<QWidget> window_;
    QString title_;
    bool titled_ = false;
    bool on_ = true;
};

}  // namespace ui
