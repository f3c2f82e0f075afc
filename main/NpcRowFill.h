#pragma once

#include "IGrid.h"
#include "Recordset.h"

#include <vector>

// Copies records of npc_types into rows of the main grid: each field into the first column whose caption equals
// its name exactly (fields without one are skipped, NULL gives an empty cell); columns 4 to 20 then hold numbers.
// The field-to-column map is worked out once per result.
class NpcRowFill {
public:
    NpcRowFill(const data::Recordset& rs, qv::IGrid& grid);
    // For rows read block by block (data::stream_rows).
    NpcRowFill(const QStringList& field_names, qv::IGrid& grid);
    // The result set's current record into the row, which must exist.
    void fill(int row) const;
    // Record r of the block into the row, which must exist.
    void fill(const data::RowBlock& block, int r, int row) const;
    // Which fields the fill uses: the others need not be fetched.
    std::vector<char> used_fields(int field_count) const;

private:
    struct Placement {
        int field;
        int col;
    };
    template <class Field>
    void put(int row, const Field& field) const;

    const data::Recordset* rs_ = nullptr;
    qv::IGrid& grid_;
    std::vector<Placement> placements_;
    std::vector<int> unfilled_number_cols_;
};
