// Quorvane: starts with the start-up window in the current working folder,
// which holds db.ini, resources/ and logfile.txt.
#include "Forms.h"
#include "Module1.h"
#include "Splash.h"
#include "ThemePlayer.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    // The program ends only by closing the start-up or the main window, or by "Quit".
    QApplication::setQuitOnLastWindowClosed(false);
    forms::show<Splash>();
    const int rc = QApplication::exec();
    forms::unload_all();
    Module1::theme_player.reset();
    Module1::db_rs.reset();
    Module1::db_conn.reset();
    return rc;
}
