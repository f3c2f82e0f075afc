#include "grid_stored.h"

#include "Recordset.h"
#include "loot_db.h"
#include "loot_stored.h"
#include "spawn_db.h"

#include <algorithm>

namespace grid_stored {

namespace {

// Each part's columns take places of their own in the united result (NULL in the other part's rows), so that
// every column keeps its own type and reads as the window's loads read it.
QString grid_part(int count)
{
    return QStringLiteral("(SELECT 0, id, type, type2, NULL, NULL, NULL, NULL, NULL, NULL FROM grid "
                          "WHERE zoneid = ? AND id IN (%1) ORDER BY id FOR UPDATE)")
        .arg(loot::placeholders(count));
}

const QString kWaypointPart = QStringLiteral(
    "(SELECT 1, NULL, NULL, NULL, number, x, y, z, heading, pause FROM grid_entries "
    "WHERE zoneid = ? AND gridid = ? ORDER BY number FOR UPDATE)");

}  // namespace

QVariantList kept(const QVariantList& values)
{
    QVariantList out;
    for (const QVariant& v : values)
        out << loot::kept_number(v);
    return out;
}

Stored lock(data::Connection& conn, qint32 zone, QList<qint64> ids, std::optional<qint64> waypoints_of)
{
    if (waypoints_of)
        ids << *waypoints_of;  // the parent of the waypoints
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QStringList parts;
    QVariantList params;
    for (int start = 0; start < ids.size(); start += spawn_db::kBatch) {
        const QList<qint64> part = ids.mid(start, spawn_db::kBatch);
        parts << grid_part(part.size());
        params << zone;
        for (qint64 id : part)
            params << id;
    }
    if (waypoints_of) {
        parts << kWaypointPart;
        params << zone << *waypoints_of;
    }
    Stored s;
    if (parts.isEmpty())
        return s;
    data::Recordset rs;
    rs.Open(parts.join(QStringLiteral(" UNION ALL ")), conn.shared_from_this(), data::CursorType::Static,
            data::LockType::ReadOnly, params);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariantList row = rs.row();
        if (row[0].toInt() == 0)
            s.grids.insert(row[1].toLongLong(), kept(row.mid(2, 2)));
        else
            s.waypoints.insert(row[4].toLongLong(), kept(row.mid(5, 5)));
    }
    rs.Close();
    return s;
}

}  // namespace grid_stored
