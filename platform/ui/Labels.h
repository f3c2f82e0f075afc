#pragma once

#include <QLabel>
#include <QRect>

namespace ui {

// A label that only shows its caption (the user cannot select its text), placed at `at` when given.
inline QLabel* caption_label(QWidget* parent, const QString& text, const QRect& at = QRect())
{
    auto* l = new QLabel(text, parent);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    if (at.isValid())
        l->setGeometry(at);
    return l;
}

}  // namespace ui
