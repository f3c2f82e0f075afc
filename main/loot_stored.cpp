/*
 * Reads the loot rows a save will write over and compares two such reads. read_stored joins up to
 * four selects, one per table, into a single UNION ALL; place 0 of each result row tells which
 * part it belongs to, and first_place tells where that part's columns begin. The values pass
 * through kept_number and kept_text, so that changes can compare reads directly. The read goes
 * through the shared recordset, which is closed again before it returns.
 */
#include "loot_stored.h"

#include "IGrid.h"
#include "Module1.h"
#include "Recordset.h"

#include <algorithm>

namespace loot {

namespace {

// The values are both the index into kParts and the number selected into place 0, so this order
// and that of kParts must stay the same.
enum Part { Link, Table, Drops, Items };

struct PartColumns {
    const char* table;
    const char* key;
    QStringList columns;
};

// Each part's columns take places of their own in the united result (NULL in the other parts' rows), so that
// every column keeps its own type and reads as the panel's load reads it.
// The parts are read, and so locked, in this order: parent rows before child rows, each part by its key in
// ascending order, as every save locks them.
const PartColumns kParts[] = {
    {"npc_types", "id", {"loottable_id"}},
    {"loottable", "id", {"name", "mincash", "maxcash"}},
    {"loottable_entries", "loottable_id", {"lootdrop_id", "multiplier", "probability", "droplimit", "mindrop"}},
    {"lootdrop_entries",
     "lootdrop_id",
     {"item_id", "item_charges", "equip_item", "chance", "npc_min_level", "npc_max_level", "multiplier"}},
};

// The place of the part's first column in the result (the part's number is in place 0).
int first_place(Part part)
{
    // Starts at 1 to skip the part number. Drops begins at 1 + 1 + 3 = 5 and Items at 5 + 5 = 10.
    int place = 1;
    for (int p = 0; p < part; ++p)
        place += int(kParts[p].columns.size());
    return place;
}

QString part_select(Part part)
{
    // All selects must give equally many columns for the union. Table, for example, gives 1, NULL,
    // name, mincash, maxcash and then twelve NULLs. The parentheses keep each FOR UPDATE with its
    // own select.
    QStringList fields{QString::number(part)};
    for (int p = Link; p <= Items; ++p)
        for (const QString& c : kParts[p].columns)
            fields << (p == part ? c : QStringLiteral("NULL"));
    return QStringLiteral("(SELECT %1 FROM %2 WHERE %3=? FOR UPDATE)")
        .arg(fields.join(QStringLiteral(", ")), QLatin1String(kParts[part].table), QLatin1String(kParts[part].key));
}

QVariantList numbers_of(data::Recordset& rs, Part part)
{
    QVariantList row;
    const int first = first_place(part);
    for (int i = 0; i < kParts[part].columns.size(); ++i)
        row << kept_number(rs.Fields(first + i));
    return row;
}

QList<QVariantList> sorted(QList<QVariantList> rows)
{
    // The server promises no row order for these selects, so rows are ordered by their first
    // column, the lootdrop or item id, before they are compared.
    std::sort(rows.begin(), rows.end(), [](const QVariantList& a, const QVariantList& b) {
        return a.first().toDouble() < b.first().toDouble();
    });
    return rows;
}

QString link_text(const QVariant& link)
{
    return link.isNull() ? QStringLiteral("no row") : QStringLiteral("loot table %1").arg(link.toLongLong());
}

}  // namespace

QVariant kept_number(const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toDouble()); }

QVariant kept_text(const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toString()); }

StoredLoot read_stored(qint32 npc_id, qint32 loottable_id, qint32 lootdrop_id, bool with_table)
{
    QStringList selects;
    QVariantList params;
    // The parameters follow the order of the selects: NPC, loot table twice (its row, then its
    // entries), lootdrop. A part added here needs its key at the same position.
    if (with_table) {
        selects << part_select(Link) << part_select(Table) << part_select(Drops);
        params << npc_id << loottable_id << loottable_id;
    }
    selects << part_select(Items);
    params << lootdrop_id;
    StoredLoot s;
    data::Recordset& rs = *Module1::db_rs;
    rs.Open(selects.join(QStringLiteral(" UNION ALL ")), Module1::db_conn, data::CursorType::Static,
            data::LockType::ReadOnly, params);
    for (; !rs.Eof(); rs.MoveNext()) {
        // A part without rows never gets here, so its member keeps its initial state: a null link,
        // no table, or empty lists.
        switch (Part(rs.Fields(0).toInt())) {
        case Link:
            s.link = kept_number(rs.Fields(first_place(Link)));
            break;
        case Table: {
            const int first = first_place(Table);
            s.table = QVariantList{kept_text(rs.Fields(first)), kept_number(rs.Fields(first + 1)),
                                   kept_number(rs.Fields(first + 2))};
            break;
        }
        case Drops:
            s.drops << numbers_of(rs, Drops);
            break;
        case Items:
            s.items << numbers_of(rs, Items);
            break;
        }
    }
    rs.Close();
    return s;
}

QStringList changes(const StoredLoot& was, const StoredLoot& now, qint32 npc_id, qint32 loottable_id,
                    qint32 lootdrop_id, bool with_table)
{
    QStringList out;
    if (with_table) {
        // At most one link message is given. A link that moved from 5 to 7 since the read gives
        // the first; one stored as 7 both times while the panel shows 5 gives the second.
        if (npc_id != 0 && was.link != now.link)
            out << QStringLiteral("the loot table of NPC %1 (%2 when the panel read it, now %3)")
                       .arg(npc_id)
                       .arg(link_text(was.link), link_text(now.link));
        else if (npc_id != 0 && !now.link.isNull() && now.link.toLongLong() != loottable_id)
            out << QStringLiteral("the loot table of NPC %1 (the panel shows loot table %2, the NPC is stored with %3)")
                       .arg(npc_id)
                       .arg(loottable_id)
                       .arg(link_text(now.link));
        if (was.table != now.table)
            out << QStringLiteral("the name or coin of loot table %1").arg(loottable_id);
        if (sorted(was.drops) != sorted(now.drops))
            out << QStringLiteral("the lootdrops of loot table %1").arg(loottable_id);
    }
    if (sorted(was.items) != sorted(now.items))
        out << QStringLiteral("the items of lootdrop %1").arg(lootdrop_id);
    return out;
}

QStringList shown_cells(const qv::IGrid& grid)
{
    QStringList cells;
    // The \x01 mark tells an empty cell from one that holds an empty text.
    for (int r = 1; r <= grid.RowCount(); ++r)
        for (int c = 1; c <= grid.ColCount(); ++c)
            cells << (grid.CellIsEmpty(r, c) ? QStringLiteral("\x01") : grid.CellText(r, c));
    // The row count separates grids whose cells would otherwise run together alike, such as 2 rows
    // of 3 and 3 rows of 2.
    cells << QString::number(grid.RowCount());
    return cells;
}

QStringList shown_table(const qv::IGrid& lootid, const QString& mincash, const QString& maxcash)
{
    return shown_cells(lootid) << mincash << maxcash;
}

}  // namespace loot
