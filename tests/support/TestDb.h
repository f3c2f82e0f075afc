#pragma once

#include "Connection.h"
#include "QtPrint.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The throwaway test server: every test program gets a database of its own,
// made from tests/db/schema.sql on first use, so programs can run side by side.
namespace testdb {

QString host();
QString user();
QString password();
QString name();  // this program's database

// Creates this program's database when it does not exist yet.
void ensure();
// Empties every table of this program's database.
void reset();

// A connection of the tests' own, beside the editor's.
data::ConnectionPtr conn();
// The next conn() opens a new connection (after the server restarted).
void reconnect();
void exec(const QString& sql, const QVariantList& params = {});
// Each row as texts; NULL reads as "<NULL>".
QList<QStringList> rows(const QString& sql, const QVariantList& params = {});
QString scalar(const QString& sql, const QVariantList& params = {});

// A user of the server's whose sessions start with an empty sql_mode, as on the many game servers that run
// without strict mode; its rights cover this program's database. The server's init_connect makes only this
// user's sessions lenient (administrators skip it), and stays set: test programs running side by side share it.
QString lenient_user();
QString lenient_password();
void make_lenient_user();
// The sql_mode of a connection's session.
QString session_mode(const data::ConnectionPtr& c);

// Connection string the editor would build for this database.
QString connection_string(const QString& pwd = password());

}  // namespace testdb
