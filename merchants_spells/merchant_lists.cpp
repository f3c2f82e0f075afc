/*
 * Checks item and list ids taken from merchant grids and brings the stored merchantlist rows of a
 * list into line with an ordered sequence of items. The grid readers return an empty string on
 * success and otherwise the message for the first bad row. read_list supplies the stored rows in
 * slot order, with_unshown_items adds the stored items that have no row in the items table, and
 * write_list changes only what differs. Reading and writing belong in one transaction opened by
 * the caller, because the row locks taken by read_list last only until it ends.
 */
#include "merchant_lists.h"

#include "Recordset.h"
#include "loot_db.h"
#include "numbers.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace merchant {

namespace {

// Rows per statement where a statement carries values for many rows.
constexpr int kChunk = 1000;

// Runs `sql_for(n)` with the values of each chunk of `count` entries; `values_of(i)` gives entry i's values.
template <class SqlFor, class ValuesOf>
void in_chunks(data::Connection& c, int count, SqlFor sql_for, ValuesOf values_of, const QVariantList& head = {})
{
    // With 2500 entries this runs three statements, of 1000, 1000 and 500; with none it runs
    // nothing. The head values are bound first in each statement, so their placeholders must come
    // before those of the entries.
    for (int start = 0; start < count; start += kChunk) {
        const int n = std::min(kChunk, count - start);
        QVariantList values = head;
        for (int i = start; i < start + n; ++i)
            values << values_of(i);
        c.Execute(sql_for(n), values);
    }
}

// The separator stands only between pieces: "(?, ?, ?)" twice with ", " gives "(?, ?, ?), (?, ?,
// ?)".
QString repeat(const QString& piece, int n, const QString& sep)
{
    QStringList parts;
    parts.reserve(n);
    for (int i = 0; i < n; ++i)
        parts << piece;
    return parts.join(sep);
}

// Empty, or only the blanks the server skips around a number.
bool blank(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("^[ \\t\\n\\r\\f\\v]*$"));
    return blanks.match(text).hasMatch();
}

}  // namespace

using loot::placeholders;

// Gives no value for null, fractions, and text that does not read as a number, so callers can tell
// a bad cell from a real 0.
std::optional<qint64> whole_number(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Up to 9.0e15 a double holds whole numbers exactly (the limit is 2^53, about 9.007e15).
        // NaN fails the first test and infinity the second, so the cast below stays in range.
        if (d != std::floor(d) || std::abs(d) > 9.0e15)
            return std::nullopt;
        return qint64(d);
    }
    default:
        break;
    }
    double d = 0;
    // Text is parsed into a double, so it needs the same fraction and size limits.
    if (!text::whole_number(value.toString(), d) || d != std::floor(d) || std::abs(d) > 9.0e15)
        return std::nullopt;
    return qint64(d);
}

// Compares the exact text of column 1 and keeps the first row of each name. Rows are removed
// together after the scan, so the collected row numbers still fit the grid.
void remove_duplicate_names(qv::IGrid& grid)
{
    QSet<QString> seen;
    QVector<int> repeats;
    for (int r = 1; r <= grid.RowCount(); ++r) {
        const QString name = grid.CellText(r, 1);
        if (seen.contains(name))
            repeats << r;
        else
            seen.insert(name);
    }
    if (!repeats.isEmpty())
        grid.RemoveRows(repeats);
}

