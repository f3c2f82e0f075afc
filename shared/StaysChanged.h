#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

// What a save that stopped part-way leaves behind on tables that keep no transactions (MyISAM): a rollback
// undoes nothing there, so the statements that ran before the refused one stay, and so may the first rows of
// the refused one. The window compares the rows it writes as read before and after, and says what differs.
namespace stays_changed {

// "a", "a and b", "a, b and c"; past 20 names "a, b, ..., t, ... and 5 more".
QString listed(QStringList names);

// Rows keyed by a whole number (an item id, a spell id), the other values of each row as stored.
using KeyedRows = QMap<qlonglong, QVariantList>;

// What differs between two reads of the same rows: "item 1002 changed, items 9998 and 9999 removed, item 5
// added" (noun "item"; `changed` the word for a row whose values differ). With `columns`, the names of the
// values, a changed row also says which of them differ: "spawn point 101 (x, y) changed". Empty when the rows
// are the same.
QString row_changes(const KeyedRows& was, const KeyedRows& now, const QString& noun, const QStringList& columns = {},
                    const QString& changed = QStringLiteral("changed"));
// The same for rows keyed by their first value (a whole number); `columns` name the values after the key.
QString row_changes(const QList<QVariantList>& was, const QList<QVariantList>& now, const QString& noun,
                    const QStringList& columns = {});

// One part of what a save writes: its rows of one table, in words.
struct Part {
    QString table;
    QString what;          // "the items of lootdrop 10"
    bool differs = false;  // the rows stored now are not those stored before
    QString how;           // which rows differ, where it says ("item 1002 changed")
};

// A part whose rows differ as `how` says (not at all when it is empty).
Part rows_part(const QString& table, const QString& what, const QString& how);
// A part whose rows were `was` and are `now` (as row_changes words them).
Part rows_part(const QString& table, const QString& what, const KeyedRows& was, const KeyedRows& now,
               const QString& noun, const QString& changed = QStringLiteral("changed"));

// "The tables a and b keep no transactions, so this stays changed: <what> (<how>); .... Unchanged: <what>; ...".
// A part of a table that keeps transactions counts as unchanged. Empty when nothing stays changed.
QString message(const QList<Part>& parts, const QStringList& without_transactions);

}  // namespace stays_changed
