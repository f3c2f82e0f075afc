/*
 * Holds a grid's values in fixed-size cells and converts them to and from QVariant, QString,
 * double and UTF-8. Getters switch on the cell's kind; a write gives back or reuses the pool slot
 * the cell held, then sets the new kind and payload. Texts that do not fit a cell live in pool_,
 * and indexes given back wait in free_ for the next such text. Row operations shift or drop the
 * pointers in rows_, and dropped cells must release their pooled texts first, or those slots would
 * stay occupied. Positions are used unchecked.
 */
#include "CellStore.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <cmath>

namespace qv::grid_detail {

QString numberText(double v); // defined in IGrid.cpp

namespace {

inline void putKind(Cell& c, Kind k) { c.b[0] = static_cast<unsigned char>(k); }

// The same eight bytes hold an int64, a double or a uint32 in turn, so they are copied with
// memcpy: reading them through a cast pointer would break the aliasing rules. T must be the type
// that was written for the cell's current kind.
template <typename T>
inline T payload(const Cell& c)
{
    T v;
    std::memcpy(&v, c.b + 8, sizeof(T));
    return v;
}

template <typename T>
inline void putPayload(Cell& c, T v)
{
    std::memcpy(c.b + 8, &v, sizeof(T));
}

} // namespace

namespace {

// Copies the number's characters into a plain char buffer and lets from_chars convert it, so one
// scan serves Latin-1 bytes and UTF-16 alike and no locale plays a part. "12abc" gives 12 with ok
// true and whole false, " 25 " gives 25 with both true, and "abc" gives 0 with both false.
template <typename Ch>
double scanNumber(const Ch* text, qsizetype n, bool* ok, bool* whole)
{
    auto at = [&](qsizetype i) { return static_cast<char16_t>(text[i]); };
    qsizetype i = 0;
    while (i < n && (at(i) == u' ' || at(i) == u'\t'))
        ++i;
    const qsizetype start = i;
    char buf[64];
    int len = 0;
    auto put = [&](char16_t ch) {
        if (len < static_cast<int>(sizeof(buf)) - 1)
            buf[len++] = static_cast<char>(ch);
    };
    if (i < n && (at(i) == u'+' || at(i) == u'-')) {
        // A plus sign is skipped but not copied, because from_chars accepts a leading minus and no
        // leading plus.
        if (at(i) == u'-')
            put(u'-');
        ++i;
    }
    qsizetype digits = 0;
    while (i < n && at(i) >= u'0' && at(i) <= u'9') {
        put(at(i++));
        ++digits;
    }
    if (i < n && at(i) == u'.') {
        put(at(i++));
        while (i < n && at(i) >= u'0' && at(i) <= u'9') {
            put(at(i++));
            ++digits;
        }
    }
    // A sign or a point alone, as in "-" or ".", is no number; ".5" and "5." both pass, since
    // digits on either side of the point are counted together.
    if (digits == 0) {
        if (ok) *ok = false;
        if (whole) *whole = false;
        return 0.0;
    }
    // exponent only when complete (1e5, 1E-3); "1e" reads as 1
    if (i < n && (at(i) == u'e' || at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (at(j) == u'+' || at(j) == u'-'))
            ++j;
        if (j < n && at(j) >= u'0' && at(j) <= u'9') {
            put(u'e');
            if (at(i + 1) == u'-')
                put(u'-');
            i = j;
            while (i < n && at(i) >= u'0' && at(i) <= u'9')
                put(at(i++));
        }
    }
    double v = 0.0;
    auto res = std::from_chars(buf, buf + len, v);
    if (res.ec == std::errc::result_out_of_range)
        v = (len && buf[0] == '-') ? -HUGE_VAL : HUGE_VAL;
    if (ok) *ok = true;
    // Blanks after the number are allowed; any other character left over makes the text more than
    // a number, as in "3 gp".
    if (whole) {
        qsizetype k = i;
        while (k < n && (at(k) == u' ' || at(k) == u'\t'))
            ++k;
        *whole = (k == n) && start < n;
    }
    return v;
}

inline double inlineNumber(const Cell& cell, bool* ok = nullptr, bool* whole = nullptr)
{
    return scanNumber(reinterpret_cast<const unsigned char*>(cell.b + 3), cell.b[2], ok, whole);
}

} // namespace

double leadingNumber(QStringView text, bool* ok, bool* whole)
{
    return scanNumber(text.utf16(), text.size(), ok, whole);
}

CellStore::~CellStore() { clear(); }

Cell* CellStore::newRow() const
{
    // The parentheses zero the cells, which makes each one Kind::Empty with setting 0. Without
    // columns a row is a null pointer, which delete[] accepts and setCols later replaces.
    return cols_ > 0 ? new Cell[cols_]() : nullptr;
}

// The cell's kind and index stay as they were, so the caller must overwrite the kind or discard
// the cell straight away. A second release of the same cell would put its index on the free list
// twice, and two cells would then share one text.
void CellStore::release(Cell& cell)
{
    if (cell.kind() == Kind::Pooled) {
        uint32_t idx = payload<uint32_t>(cell);
        pool_[idx] = QString();
        free_.push_back(idx);
    }
}

void CellStore::setCols(int n)
{
    if (n == cols_)
        return;
    for (Cell*& row : rows_) {
        // Each row gets a new array. The cells kept are copied byte for byte and take their pool
        // indexes with them, so they must not be released; just the cells cut off on the right
        // are. Narrowing from 5 to 3 columns copies cells 0-2 and releases 3 and 4.
        Cell* fresh = n > 0 ? new Cell[n]() : nullptr;
        int keep = std::min(n, cols_);
        if (keep > 0)
            std::memcpy(fresh, row, sizeof(Cell) * keep);
        for (int c = keep; c < cols_; ++c)
            release(row[c]);
        delete[] row;
        row = fresh;
    }
    cols_ = n;
}

void CellStore::insertRows(int at, int count)
{
    if (count <= 0)
        return;
    // All row arrays are made first and then inserted in one go, so the pointers behind the gap
    // move once however many rows come in.
    std::vector<Cell*> fresh(count);
    for (auto& p : fresh)
        p = newRow();
    rows_.insert(rows_.begin() + at, fresh.begin(), fresh.end());
}

void CellStore::removeRows(int at, int count)
{
    if (count <= 0)
        return;
    for (int r = at; r < at + count; ++r) {
        Cell* row = rows_[r];
        for (int c = 0; c < cols_; ++c)
            release(row[c]);
        delete[] row;
    }
    rows_.erase(rows_.begin() + at, rows_.begin() + at + count);
}

// Compacts the row table in one pass: `out` trails `r`, and each kept pointer moves down to it.
// The order of the kept rows is preserved, and rows beyond the end of `remove` are kept.
void CellStore::removeRowsWhere(const std::vector<char>& remove)
{
    size_t out = 0;
    for (size_t r = 0; r < rows_.size(); ++r) {
        if (r < remove.size() && remove[r]) {
            Cell* row = rows_[r];
            for (int c = 0; c < cols_; ++c)
                release(row[c]);
            delete[] row;
        } else {
            rows_[out++] = rows_[r];
        }
    }
    rows_.resize(out);
}

// No cell is released one by one, since the pool goes as a whole. The column count survives, so
// rows inserted afterwards have the same width.
void CellStore::clear()
{
    for (Cell* row : rows_)
        delete[] row;
    rows_.clear();
    rows_.shrink_to_fit();
    pool_.clear();
    pool_.shrink_to_fit();
    free_.clear();
    free_.shrink_to_fit();
}

QVariant CellStore::value(int r, int c) const
{
    const Cell& cell = rows_[r][c];
    switch (cell.kind()) {
    case Kind::Empty: return {};
    case Kind::Int: return QVariant::fromValue<qlonglong>(payload<qint64>(cell));
    case Kind::Double: return QVariant(payload<double>(cell));
    case Kind::Inline:
    case Kind::Pooled: return QVariant(text(r, c));
    }
    return {};
}

QString CellStore::text(int r, int c) const
{
    const Cell& cell = rows_[r][c];
    switch (cell.kind()) {
    case Kind::Empty: return QString();
    case Kind::Int: return QString::number(payload<qint64>(cell));
    case Kind::Double: return numberText(payload<double>(cell));
    case Kind::Inline: return QString::fromLatin1(reinterpret_cast<const char*>(cell.b + 3), cell.b[2]);
    case Kind::Pooled: return pool_[payload<uint32_t>(cell)];
    }
    return QString();
}

// A text counts by the number it starts with, so "25 gp" reads as 25 and a text without one as 0.
// The result cannot tell a missing number from a real zero; numericValue can.
double CellStore::number(int r, int c) const
{
    const Cell& cell = rows_[r][c];
    switch (cell.kind()) {
    case Kind::Empty: return 0.0;
    case Kind::Int: return static_cast<double>(payload<qint64>(cell));
    case Kind::Double: return payload<double>(cell);
    case Kind::Inline: return inlineNumber(cell);
    case Kind::Pooled: return leadingNumber(pool_[payload<uint32_t>(cell)]);
    }
    return 0.0;
}

// Stricter than number(): a text must be a number from end to end, and then counts just in a
// numeric column. `out` is left untouched when the result is false.
bool CellStore::numericValue(int r, int c, bool numericCol, double* out) const
{
    const Cell& cell = rows_[r][c];
    switch (cell.kind()) {
    case Kind::Int: *out = static_cast<double>(payload<qint64>(cell)); return true;
    case Kind::Double: *out = payload<double>(cell); return true;
    case Kind::Inline:
    case Kind::Pooled: {
        if (!numericCol)
            return false;
        bool ok = false, whole = false;
        const double v = cell.kind() == Kind::Inline ? inlineNumber(cell, &ok, &whole)
                                                     : leadingNumber(pool_[payload<uint32_t>(cell)], &ok, &whole);
        if (ok && whole) {
            *out = v;
            return true;
        }
        return false;
    }
    case Kind::Empty: return false;
    }
    return false;
}

void CellStore::setEmpty(int r, int c)
{
    Cell& cell = rows_[r][c];
    release(cell);
    // The setting byte belongs to the cell, not to its value, so it is carried across the wipe.
    // The other setters keep it by not writing byte 1.
    unsigned char setting = cell.b[1];
    std::memset(cell.b, 0, sizeof(cell.b));
    cell.b[1] = setting;
}

void CellStore::setInt(int r, int c, qint64 v)
{
    Cell& cell = rows_[r][c];
    release(cell);
    putKind(cell, Kind::Int);
    putPayload(cell, v);
}

void CellStore::setDouble(int r, int c, double v)
{
    Cell& cell = rows_[r][c];
    release(cell);
    putKind(cell, Kind::Double);
    putPayload(cell, v);
}

// Plain ASCII has one byte per character, so up to 13 bytes can be copied into the cell without
// building a QString. Anything else goes through setText, which may still store it inline: seven
// "é" are 14 bytes here but 7 Latin-1 characters there.
void CellStore::setUtf8(int r, int c, const char* p, qsizetype n)
{
    if (n <= kInlineMax) {
        bool ascii = true;
        for (qsizetype i = 0; i < n; ++i)
            if (static_cast<unsigned char>(p[i]) >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii) {
            Cell& cell = rows_[r][c];
            release(cell);
            putKind(cell, Kind::Inline);
            cell.b[2] = static_cast<unsigned char>(n);
            std::memcpy(cell.b + 3, p, static_cast<size_t>(n));
            return;
        }
    }
    setText(r, c, QString::fromUtf8(p, n));
}

void CellStore::setText(int r, int c, const QString& s)
{
    Cell& cell = rows_[r][c];
    const qsizetype n = s.size();
    // An empty string takes this branch too and becomes an inline text of length 0, which is a
    // different kind from Empty although both read back as empty text.
    if (n <= kInlineMax) {
        const char16_t* u = reinterpret_cast<const char16_t*>(s.utf16());
        bool latin1 = true;
        for (qsizetype i = 0; i < n; ++i)
            if (u[i] > 0xFF) {
                latin1 = false;
                break;
            }
        if (latin1) {
            release(cell);
            putKind(cell, Kind::Inline);
            cell.b[2] = static_cast<unsigned char>(n);
            for (qsizetype i = 0; i < n; ++i)
                cell.b[3 + i] = static_cast<unsigned char>(u[i]);
            return;
        }
    }
    if (cell.kind() == Kind::Pooled) { // reuse its slot
        pool_[payload<uint32_t>(cell)] = s;
        return;
    }
    // The cell holds no pool slot at this point, so nothing needs releasing. A freed index is
    // taken before the pool grows, which keeps the pool near the largest number of long texts held
    // at once.
    uint32_t idx;
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
        pool_[idx] = s;
    } else {
        idx = static_cast<uint32_t>(pool_.size());
        pool_.push_back(s);
    }
    putKind(cell, Kind::Pooled);
    putPayload(cell, idx);
}

