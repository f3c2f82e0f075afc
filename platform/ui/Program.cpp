/*
 * Exits with status 0, flushing stdio first because _Exit need not.
 */
#include "Program.h"

#include "MessageBox.h"

#include <cstdio>
#include <cstdlib>

namespace ui {

void end_program()
{
    if (script::active())
        throw ProgramEnded();
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace ui
