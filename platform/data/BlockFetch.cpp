/*
 * Turns an ODBC result into blocks of rows in memory. describe picks a kind and a bound width for
 * each column; BlockFetch sizes its blocks from those widths and binds their buffers, and next has
 * the driver fill one block a call. A positive width means text of that many bytes, zero or below
 * a binary number or an unbound column. The statement keeps raw pointers into the buffers, so it
 * must not fetch once the BlockFetch is gone.
 */
#include "BlockFetch.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace data::fetch {

namespace {

// Decimals without a scale count as integers: DECIMAL(10,0) is Integer, DECIMAL(10,2) is Real.
// Types not listed, dates among them, become Text.
FieldKind kind_of(SQLSMALLINT type, SQLSMALLINT scale)
{
    switch (type) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return FieldKind::Integer;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return scale == 0 ? FieldKind::Integer : FieldKind::Real;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return FieldKind::Real;
    default:
        return FieldKind::Text;
    }
}

// Numbers are short; texts get four bytes a character, up to a cap.
SQLLEN bind_width(FieldKind kind, SQLSMALLINT type, SQLULEN size)
{
    constexpr SQLLEN cap = 8192;
    if (type == SQL_BIT || type == SQL_TINYINT || type == SQL_SMALLINT || type == SQL_INTEGER)
        return kBinaryInteger;
    if (type == SQL_REAL)
        return kBinaryFloat;
    if (type == SQL_FLOAT || type == SQL_DOUBLE)
        return kBinaryDouble;
    // Only BIGINT and scale-free decimals get here as integers; they stay driver text instead of
    // being bound as binary.
    if (kind == FieldKind::Integer)
        return 32;
    if (kind == FieldKind::Real)
        return 64;
    if (size == 0 || size > static_cast<SQLULEN>(cap / 4))
        return cap;
    // Four bytes a character and one for the terminator: 20 characters bind 81 bytes, while 5
    // would need 21 and are raised to 32.
    return std::max<SQLLEN>(32, static_cast<SQLLEN>(size) * 4 + 1);
}

int integer_text(const char* data, char* out)
{
    SQLBIGINT v;
    std::memcpy(&v, data, sizeof v);
    // No terminator is written; the longest value, -9223372036854775808, takes 20 of the 24 bytes.
    return static_cast<int>(std::to_chars(out, out + 24, static_cast<long long>(v)).ptr - out);
}

// A single-precision value gets its own shortest text ("3.3333333", not the widened double's digits) unless the
// double that text reads as would not round back to it.
int real_text(const char* data, bool single, char* out)
{
    double v;
    std::memcpy(&v, data, sizeof v);
    char* end = out;
    if (single) {
        const float f = static_cast<float>(v);
        end = std::to_chars(out, out + 40, f).ptr;
        double back = 0;
        std::from_chars(out, end, back);
        if (static_cast<float>(back) != f)
            end = std::to_chars(out, out + 40, v).ptr;
    } else {
        end = std::to_chars(out, out + 40, v).ptr;
    }
    return static_cast<int>(end - out);
}

}  // namespace

int binary_text(const char* data, long long width, char* out)
{
    return width == kBinaryInteger ? integer_text(data, out) : real_text(data, width == kBinaryFloat, out);
}

void describe(SQLHSTMT h, QStringList& names, std::vector<FieldKind>& kinds, std::vector<long long>& widths)
{
    SQLSMALLINT cols = 0;
    check(SQLNumResultCols(h, &cols), SQL_HANDLE_STMT, h, "columns");
    for (SQLSMALLINT c = 1; c <= cols; ++c) {
        SQLCHAR name[256] = {0};
        SQLSMALLINT namelen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        check(SQLDescribeCol(h, c, name, sizeof name, &namelen, &type, &size, &digits, &nullable), SQL_HANDLE_STMT,
              h, "describe");
        names << QString::fromUtf8(reinterpret_cast<char*>(name));
        kinds.push_back(kind_of(type, digits));
        widths.push_back(bind_width(kinds.back(), type, size));
    }
}

bool Block::all_fit() const
{
    for (size_t c = 0; c < widths->size(); ++c)
        if (width(c) > 0)
            for (SQLULEN r = 0; r < fetched; ++r)
                if (!fits(r, c))
                    return false;
    return true;
}

// At least one set exists, as the first is bound here. blocks_ must keep its size afterwards,
// since bound_ and the driver point into its elements.
BlockFetch::BlockFetch(SQLHSTMT h, std::vector<long long> widths, int sets)
    : h_(h), widths_(std::move(widths)), blocks_(std::max(sets, 1))
{
    long long row_bytes = 0;
    for (long long width : widths_)
        if (width != kNotFetched)
            row_bytes += std::max<long long>(width, sizeof(SQLBIGINT));
    // As many rows as fit in 16 MiB, from 1 to 1024: rows of 32768 bytes give 512, rows of 100
    // bytes stop at 1024. The inner max avoids dividing by zero when no column is fetched.
    batch_ = std::clamp<long long>((16 << 20) / std::max<long long>(row_bytes, 1), 1, 1024);
    check(SQLSetStmtAttr(h_, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0),
          SQL_HANDLE_STMT, h_, "bind type");
    check(SQLSetStmtAttr(h_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(batch_), 0), SQL_HANDLE_STMT, h_,
          "row array");
    bind(blocks_[0]);
}

// A set's buffers are made when it is first used: a result of one block needs one set.
void BlockFetch::make_buffers(Block& block)
{
    const size_t cols = widths_.size();
    block.widths = &widths_;
    // Unfetched columns keep an empty slot, so c is the same column in every vector.
    block.bufs.resize(cols);
    block.inds.resize(cols);
    for (size_t c = 0; c < cols; ++c) {
        if (widths_[c] == kNotFetched)
            continue;
        const size_t bytes = batch_ * Block::cell_size(widths_[c]);
        block.bufs[c] =
            widths_[c] > 0 ? std::make_unique_for_overwrite<char[]>(bytes) : std::make_unique<char[]>(bytes);
        block.inds[c] = std::make_unique<SQLLEN[]>(batch_);
    }
}

void BlockFetch::bind(Block& block)
{
    if (!block.widths)
        make_buffers(block);
    check(SQLSetStmtAttr(h_, SQL_ATTR_ROWS_FETCHED_PTR, &block.fetched, 0), SQL_HANDLE_STMT, h_, "rows fetched");
    for (size_t c = 0; c < widths_.size(); ++c) {
        const long long width = widths_[c];
        if (width == kNotFetched)
            continue;
        const SQLSMALLINT ctype = width > 0 ? SQL_C_CHAR : width == kBinaryInteger ? SQL_C_SBIGINT : SQL_C_DOUBLE;
        // ODBC numbers columns from 1. The cell size is also the distance between rows, so it has
        // to agree with Block::at.
        check(SQLBindCol(h_, static_cast<SQLUSMALLINT>(c + 1), ctype, block.bufs[c].get(), Block::cell_size(width),
                         block.inds[c].get()),
              SQL_HANDLE_STMT, h_, "bind column");
    }
    bound_ = &block;
}

bool BlockFetch::next(Block& block)
{
    if (bound_ != &block)
        bind(block);
    SQLRETURN rc = SQLFetch(h_);
    // With a batch of 1024, 2500 rows arrive as 1024, 1024 and 452, and the fourth call ends here.
    if (rc == SQL_NO_DATA)
        return false;
    check(rc, SQL_HANDLE_STMT, h_, "fetch");
    return true;
}

}  // namespace data::fetch
