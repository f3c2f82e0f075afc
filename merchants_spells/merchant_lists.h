#pragma once

#include "ColumnTypes.h"
#include "Connection.h"
#include "IGrid.h"

#include <QString>
#include <QVector>
#include <optional>

// Sell lists (merchantlist rows) and the item grids of the merchant windows.
namespace merchant {

constexpr qint32 merchant_class = 41;
constexpr qint32 placeholder_item = 1001;

// One row of a sell list as stored.
struct ListRow {
    qint64 slot = 0;
    qint64 item = 0;
    bool shown = true;  // the item has an `items` row, so the sell list grid shows it
};

// A grid value as a whole number: a number without fraction, or a text holding only an optional sign
// and digits (blanks around it allowed). None for anything else, an empty cell included.
std::optional<qint64> whole_number(const QVariant& value);

// Going down the grid, removes every row whose column 1 equals column 1 of an earlier row (exact,
// case counts); the first row of each name stays. One pass, one removal.
void remove_duplicate_names(qv::IGrid& grid);

// Reads column `col` of every row as an item id into `ids`. Returns a message naming the row and column
// of the first value that is empty, not a whole number or, with `item`, one the item column cannot hold, or,
// with `refuse_repeats`, both rows of an id that repeats (compared as numbers); empty when every row is fine.
QString read_item_ids(const qv::IGrid& grid, int col, bool refuse_repeats, QVector<qint64>& ids,
                      const std::optional<column_types::Type>& item = std::nullopt);

// Reads column 2 of the selected rows of the merchant grid as list ids, from the top. Returns a message
// naming the row when one is not a whole number or, with `list`, one the list id column cannot hold; empty
// when every selected row is fine.
QString read_selected_lists(const qv::IGrid& merchants, QVector<qint64>& lists,
                            const std::optional<column_types::Type>& list = std::nullopt);

// The server's types of the merchantlist columns the editor writes.
struct ListColumns {
    std::optional<column_types::Type> merchantid, slot, item;
};
ListColumns list_columns(column_types::ColumnTypes& types, const data::ConnectionPtr& conn);

// The items of a list's rows, each once, in slot order.
QVector<qint64> distinct_items(const QVector<ListRow>& rows);

// The items a save writes: `shown` (the grid's, in order), then the items of the stored rows the grid can
// never show (their item has no `items` row) that `shown` does not hold, in slot order.
QVector<qint64> with_unshown_items(const QVector<qint64>& shown, const QVector<ListRow>& stored);

// The rows of a list, in slot order, each marked whether its item has an `items` row. The read locks the rows
// (and the gaps between them) until the transaction ends; a change another session has not committed yet is
// waited for and seen.
QVector<ListRow> read_list(data::Connection& c, qint64 list_id);

// Makes the list hold `items` (distinct) in slots 1..n. Rows of items that stay keep their other
// columns and only change slot (the first row of an item that stands in two slots stays), rows of
// items that left are deleted, new items are inserted with the table's defaults. `current` is the
// list as stored, in slot order. A list that already is exactly that is not written. Returns
// whether anything was written. A fixed number of statements, whatever the number of items.
bool write_list(data::Connection& c, qint64 list_id, const QVector<ListRow>& current, const QVector<qint64>& items);

}  // namespace merchant
