/*
 * Copies NPC records into grid rows by matching field names to column headings. The match is made
 * once, on construction; each fill then writes one row, from the recordset's current record or
 * from a row of a fetched block. Both forms go through put, which writes columns 4 to 20 as
 * numbers and the rest as text or null.
 */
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
    // 12 and -5 take the fast path. 12abc also enters it, but from_chars stops before the end, so
    // it falls through to leading_number.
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

NpcRowFill::NpcRowFill(const data::Recordset& rs, qv::IGrid& grid) : NpcRowFill(rs.field_names(), grid)
{
    // Only this constructor sets rs_, which fill(row) reads, so the recordset must outlive the
    // object.
    rs_ = &rs;
}

NpcRowFill::NpcRowFill(const QStringList& field_names, qv::IGrid& grid) : grid_(grid)
{
    const int fields = std::min<int>(field_names.size(), kMaxFields);
    const int cols = std::min(grid.ColCount(), kGridCols);
    // Grid columns count from 1, hence the extra element.
    std::vector<bool> filled(cols + 1, false);
    for (int f = 0; f < fields; ++f) {
        const QString& name = field_names[f];
        for (int c = 1; c <= cols; ++c) {
            // The first column with the heading wins; a field without one gets no placement.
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

std::vector<char> NpcRowFill::used_fields(int field_count) const
{
    std::vector<char> used(field_count, 0);
    for (const Placement& p : placements_)
        used[p.field] = 1;
    return used;
}

// field(index, number&, room) gives the field's bytes (null view for NULL) or, for a number read as such, sets
// number and returns an empty view.
template <class Field>
void NpcRowFill::put(int row, const Field& field) const
{
    data::NumberText room;
    for (const Placement& p : placements_) {
        double number = 0;
        bool is_number = false;
        // Number columns alone pass a pointer for the number. A NULL there goes through number_of,
        // so the cell still gets a number.
        const QByteArrayView v = field(p.field, is_number_col(p.col) ? &number : nullptr, &is_number, room);
        if (is_number_col(p.col))
            grid_.setCellValue(row, p.col, is_number ? number : number_of(v));
        else if (v.isNull())
            grid_.setCellValue(row, p.col, QVariant());
        else
            grid_.setCellUtf8(row, p.col, v);
    }
    // Number columns without a field are rewritten as the number their cell reads as.
    for (int c : unfilled_number_cols_)
        grid_.setCellValue(row, c, grid_.CellNumber(row, c));
}

void NpcRowFill::fill(int row) const
{
    put(row, [this](int f, double*, bool*, data::NumberText&) { return rs_->bytes(f); });
}

void NpcRowFill::fill(const data::RowBlock& block, int r, int row) const
{
    put(row, [&block, r](int f, double* number, bool* is_number, data::NumberText& room) {
        // If the block cannot give a number, its text is returned and put parses it.
        if (number && block.number(r, f, *number)) {
            *is_number = true;
            return QByteArrayView();
        }
        return block.text(r, f, room);
    });
}
