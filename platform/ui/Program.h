#pragma once

#include <stdexcept>

namespace ui {

// Thrown by end_program() while test scripting is active.
class ProgramEnded : public std::runtime_error {
public:
    ProgramEnded() : std::runtime_error("program ended") {}
};

// Ends the program at once: no window is closed and no handler runs.
// While ui::script is active it throws ProgramEnded instead.
[[noreturn]] void end_program();

}  // namespace ui
