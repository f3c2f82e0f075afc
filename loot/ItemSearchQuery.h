#pragma once

#include <QString>
#include <QVariantList>

namespace data {
class Recordset;
}
namespace qv {
class IGrid;
}

// The item finders' search statement: id and name from `items` by a condition of the program's own with
// bound values, followed by the user's own extra condition.
namespace item_search {

struct Statement {
    QString sql;
    QVariantList params;
    QString refusal;  // not empty: the statement must not be sent; the text says why
    bool refused() const { return !refusal.isEmpty(); }
};

// Why the user's extra condition cannot be sent, or empty when it can: it must stay one condition of one
// statement, so a control character anywhere and a ";" outside quoted text are refused (read with and without
// backslash escapes, and with executable comments read as comments and as code).
QString condition_refusal(const QString& condition);

// "SELECT id, name FROM items WHERE " + condition + (" " + extra when extra is not empty).
// `condition` is the program's own text with "?" for each value of `params`.
Statement build(const QString& condition, const QVariantList& params, const QString& extra);

// The names that contain `part` ("%" and "_" typed act as wildcards).
Statement by_name(const QString& part, const QString& extra);
// The item whose id equals `id` (bound as text).
Statement by_id(const QString& id, const QString& extra);

// The rows of an open result of such a statement into a grid, in the server's order: column 1 the id as a
// number, column 2 the name as text. The grid gets exactly that many rows.
void fill_grid(qv::IGrid& grid, data::Recordset& rs);

}  // namespace item_search
