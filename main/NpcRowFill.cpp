#include "NpcRowFill.h"

#include "numbers.h"

#include <charconv>

namespace {

constexpr int kMaxFields = 512;
constexpr int kGridCols = 80;
constexpr int kFirstNumberCol = 4;   // level
constexpr int kLastNumberCol = 20;   // maxdmg

bool is_number_col(int col) { return col >= kFirstNumberCol && col <= kLastNumberCol; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number a field's text starts with; plain numbers are read straight from the bytes.
double number_of(QByteArrayView v)
{
    const bool plain = !v.isEmpty() && (is_digit(v[0]) || (v[0] == '-' && v.size() > 1 && is_digit(v[1])));
    if (plain) {
        double d = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
        if (ec == std::errc() && end == v.data() + v.size())
            return d;
    }
    return text::leading_number(QString::fromUtf8(v));
}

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
        const QByteArrayView v = rs_.bytes(p.field);
        if (is_number_col(p.col))
            grid_.setCellValue(row, p.col, number_of(v));
        else if (v.isNull())
            grid_.setCellValue(row, p.col, QVariant());
        else
            grid_.setCellUtf8(row, p.col, v);
    }
    for (int c : unfilled_number_cols_)
        grid_.setCellValue(row, c, grid_.CellNumber(row, c));
}
