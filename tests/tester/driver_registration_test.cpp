/*
 * Checks which driver registration is chosen, first through a probe process that really connects,
 * then through direct calls on small odbcinst.ini files in temporary folders. The direct calls
 * change this process's own ODBCSYSINI, so its value is saved before them and put back at the end.
 */
#include "DriverRegistration.h"
#include "TestDb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the probe, which starts as Pellisar does, with ODBCSYSINI removed from its environment.
QString probe_without_environment(const QStringList& extra = {})
{
    // A copy for the child process; the variables removed from it stay set in this one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ODBCSYSINI"));
    env.remove(QStringLiteral("ODBCINSTINI"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QV_DRIVER_PROBE),
            QStringList{testdb::host(), testdb::name(), testdb::user(), testdb::password()} + extra);
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace

// Started as built, with no environment set, the tester reaches the database through the build's own
// registration of the driver (the system's registration here names no such driver).
TEST(DriverRegistration, TesterStartedAsBuiltFindsTheDriver)
{
    // The probe only connects, so its database has to exist before it starts.
    testdb::ensure();
    QTemporaryDir no_system_registration;
    EXPECT_EQ(probe_without_environment({no_system_registration.path()}), "MYSQL Connection SUCCESS");
}

TEST(DriverRegistration, SystemRegistrationOrSetEnvironmentWins)
{
    QTemporaryDir system, build;
    // The build's registration is looked for in odbc beside the program's bin folder, hence the
    // two siblings.
    ASSERT_TRUE(QDir(build.path()).mkpath("bin") && QDir(build.path()).mkpath("odbc"));
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(build.path() + "/odbc/odbcinst.ini", "[MySQL ODBC 3.51 Driver]\nDriver=/x/libmaodbc.so\n");
    const QString bin = build.path() + "/bin";
    const QByteArray saved = qgetenv("ODBCSYSINI");

    qunsetenv("ODBCSYSINI");
    // The system file names only another driver, so the build's folder is returned and also
    // exported in ODBCSYSINI.
    write(system.path() + "/odbcinst.ini", "[MariaDB Unicode]\nDriver=libmaodbc.so\n");
    EXPECT_EQ(data::find_driver_registration(bin, system.path()), build.path() + "/odbc");
    EXPECT_EQ(qgetenv("ODBCSYSINI"), QFile::encodeName(build.path() + "/odbc"));

    qunsetenv("ODBCSYSINI");
    // Now the system file has the driver, in lower case and with blanks around the section line.
    // It still counts as a match: the result is empty and the variable stays unset.
    write(system.path() + "/odbcinst.ini", "[ODBC]\nTrace=No\n\n  [mysql odbc 3.51 driver]  \nDriver=/y.so\n");
    EXPECT_EQ(data::find_driver_registration(bin, system.path()), "");
    EXPECT_TRUE(qEnvironmentVariableIsEmpty("ODBCSYSINI"));

    qputenv("ODBCSYSINI", "/chosen/by/user");
    // A value already in the environment is returned unchanged, although the system file still
    // names the driver.
    EXPECT_EQ(data::find_driver_registration(bin, system.path()), "/chosen/by/user");
    EXPECT_EQ(qgetenv("ODBCSYSINI"), "/chosen/by/user");

    qunsetenv("ODBCSYSINI");
    // With no registration in either place the result is empty and nothing is exported.
    EXPECT_EQ(data::find_driver_registration(system.path() + "/nowhere", system.path() + "/none"), "");
    EXPECT_TRUE(qEnvironmentVariableIsEmpty("ODBCSYSINI"));
    qputenv("ODBCSYSINI", saved);
}
