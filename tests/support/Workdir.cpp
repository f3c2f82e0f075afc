/*
 * Sets up a temporary folder as the current one for a single test. The constructor fills it before
 * moving in, and the destructor moves back out before the QTemporaryDir member deletes it.
 */
#include "Workdir.h"

#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QProcess>

Workdir::Workdir(bool with_db_ini) : previous_(QDir::currentPath())
{
    QString resources = qEnvironmentVariable("QV_SOURCE_DIR") + "/resources";
    QProcess::execute(QStringLiteral("cp"), {"-r", resources, dir_.path() + "/resources"});
    QString generated = qEnvironmentVariable("QV_BINARY_DIR") + "/resources";
    // The trailing "/." copies the folder's contents into the existing copy, so a generated file
    // replaces a source file of the same name.
    if (QDir(generated).exists())
        QProcess::execute(QStringLiteral("cp"), {"-r", generated + "/.", dir_.path() + "/resources/"});
    if (with_db_ini) {
        // Comes before the folder change, because without QV_SOURCE_DIR the schema is looked up
        // relative to the current folder.
        testdb::ensure();
        write_db_ini(testdb::password());
    }
    QDir::setCurrent(dir_.path());
}

Workdir::~Workdir() { QDir::setCurrent(previous_); }

void Workdir::write(const QString& name, const QByteArray& content) const
{
    QFile f(file(name));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
}

QByteArray Workdir::read(const QString& name) const
{
    QFile f(file(name));
    // A file that cannot be opened reads the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Workdir::write_db_ini(const QString& password) const { write_db_ini(testdb::user(), password); }

void Workdir::write_db_ini(const QString& user, const QString& password) const
{
    QString ini = QStringLiteral("host=%1\r\nuser=%2\r\npassword=%3\r\ndatabase=%4\r\neverquest_folder=%5\r\n")
                      .arg(testdb::host(), user, password, testdb::name(), dir_.path() + "/game");
    write(QStringLiteral("db.ini"), ini.toUtf8());
}