// The ids come out in row order, which write_list turns into slots. After a refusal they hold only
// the rows before the bad one, so they are usable only when the returned text is empty.
QString read_item_ids(const qv::IGrid& grid, int col, bool refuse_repeats, QVector<qint64>& ids,
                      const std::optional<column_types::Type>& item)
{
    const QString column = grid.ColHeaderText(col);
    QHash<qint64, int> first_row;
    ids.clear();
    for (int r = 1; r <= grid.RowCount(); ++r) {
        const QVariant v = grid.CellValue(r, col);
        const QString shown = grid.CellText(r, col);
        // Tested before the number, so that an empty cell gets its own message.
        if (blank(shown))
            return QStringLiteral("Row %1, column \"%2\": the item id is empty.").arg(r).arg(column);
        const auto id = whole_number(v);
        if (!id)
            return QStringLiteral("Row %1, column \"%2\": %3 is not a whole item id.").arg(r).arg(column, text::quoted(shown));
        // Refuses an id that does not suit the column's type here, with its row named, before any
        // statement runs.
        if (QString refused = column_types::misfit_refusal(QStringLiteral("Row %1, column \"%2\"").arg(r).arg(column), item, *id);
            !refused.isEmpty())
            return refused;
        if (refuse_repeats) {
            // The map remembers where an item first stood, so the message can name both rows, such
            // as 2 and 5.
            if (const auto it = first_row.constFind(*id); it != first_row.cend())
                return QStringLiteral("Rows %1 and %2 of column \"%3\" both hold item %4: a sell list holds each "
                                      "item once.")
                    .arg(*it)
                    .arg(r)
                    .arg(column)
                    .arg(*id);
            first_row.insert(*id, r);
        }
        ids << *id;
    }
    return {};
}

// Column 1 carries the selection and column 2 the list id. With no row selected the result is an
// empty list and no message.
QString read_selected_lists(const qv::IGrid& merchants, QVector<qint64>& lists,
                            const std::optional<column_types::Type>& list)
{
    lists.clear();
    for (int r = 1; r <= merchants.RowCount(); ++r) {
        if (!merchants.CellSelected(r, 1))
            continue;
        const auto id = whole_number(merchants.CellValue(r, 2));
        if (!id)
            return QStringLiteral("Row %1 of the merchants: %2 is not a list id.").arg(r).arg(text::quoted(merchants.CellText(r, 2)));
        if (QString refused = column_types::misfit_refusal(QStringLiteral("Row %1 of the merchants").arg(r), list, *id);
            !refused.isEmpty())
            return refused;
        lists << *id;
    }
    return {};
}

ListColumns list_columns(column_types::ColumnTypes& types, const data::ConnectionPtr& conn)
{
    const QString table = QStringLiteral("merchantlist");
    // The order must match the fields of ListColumns, which are filled by position.
    return {types.of(conn, table, QStringLiteral("merchantid")), types.of(conn, table, QStringLiteral("slot")),
            types.of(conn, table, QStringLiteral("item"))};
}

// Keeps the order of first appearance: items 5, 7, 5 give 5, 7.
QVector<qint64> distinct_items(const QVector<ListRow>& rows)
{
    QVector<qint64> items;
    QSet<qint64> seen;
    for (const ListRow& r : rows)
        if (!seen.contains(r.item)) {
            seen.insert(r.item);
            items << r.item;
        }
    return items;
}

// Stored items without a row in the items table go to the end. Left out, they would look to
// write_list like items the user removed, and their rows would be deleted.
QVector<qint64> with_unshown_items(const QVector<qint64>& shown, const QVector<ListRow>& stored)
{
    QVector<qint64> items = shown;
    QSet<qint64> present(shown.cbegin(), shown.cend());
    for (const ListRow& r : stored)
        if (!r.shown && !present.contains(r.item)) {
            present.insert(r.item);
            items << r.item;
        }
    return items;
}

QVector<ListRow> read_list(data::Connection& c, qint64 list_id)
{
    data::Recordset rs;
    // write_list compares rows by position and keeps the first row of a repeated item, so it
    // relies on the slot order. FOR UPDATE holds the rows against other sessions until the
    // transaction ends.
    rs.Open(QStringLiteral("SELECT m.slot, m.item, EXISTS (SELECT 1 FROM items i WHERE i.id = m.item) "
                           "FROM merchantlist m WHERE m.merchantid=? ORDER BY m.slot FOR UPDATE"),
            c.shared_from_this(), data::CursorType::Static, data::LockType::ReadOnly, {list_id});
    QVector<ListRow> rows;
    rows.reserve(rs.RecordCount());
    for (; !rs.Eof(); rs.MoveNext())
        rows.push_back({rs.Fields(0).toLongLong(), rs.Fields(1).toLongLong(), rs.Fields(2).toLongLong() != 0});
    rs.Close();
    return rows;
}

