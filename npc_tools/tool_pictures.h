#pragma once

#include "ButtonEx.h"

#include <QSize>
#include <QString>

// Pictures of the NPC tools' buttons, drawn in code.
namespace tool_pictures {

// Design of a skinnable button that shows only a picture: a plate lettered `label`, lighter under the mouse,
// darker while pressed, grey when switched off.
ButtonExSettings picture_button(const QString& label, QSize size, const QString& tip);

}  // namespace tool_pictures
