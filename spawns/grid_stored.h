#pragma once

#include "Connection.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The stored rows the path grid editor's Save writes over, read as the window read them, so that Save can tell
// whether another session changed them since. Numbers are kept as doubles (NULL stays NULL), so that reads of
// different shape compare alike.
namespace grid_stored {

// The columns of a waypoint row the editor writes, in the order it writes them.
inline const QStringList& entry_columns()
{
    static const QStringList columns = {"gridid", "zoneid", "number", "x", "y", "z", "heading", "pause"};
    return columns;
}

// Rows by key: a grid's id with its type and type2; a waypoint's number with its x, y, z, heading and pause.
using Rows = QMap<qint64, QVariantList>;

struct Stored {
    Rows grids;
    Rows waypoints;
};

// The values of a row as Rows keeps them.
QVariantList kept(const QVariantList& values);

// Locks and reads, in the one order every Save takes its locks: first the rows of the zone's grids `ids` and of
// grid `waypoints_of`, ascending by id, then the waypoints of grid `waypoints_of` (none: no waypoints), ascending
// by number; one statement. Inside a transaction it waits for another session's uncommitted change to these
// rows, then sees it, and keeps them (and the gaps between the waypoints) from changing until the transaction
// ends.
Stored lock(data::Connection& conn, qint32 zone, QList<qint64> ids, std::optional<qint64> waypoints_of);

// The names of a waypoint's values in Rows.
inline const QStringList& point_columns()
{
    static const QStringList columns = {"x", "y", "z", "heading", "pause"};
    return columns;
}

}  // namespace grid_stored
