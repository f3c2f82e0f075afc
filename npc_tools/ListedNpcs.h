#pragma once

#include "NpcIdShares.h"

#include <optional>

namespace qv {
class IGrid;
}

// The NPCs listed in the main grid as the bulk tools find them in npc_types: ids read once as numbers, and the
// statements' share of them.
namespace bulk {

// The NPC id in column 1 of a grid row; none when the cell holds no whole number.
std::optional<qint64> row_npc(const qv::IGrid& grid, int row);

using npc_ids::allow_json_table;
using npc_ids::ascending_unique;
using npc_ids::has_json_table;
using npc_ids::id_shares;
using npc_ids::IdShare;

}  // namespace bulk
