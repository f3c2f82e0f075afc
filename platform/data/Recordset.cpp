/*
 * Runs a query and either keeps the whole result in memory behind a cursor, or hands it out block
 * by block without keeping it. Open() first fetches many rows a call into bound buffers and falls
 * back to reading cell by cell; both ways store each value as text through append_cell(), and
 * cell() finds it again for the field getters. A new row is gathered by AddNew() and set_field()
 * and sent by Update() as an INSERT on the connection given to Open(); the rows already held do
 * not change.
 */
#include "Recordset.h"

#include "BlockFetch.h"

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>

namespace data {

namespace {

using fetch::BlockFetch;
using fetch::is_binary;

// Marks a NULL in the top bit of an entry of ends_; the lower 31 bits remain an offset into blob_.
constexpr quint32 kNullBit = 0x80000000u;
std::atomic<long long> g_rows{0};

QString table_of(const QString& sql)
{
    // Takes the word after the first FROM, with or without backquotes. Without a match the name is
    // empty and AddNew() refuses.
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+`?(\\w+)`?"),
                                         QRegularExpression::CaseInsensitiveOption);
    auto m = from.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

long long rows_fetched() { return g_rows.load(); }

void Recordset::Open(const QString& sql, const ConnectionPtr& conn, CursorType, LockType, const QVariantList& params)
{
    if (open_)
        throw DbError("Operation is not allowed when the object is open", "HY010");
    if (!conn)
        throw DbError("No connection", "08003");
    auto st = conn->run(sql, params);
    SQLHSTMT h = st->handle();
    names_.clear();
    kinds_.clear();
    clear_rows();
    std::vector<long long> widths;
    fetch::describe(h, names_, kinds_, widths);
    const size_t cols = widths.size();
    rows_ = 0;
    // A statement that returns no columns has nothing to fetch and leaves zero rows.
    if (cols > 0 && !fetch_bound(h, widths)) {
        // A value longer than its buffer: run the query again and read cell by cell.
        st.reset();
        // The rows may have changed since the first run, so nothing read from that one is kept.
        st = conn->run(sql, params);
        fetch_each(st->handle(), widths);
    }
    g_rows += rows_;
    conn_ = conn;
    table_ = table_of(sql);
    // Set only when all rows are held: after an exception above, the recordset still counts as
    // closed and Open() may be called again.
    open_ = true;
    pos_ = 0;
    adding_ = false;
}

void Recordset::clear_rows()
{
    blob_.clear();
    ends_.clear();
    rows_ = 0;
}

// Cells must arrive row by row and column by column, since only the end of each is stored and its
// start is the end of the one before. The values "ab", NULL and "c" give the ends 2, 2 with the
// NULL bit, and 3.
void Recordset::append_cell(const char* data, long long ind)
{
    if (ind == SQL_NULL_DATA) {
        ends_.push_back(static_cast<quint32>(blob_.size()) | kNullBit);
        return;
    }
    // An offset of 2^31 or more would run into the NULL bit and read back as NULL.
    if (blob_.size() + ind >= kNullBit)
        throw DbError("The result is too large to hold", "HY001");
    blob_.insert(blob_.end(), data, data + ind);
    ends_.push_back(static_cast<quint32>(blob_.size()));
}

// Numbers fetched in binary form become text here, so that blob_ has one format whichever way a
// value came. NULL is handled first because the buffer then holds no number to convert.
void Recordset::append_binary(const char* data, long long ind, long long width)
{
    if (ind == SQL_NULL_DATA) {
        append_cell(nullptr, SQL_NULL_DATA);
        return;
    }
    NumberText text;
    append_cell(text.data(), fetch::binary_text(data, width, text.data()));
}

// Fetches many rows a call into bound buffers. False, with nothing kept, when a value did not fit.
bool Recordset::fetch_bound(void* stmt, const std::vector<long long>& widths)
{
    // With two sets of buffers, read_blocks() can have one filled on another thread while the
    // other is copied. The function below runs on the calling thread, so the members it changes
    // need no lock.
    BlockFetch f(stmt, widths, 2);
    const size_t cols = widths.size();
    SQLLEN expected = 0;
    SQLRowCount(stmt, &expected);  // the driver knows the count of a stored result; a hint only
    bool first = true;
    return fetch::read_blocks(f, [&](const fetch::Block& b) {
        // The driver may report -1 or 0 for an unknown count; the size of the first block is then
        // the least to reserve.
        if (first)
            ends_.reserve(std::max<SQLLEN>(expected, b.fetched) * cols);
        for (SQLULEN r = 0; r < b.fetched; ++r) {
            for (size_t c = 0; c < cols; ++c) {
                // Rows of earlier blocks are dropped too, because the second run starts again from
                // the first row.
                if (!b.fits(r, c)) {
                    clear_rows();
                    return false;
                }
                if (is_binary(widths[c]))
                    append_binary(b.at(r, c), b.inds[c][r], widths[c]);
                else
                    append_cell(b.at(r, c), b.inds[c][r]);
            }
            ++rows_;
        }
        // Estimates the text of the whole result from the first block, plus a tenth: 1000 rows
        // with 50000 bytes and 10000 rows expected reserve 550000 bytes. The test for rows_ > 0
        // also guards the division.
        if (first && expected > rows_ && rows_ > 0)
            blob_.reserve(blob_.size() / rows_ * expected * 11 / 10);
        first = false;
        return true;
    });
}

// Reads the result cell by cell, however long the values.
void Recordset::fetch_each(void* stmt, const std::vector<long long>& widths)
{
    SQLHSTMT h = stmt;
    const SQLSMALLINT cols = static_cast<SQLSMALLINT>(names_.size());
    std::vector<char> buf(8192);
    for (;;) {
        SQLRETURN fetch_rc = SQLFetch(h);
        if (fetch_rc == SQL_NO_DATA)
            break;
        check(fetch_rc, SQL_HANDLE_STMT, h, "fetch");
        for (SQLSMALLINT c = 1; c <= cols; ++c) {
            const long long width = widths[c - 1];
            if (is_binary(width)) {
                char v[sizeof(SQLBIGINT)] = {};
                SQLLEN ind = 0;
                const SQLSMALLINT ctype = width == fetch::kBinaryInteger ? SQL_C_SBIGINT : SQL_C_DOUBLE;
                check(SQLGetData(h, c, ctype, v, sizeof v, &ind), SQL_HANDLE_STMT, h, "read");
                append_binary(v, ind, width);
                continue;
            }
            QByteArray value;
            SQLLEN ind = 0;
            for (;;) {
                // Repeated calls for the same column continue where the last one stopped. A text
                // of 20000 bytes arrives as 8191, 8191 and 3618 bytes, while ind reports what was
                // left before each call: 20000, 11809, 3618.
                SQLRETURN rc = SQLGetData(h, c, SQL_C_CHAR, buf.data(), buf.size(), &ind);
                if (rc == SQL_NO_DATA || ind == SQL_NULL_DATA)
                    break;
                check(rc, SQL_HANDLE_STMT, h, "read");
                // A length equal to the buffer size is already too long, as the closing zero byte
                // needs a place; that byte is not appended.
                bool more = ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(buf.size());
                value.append(buf.data(), more ? buf.size() - 1 : static_cast<size_t>(ind));
                if (!more)
                    break;
            }
            // The length comes from value, since after several pieces ind covers just the last
            // one.
            append_cell(value.constData(), ind == SQL_NULL_DATA ? SQL_NULL_DATA : value.size());
        }
        ++rows_;
    }
}

void Recordset::Close()
{
    if (!open_)
        throw DbError("Operation is not allowed when the object is closed", "HY010");
    open_ = false;
    clear_rows();
    // Clearing alone would keep the memory allocated. The column names stay, so field_names()
    // still answers after closing.
    blob_.shrink_to_fit();
    ends_.clear();
    ends_.shrink_to_fit();
    rows_ = 0;
    pos_ = 0;
}

void Recordset::require_open() const
{
    if (!open_)
        throw DbError("Operation is not allowed when the object is closed", "HY010");
}

// A row is current while pos_ is between 0 and rows_ - 1; -1 stands before the first row and rows_
// after the last.
void Recordset::require_row() const
{
    require_open();
    if (pos_ < 0 || pos_ >= rows_)
        throw DbError("Either BOF or EOF is True, or the current record has been deleted", "HY109");
}

int Recordset::RecordCount() const
{
    require_open();
    return rows_;
}

bool Recordset::Eof() const
{
    require_open();
    return pos_ >= rows_;
}

// A newly opened empty result is at both ends at once.
bool Recordset::Bof() const
{
    require_open();
    return rows_ == 0 || pos_ < 0;
}

void Recordset::MoveFirst()
{
    require_open();
    pos_ = 0;
}

void Recordset::MoveNext()
{
    require_open();
    // Stepping from the last row to the end is allowed; a further step throws.
    if (pos_ >= rows_)
        throw DbError("Either BOF or EOF is True, or the current record has been deleted", "HY109");
    ++pos_;
}

void Recordset::MovePrevious()
{
    require_open();
    // Stops at -1 without an error, however often it is called.
    if (pos_ >= 0)
        --pos_;
}

// n is a position counted from 0, not a distance from the current row; n equal to the row count
// goes to the end.
void Recordset::Move(int n)
{
    require_open();
    if (n < 0 || n > rows_)
        throw DbError("Either BOF or EOF is True, or the current record has been deleted", "HY109");
    pos_ = n;
}

int Recordset::FieldCount() const
{
    require_open();
    return static_cast<int>(names_.size());
}

QString Recordset::FieldName(int index) const
{
    require_open();
    if (index < 0 || index >= names_.size())
        throw DbError("Item cannot be found in the collection", "07009");
    return names_[index];
}

QStringList Recordset::field_names() const { return names_; }

QVariantList Recordset::row() const
{
    QVariantList values;
    for (int i = 0; i < FieldCount(); ++i)
        values << Fields(i);
    return values;
}

// Case is ignored, and when a join returns two columns of the same name the first one is found.
int Recordset::field_index(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

FieldKind Recordset::field_kind(int index) const { return kinds_.at(index); }

const char* Recordset::cell(int row, int col, int* len) const
{
    // Entries lie row after row: with three columns, row 2 and column 1 is entry 7.
    size_t i = static_cast<size_t>(row) * names_.size() + col;
    if (ends_[i] & kNullBit) {
        *len = 0;
        return nullptr;
    }
    // The entry before may be a NULL, whose bit must be masked off to leave the offset.
    quint32 start = i == 0 ? 0 : ends_[i - 1] & ~kNullBit;
    *len = static_cast<int>(ends_[i] - start);
    return blob_.empty() ? "" : blob_.data() + start;  // a result of empty texts only has no blob
}

bool Recordset::is_null(int index) const { return bytes(index).isNull(); }

QString Recordset::text(int index) const
{
    const QByteArrayView b = bytes(index);
    return b.isNull() ? QString() : QString::fromUtf8(b);
}

// The view points into blob_ and must not be used after Close(). A NULL gives a null view, an
// empty text an empty view that is not null.
QByteArrayView Recordset::bytes(int index) const
{
    require_row();
    if (index < 0 || index >= names_.size())
        throw DbError("Item cannot be found in the collection", "07009");
    int len = 0;
    const char* p = cell(pos_, index, &len);
    return p ? QByteArrayView(p, len) : QByteArrayView();
}

QVariant Recordset::Fields(int index) const
{
    const QByteArrayView b = bytes(index);
    if (b.isNull())
        return {};
    // Wraps the bytes without copying them, so raw must not outlive the stored rows.
    const QByteArray raw = QByteArray::fromRawData(b.data(), b.size());
    switch (kinds_[index]) {
    case FieldKind::Integer: {
        bool ok = false;
        qlonglong v = raw.toLongLong(&ok);
        if (ok)
            return v;
        qulonglong u = raw.toULongLong(&ok);  // above the signed range
        if (ok)
            return u;
        // Digits beyond 64 bits come as an approximate double.
        return raw.toDouble();
    }
    case FieldKind::Real:
        return raw.toDouble();
    default:
        return QString::fromUtf8(b);
    }
}

QVariant Recordset::Fields(const QString& name) const
{
    int i = field_index(name);
    if (i < 0)
        throw DbError("Item cannot be found in the collection: " + name, "07009");
    return Fields(i);
}

void Recordset::AddNew()
{
    require_open();
    if (table_.isEmpty())
        throw DbError("The result set names no table to add to", "HY000");
    // Calling this again before Update() discards the fields set so far.
    adding_ = true;
    pending_.clear();
}

void Recordset::set_field(const QString& name, const QVariant& value)
{
    if (!adding_)
        throw DbError("No row is being added", "HY010");
    int i = field_index(name);
    if (i < 0)
        throw DbError("Item cannot be found in the collection: " + name, "07009");
    // Setting a field twice keeps the last value. Names are compared in the result's own spelling,
    // so "ID" and "id" fill the same column once.
    for (auto& p : pending_)
        if (p.first == names_[i]) {
            p.second = value;
            return;
        }
    pending_.emplace_back(names_[i], value);
}

void Recordset::Update()
{
    if (!adding_)
        throw DbError("No row is being added", "HY010");
    QStringList cols, marks;
    QVariantList values;
    for (const auto& [name, value] : pending_) {
        cols << '`' + name + '`';
        marks << QStringLiteral("?");
        values << value;
    }
    // Fields a and b of table t give INSERT INTO `t` (`a`,`b`) VALUES (?,?); the values travel as
    // parameters in the same order.
    QString sql = QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)").arg(table_, cols.join(','), marks.join(','));
    // The pending row is given up before sending, so after a failed INSERT the caller must start
    // again with AddNew().
    adding_ = false;
    pending_.clear();
    conn_->Execute(sql, values);
}

// The block's buffers are filled again after the reader returns, so a RowBlock and views into it
// serve only during that call.
static const fetch::Block& block_of(const void* block) { return *static_cast<const fetch::Block*>(block); }

int RowBlock::rows() const { return static_cast<int>(block_of(block_).fetched); }

bool RowBlock::is_null(int row, int field) const { return block_of(block_).inds[field][row] == SQL_NULL_DATA; }

// A binary number is written as text into room, and the view then lasts only until room is reused
// or gone; other text is viewed in the block itself.
QByteArrayView RowBlock::text(int row, int field, NumberText& room) const
{
    const fetch::Block& b = block_of(block_);
    const SQLLEN ind = b.inds[field][row];
    if (ind == SQL_NULL_DATA)
        return {};
    const long long width = b.width(field);
    if (is_binary(width))
        return QByteArrayView(room.data(), fetch::binary_text(b.at(row, field), width, room.data()));
    return QByteArrayView(b.at(row, field), ind);
}

// False means NULL or a column fetched as text, and value is left untouched; is_null() tells the
// two apart.
bool RowBlock::number(int row, int field, double& value) const
{
    const fetch::Block& b = block_of(block_);
    const long long width = b.width(field);
    if (!is_binary(width) || b.inds[field][row] == SQL_NULL_DATA)
        return false;
    const char* data = b.at(row, field);
    if (width == fetch::kBinaryInteger) {
        SQLBIGINT v;
        std::memcpy(&v, data, sizeof v);
        // Integers beyond 2^53 are rounded: 9007199254740993 becomes 9007199254740992.
        value = static_cast<double>(v);
    } else if (width == fetch::kBinaryFloat) {
        NumberText room;
        // Parsed from the same text that text() gives, so that both agree.
        std::from_chars(room.data(), room.data() + fetch::binary_text(data, width, room.data()), value);
    } else {
        std::memcpy(&value, data, sizeof value);
    }
    return true;
}

// False means that a value did not fit its buffer. Earlier blocks may already have gone to read,
// so the caller must discard what it gathered from them.
bool stream_rows(const ConnectionPtr& conn, const QString& sql, const QVariantList& params,
                 const std::function<std::vector<char>(const QStringList& names, long long expected)>& start,
                 const std::function<void(const RowBlock&)>& read)
{
    if (!conn)
        throw DbError("No connection", "08003");
    auto st = conn->run(sql, params);
    SQLHSTMT h = st->handle();
    QStringList names;
    std::vector<FieldKind> kinds;
    std::vector<long long> widths;
    fetch::describe(h, names, kinds, widths);
    SQLLEN expected = -1;
    if (!SQL_SUCCEEDED(SQLRowCount(h, &expected)))
        expected = -1;
    // Called once before any row, even for a result without columns; expected is -1 when the
    // driver cannot tell the count.
    const std::vector<char> wanted = start(names, expected);
    if (widths.empty())
        return true;
    // Columns beyond the end of wanted are skipped as well, and the fetched ones keep their index:
    // {1, 0} on three columns fetches just the first.
    for (size_t c = 0; c < widths.size(); ++c)
        if (c >= wanted.size() || !wanted[c])
            widths[c] = fetch::kNotFetched;
    BlockFetch f(h, widths, 2);
    return fetch::read_blocks(f, [&read](const fetch::Block& b) {
        // The whole block is tested first, so read does not see part of a block with a cut value.
        if (!b.all_fit())
            return false;
        read(RowBlock(&b));
        return true;
    });
}

}  // namespace data
