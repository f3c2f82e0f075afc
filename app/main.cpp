// Quorvane: starts with the start-up window in the current working folder,
// which holds db.ini, resources/ and logfile.txt.
#include "DriverRegistration.h"
#include "Forms.h"
#include "GuardedApplication.h"
#include "MessageBox.h"
#include "Module1.h"
#include "QuietStart.h"
#include "NPC_EDIT.h"
#include "Splash.h"
#include "ThemePlayer.h"
#include "Wiring.h"

#include <QApplication>
#include <exception>

int main(int argc, char** argv)
{
    ui::prepare_runtime_folder();
    ui::quiet_known_harmless_warnings();
    ui::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    data::find_driver_registration(QCoreApplication::applicationDirPath());
    // The program ends only by closing the start-up or the main window, or by "Quit".
    QApplication::setQuitOnLastWindowClosed(false);
    NPC_EDIT::wire_tools = wire_all;
    try {
        forms::show<Splash>();
    } catch (const std::exception& e) {
        // A start that cannot even write its log (e.g. logfile.txt is a folder) says why instead of aborting.
        ui::msg_box(QStringLiteral("Quorvane cannot start: ") + QString::fromLocal8Bit(e.what()));
        return 1;
    }
    const int rc = QApplication::exec();
    forms::unload_all();
    Module1::theme_player.reset();
    Module1::db_rs.reset();
    Module1::db_conn.reset();
    return rc;
}
