#include "loot_save_check.h"

#include "IGrid.h"
#include "grid_check.h"
#include "loot_cells.h"
#include "numbers.h"

#include <cmath>

namespace loot {

namespace {

using grid_check::Column;
using grid_check::Empty;
using grid_check::Kind;
using grid_check::kReal;

// The id column must hold a number; an empty cell elsewhere was read as NULL and goes back as NULL.
const QList<Column> kItemColumns = {{1, Kind::Integer, -2147483648.0, 2147483647.0, Empty::Refuse},
                                    {5, Kind::Integer, 0, 65535, Empty::Null},
                                    {4, Kind::Real, -kReal, kReal, Empty::Null},
                                    {6, Kind::Integer, 0, 65535, Empty::Null},
                                    {7, Kind::Integer, 0, 65535, Empty::Null},
                                    {8, Kind::Integer, 0, 255, Empty::Null}};
const QList<Column> kLootdropColumns = {{1, Kind::Integer, 0, 2147483647.0, Empty::Refuse},
                                        {2, Kind::Integer, 0, 255, Empty::Null},
                                        {5, Kind::Real, -kReal, kReal, Empty::Null},
                                        {4, Kind::Integer, 0, 255, Empty::Null},
                                        {3, Kind::Integer, 0, 255, Empty::Null}};

}  // namespace

QString read_item_rows(const qv::IGrid& lootstuff, QList<QVariantList>& rows)
{
    QString problem = grid_check::read_keyed_rows(lootstuff, QStringLiteral("item"), QStringLiteral("item id"), kItemColumns, rows);
    for (int i = 0; i < rows.size(); ++i)
        rows[i].insert(2, lootstuff.CellText(i + 1, 3) == QLatin1String("YES") ? 1 : 0);
    return problem;
}

QString read_lootdrop_rows(const qv::IGrid& lootid, QList<QVariantList>& rows)
{
    return grid_check::read_keyed_rows(lootid, QStringLiteral("lootdrop"), QStringLiteral("lootdrop id"), kLootdropColumns, rows);
}

QString read_cash(const QString& caption, const QString& text, qlonglong& cash)
{
    const double v = std::nearbyint(text::leading_number(text));
    if (!(v >= 0 && v <= 4294967295.0))
        return QStringLiteral("\"%1\" must be from 0 to 4294967295, not \"%2\".").arg(caption, text) + grid_check::nothing_saved();
    cash = qlonglong(v);
    return {};
}

QString check_loottable_name(const QString& name)
{
    if (name.size() <= 255)
        return {};
    return QStringLiteral("The loottable name \"%1\" is longer than 255 characters; use a shorter name tag.").arg(name) +
           grid_check::nothing_saved();
}

}  // namespace loot
