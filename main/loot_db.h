#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Database helpers of the loot panel, on the shared connection of Module1.
namespace loot {

// Opens the shared connection anew (after re-reading db.ini when asked); false when it did not open,
// in which case the connection failure has already been shown.
bool open_shared(bool reread_settings);

// "?,?,?" for n values.
QString placeholders(int n);

// One value of a query on the shared connection: the first field of its first row (null when none).
QVariant scalar(const QString& sql, const QVariantList& params = {});

// Column names of a table, in the database's order.
QStringList column_names(const QString& table);

// The tables among `tables` (lower case) whose engine keeps no transactions, so that a rollback leaves their
// changes done; all of them when the server cannot tell.
QStringList tables_without_transactions(const QStringList& tables);

}  // namespace loot
