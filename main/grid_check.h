#pragma once

#include "ColumnTypes.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace qv {
class IGrid;
}

// Checking grid cells before a save writes them: each save lists its columns with their type and the range of
// the database column, reads every row first, and stops with a message naming the row and the column before
// anything is written. Each reader returns the message for the first problem found, or an empty text.
namespace grid_check {

enum class Kind { Integer, Real, Text };
// What an empty cell means: NULL, a problem, or (texts) the empty text.
enum class Empty { Null, Refuse, Blank };

struct Column {
    int col;
    Kind kind;
    double lo = 0;          // numbers: the range (an integer column takes whole numbers only, never rounded)
    double hi = 0;
    Empty empty = Empty::Refuse;
    int max_len = 0;        // texts: the most characters the column takes (0: no limit)
    // The database column's type as the server reports it; when set, the value read is also checked against
    // it (range, sign, length), so a lenient server cannot store something else than the cell holds.
    std::optional<column_types::Type> type = std::nullopt;
};

// `cols` with the server's types of `table`'s columns `names` (one name for each column, in the same order);
// a column the server does not report keeps only the fixed range given. Reads the types on first use.
QList<Column> with_server_types(QList<Column> cols, column_types::ColumnTypes& types, const QString& table,
                                const QStringList& names);

constexpr double kReal = 3.4e38;  // float columns
constexpr double kInt32Lo = -2147483648.0;
constexpr double kInt32Hi = 2147483647.0;

// " Nothing was saved." after every problem.
const QString& nothing_saved();

// One cell of `grid`; `list` names the grid in messages ("item" gives "Row 3 of the item list").
QString read_cell(const qv::IGrid& grid, const QString& list, int row, const Column& c, QVariant& value);

// The listed columns of one row, in the order given.
QString read_row(const qv::IGrid& grid, const QString& list, int row, const QList<Column>& cols,
                 QVariantList& values);

// Every row; the first listed column is a key that may appear only once (`key_name` names it).
QString read_keyed_rows(const qv::IGrid& grid, const QString& list, const QString& key_name,
                        const QList<Column>& cols, QList<QVariantList>& rows);

}  // namespace grid_check
