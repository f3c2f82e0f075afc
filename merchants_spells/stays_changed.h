#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

// What a save that stopped part-way leaves behind on tables that keep no transactions (MyISAM): a rollback
// undoes nothing there, so the statements that ran before the refused one stay, and so may the first rows of
// the refused one. The texts compare the stored rows before the save with those stored after it stopped.
namespace stays_changed {

// Rows keyed by a number (a spell id, an item id), the other values of each row as stored.
using KeyedRows = QMap<qint64, QVariantList>;

// One part of the save: the rows of one table that belong to one thing the window shows.
struct Part {
    QString table;
    QString what;         // "the entries of spell list 1"
    bool differs = false;
    QString how;          // "spell 200 changed, spells 202 and 9999 removed"; may be empty
};

// "a", "a and b", "a, b and c"; at most 20 named.
QString listed(QStringList names);

// "spell 200 changed, spells 202 and 9999 removed, spell 5 added" (noun "spell", `changed` the word for a row
// whose values differ); empty when the rows are the same.
QString row_changes(const KeyedRows& was, const KeyedRows& now, const QString& noun, const QString& changed);

// A part whose rows are `was` and `now`.
Part rows_part(const QString& table, const QString& what, const KeyedRows& was, const KeyedRows& now,
               const QString& noun, const QString& changed);

// "The table t keeps no transactions, so this stays changed: ... Unchanged: ...", for the parts whose table is
// among `without_transactions`; empty when none of them stays changed.
QString text(const QList<Part>& parts, const QStringList& without_transactions);

}  // namespace stays_changed
