#pragma once

#include "Connection.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

namespace qv {
class IGrid;
}

// The NPCs listed in the main grid as the bulk tools find them in npc_types: ids read once as numbers, and the
// statements' share of them.
namespace bulk {

// The NPC id in column 1 of a grid row; none when the cell holds no whole number.
std::optional<qint64> row_npc(const qv::IGrid& grid, int row);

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
};

// The shares of the statements that serve the ids (ascending, each once) best, each holding higher ids than the
// one before it, so that statements run share by share lock by ascending id: a run of at least 1000
// consecutive ids as a range, the ids between such runs in lists of 1000 bound values or, when there are more
// and `json_table()` (asked at most once) tells that the server has JSON_TABLE, in one JSON list.
std::vector<IdShare> id_shares(const std::vector<qint64>& ids, const std::function<bool()>& json_table);

// Whether the server joins a JSON list as a table (MariaDB 10.6, MySQL 8): asked with one statement.
bool has_json_table(const data::ConnectionPtr& conn);

// Test and benchmark hook: with false, has_json_table answers false, as an older server does.
void allow_json_table(bool allowed);

}  // namespace bulk
