#pragma once

#include <QList>
#include <QString>

// The NPCs and spawn groups of one version of a zone, on the shared connection.
namespace zone_version {

// Ids of the NPCs that spawn in the zone version: members (with an npc_types row) of a group that has a
// spawngroup row and a spawn point in that zone and version. Each once, ascending.
QList<qint32> npc_list(const QString& zone, qint32 version);

// The spawn groups of the zone version's spawn points, each once, ascending (with or without a group row).
QList<qint32> group_list(const QString& zone, qint32 version);

// A version box: a whole number from 0 to the largest version the tables take.
bool read_version(const QString& text, qint32& version);
constexpr qint32 kMaxVersion = 32767;

}  // namespace zone_version
