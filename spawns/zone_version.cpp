#include "zone_version.h"

#include "Module1.h"


namespace zone_version {

namespace {

// The NPC list of (zone, version): its query returns the NPC ids.
const QString kNpcs = QStringLiteral("SELECT DISTINCT spawnentry.npcID FROM spawnentry "
                                     "JOIN npc_types ON npc_types.id = spawnentry.npcID "
                                     "JOIN spawngroup ON spawngroup.id = spawnentry.spawngroupID "
                                     "JOIN spawn2 ON spawn2.spawngroupID = spawnentry.spawngroupID "
                                     "WHERE spawn2.zone = ? AND spawn2.version = ?");
// The group list of (zone, version).
const QString kGroups = QStringLiteral("SELECT DISTINCT spawn2.spawngroupID FROM spawn2 WHERE spawn2.zone = ? AND "
                                       "spawn2.version = ?");
// A spawn point `o` outside (zone, version).
const QString kElsewhere = QStringLiteral("NOT (o.zone <=> ? AND o.version = ?)");

// The ids the query returns in its first column; with `flags`, those whose second column is not 0.
QList<qint32> ids(const QString& sql, const QVariantList& params, QSet<qint32>* flags = nullptr)
{
    QList<qint32> out;
    auto& rs = *Module1::db_rs;
    rs.Open(sql, Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, params);
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint32 id = static_cast<qint32>(rs.Fields(0).toLongLong());
        out << id;
        if (flags && rs.Fields(1).toLongLong() != 0)
            flags->insert(id);
    }
    rs.Close();
    return out;
}

}  // namespace

QList<qint32> npc_list(const QString& zone, qint64 version)
{
    return ids(kNpcs + QStringLiteral(" ORDER BY spawnentry.npcID"), {zone, version});
}

QList<qint32> group_list(const QString& zone, qint64 version)
{
    return ids(kGroups + QStringLiteral(" ORDER BY spawn2.spawngroupID"), {zone, version});
}

QList<qint32> npc_list(const QString& zone, qint64 version, QSet<qint32>& used_elsewhere)
{
    // One pass over the members, each looked up among the listed NPCs, with the spawn points of its group.
    return ids(QStringLiteral("SELECT STRAIGHT_JOIN se.npcID, MAX(") + kElsewhere +
                   QStringLiteral(") FROM spawnentry se JOIN (") + kNpcs +
                   QStringLiteral(") mine ON mine.npcID = se.npcID JOIN spawn2 o ON o.spawngroupID = se.spawngroupID "
                                  "GROUP BY se.npcID ORDER BY se.npcID"),
               {zone, version, zone, version}, &used_elsewhere);
}

QList<qint32> group_list(const QString& zone, qint64 version, QSet<qint32>& used_elsewhere)
{
    return ids(QStringLiteral("SELECT STRAIGHT_JOIN g.spawngroupID, MAX(") + kElsewhere + QStringLiteral(") FROM (") +
                   kGroups +
                   QStringLiteral(") g JOIN spawn2 o ON o.spawngroupID = g.spawngroupID GROUP BY g.spawngroupID "
                                  "ORDER BY g.spawngroupID"),
               {zone, version, zone, version}, &used_elsewhere);
}

}  // namespace zone_version
