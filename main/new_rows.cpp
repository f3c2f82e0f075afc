#include "new_rows.h"

#include "Module1.h"
#include "SharedDb.h"
#include "loot_db.h"

namespace new_rows {

namespace {

// After a rollback: the first `done` rows deleted again from the tables that keep no transactions. Rows of the
// others are left alone: the rollback took them out, and another session may hold the same key by now.
void take_out(const QList<Insert>& inserts, int done)
{
    QStringList tables;
    for (int i = 0; i < done; ++i)
        tables << inserts[i].table.toLower();
    if (tables.isEmpty())
        return;
    const QStringList kept = loot::tables_without_transactions(tables);
    for (int i = done - 1; i >= 0; --i) {
        if (!kept.contains(inserts[i].table.toLower()))
            continue;
        try {
            Module1::db_conn->Execute(QStringLiteral("DELETE FROM `%1` WHERE %2").arg(inserts[i].table, inserts[i].key),
                                      inserts[i].key_values);
        } catch (const data::DbError&) {
        }
    }
}

}  // namespace

void insert_all(const QList<Insert>& inserts)
{
    data::Connection& c = *Module1::db_conn;
    int done = 0;
    try {
        c.BeginTrans();
        for (const Insert& row : inserts) {
            const QString columns = row.columns.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(row.columns);
            c.Execute(QStringLiteral("INSERT INTO `%1`%2 VALUES (%3)")
                          .arg(row.table, columns, loot::placeholders(int(row.values.size()))),
                      row.values);
            ++done;
        }
        c.CommitTrans();
    } catch (const data::DbError&) {
        shared_db::roll_back();
        take_out(inserts, done);
        throw;
    }
}

}  // namespace new_rows
