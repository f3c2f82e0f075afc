#pragma once
// Compact storage of a grid's cells (internal to platform/grid).
//
// One cell is 16 bytes, with no heap allocation of its own:
//   byte 0      kind (empty, integer, double, inline text, pooled text)
//   byte 1      the per-cell setting (CellSetting)
//   byte 2      length of an inline text
//   bytes 3-15  inline text: up to 13 Latin-1 characters (most NPC values: "0", "25", "a_rat")
//   bytes 8-15  payload of the other kinds: int64, double, or the index of a pooled QString
// Longer or non-Latin-1 texts live in a pool of QStrings with a free list (a pooled QString shares its
// data with the QString written, so a write copies nothing). Rows are separate arrays of cells held by
// a table of row pointers, so inserting or removing a row moves pointers, not cells.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace qv::grid_detail {

enum class Kind : uint8_t { Empty = 0, Int = 1, Double = 2, Inline = 3, Pooled = 4 };

struct alignas(8) Cell {
    unsigned char b[16];
    Kind kind() const { return static_cast<Kind>(b[0]); }
};
static_assert(sizeof(Cell) == 16, "a cell is 16 bytes");

constexpr int kInlineMax = 13;

// The number a text starts with, locale-free (full stop as decimal point); ok = a number was read.
// whole = the text (blanks around allowed) is exactly one number.
double leadingNumber(QStringView text, bool* ok = nullptr, bool* whole = nullptr);

class CellStore {
public:
    CellStore() = default;
    ~CellStore();
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;

    int rows() const { return static_cast<int>(rows_.size()); }
    int cols() const { return cols_; }

    void setCols(int n);                 // widens or narrows every row
    void insertRows(int at, int count);  // empty rows at 0-based position
    void removeRows(int at, int count);
    void removeRowsWhere(const std::vector<char>& remove); // remove[r] != 0: row r goes
    void clear();

    // 0-based; the caller checks bounds
    Kind kind(int r, int c) const { return rows_[r][c].kind(); }
    QVariant value(int r, int c) const;
    QString text(int r, int c) const;
    double number(int r, int c) const;   // number, or leading number of a text, 0 when none
    bool isNumber(int r, int c) const { Kind k = kind(r, c); return k == Kind::Int || k == Kind::Double; }
    // number of a cell for comparing: true when it is a number, or (numericCol) a text that is one
    bool numericValue(int r, int c, bool numericCol, double* out) const;
    int setting(int r, int c) const { return rows_[r][c].b[1]; }
    void setSetting(int r, int c, int v) { rows_[r][c].b[1] = static_cast<unsigned char>(v); }

    void setEmpty(int r, int c);
    void setInt(int r, int c, qint64 v);
    void setDouble(int r, int c, double v);
    void setText(int r, int c, const QString& s);
    void setUtf8(int r, int c, const char* p, qsizetype n); // a text given as UTF-8 bytes
    void setValue(int r, int c, const QVariant& v);

    // reorders rows: newOrder[i] = old index of the row that becomes row i
    void permuteRows(const std::vector<int>& newOrder);

    qint64 memoryBytes() const;

private:
    void release(Cell& cell);            // frees a pooled text
    Cell* newRow() const;

    int cols_ = 0;
    std::vector<Cell*> rows_;
    std::vector<QString> pool_;
    std::vector<uint32_t> free_;
};

} // namespace qv::grid_detail
