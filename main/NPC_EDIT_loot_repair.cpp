#include "NPC_EDIT.h"

#include "FreeIds.h"
#include "MessageBox.h"
#include "Module1.h"
#include "Random.h"
#include "loot_cells.h"
#include "loot_db.h"
#include "SharedDb.h"
#include "StaysChanged.h"
#include "Working.h"

#include <QSet>
#include <algorithm>
#include <cmath>

using Module1::db_conn;
using Module1::db_rs;

namespace {

const QString kRepairTag = QStringLiteral("fixed_by_BRASKET");

// Adds a row whose values are given in the table's column order; columns past the values, and the
// content-flag columns (whose "none" is NULL), keep their defaults.
class PositionalInsert {
public:
    explicit PositionalInsert(const QString& table) : table_(table), names_(loot::column_names(table)) {}
    void add(const QVariantList& values) const
    {
        QStringList cols;
        QVariantList bound;
        for (int i = 0; i < values.size() && i < names_.size(); ++i) {
            if (names_[i].startsWith(QLatin1String("content_flags"), Qt::CaseInsensitive))
                continue;
            cols << QStringLiteral("`%1`").arg(QString(names_[i]).replace(u'`', QLatin1String("``")));
            bound << values[i];
        }
        db_conn->Execute(QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)")
                             .arg(table_, cols.join(u','), loot::placeholders(bound.size())),
                         bound);
    }

private:
    QString table_;
    QStringList names_;
};

// One above the largest id of the kind in use, also by rows whose own row is missing.
qint32 max_plus_one_id(const IdKind& kind)
{
    return loot::round_int(loot::scalar(QStringLiteral("SELECT ") + largest_used_id(kind)).toDouble()) + 1;
}

// The ids of the listed NPCs, in grid order, each once.
QList<qint32> listed_npcs(const qv::IGrid& grid)
{
    QList<qint32> ids;
    for (int row = 1; row <= grid.RowCount(); ++row)
        if (const qint32 id = loot::cell_int(grid, row, 1); !ids.contains(id))
            ids << id;
    return ids;
}

// Ids bound per locking read.
constexpr int kIdsPerRead = 1000;

// The listed NPCs whose stored row has no loot table, in grid order. Their rows are read with locks (ascending
// id) inside the repair's transaction, so that a loot table another session gave an NPC after the grid was
// read is seen and kept, and no session changes the rows until the repair ends.
QList<qint32> npcs_without_loottable(QList<qint32> listed)
{
    QList<qint32> ids = listed;
    std::sort(ids.begin(), ids.end());
    QSet<qint32> without;
    for (qsizetype at = 0; at < ids.size(); at += kIdsPerRead) {
        const QList<qint32> part = ids.mid(at, kIdsPerRead);
        db_rs->Open(QStringLiteral("SELECT id, loottable_id FROM npc_types WHERE id IN (%1) ORDER BY id FOR UPDATE")
                        .arg(loot::placeholders(int(part.size()))),
                    db_conn, data::CursorType::Static, data::LockType::ReadOnly,
                    QVariantList(part.begin(), part.end()));
        for (; !db_rs->Eof(); db_rs->MoveNext())
            if (db_rs->Fields(1).toLongLong() == 0)
                without.insert(db_rs->Fields(0).toInt());
        db_rs->Close();
    }
    listed.removeIf([&](qint32 id) { return !without.contains(id); });
    return listed;
}

QList<QVariant> repair_item_candidates()
{
    QList<QVariant> ids;
    db_rs->Open(QStringLiteral("SELECT id FROM items WHERE name LIKE 'cloth%' OR name LIKE 'rusty%'"), db_conn);
    for (; !db_rs->Eof(); db_rs->MoveNext())
        ids << db_rs->Fields(0);
    db_rs->Close();
    return ids;
}

