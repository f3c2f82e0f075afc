#include "NPC_EDIT.h"

#include "MessageBox.h"
#include "Module1.h"
#include "Random.h"
#include "loot_cells.h"
#include "loot_db.h"

#include <QSet>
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

qint32 max_plus_one_id(const QString& table)
{
    return loot::round_int(loot::scalar(QStringLiteral("SELECT max(id) FROM %1").arg(table)).toDouble()) + 1;
}

QList<qint32> npcs_without_loottable(const qv::IGrid& grid)
{
    QList<qint32> ids;
    for (int row = 1; row <= grid.RowCount(); ++row)
        if (grid.CellNumber(row, 15) == 0)
            ids << loot::cell_int(grid, row, 1);
    return ids;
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

}  // namespace

void NPC_EDIT::repair_loottablesx_Click()
{
    if (ui::msg_box(QStringLiteral("This procedure will repair missing loottables in CURRENT ZONE."),
                    ui::Buttons::OkCancel) == ui::Answer::Cancel)
        return;
    help->setText(QStringLiteral("WORKING..."));
    if (!loot::open_shared(false))
        return;
    const QList<qint32> npcs = npcs_without_loottable(*NPCGRID);
    try {
        const QList<QVariant> candidates = repair_item_candidates();
        if (candidates.isEmpty()) {
            ui::msg_box(QStringLiteral("No item name begins with cloth or rusty, so the new lootdrop has no items to "
                                       "hold: nothing was repaired."));
            return;
        }
        const qint32 d = max_plus_one_id(QStringLiteral("lootdrop"));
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
            const qint32 t = max_plus_one_id(QStringLiteral("loottable"));
            table.add({t, kRepairTag, 100, 1000, 0, 1, 0, 0, 0, 0});
            link.add({t, d, 1, 1, 1, 100});
            db_conn->Execute(QStringLiteral("UPDATE npc_types SET loottable_id=? WHERE id=?"), {t, npcs[k - 1]});
        }
    } catch (const data::DbError& e) {
        ui::msg_box(QStringLiteral("The repair stopped: the database refused a statement. What ran before it "
                                   "stays.\n%1")
                        .arg(e.message()));
        return;
    }
    search_Click();
    help->setText(QStringLiteral("Repaired"));
}