void CellStore::setValue(int r, int c, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        setEmpty(r, c);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QString: setText(r, c, *static_cast<const QString*>(v.constData())); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        setInt(r, c, v.toLongLong());
        return;
    case QMetaType::ULongLong: {
        qulonglong u = v.toULongLong();
        // Values above the int64 maximum, from 9223372036854775808 on, would turn negative as an
        // integer, so they are stored as a double and lose some low digits.
        if (u <= static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            setInt(r, c, static_cast<qint64>(u));
        else
            setDouble(r, c, static_cast<double>(u));
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float: setDouble(r, c, v.toDouble()); return;
    case QMetaType::Bool: setText(r, c, v.toBool() ? QStringLiteral("True") : QStringLiteral("False")); return;
    default: setText(r, c, v.toString()); return;
    }
}

// `newOrder` must name each old row exactly once: a row left out would lose its cells, and one
// named twice would be deleted twice later. Pool indexes stay valid because the cells themselves
// do not move.
void CellStore::permuteRows(const std::vector<int>& newOrder)
{
    std::vector<Cell*> next(rows_.size());
    for (size_t i = 0; i < newOrder.size(); ++i)
        next[i] = rows_[newOrder[i]];
    rows_.swap(next);
}

// An estimate from capacities. Text data shared with strings elsewhere is counted in full, and
// freed pool slots are null strings, so they add just their QString.
qint64 CellStore::memoryBytes() const
{
    qint64 bytes = static_cast<qint64>(rows_.capacity()) * sizeof(Cell*);
    bytes += static_cast<qint64>(rows_.size()) * cols_ * sizeof(Cell);
    bytes += static_cast<qint64>(pool_.capacity()) * sizeof(QString);
    for (const QString& s : pool_)
        if (!s.isNull())
            bytes += 32 + s.capacity() * 2; // shared data header + UTF-16
    bytes += static_cast<qint64>(free_.capacity()) * sizeof(uint32_t);
    return bytes;
}

} // namespace qv::grid_detail
