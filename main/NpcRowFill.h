#pragma once

#include "IGrid.h"
#include "Recordset.h"

#include <vector>

// Copies records of npc_types into rows of the main grid: each field into the first column whose caption equals
// its name exactly (fields without one are skipped, NULL gives an empty cell); columns 4 to 20 then hold numbers.
// The field-to-column map is worked out once per result set.
class NpcRowFill {
public:
    NpcRowFill(const data::Recordset& rs, qv::IGrid& grid);
    // The result set's current record into the row, which must exist.
    void fill(int row) const;

private:
    struct Placement {
        int field;
        int col;
    };
    const data::Recordset& rs_;
    qv::IGrid& grid_;
    std::vector<Placement> placements_;
    std::vector<int> unfilled_number_cols_;
};
