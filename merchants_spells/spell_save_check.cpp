#include "spell_save_check.h"

#include "IGrid.h"
#include "spell_cells.h"

namespace spell_save {

namespace {

const QString kNothingSaved = QStringLiteral(" Nothing was saved.");

// A column written as a whole number within its database range.
struct WholeColumn {
    int col;
    qint64 lo;
    qint64 hi;
    enum Empty { Refused, Type256, Null } empty = Refused;
};

constexpr qint64 kInt32Min = -2147483648LL, kInt32Max = 2147483647LL;

const WholeColumn kEntryColumns[] = {
    {3, 0, 65535},
    {5, 0, 4294967295LL, WholeColumn::Type256},
    {6, 0, 255},
    {7, 0, 255},
    {8, -32768, 32767},
    {9, kInt32Min, kInt32Max},
    {10, -32768, 32767},
    {11, kInt32Min, kInt32Max, WholeColumn::Null},
};
const WholeColumn kListColumns[] = {{3, 0, 4294967295LL}, {4, -32768, 32767}, {5, -128, 127}};

QString read_whole(const qv::IGrid& grid, const QString& where, int row, const WholeColumn& c, QVariant& value)
{
    if (spell_cells::read_as_null(grid, row, c.col)) {
        value = QVariant();
        return {};
    }
    if (grid.CellIsEmpty(row, c.col) && c.empty != WholeColumn::Refused) {
        value = c.empty == WholeColumn::Type256 ? QVariant(qint64(256)) : QVariant();
        return {};
    }
    qint64 v = 0;
    if (!spell_cells::whole_number(grid, row, c.col, v) || v < c.lo || v > c.hi)
        return QStringLiteral("Row %1 of the %2: \"%3\" must be a whole number from %4 to %5, not \"%6\".")
                   .arg(row)
                   .arg(where, grid.ColHeaderText(c.col))
                   .arg(c.lo)
                   .arg(c.hi)
                   .arg(grid.CellText(row, c.col)) +
               kNothingSaved;
    value = v;
    return {};
}

}  // namespace

QString read_entries(const qv::IGrid& NPCspell, QList<QVariantList>& entries)
{
    for (int row = 1; row <= NPCspell.RowCount(); ++row) {
        QVariantList values;
        for (const WholeColumn& c : kEntryColumns) {
            QVariant v;
            const QString problem = read_whole(NPCspell, QStringLiteral("spell list entries"), row, c, v);
            if (!problem.isEmpty())
                return problem;
            values << v;
        }
        if (values.first().toLongLong() != 0)
            entries << values;
    }
    return {};
}

QString read_list(const qv::IGrid& master_list, int row, QVariantList& list)
{
    list.clear();
    if (spell_cells::read_as_null(master_list, row, 2))
        list << QVariant();
    else if (master_list.CellText(row, 2).toUtf8().size() > 255)
        return QStringLiteral("Row %1 of the spell lists: \"name\" may hold at most 255 bytes.").arg(row) +
               kNothingSaved;
    else
        list << master_list.CellText(row, 2);
    for (const WholeColumn& c : kListColumns) {
        QVariant v;
        const QString problem = read_whole(master_list, QStringLiteral("spell lists"), row, c, v);
        if (!problem.isEmpty())
            return problem;
        list << v;
    }
    return {};
}

}  // namespace spell_save