// Four draws; an item drawn again is one entry (a lootdrop lists an item once).
QList<QVariant> draw_repair_items(const QList<QVariant>& candidates)
{
    QList<QVariant> drawn;
    QSet<qlonglong> seen;
    for (int k = 0; k < 4; ++k) {
        const QVariant id = candidates[int(std::floor(candidates.size() * qv_random::rnd()))];
        if (!seen.contains(id.toLongLong()))
            drawn << id;
        seen.insert(id.toLongLong());
    }
    return drawn;
}

// The repair's message for a refused statement, after its rollback: what stays written where tables keep no
// transactions, else that nothing was changed.
QString repair_stopped(const data::DbError& e)
{
    QStringList plain = loot::tables_without_transactions(
        {QStringLiteral("lootdrop"), QStringLiteral("lootdrop_entries"), QStringLiteral("loottable"),
         QStringLiteral("loottable_entries"), QStringLiteral("npc_types")});
    plain.sort();
    const QString kept =
        plain.isEmpty()
            ? QStringLiteral("Nothing was changed.")
            : QStringLiteral("%1 %2 no transactions: what the repair wrote there before it stopped stays.")
                  .arg(plain.size() == 1 ? QStringLiteral("The table") : QStringLiteral("The tables"),
                       stays_changed::listed(plain) + (plain.size() == 1 ? QStringLiteral(" keeps")
                                                                          : QStringLiteral(" keep")));
    return shared_db::failure_text(QStringLiteral("The repair"), e, kept, QStringLiteral("Run it again"));
}

}  // namespace

void NPC_EDIT::repair_loottablesx_Click()
{
    if (ui::msg_box(QStringLiteral("This procedure will repair missing loottables in CURRENT ZONE."),
                    ui::Buttons::OkCancel) == ui::Answer::Cancel)
        return;
    ui::Working busy(this, [&] { help->setText(QStringLiteral("WORKING...")); });
    if (!loot::open_shared(false))
        return;
    const QList<qint32> listed = listed_npcs(*NPCGRID);
    QString stopped;
    try {
        const QList<QVariant> candidates = repair_item_candidates();
        if (candidates.isEmpty()) {
            ui::msg_box(QStringLiteral("No item name begins with cloth or rusty, so the new lootdrop has no items to "
                                       "hold: nothing was repaired."));
            return;
        }
        db_conn->BeginTrans();
        const QList<qint32> npcs = npcs_without_loottable(listed);
        const qint32 d = max_plus_one_id(id_kinds::lootdrop);
        PositionalInsert(QStringLiteral("lootdrop")).add({d, kRepairTag, 0, 0, 0, 0});
        const PositionalInsert entry(QStringLiteral("lootdrop_entries"));
        for (const QVariant& item : draw_repair_items(candidates))
            entry.add({d, item, 1, 1, 25, 0, 0, 0, 1, 0, 0});
        const PositionalInsert table(QStringLiteral("loottable"));
        const PositionalInsert link(QStringLiteral("loottable_entries"));
        for (int k = 1; k <= npcs.size(); ++k) {
            if (k % 100 == 0) {
                help->setText(QStringLiteral("WORKING: %1/%2").arg(k).arg(npcs.size()));
                help->repaint();
            }
            const qint32 t = max_plus_one_id(id_kinds::loottable);
            table.add({t, kRepairTag, 100, 1000, 0, 1, 0, 0, 0, 0});
            link.add({t, d, 1, 1, 1, 100});
            db_conn->Execute(QStringLiteral("UPDATE npc_types SET loottable_id=? WHERE id=?"), {t, npcs[k - 1]});
        }
        db_conn->CommitTrans();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        stopped = repair_stopped(e);
    }
    // Shown once the transaction has ended, so that no row stays locked while the message waits.
    if (!stopped.isEmpty()) {
        help->clear();
        ui::msg_box(stopped);
        return;
    }
    search_Click();
    help->setText(QStringLiteral("Repaired"));
}
