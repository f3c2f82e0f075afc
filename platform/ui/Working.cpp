/*
 * Pushes the wait cursor, shows a caption and repaints; end(), called directly or by the
 * destructor, undoes the cursor and its own title change.
 */
#include "Working.h"

#include <QApplication>

namespace ui {

const QString Working::kTitleSuffix = QStringLiteral(" - WORKING...");

Working::Working(QWidget* window, const std::function<void()>& show) : window_(window ? window->window() : nullptr)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (show) {
        show();
    } else if (window_) {
        title_ = window_->windowTitle();
        titled_ = true;
        window_->setWindowTitle(title_ + kTitleSuffix);
    }
    if (window_ && window_->isVisible())
        window_->repaint();
}

Working::~Working() { end(); }

void Working::end()
{
    if (!on_)
        return;
    // Cleared so that the destructor, running after an early end(), does not pop another cursor.
    on_ = false;
    if (titled_ && window_)
        window_->setWindowTitle(title_);
    QApplication::restoreOverrideCursor();
}

}  // namespace ui
