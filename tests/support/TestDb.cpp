/*
 * Gives a test program its own database on the test server and one shared connection to it.
 * exec(), rows() and scalar() all reach the server through conn(), which first calls ensure();
 * once per process that rebuilds the database over a separate connection and loads the schema with
 * the mariadb client. The shared connection stays in g_conn until reconnect() lets go of it.
 */
#include "TestDb.h"

#include "Recordset.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <stdexcept>

namespace testdb {

namespace {

QString env(const char* key, const QString& fallback)
{
    // A variable that is set but empty counts as unset and gives the fallback.
    QString v = qEnvironmentVariable(key);
    return v.isEmpty() ? fallback : v;
}

QString base_string(const QString& db, const QString& pwd)
{
    return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;OPTION=18475")
        .arg(host(), db, user(), pwd);
}

void load_schema(const QString& db)
{
    QString schema = env("QV_SOURCE_DIR", QStringLiteral(".")) + "/tests/db/schema.sql";
    QProcess p;
    p.setStandardInputFile(schema);
    p.start(QStringLiteral("mariadb"), {"--no-defaults", "--host=" + host(), "--user=" + user(),
                                         "--password=" + password(), db});
    // waitForFinished() is false when the client could not start as well as after two minutes; a
    // non-zero exit code covers SQL the server refused.
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        throw std::runtime_error("loading the schema failed: " + p.readAllStandardError().toStdString());
}

}  // namespace

QString host() { return env("QV_TEST_DB_HOST", QStringLiteral("127.0.0.2")); }
QString user() { return env("QV_DB_USER", QStringLiteral("quorvane")); }
QString password() { return env("QV_DB_PASSWORD", QStringLiteral("qv-test-pass")); }

QString name()
{
    static QString n = [] {
        QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        if (exe.isEmpty())
            exe = QStringLiteral("tests");
        // An executable called form1-test gives t_form1_test, so programs need file names that
        // still differ after this replacement.
        exe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
        return "t_" + exe;
    }();
    return n;
}

QString connection_string(const QString& pwd) { return base_string(name(), pwd); }

QString lenient_user() { return QStringLiteral("qv_lenient"); }
QString lenient_password() { return QStringLiteral("lenient-pass"); }

void make_lenient_user()
{
    exec(QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'%' IDENTIFIED BY '%2'").arg(lenient_user(), lenient_password()));
    exec(QStringLiteral("GRANT ALL ON `%1`.* TO '%2'@'%'").arg(name(), lenient_user()));
    // The server runs init_connect when a session starts, so connections already open keep their
    // mode. For this user CURRENT_USER() is qv_lenient@%, whose part before the @ matches and
    // clears the mode; other accounts get their own mode assigned back.
    exec(QStringLiteral("SET GLOBAL init_connect = \"SET SESSION sql_mode = IF(SUBSTRING_INDEX(CURRENT_USER(), '@', 1) "
                        "= '%1', '', @@SESSION.sql_mode)\"").arg(lenient_user()));
}

QString session_mode(const data::ConnectionPtr& c)
{
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT @@SESSION.sql_mode"), c);
    return rs.text(0);
}

void ensure()
{
    static bool done = false;
    if (done)
        return;
    auto admin = std::make_shared<data::Connection>();
    // No database is named here, since the program's own may not exist yet.
    admin->ConnectionString = base_string(QString(), password());
    admin->Open();
    admin->Execute("DROP DATABASE IF EXISTS `" + name() + "`");
    admin->Execute("CREATE DATABASE `" + name() + "`");
    load_schema(name());
    // Set only after the schema has loaded, so a call that threw leaves the next one to start
    // again from the drop.
    done = true;
}

namespace {
data::ConnectionPtr g_conn;
}

void reconnect() { g_conn.reset(); }

data::ConnectionPtr conn()
{
    // A reference, so the connection made below is stored in g_conn itself.
    data::ConnectionPtr& c = g_conn;
    ensure();
    if (!c) {
        c = std::make_shared<data::Connection>();
        c->ConnectionString = connection_string();
        c->Open();
    }
    return c;
}

void exec(const QString& sql, const QVariantList& params) { conn()->Execute(sql, params); }

QList<QStringList> rows(const QString& sql, const QVariantList& params)
{
    data::Recordset rs;
    rs.Open(sql, conn(), data::CursorType::Static, data::LockType::ReadOnly, params);
    QList<QStringList> out;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs.FieldCount(); ++i)
            row << (rs.is_null(i) ? QStringLiteral("<NULL>") : rs.text(i));
        out << row;
    }
    rs.Close();
    return out;
}

QString scalar(const QString& sql, const QVariantList& params)
{
    auto r = rows(sql, params);
    // No row gives an empty string, while a NULL value gives "<NULL>".
    return r.isEmpty() || r[0].isEmpty() ? QString() : r[0][0];
}

void reset()
{
    // The names are read completely and the recordset closed before the first DELETE uses the same
    // connection.
    auto tables = rows("SELECT table_name FROM information_schema.tables WHERE table_schema=?", {name()});
    for (const auto& t : tables)
        exec("DELETE FROM `" + t[0] + "`");
}

}  // namespace testdb
