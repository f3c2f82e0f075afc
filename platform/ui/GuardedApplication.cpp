/*
 * Delivers events inside a try block: ProgramEnded passes through, and other exceptions become a
 * message box.
 */
#include "GuardedApplication.h"

#include "MessageBox.h"
#include "Program.h"

#include <exception>

namespace ui {

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ProgramEnded&) {
        // ProgramEnded is itself a std::exception, so this handler must come first.
        throw;
    } catch (const std::exception& e) {
        msg_box(QStringLiteral("The action stopped: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        msg_box(QStringLiteral("The action stopped after an unexpected failure."));
    }
    return false;
}

}  // namespace ui
