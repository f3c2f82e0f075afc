#pragma once

#include "ColumnTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace spawn_db {

// The rows of one table that a save writes.
struct TouchedPart {
    QString table;
    QString what;    // in words: "the spawn points of spawn group 10"
    QString noun;    // one row: "spawn point"
    QString select;  // reads them: the row's key first, then the columns the save writes
    QVariantList params;
};

// What a save keeps written on tables without transactions (MyISAM) when a statement is refused part-way: a
// rollback undoes nothing there. The rows are read before the save writes, only when one of their tables keeps
// no transactions, and again after the rollback; the message names the rows that differ.
class TouchedRows {
public:
    // With `types` (the window's, which lists the parts' tables), which tables keep no transactions is asked
    // with the column types, once per window.
    explicit TouchedRows(QList<TouchedPart> parts, column_types::ColumnTypes* types = nullptr)
        : parts_(std::move(parts)), types_(types)
    {
    }

    // Inside the save's transaction, before its first write: which tables keep no transactions (one
    // statement), and the rows of each part in such a table (one statement a part).
    void read_before();

    // After the rollback: what stays changed ("The tables ... keep no transactions, so this stays changed:
    // ..."); empty when nothing does. Read on a new connection when the save's connection was lost; when even
    // that fails, says that what the tables hold could not be read (unread() then holds).
    QString stays_changed();
    bool unread() const { return unread_; }

private:
    QList<QVariantList> read(const TouchedPart& part, QStringList* columns = nullptr) const;

    QList<TouchedPart> parts_;
    column_types::ColumnTypes* types_ = nullptr;
    QStringList plain_;                 // the tables without transactions
    QList<QList<QVariantList>> before_; // per part; empty for the parts of other tables
    QList<QStringList> columns_;        // per part: the names of the values after the key
    bool read_ = false;
    bool unread_ = false;
};

}  // namespace spawn_db
