#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

// The database a benchmark runs on.
struct BenchSettings {
    QString host, user, password, database;
};

// Fills a working folder with db.ini for the database and a copy of resources/ (QV_SOURCE_DIR), as the
// editor finds them when it starts; false (with a message) when resources/ cannot be copied.
inline bool make_bench_workdir(const QTemporaryDir& dir, const BenchSettings& s)
{
    QFile ini(dir.filePath("db.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(QString("host=%1\r\nuser=%2\r\npassword=%3\r\ndatabase=%4\r\neverquest_folder=%5\r\n")
                  .arg(s.host, s.user, s.password, s.database, dir.path())
                  .toUtf8());
    ini.close();
    const QString resources = qEnvironmentVariable("QV_SOURCE_DIR") + "/resources";
    if (QProcess::execute("cp", {"-r", resources, dir.filePath("resources")}) != 0) {
        std::fprintf(stderr, "cannot copy %s (set QV_SOURCE_DIR)\n", qPrintable(resources));
        return false;
    }
    return true;
}
