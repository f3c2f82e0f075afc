#pragma once

#include <QList>
#include <QSet>
#include <QString>

// The NPCs and spawn groups of one version of a zone, on the shared connection.
namespace zone_version {

// Ids of the NPCs that spawn in the zone version: members (with an npc_types row) of a group that has a
// spawngroup row and a spawn point in that zone and version. Each once, ascending.
QList<qint32> npc_list(const QString& zone, qint64 version);

// The spawn groups of the zone version's spawn points, each once, ascending (with or without a group row).
QList<qint32> group_list(const QString& zone, qint64 version);

// As npc_list and group_list, also telling which of them another zone or version uses: an NPC that is a member
// of a group with a spawn point outside the zone version, a group with such a spawn point.
QList<qint32> npc_list(const QString& zone, qint64 version, QSet<qint32>& used_elsewhere);
QList<qint32> group_list(const QString& zone, qint64 version, QSet<qint32>& used_elsewhere);

}  // namespace zone_version
