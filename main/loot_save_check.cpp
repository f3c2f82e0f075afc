#include "loot_save_check.h"

#include "IGrid.h"
#include "loot_cells.h"
#include "numbers.h"

#include <QHash>
#include <cmath>

namespace loot {

namespace {

const QString kNothingSaved = QStringLiteral(" Nothing was saved.");

// A numeric grid column and the range of its database column (integers are rounded first).
struct NumberColumn {
    int col;
    bool integer;
    double lo;
    double hi;
};

constexpr double kReal = 3.4e38;  // float columns

const NumberColumn kItemColumns[] = {{1, true, -2147483648.0, 2147483647.0}, {5, true, 0, 65535},
                                     {4, false, -kReal, kReal},             {6, true, 0, 65535},
                                     {7, true, 0, 65535},                   {8, true, 0, 255}};
const NumberColumn kLootdropColumns[] = {{1, true, 0, 2147483647.0}, {2, true, 0, 255}, {5, false, -kReal, kReal},
                                         {4, true, 0, 255},          {3, true, 0, 255}};

QString read_cell(const qv::IGrid& grid, const QString& list, int row, const NumberColumn& c, QVariant& value)
{
    double v = 0;
    const QString where = QStringLiteral("Row %1 of the %2 list: \"%3\"").arg(row).arg(list, grid.ColHeaderText(c.col));
    const QString held = grid.CellText(row, c.col);
    if (c.col != 1 && grid.CellIsEmpty(row, c.col)) {
        value = QVariant();  // read as NULL: written back as NULL
        return {};
    }
    if (!cell_number(grid, row, c.col, v))
        return QStringLiteral("%1 must hold a number, not \"%2\".").arg(where, held) + kNothingSaved;
    if (c.integer)
        v = std::nearbyint(v);  // halves to even
    if (v < c.lo || v > c.hi)
        return QStringLiteral("%1 must be a number from %2 to %3, not \"%4\".")
                   .arg(where, text::number_text(c.lo), text::number_text(c.hi), held) +
               kNothingSaved;
    value = c.integer ? QVariant(qlonglong(v)) : QVariant(v);
    return {};
}

template <size_t N>
QString read_rows(const qv::IGrid& grid, const QString& list, const QString& key_name, const NumberColumn (&cols)[N],
                  QList<QVariantList>& rows)
{
    QHash<qlonglong, int> first_row_of_key;
    for (int row = 1; row <= grid.RowCount(); ++row) {
        QVariantList values;
        for (const NumberColumn& c : cols) {
            QVariant v;
            QString problem = read_cell(grid, list, row, c, v);
            if (!problem.isEmpty())
                return problem;
            values << v;
        }
        const qlonglong key = values.first().toLongLong();
        if (first_row_of_key.contains(key))
            return QStringLiteral("Rows %1 and %2 of the %3 list hold the same %4 %5; each may appear only once.")
                       .arg(first_row_of_key.value(key))
                       .arg(row)
                       .arg(list, key_name)
                       .arg(key) +
                   kNothingSaved;
        first_row_of_key.insert(key, row);
        rows << values;
    }
    return {};
}

}  // namespace

QString read_item_rows(const qv::IGrid& lootstuff, QList<QVariantList>& rows)
{
    QString problem = read_rows(lootstuff, QStringLiteral("item"), QStringLiteral("item id"), kItemColumns, rows);
    for (int i = 0; i < rows.size(); ++i)
        rows[i].insert(2, lootstuff.CellText(i + 1, 3) == QLatin1String("YES") ? 1 : 0);
    return problem;
}

QString read_lootdrop_rows(const qv::IGrid& lootid, QList<QVariantList>& rows)
{
    return read_rows(lootid, QStringLiteral("lootdrop"), QStringLiteral("lootdrop id"), kLootdropColumns, rows);
}

QString read_cash(const QString& caption, const QString& text, qlonglong& cash)
{
    const double v = std::nearbyint(text::leading_number(text));
    if (!(v >= 0 && v <= 4294967295.0))
        return QStringLiteral("\"%1\" must be from 0 to 4294967295, not \"%2\".").arg(caption, text) + kNothingSaved;
    cash = qlonglong(v);
    return {};
}

QString check_loottable_name(const QString& name)
{
    if (name.size() <= 255)
        return {};
    return QStringLiteral("The loottable name \"%1\" is longer than 255 characters; use a shorter name tag.").arg(name) +
           kNothingSaved;
}

}  // namespace loot
