#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The one order in which every window and tool locks and writes rows, so that two actions never wait for each
// other in a circle: NPCs; loot tables, their entries, lootdrops, their entries; spawn groups, their members,
// spawn points; paths, their waypoints; merchant lists; spell lists, their entries. Within a table an action
// locks rows by ascending key.
namespace lock_order {

// The tables in that order.
const QStringList& tables();

// The place of `table` in the order (its name in any case); tables outside it come after all of them.
int rank(const QString& table);

// Those of `tables` that keep no transactions (MyISAM), in lower case, read on the shared connection; all of
// them when that read fails.
QStringList without_transactions(const QStringList& tables);

// One part of an action: what it locks or writes on one table.
struct Step {
    QString table;
    std::function<void()> run;
};

// Runs the steps in the order: first those on tables that keep transactions, then those on `plain`, the tables
// that keep none, each group in the order above (steps of one table in the order given). A table without
// transactions is locked only for one statement, so its place closes no circle, and a refusal before it is
// rolled back whole: a delete that stops leaves nothing changed unless it reached those tables. `started`, when
// given, gets the table of each step as it starts.
void run(QList<Step> steps, const QStringList& plain = {}, QStringList* started = nullptr);

// The tables of `plain` among `started`, in the order reached.
QStringList reached(const QStringList& started, const QStringList& plain);

// What a stopped action that ran its steps so leaves on tables without transactions: "Nothing was <done>." when
// it reached none of `plain`, else "The table(s) ... keep(s) no transactions, so what was <done> there before it
// stopped stays <done>." (done: "deleted", "changed", "linked").
QString kept_text(const QStringList& started, const QStringList& plain, const QString& done);

}  // namespace lock_order
