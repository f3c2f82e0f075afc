#pragma once

#include "Connection.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

// How statements find a list of NPCs in npc_types: long runs of ids as ranges, the other ids by key, so that a
// statement per share locks only the listed NPCs, by ascending id.
namespace npc_ids {

// Ids in ascending order, each once.
std::vector<qint64> ascending_unique(std::vector<qint64> ids);

// Where one statement finds its share of the NPCs in npc_types (named `n` in it): the table list that follows
// FROM or UPDATE and the condition that follows WHERE, each with the values it binds, and for a range of ids
// the number of rows it holds, which the statement takes as its LIMIT.
struct IdShare {
    QString tables;
    QVariantList table_params;
    QString condition;
    QVariantList condition_params;
    qint64 rows = 0;  // 0: no limit

    // What follows the condition: its LIMIT, when it has one.
    QString limit() const;
    // The values the statement binds, in the order of its marks: the table list's, `middle`, the condition's,
    // the limit.
    QVariantList params(const QVariantList& middle = {}) const;
};

// The shares of the statements that serve the ids (ascending, each once) best, each holding higher ids than the
// one before it, so that statements run share by share lock by ascending id: a run of at least 1000
// consecutive ids as a range, the ids between such runs in lists of 1000 bound values or, when there are more
// and `json_table()` (asked at most once) tells that the server has JSON_TABLE, in one JSON list.
std::vector<IdShare> id_shares(const std::vector<qint64>& ids, const std::function<bool()>& json_table);

// The stored `column` of the shares' NPCs by id, one statement a share, each ending in `lock` (" FOR UPDATE",
// " LOCK IN SHARE MODE" or nothing).
QHash<qint64, QVariant> stored_column(const data::ConnectionPtr& conn, const QString& column,
                                      const std::vector<IdShare>& shares, const QString& lock = {});

// Whether the server joins a JSON list as a table (MariaDB 10.6, MySQL 8): asked with one statement.
bool has_json_table(const data::ConnectionPtr& conn);

// Test and benchmark hook: with false, has_json_table answers false, as an older server does.
void allow_json_table(bool allowed);

}  // namespace npc_ids
