#pragma once

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "MessageBox.h"
#include "Module1.h"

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

// The arguments HOST USER PASSWORD DATABASE [RUNS] (3 runs by default); false, with the usage, when missing.
inline bool read_bench_args(int argc, char** argv, BenchSettings& s, int& runs)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s HOST USER PASSWORD DATABASE [RUNS]\n", argv[0]);
        return false;
    }
    s = BenchSettings{argv[1], argv[2], argv[3], argv[4]};
    runs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 3;
    return true;
}

// The working folder made and made current, no dialog waiting for an answer, db.ini read.
inline bool enter_bench_workdir(const QTemporaryDir& dir, const BenchSettings& s)
{
    if (!make_bench_workdir(dir, s))
        return false;
    QDir::setCurrent(dir.path());
    ui::script::begin();
    Module1::read_db_ini();
    return true;
}

// The mariadb client running a script given on its standard input, its output thrown away; milliseconds.
// With `compress` it uses the compressed protocol, as the editor's connection string makes the driver do.
inline double client_script_ms(const BenchSettings& s, const QByteArray& script, bool compress)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QStringList args{"--no-defaults", "--batch", "--skip-column-names", "--host=" + s.host, "--user=" + s.user,
                     "--password=" + s.password, s.database};
    if (compress)
        args << "--compress";
    QElapsedTimer t;
    t.start();
    p.start("mariadb", args);
    p.write(script);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const double ms = t.nsecsElapsed() / 1e6;
    if (p.exitCode() != 0)
        std::fprintf(stderr, "mariadb: %s\n", p.readAllStandardError().constData());
    return ms;
}