// Gives items[i] the slot i + 1 by deleting, moving and inserting, in that order, and returns
// false when the list already matches and nothing was written. Each item may stand in items only
// once, since final_slot keeps a single slot per item.
bool write_list(data::Connection& c, qint64 list_id, const QVector<ListRow>& current, const QVector<qint64>& items)
{
    const qint64 n = items.size();
    bool exact = current.size() == items.size();
    // A gap counts as a difference: the right items in slots 1, 2 and 4 are still renumbered.
    for (int i = 0; exact && i < current.size(); ++i)
        exact = current[i].slot == i + 1 && current[i].item == items[i];
    if (exact)
        return false;

    QHash<qint64, qint64> final_slot;  // item -> its slot from 1
    for (int i = 0; i < items.size(); ++i)
        final_slot.insert(items[i], i + 1);
    QSet<qint64> kept_items;
    QVector<qint64> gone;            // slots whose rows go: items that left, later rows of a repeated item
    struct Move {
        qint64 from, to;
    };
    QVector<Move> moves;             // rows that stay but change slot
    // Starts at the new length and grows to the highest stored slot, so no old or final slot lies
    // above it.
    qint64 top = n;
    for (const ListRow& r : current) {
        top = std::max(top, r.slot);
        const auto it = final_slot.constFind(r.item);
        // The first stored row of a wanted item stays; its later repeats are deleted along with
        // the items that left.
        if (it == final_slot.cend() || kept_items.contains(r.item)) {
            gone << r.slot;
            continue;
        }
        kept_items.insert(r.item);
        if (r.slot != *it)
            moves.push_back({r.slot, *it});
    }

    const QVariant id = list_id;
    // Deleting first frees the slots that moved and added rows will take.
    in_chunks(
        c, gone.size(),
        [](int k) { return QStringLiteral("DELETE FROM merchantlist WHERE merchantid=? AND slot IN (%1)").arg(placeholders(k)); },
        [&](int i) { return QVariantList{gone[i]}; }, {id});
    // Every moving row first goes past the list's highest slot, then to its own: no two rows ever
    // share a slot on the way, even when items swap places.
    for (int start = 0; start < moves.size(); start += kChunk) {
        const int k = std::min<int>(kChunk, moves.size() - start);
        QVariantList values;
        for (int i = start; i < start + k; ++i)
            values << moves[i].from << moves[i].to + top;
        // The values follow the order of the placeholders: the WHEN/THEN pairs, the list id, then
        // the slots of the IN list.
        values << id;
        for (int i = start; i < start + k; ++i)
            values << moves[i].from;
        c.Execute(QStringLiteral("UPDATE merchantlist SET slot = CASE slot %1 END WHERE merchantid=? AND slot IN (%2)")
                      .arg(repeat(QStringLiteral("WHEN ? THEN ?"), k, QStringLiteral(" ")), placeholders(k)),
                  values);
    }
    // Only the parked rows lie above top, so rows that stayed put are untouched. When slots 1 and
    // 2 swap with top 2, the rows go to 4 and 3 and come back as 2 and 1.
    if (!moves.isEmpty())
        c.Execute(QStringLiteral("UPDATE merchantlist SET slot = slot - ? WHERE merchantid=? AND slot > ?"), {top, id, top});
    // New items are inserted last, because a slot they need may have been held by a row that has
    // since moved.
    QVector<ListRow> added;
    for (int i = 0; i < items.size(); ++i)
        if (!kept_items.contains(items[i]))
            added.push_back({i + 1, items[i]});
    in_chunks(
        c, added.size(),
        [](int k) {
            return QStringLiteral("INSERT INTO merchantlist (merchantid, slot, item) VALUES %1")
                .arg(repeat(QStringLiteral("(?, ?, ?)"), k, QStringLiteral(", ")));
        },
        [&](int i) { return QVariantList{id, added[i].slot, added[i].item}; });
    return true;
}

}  // namespace merchant
