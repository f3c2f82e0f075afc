#pragma once
// Fetching many rows a call into bound buffers (internal to platform/data).

#include "Odbc.h"
#include "Recordset.h"

#include <functional>
#include <memory>
#include <vector>

namespace data::fetch {

// Bytes bound for a column's text. Widths from 0 down: the column is read as a binary number and written out
// as text when asked. Integers so are cheaper than the driver's text; floating-point values so stay exact (the
// driver's text has six digits).
constexpr long long kBinaryInteger = 0;
constexpr long long kBinaryFloat = -1;  // single precision
constexpr long long kBinaryDouble = -2;
constexpr long long kNotFetched = -3;   // a field left unbound

inline bool is_binary(long long width) { return width <= 0 && width != kNotFetched; }

// A binary number (kBinary* width) written out as the shortest text that reads back as it; returns the length.
int binary_text(const char* data, long long width, char* out);

// Names, kinds and bound widths of a result's columns.
void describe(SQLHSTMT h, QStringList& names, std::vector<FieldKind>& kinds, std::vector<long long>& widths);

// The buffers of one block of rows, column by column. Text buffers are left unset: the driver writes the bytes
// a value takes and no more are touched. Number buffers start zeroed, as a driver may write fewer bytes than bound.
struct Block {
    const std::vector<long long>* widths = nullptr;
    std::vector<std::unique_ptr<char[]>> bufs;
    std::vector<std::unique_ptr<SQLLEN[]>> inds;
    SQLULEN fetched = 0;

    static size_t cell_size(long long width) { return width <= 0 ? sizeof(SQLBIGINT) : size_t(width); }
    long long width(size_t c) const { return (*widths)[c]; }
    const char* at(SQLULEN r, size_t c) const { return bufs[c].get() + r * cell_size(width(c)); }
    // False when a text value did not fit its buffer.
    bool fits(SQLULEN r, size_t c) const
    {
        const SQLLEN ind = inds[c][r];
        return width(c) <= 0 || ind == SQL_NULL_DATA || (ind != SQL_NO_TOTAL && ind < width(c));
    }
    bool all_fit() const;
};

// A statement's rows fetched block by block into `sets` sets of buffers taken in turn.
class BlockFetch {
public:
    BlockFetch(SQLHSTMT h, std::vector<long long> widths, int sets = 1);
    BlockFetch(const BlockFetch&) = delete;
    BlockFetch& operator=(const BlockFetch&) = delete;

    // The next rows into the block's buffers; false at the end of the result.
    bool next(Block& block);
    Block& set(int i) { return blocks_[i]; }
    int sets() const { return static_cast<int>(blocks_.size()); }
    SQLULEN batch() const { return batch_; }  // rows a block holds
    const std::vector<long long>& widths() const { return widths_; }

private:
    void make_buffers(Block& block);
    void bind(Block& block);

    SQLHSTMT h_;
    std::vector<long long> widths_;
    std::vector<Block> blocks_;
    SQLULEN batch_ = 1;
    Block* bound_ = nullptr;
};

// Reads every block of the fetch in order. With two sets or more, when the first block is full, the driver fills
// the next block on a thread of its own while `read` copies the one before. `read` returns false to stop; so does
// the result: false when stopped early. An error of the fetch reaches the caller after the blocks before it were
// read.
bool read_blocks(BlockFetch& fetch, const std::function<bool(const Block&)>& read);

}  // namespace data::fetch
