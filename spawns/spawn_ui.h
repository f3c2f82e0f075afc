#pragma once

#include <QString>

class LiteBtnCtrl;
class QWidget;

// A light flat button of the spawn windows: its control name, its caption, one row high.
LiteBtnCtrl* make_lite(QWidget* parent, const QString& name, const QString& caption, int width);
