#include "zone_version.h"

#include "Module1.h"
#include "spawn_db.h"

namespace zone_version {

namespace {

QList<qint32> ids(const QString& sql, const QString& zone, qint32 version)
{
    QList<qint32> out;
    auto& rs = *Module1::db_rs;
    rs.Open(sql, Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, {zone, version});
    for (; !rs.Eof(); rs.MoveNext())
        out << static_cast<qint32>(rs.Fields(0).toLongLong());
    rs.Close();
    return out;
}

}  // namespace

QList<qint32> npc_list(const QString& zone, qint32 version)
{
    return ids(QStringLiteral("SELECT DISTINCT spawnentry.npcID FROM spawnentry "
                              "JOIN npc_types ON npc_types.id = spawnentry.npcID "
                              "JOIN spawngroup ON spawngroup.id = spawnentry.spawngroupID "
                              "JOIN spawn2 ON spawn2.spawngroupID = spawnentry.spawngroupID "
                              "WHERE spawn2.zone = ? AND spawn2.version = ? ORDER BY spawnentry.npcID"),
               zone, version);
}

QList<qint32> group_list(const QString& zone, qint32 version)
{
    return ids(QStringLiteral("SELECT DISTINCT spawn2.spawngroupID FROM spawn2 WHERE spawn2.zone = ? AND "
                              "spawn2.version = ? ORDER BY spawn2.spawngroupID"),
               zone, version);
}

bool read_version(const QString& text, qint32& version)
{
    qint64 v = 0;
    if (!spawn_db::whole_number(text, 0, kMaxVersion, v))
        return false;
    version = static_cast<qint32>(v);
    return true;
}

}  // namespace zone_version
