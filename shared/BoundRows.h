#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// A table of bound rows for one statement ("SELECT ? AS `a`, ? AS `b` UNION ALL SELECT ?, ? ..."), used as a
// derived table to update, copy or compare many rows at once.
//
// Texts are bound as CAST(? AS CHAR): the driver sends a bound text as a fixed-length CHAR value, so the column
// a UNION of them makes is CHAR(n), and a CHAR column drops trailing blanks when it is read back. Cast, the
// column is a VARCHAR and keeps the text exactly. (A single-row SELECT and a CASE of bound values are not
// affected: they make no such column.)
namespace bound_rows {

// The marker for one bound value: "CAST(? AS CHAR)" for a text, "?" for anything else.
QString marker(const QVariant& value);

// "SELECT ... UNION ALL SELECT ..." of rows[from] up to rows[to - 1], the first SELECT naming the columns
// `names` (each row holds one value per name, in order); appends the rows' values to `values`.
QString select_rows(const QStringList& names, const QList<QVariantList>& rows, int from, int to,
                    QVariantList& values);

}  // namespace bound_rows
