#pragma once

#include <QString>

namespace data {

// The driver name that every connection string of the programs names.
inline constexpr const char* kDriverName = "MySQL ODBC 3.51 Driver";

// Lets a program started as built find the ODBC driver by itself. Must run before the first ODBC call.
// Nothing changes when ODBCSYSINI is already set or the system-wide registration (odbcinst.ini in
// system_folder) names the driver; otherwise, when the build's own registration lies in
// program_folder/../odbc, ODBCSYSINI points there. Returns the folder now used, or an empty text when
// the system's registration is used.
QString find_driver_registration(const QString& program_folder, const QString& system_folder = "/etc");

}  // namespace data
