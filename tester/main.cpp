/*
 * Shows the tester window; the driver lookup follows QApplication because applicationDirPath needs
 * an application object.
 */
#include "DriverRegistration.h"
#include "Form1.h"
#include "QuietStart.h"

#include <QApplication>

int main(int argc, char** argv)
{
    ui::prepare_runtime_folder();
    ui::quiet_known_harmless_warnings();
    QApplication app(argc, argv);
    data::find_driver_registration(QCoreApplication::applicationDirPath());
    Form1 form;
    form.show();
    return app.exec();
}
