#pragma once
#include <QCursor>

// The light button's pointer: a white pointing hand with a blue cuff, 32 x 32, hot spot at the
// fingertip (12, 1).
QCursor hand_cursor();
