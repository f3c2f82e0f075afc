#pragma once

#include <QtGlobal>

// What a program needs before its application object exists, so that a normal start on a desktop
// without a sound server prints nothing in the terminal.
namespace ui {

// Gives the process a private runtime folder (mode 0700) when the session names none.
void prepare_runtime_folder();

// Drops the warnings a machine without a sound server or media backend gives: the media player's
// and the audio service's warnings. Errors, and every other message, reach the previous handler.
void quiet_known_harmless_warnings();

// Whether a message of that type, category and text is one of those dropped.
bool is_known_harmless(QtMsgType type, const char* category, const QString& text);

}  // namespace ui
