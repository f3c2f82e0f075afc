#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class ButtonEx;
class LiteBtnCtrl;
class QWidget;

// The command buttons of the windows, built the same way everywhere.
namespace buttons {

// A ButtonEx showing its caption.
ButtonEx* make_button(QWidget* parent, const QString& caption, int width = 90);

// A picture button: no caption text of its own, its picture shows the words (e.g. "Search", "Go Back").
ButtonEx* make_picture_button(QWidget* parent, const QString& words, QSize size = QSize(90, 30));

// A light flat button (LiteBtnCtrl) placed with its control name and caption.
LiteBtnCtrl* make_light_button(QWidget* parent, const QString& name, const QString& caption);

// A light flat button with its caption on one line centred in the face, placed at `at` when given.
LiteBtnCtrl* make_line_button(QWidget* parent, const QString& name, const QString& caption, const QRect& at = QRect());

}  // namespace buttons
