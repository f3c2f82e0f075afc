/*
 * Puts the steps of an action that touches several tables into one fixed table order and words
 * what a stopped action leaves behind. A caller asks without_transactions which tables cannot be
 * rolled back, gives that list to run, and after a refusal gives the same list and the tables run
 * recorded to kept_text. Beginning, committing and rolling back the transaction stay with the
 * caller.
 */
#include "LockOrder.h"

#include "Module1.h"
#include "Recordset.h"
#include "StaysChanged.h"

#include <algorithm>

namespace lock_order {

const QStringList& tables()
{
    // Entries must be lower case: rank lowers the name it is given and then compares exactly.
    static const QStringList order = {
        QStringLiteral("npc_types"),   QStringLiteral("loottable"),      QStringLiteral("loottable_entries"),
        QStringLiteral("lootdrop"),    QStringLiteral("lootdrop_entries"), QStringLiteral("spawngroup"),
        QStringLiteral("spawnentry"),  QStringLiteral("spawn2"),         QStringLiteral("grid"),
        QStringLiteral("grid_entries"), QStringLiteral("merchantlist"),  QStringLiteral("npc_spells"),
        QStringLiteral("npc_spells_entries")};
    return order;
}

int rank(const QString& table)
{
    const qsizetype at = tables().indexOf(table.toLower());
    // npc_types gets 0 and npc_spells_entries 12; an unlisted table gets 13, the size of the list.
    return at < 0 ? int(tables().size()) : int(at);
}

QStringList without_transactions(const QStringList& tables)
{
    QStringList names;
    // After a lost connection the question goes on a new one.
    if (!Module1::db_conn ||
        (!Module1::db_conn->is_open() && !Module1::open_db_connection_quietly(Module1::db_rs, Module1::db_conn)))
        return tables;
    data::Recordset rs;
    try {
        QStringList marks;
        for (qsizetype i = 0; i < tables.size(); ++i)
            marks << QStringLiteral("?");
        rs.Open(QStringLiteral("SELECT t.TABLE_NAME FROM information_schema.TABLES t JOIN information_schema.ENGINES e "
                               "ON e.ENGINE = t.ENGINE WHERE t.TABLE_SCHEMA = DATABASE() AND e.TRANSACTIONS <> 'YES' "
                               "AND t.TABLE_NAME IN (%1)")
                    .arg(marks.join(u',')),
                Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly,
                QVariantList(tables.begin(), tables.end()));
        for (; !rs.Eof(); rs.MoveNext())
            names << rs.text(0).toLower();
        rs.Close();
    } catch (const data::DbError&) {
        // Naming every table errs on the careful side: kept_text then reports each one that was
        // started.
        return tables;
    }
    return names;
}

void run(QList<Step> steps, const QStringList& plain, QStringList* started)
{
    // False sorts before true, so tables with transactions come first. With npc_types plain, the
    // steps grid (false, 8), npc_types (true, 0) and loottable (false, 1) run as loottable, grid,
    // npc_types.
    const auto key = [&](const Step& s) {
        return std::pair{plain.contains(s.table, Qt::CaseInsensitive), rank(s.table)};
    };
    std::stable_sort(steps.begin(), steps.end(), [&](const Step& a, const Step& b) { return key(a) < key(b); });
    for (const Step& s : steps) {
        // Recorded before the step runs, because a step that throws may already have changed rows.
        if (started)
            *started << s.table;
        s.run();
    }
}

QStringList reached(const QStringList& started, const QStringList& plain)
{
    QStringList out;
    for (const QString& t : started)
        if (plain.contains(t, Qt::CaseInsensitive) && !out.contains(t))
            out << t;
    return out;
}

QString kept_text(const QStringList& started, const QStringList& plain, const QString& done)
{
    // The qualified name is needed: the local variable hides the function of the same name.
    const QStringList reached = lock_order::reached(started, plain);
    if (reached.isEmpty())
        return QStringLiteral("Nothing was %1.").arg(done);
    const bool one = reached.size() == 1;
    return QStringLiteral("%1 %2 no transactions, so what was %3 there before it stopped stays %3.")
        .arg(one ? QStringLiteral("The table %1").arg(reached[0])
                 : QStringLiteral("The tables %1").arg(stays_changed::listed(reached)),
             one ? QStringLiteral("keeps") : QStringLiteral("keep"), done);
}

}  // namespace lock_order
