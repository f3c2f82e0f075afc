#include "NpcRowFill.h"

#include "numbers.h"

namespace {

constexpr int kMaxFields = 512;
constexpr int kGridCols = 80;
constexpr int kFirstNumberCol = 4;   // level
constexpr int kLastNumberCol = 20;   // maxdmg

bool is_number_col(int col) { return col >= kFirstNumberCol && col <= kLastNumberCol; }

}  // namespace

NpcRowFill::NpcRowFill(const data::Recordset& rs, qv::IGrid& grid) : rs_(rs), grid_(grid)
{
    const int fields = std::min(rs.FieldCount(), kMaxFields);
    const int cols = std::min(grid.ColCount(), kGridCols);
    std::vector<bool> filled(cols + 1, false);
    for (int f = 0; f < fields; ++f) {
        const QString name = rs.FieldName(f);
        for (int c = 1; c <= cols; ++c) {
            if (grid.ColHeaderText(c) == name) {
                placements_.push_back({f, c});
                filled[c] = true;
                break;
            }
        }
    }
    for (int c = kFirstNumberCol; c <= std::min(cols, kLastNumberCol); ++c)
        if (!filled[c])
            unfilled_number_cols_.push_back(c);
}

void NpcRowFill::fill(int row) const
{
    for (const Placement& p : placements_) {
        if (is_number_col(p.col))
            grid_.setCellValue(row, p.col, text::leading_number(rs_.text(p.field)));
        else if (rs_.is_null(p.field))
            grid_.setCellValue(row, p.col, QVariant());
        else
            grid_.setCellValue(row, p.col, rs_.text(p.field));
    }
    for (int c : unfilled_number_cols_)
        grid_.setCellValue(row, c, grid_.CellNumber(row, c));
}
