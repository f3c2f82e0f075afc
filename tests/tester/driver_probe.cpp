// Starts like Pellisar (finds the driver by itself), tests the connection named on the command line
// and prints the tester's message:  tester_driver_probe HOST DB USER PASSWORD [SYSTEM_ODBC_FOLDER]
#include "DriverRegistration.h"
#include "Form1.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 5)
        return 2;
    const QString system = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QStringLiteral("/etc");
    data::find_driver_registration(QCoreApplication::applicationDirPath(), system);
    Form1 form;
    form.server->setText(QString::fromLocal8Bit(argv[1]));
    form.db->setText(QString::fromLocal8Bit(argv[2]));
    form.user->setText(QString::fromLocal8Bit(argv[3]));
    form.pass->setText(QString::fromLocal8Bit(argv[4]));
    form.show_message = [](const QString& text) { std::printf("%s\n", text.toUtf8().constData()); };
    form.end_program = [] {};
    form.remove->click();
    return 0;
}
