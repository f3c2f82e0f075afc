/*
 * Reads the cells of the two spell grids into value lists for a save, checking them against the
 * server's column types. server_columns() must run first: its result lines up by index with
 * kEntryFields and kListFields, and the readers walk the two in step. read_whole() decides whether
 * a number cell becomes NULL, a default or a whole number, and refused() adds the closing text to
 * a type refusal. The first problem ends the reading, and the output may then hold part of the
 * values.
 */
#include "spell_save_check.h"

#include "IGrid.h"
#include "numbers.h"
#include "spell_cells.h"

namespace spell_save {

namespace {

// What an empty cell of a number column writes.
enum class Empty { Refused, Type256, Null };

struct Field {
    int col;
    const char* name;
    Empty empty = Empty::Refused;
};

// This is also the order of the returned values, and read_entries() relies on spellid being first.
const Field kEntryFields[] = {{3, "spellid"},      {5, "type", Empty::Type256}, {6, "minlevel"},
                              {7, "maxlevel"},     {8, "manacost"},             {9, "recast_delay"},
                              {10, "priority"},    {11, "resist_adjust", Empty::Null}};
const Field kListFields[] = {{2, "name"}, {3, "parent_list"}, {4, "attack_proc"}, {5, "proc_chance"}};

template <size_t N>
QList<grid_check::Column> typed(const Field (&fields)[N], column_types::ColumnTypes& types, const QString& table)
{
    QList<grid_check::Column> cols;
    QStringList names;
    for (const Field& f : fields) {
        // Columns and names are filled in step, so that one index means the same field in both.
        cols << grid_check::Column{f.col, grid_check::Kind::Integer};
        names << QString::fromLatin1(f.name);
    }
    return grid_check::with_server_types(cols, types, table, names);
}

QString refused(const QString& where, const std::optional<column_types::Type>& type, const QVariant& value)
{
    const QString refusal = column_types::misfit_refusal(where, type, value);
    return refusal.isEmpty() ? refusal : refusal + grid_check::nothing_saved();
}

QString read_whole(const qv::IGrid& grid, const QString& where, int row, const Field& f,
                   const grid_check::Column& c, QVariant& value)
{
    const QString at = QStringLiteral("Row %1 of the %2").arg(row).arg(where);
    // Tested before the cell's content, because a marked cell can show 0, which would otherwise be
    // written as a real 0. The type check is skipped here.
    if (spell_cells::read_as_null(grid, row, f.col)) {
        value = QVariant();  // written back as it was read
        return {};
    }
    if (grid.CellIsEmpty(row, f.col) && f.empty != Empty::Refused) {
        // An empty type cell gives 256 and an empty resist_adjust cell NULL; both are still
        // checked, as the column may not be able to hold them.
        value = f.empty == Empty::Type256 ? QVariant(qint64(256)) : QVariant();
        return refused(at, c.type, value);
    }
    qint64 v = 0;
    if (!spell_cells::whole_number(grid, row, f.col, v))
        return QStringLiteral("%1: \"%2\" must be a whole number, not %3.")
                   .arg(at, grid.ColHeaderText(f.col), text::quoted(grid.CellText(row, f.col))) +
               grid_check::nothing_saved();
    value = v;
    return refused(at, c.type, value);
}

}  // namespace

Columns server_columns(column_types::ColumnTypes& types)
{
    return {typed(kEntryFields, types, QStringLiteral("npc_spells_entries")),
            typed(kListFields, types, QStringLiteral("npc_spells"))};
}

QString read_entries(const qv::IGrid& NPCspell, const Columns& columns, const QSet<int>& skipped,
                     QList<QVariantList>& entries)
{
    for (int row = 1; row <= NPCspell.RowCount(); ++row) {
        if (skipped.contains(row))
            continue;
        QVariantList values;
        for (int i = 0; i < columns.entries.size(); ++i) {
            QVariant v;
            const QString problem = read_whole(NPCspell, QStringLiteral("spell list entries"), row, kEntryFields[i],
                                               columns.entries[i], v);
            if (!problem.isEmpty())
                return problem;
            values << v;
        }
        // A NULL spellid converts to 0 and is left out too. Entries are appended to whatever the
        // list already holds, so it should come in empty.
        if (values.first().toLongLong() != 0)
            entries << values;
    }
    return {};
}

QString read_list(const qv::IGrid& master_list, int row, const Columns& columns, QVariantList& list)
{
    list.clear();
    // The name is text and so does not go through read_whole(); the loop below therefore starts at
    // 1.
    const QVariant name = spell_cells::read_as_null(master_list, row, 2) ? QVariant()
                                                                           : QVariant(master_list.CellText(row, 2));
    const QString problem = refused(QStringLiteral("Row %1 of the spell lists").arg(row), columns.list[0].type, name);
    if (!problem.isEmpty())
        return problem;
    list << name;
    for (int i = 1; i < columns.list.size(); ++i) {
        QVariant v;
        const QString p =
            read_whole(master_list, QStringLiteral("spell lists"), row, kListFields[i], columns.list[i], v);
        if (!p.isEmpty())
            return p;
        list << v;
    }
    return {};
}

}  // namespace spell_save
