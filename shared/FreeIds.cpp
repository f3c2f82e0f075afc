#include "FreeIds.h"

#include "Recordset.h"

QList<qint64> smallest_free_ids(const data::ConnectionPtr& conn, const QString& table, const QString& column, int n)
{
    QList<qint64> ids;
    if (n <= 0)
        return ids;
    // Each gap between taken ids (and the one before the first) starts at g.s and ends before next_taken;
    // at most n gaps are needed, since each holds at least one free id.
    const QString sql = QStringLiteral(
        "SELECT g.s, (SELECT MIN(b.`%2`) FROM `%1` b WHERE b.`%2` > g.s) AS next_taken FROM ("
        "SELECT 1 AS s FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM `%1` WHERE `%2` = 1) "
        "UNION ALL SELECT a.`%2` + 1 FROM `%1` a WHERE a.`%2` >= 1 AND NOT EXISTS "
        "(SELECT 1 FROM `%1` c WHERE c.`%2` = a.`%2` + 1)) g ORDER BY g.s LIMIT %3")
                            .arg(table, column)
                            .arg(n);
    data::Recordset rs;
    rs.Open(sql, conn);
    for (; !rs.Eof() && ids.size() < n; rs.MoveNext()) {
        const qint64 start = rs.Fields(0).toLongLong();
        const QVariant next = rs.Fields(1);
        for (qint64 id = start; ids.size() < n && (next.isNull() || id < next.toLongLong()); ++id)
            ids << id;
    }
    rs.Close();
    return ids;
}
