/*
 * Settles, before ODBC starts, which folder its driver list is read from, by looking for the
 * driver's section in the odbcinst.ini of one folder after another.
 */
#include "DriverRegistration.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace data {

namespace {

// Whether the odbcinst.ini in folder has a section for the driver.
bool registers_driver(const QString& folder)
{
    QFile ini(QDir(folder).filePath(QStringLiteral("odbcinst.ini")));
    if (!ini.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // The whole trimmed line must match, so a longer section name that merely begins with the
    // driver's name does not count.
    const QString section = QLatin1Char('[') + QLatin1String(kDriverName) + QLatin1Char(']');
    QTextStream in(&ini);
    while (!in.atEnd())
        if (in.readLine().trimmed().compare(section, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

QString find_driver_registration(const QString& program_folder, const QString& system_folder)
{
    if (!qEnvironmentVariableIsEmpty("ODBCSYSINI"))
        return qEnvironmentVariable("ODBCSYSINI");
    if (registers_driver(system_folder))
        return {};
    // For a program in /opt/app/bin this gives /opt/app/odbc.
    const QString own = QDir::cleanPath(program_folder + QStringLiteral("/../odbc"));
    if (!registers_driver(own))
        return {};
    qputenv("ODBCSYSINI", QFile::encodeName(own));
    return own;
}

}  // namespace data
