#pragma once

#include "Connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace data {
class Recordset;
}

// The stored rows that the spawn group editor's Save writes over, kept as the window read them (texts as
// texts, numbers as doubles, NULL as NULL), so that a read inside the save compares alike with the read the
// window showed.
namespace spawn_stored {

// The columns the save writes, in the order the grids show them.
extern const QStringList kGroupColumns;  // name, spawn_limit, dist, max_x, min_x, max_y, min_y, delay
extern const QStringList kPointColumns;  // zone, x, y, z, heading, respawntime, ..., enabled

struct Rows {
    QHash<qint64, QVariantList> groups;  // by group id: kGroupColumns
    QHash<qint64, QVariant> members;     // by npcID: chance (of one group)
    QHash<qint64, QVariantList> points;  // by spawn point id: kPointColumns
    QHash<qint64, qint64> point_group;   // by spawn point id: its spawngroupID
};

// The group columns (`name` first) or the spawn point columns (`zone` first) of the current record, from
// field `first` on, as Rows keeps them.
QVariantList group_row(const data::Recordset& rs, int first);
QVariantList point_row(const data::Recordset& rs, int first);
QVariant kept_number(const QVariant& v);

// Reads the rows a save writes with locking reads (FOR UPDATE), in the one order every save takes them:
// the groups `groups` by ascending id, then every member of `group` (none when it is 0) with the gaps between
// them, then the spawn points `points` by ascending id. One statement a table (a batch of ids each).
Rows lock(const data::ConnectionPtr& conn, QList<qint64> groups, qint64 group, QList<qint64> points);

// The rows that differ between two reads, in words, one entry a row: "spawn group 11 (spawn_limit)",
// "member NPC 1300 of spawn group 10 (chance)", "spawn point 101 (deleted)". Only the listed keys compare.
QStringList changes(const Rows& read, const Rows& now, qint64 group, const QList<qint64>& groups,
                    const QList<qint64>& members, const QList<qint64>& points);

// The refusal of a save that found `changes`; the window then shows what is stored.
QString refusal(const QStringList& changes);

}  // namespace spawn_stored
