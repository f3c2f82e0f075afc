/*
 * Checks what the loot panel is about to save: the rows of two grids, the cash amounts and the
 * loottable name. The row readers take a fixed list of columns, narrow its limits to the server's
 * types and leave the reading to grid_check::read_keyed_rows. Values come out in the order of
 * those lists, not in the order of the grid's columns. The cash and name checks each look up one
 * column of loottable and judge the text directly. An empty result means the input fits.
 */
#include "loot_save_check.h"

#include "IGrid.h"
#include "Module1.h"
#include "grid_check.h"
#include "numbers.h"

#include <cfloat>
#include <cmath>

namespace loot {

namespace {

using grid_check::Column;
using grid_check::Empty;
using grid_check::Kind;

// Only what the program can hold: the ranges come from the server's types.
constexpr double kWhole = 9.2e18;
constexpr double kReal = DBL_MAX;

// The id column must hold a number; an empty cell elsewhere was read as NULL and goes back as NULL.
const QList<Column> kItemColumns = {{1, Kind::Integer, -kWhole, kWhole, Empty::Refuse},
                                    {5, Kind::Integer, -kWhole, kWhole, Empty::Null},
                                    {4, Kind::Real, -kReal, kReal, Empty::Null},
                                    {6, Kind::Integer, -kWhole, kWhole, Empty::Null},
                                    {7, Kind::Integer, -kWhole, kWhole, Empty::Null},
                                    {8, Kind::Integer, -kWhole, kWhole, Empty::Null}};
// Pairs with kItemColumns by position: grid column 5 goes with item_charges and column 4 with
// chance, so both lists must change together. Grid column 3 is not listed, as read_item_rows adds
// it afterwards.
const QStringList kItemNames = {"item_id", "item_charges", "chance", "npc_min_level", "npc_max_level", "multiplier"};
const QList<Column> kLootdropColumns = {{1, Kind::Integer, -kWhole, kWhole, Empty::Refuse},
                                        {2, Kind::Integer, -kWhole, kWhole, Empty::Null},
                                        {5, Kind::Real, -kReal, kReal, Empty::Null},
                                        {4, Kind::Integer, -kWhole, kWhole, Empty::Null},
                                        {3, Kind::Integer, -kWhole, kWhole, Empty::Null}};
// Pairs with kLootdropColumns in the same way; the last three names belong to grid columns 5, 4
// and 3.
const QStringList kLootdropNames = {"lootdrop_id", "multiplier", "probability", "droplimit", "mindrop"};

// The columns with the ranges of the server's types, so that the message names the range the column holds.
QList<Column> server_columns(const QList<Column>& cols, column_types::ColumnTypes& types, const QString& table,
                             const QStringList& names)
{
    QList<Column> out = grid_check::with_server_types(cols, types, table, names);
    for (Column& c : out)
        if (c.type && c.type->is_number()) {
            // The limits can only become narrower: with a type that holds 0 to 255, -9.2e18 to
            // 9.2e18 becomes 0 to 255. A column whose type is unknown keeps the wide limits.
            c.lo = std::max(c.lo, c.type->lo);
            c.hi = std::min(c.hi, c.type->hi);
        }
    return out;
}

std::optional<column_types::Type> loottable_type(column_types::ColumnTypes& types, const QString& column)
{
    return types.of(Module1::db_conn, QStringLiteral("loottable"), column);
}

}  // namespace

QString read_item_rows(const qv::IGrid& lootstuff, column_types::ColumnTypes& types, QList<QVariantList>& rows)
{
    const QList<Column> cols = server_columns(kItemColumns, types, QStringLiteral("lootdrop_entries"), kItemNames);
    QString problem =
        grid_check::read_keyed_rows(lootstuff, QStringLiteral("item"), QStringLiteral("item id"), cols, rows);
    // Entry i comes from grid row i + 1, because the reader starts at row 1 and adds one entry for
    // each row, so rows must be empty on entry. The flag goes in third, between item_charges and
    // chance, and a text other than exactly "YES" gives 0.
    for (int i = 0; i < rows.size(); ++i)
        rows[i].insert(2, lootstuff.CellText(i + 1, 3) == QLatin1String("YES") ? 1 : 0);
    return problem;
}

QString read_lootdrop_rows(const qv::IGrid& lootid, column_types::ColumnTypes& types, QList<QVariantList>& rows)
{
    const QList<Column> cols =
        server_columns(kLootdropColumns, types, QStringLiteral("loottable_entries"), kLootdropNames);
    return grid_check::read_keyed_rows(lootid, QStringLiteral("lootdrop"), QStringLiteral("lootdrop id"), cols, rows);
}

QString read_cash(const QString& caption, const QString& text, column_types::ColumnTypes& types,
                  const QString& column, qlonglong& cash)
{
    const std::optional<column_types::Type> t = loottable_type(types, column);
    double v = 0;  // an empty box stores 0
    // The text must read wholly as a number, be whole ("12.5" fails, as its floor is 12) and stay
    // within kWhole. The server's type is asked last, on the text itself, and is passed over when
    // unknown.
    const bool fits = text.isEmpty() || (text::whole_number(text, v) && v == std::floor(v) &&
                                         std::fabs(v) <= kWhole && (!t || column_types::misfit(*t, text).isEmpty()));
    if (!fits) {
        // The message gives the closest limits known: none without a type, the exact bounds for an
        // integer column, otherwise the type's own description.
        const QString range = !t ? QStringLiteral("a whole number")
                              : t->kind == column_types::Kind::Integer
                                  ? QStringLiteral("a whole number from %1 to %2").arg(t->int_lo).arg(t->int_hi)
                                  : column_types::what_it_holds(*t);
        return QStringLiteral("\"%1\" must be %2, not %3.").arg(caption, range, text::quoted(text)) +
               grid_check::nothing_saved();
    }
    // The limit of 9.2e18 lies below the 64-bit maximum of about 9.22e18, so the conversion cannot
    // overflow. After a problem cash keeps its old value.
    cash = qlonglong(v);
    return {};
}

QString check_loottable_name(const QString& name, column_types::ColumnTypes& types)
{
    const std::optional<column_types::Type> t = loottable_type(types, QStringLiteral("name"));
    if (!t || column_types::misfit(*t, name).isEmpty())
        return {};
    // Characters the column cannot hold are looked for first, so a misfit that gets past this test
    // is reported as a matter of length.
    if (!column_types::unheld_character(*t, name).isEmpty())
        return column_types::refusal(QStringLiteral("The loottable name"), *t, name) + grid_check::nothing_saved();
    return QStringLiteral("The loottable name \"%1\" is too long: %2; use a shorter name tag.")
               .arg(name, column_types::what_it_holds(*t)) +
           grid_check::nothing_saved();
}

}  // namespace loot
