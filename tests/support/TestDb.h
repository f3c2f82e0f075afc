#pragma once

#include "Connection.h"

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
void exec(const QString& sql, const QVariantList& params = {});
// Each row as texts; NULL reads as "<NULL>".
QList<QStringList> rows(const QString& sql, const QVariantList& params = {});
QString scalar(const QString& sql, const QVariantList& params = {});

// Connection string the editor would build for this database.
QString connection_string(const QString& pwd = password());

}  // namespace testdb
