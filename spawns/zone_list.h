#pragma once

#include <QString>

namespace qv {
class IGrid;
}

// The zone list of the zone pickers and its result file.
namespace zone_list {

// The columns "id", "Short Name", "Long Name" of a zone picker's grid.
void add_columns(qv::IGrid& grid);

// Empties the grid and fills it with every zone, ordered by short name, on the shared connection (opened anew
// after re-reading the settings); stores the row count in record_count. False when it could not be read (the
// failure has been shown).
bool fill(qv::IGrid& grid);

// Writes "zone_results.txt" in the working folder from the grid's rows, replacing it whole; an empty grid
// writes nothing. Returns the problem (naming the file) or an empty text.
QString write_results(const qv::IGrid& grid);

}  // namespace zone_list
