/*
 * Builds the SQL text of a table of bound rows and collects the values in the same row-by-row
 * order as their markers.
 */
#include "BoundRows.h"

namespace bound_rows {

QString marker(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? QStringLiteral("CAST(? AS CHAR)") : QStringLiteral("?");
}

QString select_rows(const QStringList& names, const QList<QVariantList>& rows, int from, int to, QVariantList& values)
{
    QStringList selects;
    for (int i = from; i < to; ++i) {
        QStringList cells;
        for (int c = 0; c < names.size(); ++c) {
            // A row shorter than `names` gives an invalid QVariant here, keeping the column count
            // equal in every SELECT.
            const QVariant v = rows[i].value(c);
            cells << (i == from ? QStringLiteral("%1 AS `%2`").arg(marker(v), names[c]) : marker(v));
            values << v;
        }
        selects << QStringLiteral("SELECT ") + cells.join(u',');
    }
    return selects.join(QStringLiteral(" UNION ALL "));
}

}  // namespace bound_rows
