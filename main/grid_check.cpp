/*
 * Turns grid cells into typed values for a save, or into a message that says why a cell cannot be
 * saved. read_keyed_rows takes the rows in turn through read_row, which calls read_cell for each
 * column, and the first message that is not empty goes straight back up and ends the reading.
 * read_cell settles empty cells first, then the kind and the fixed limits, and asks the server's
 * type last. Output filled before a problem stays filled, so callers may use it only after an
 * empty message.
 */
#include "grid_check.h"

#include "IGrid.h"
#include "loot_cells.h"
#include "numbers.h"
#include "Module1.h"

#include <QHash>
#include <cmath>

namespace grid_check {

namespace {

// The server's verdict on a value read from a cell; empty when it fits or no type is known.
QString server_misfit(const Column& c, const QString& where, const QString& held, const QVariant& value)
{
    if (!c.type)
        return {};
    const QString why = column_types::misfit(*c.type, value);
    if (why.isEmpty())
        return {};
    return QStringLiteral("%1 cannot hold %2: %3.").arg(where, text::quoted(held), why) + nothing_saved();
}

// A typed number is judged on its text (a fraction or more decimals than the column keeps is never rounded
// away); a number the cell holds as a number, as the number it is.
QVariant judged(const qv::IGrid& grid, int row, int col, const QString& held, const QVariant& value)
{
    return grid.CellIsNumber(row, col) ? value : QVariant(held);
}

}  // namespace

QList<Column> with_server_types(QList<Column> cols, column_types::ColumnTypes& types, const QString& table,
                                const QStringList& names)
{
    // Stops at the shorter list: a column without a name at its position keeps the type it came
    // with.
    for (int i = 0; i < cols.size() && i < names.size(); ++i)
        cols[i].type = types.of(Module1::db_conn, table, names[i]);
    return cols;
}

const QString& nothing_saved()
{
    static const QString text = QStringLiteral(" Nothing was saved.");
    return text;
}

QString read_cell(const qv::IGrid& grid, const QString& list, int row, const Column& c, QVariant& value)
{
    const QString where = QStringLiteral("Row %1 of the %2 list: \"%3\"").arg(row).arg(list, grid.ColHeaderText(c.col));
    const QString held = grid.CellText(row, c.col);
    // An empty number cell that is not read as NULL is not settled here: it goes on to the number
    // test below and gets that message.
    if (grid.CellIsEmpty(row, c.col)) {
        if (c.empty == Empty::Null) {
            value = QVariant();  // read as NULL: written back as NULL
            return {};
        }
        if (c.empty == Empty::Blank && c.kind == Kind::Text) {
            value = QString();
            return {};
        }
        if (c.kind == Kind::Text)
            return QStringLiteral("%1 must not be empty.").arg(where) + nothing_saved();
    }
    if (c.kind == Kind::Text) {
        // A max_len of 0 switches the limit off. The size counts UTF-16 units, so a character such
        // as an emoji counts as two.
        if (c.max_len > 0 && held.size() > c.max_len)
            return QStringLiteral("%1 takes at most %2 characters, not %3.")
                       .arg(where)
                       .arg(c.max_len)
                       .arg(text::quoted(held)) +
                   nothing_saved();
        value = held;
        return server_misfit(c, where, held, value);
    }
    double v = 0;
    if (!loot::cell_number(grid, row, c.col, v))
        return QStringLiteral("%1 must hold a number, not %2.").arg(where, text::quoted(held)) + nothing_saved();
    const bool integer = c.kind == Kind::Integer;
    // 3.5 is refused because its floor is 3, while -2.0 equals its floor and passes.
    if (integer && v != std::floor(v))
        return QStringLiteral("%1 must hold a whole number, not %2.").arg(where, text::quoted(held)) + nothing_saved();
    // Has to come before the conversion to qlonglong below, which is undefined for a number
    // outside 64 bits; an integer column's limits must therefore lie inside that range.
    if (v < c.lo || v > c.hi)
        return QStringLiteral("%1 must be a number from %2 to %3, not %4.")
                   .arg(where, text::number_text(c.lo), text::number_text(c.hi), text::quoted(held)) +
               nothing_saved();
    value = integer ? QVariant(qlonglong(v)) : QVariant(v);
    return server_misfit(c, where, held, judged(grid, row, c.col, held, value));
}

QString read_row(const qv::IGrid& grid, const QString& list, int row, const QList<Column>& cols, QVariantList& values)
{
    // Values are appended in the order of cols, and the list is not cleared first, so the caller
    // passes an empty one.
    for (const Column& c : cols) {
        QVariant v;
        QString problem = read_cell(grid, list, row, c, v);
        if (!problem.isEmpty())
            return problem;
        values << v;
    }
    return {};
}

QString read_keyed_rows(const qv::IGrid& grid, const QString& list, const QString& key_name,
                        const QList<Column>& cols, QList<QVariantList>& rows)
{
    QHash<QString, int> first_row_of_key;
    for (int row = 1; row <= grid.RowCount(); ++row) {
        QVariantList values;
        QString problem = read_row(grid, list, row, cols, values);
        if (!problem.isEmpty())
            return problem;
        // The key is compared as the value read, not as the cell's text, so "7" and " 7 " in an
        // integer column count as the same key. cols must hold at least one column.
        const QString key = text::variant_text(values.first());
        if (first_row_of_key.contains(key))
            return QStringLiteral("Rows %1 and %2 of the %3 list hold the same %4 %5; each may appear only once.")
                       .arg(first_row_of_key.value(key))
                       .arg(row)
                       .arg(list, key_name, key) +
                   nothing_saved();
        first_row_of_key.insert(key, row);
        rows << values;
    }
    return {};
}

}  // namespace grid_check
