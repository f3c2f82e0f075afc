#pragma once

#include "Connection.h"

#include <QString>
#include <QVariantList>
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
// FROM or UPDATE and the condition that follows WHERE, each with the values it binds.
struct IdShare {
    QString tables;
    QVariantList table_params;
    QString condition;
    QVariantList condition_params;
};

// Whether id_shares serves these ids (ascending, each once) best with one JSON list.
bool wants_json_list(const std::vector<qint64>& ids);

// The shares of as few statements as serve the ids (ascending, each once) best: runs of consecutive ids as
// ranges and single ids, at most 1000 bound values a statement; when that takes more than a few statements and
// `json_list` (the server has JSON_TABLE), every id in one JSON list joined by id instead. Each share holds
// higher ids than the one before it, so that statements run share by share lock by ascending id.
std::vector<IdShare> id_shares(const std::vector<qint64>& ids, bool json_list);

// Whether the server joins a JSON list as a table (MariaDB 10.6, MySQL 8): asked with one statement.
bool has_json_table(const data::ConnectionPtr& conn);

// Test and benchmark hook: with false, has_json_table answers false, as an older server does.
void allow_json_table(bool allowed);

}  // namespace bulk
