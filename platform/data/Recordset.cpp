#include "Recordset.h"

#include "Odbc.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace data {

namespace {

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

constexpr quint32 kNullBit = 0x80000000u;

// Bytes bound for a column's text: numbers are short; texts get four bytes a character, up to a cap.
// Widths from 0 down: the column is read as a binary number and written out here. Integers so are cheaper than
// the driver's text; floating-point values so stay exact (the driver's text has six digits).
constexpr long long kBinaryInteger = 0;
constexpr long long kBinaryFloat = -1;   // single precision
constexpr long long kBinaryDouble = -2;

bool is_binary(long long width) { return width <= 0; }

SQLLEN bind_width(FieldKind kind, SQLSMALLINT type, SQLULEN size)
{
    constexpr SQLLEN cap = 8192;
    if (type == SQL_BIT || type == SQL_TINYINT || type == SQL_SMALLINT || type == SQL_INTEGER)
        return kBinaryInteger;
    if (type == SQL_REAL)
        return kBinaryFloat;
    if (type == SQL_FLOAT || type == SQL_DOUBLE)
        return kBinaryDouble;
    if (kind == FieldKind::Integer)
        return 32;
    if (kind == FieldKind::Real)
        return 64;
    if (size == 0 || size > static_cast<SQLULEN>(cap / 4))
        return cap;
    return std::max<SQLLEN>(32, static_cast<SQLLEN>(size) * 4 + 1);
}

constexpr long long kNotFetched = -3;

// A binary integer written out; returns the length.
int integer_text(const char* data, char* out)
{
    SQLBIGINT v;
    std::memcpy(&v, data, sizeof v);
    return static_cast<int>(std::to_chars(out, out + 24, static_cast<long long>(v)).ptr - out);
}

// The shortest text that reads back as the same value. A single-precision value gets its own shortest text
// ("3.3333333", not the widened double's digits) unless the double that text reads as would not round back to it.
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

int binary_text(const char* data, long long width, char* out)
{
    return width == kBinaryInteger ? integer_text(data, out) : real_text(data, width == kBinaryFloat, out);
}

// Names, kinds and bound widths of a result's columns.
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

// Many rows a call into bound buffers, column by column; fields not fetched are left unbound.
struct BlockFetch {
    SQLHSTMT h;
    std::vector<long long> widths;  // kNotFetched for fields left out
    std::vector<std::vector<char>> bufs;
    std::vector<std::vector<SQLLEN>> inds;
    SQLULEN fetched = 0;

    static size_t cell_size(long long width) { return is_binary(width) ? sizeof(SQLBIGINT) : size_t(width); }

    BlockFetch(SQLHSTMT stmt, std::vector<long long> w) : h(stmt), widths(std::move(w))
    {
        const size_t cols = widths.size();
        long long row_bytes = 0;
        for (long long width : widths)
            if (width != kNotFetched)
                row_bytes += std::max<long long>(width, sizeof(SQLBIGINT));
        const SQLULEN batch = std::clamp<long long>((16 << 20) / std::max<long long>(row_bytes, 1), 1, 1024);
        bufs.resize(cols);
        inds.resize(cols);
        check(SQLSetStmtAttr(h, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0),
              SQL_HANDLE_STMT, h, "bind type");
        check(SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(batch), 0), SQL_HANDLE_STMT, h,
              "row array");
        check(SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0), SQL_HANDLE_STMT, h, "rows fetched");
        for (size_t c = 0; c < cols; ++c) {
            const long long width = widths[c];
            if (width == kNotFetched)
                continue;
            const SQLSMALLINT ctype = !is_binary(width) ? SQL_C_CHAR
                                      : width == kBinaryInteger ? SQL_C_SBIGINT
                                                                : SQL_C_DOUBLE;
            bufs[c].resize(batch * cell_size(width));
            inds[c].resize(batch);
            check(SQLBindCol(h, static_cast<SQLUSMALLINT>(c + 1), ctype, bufs[c].data(), cell_size(width),
                             inds[c].data()),
                  SQL_HANDLE_STMT, h, "bind column");
        }
    }
    BlockFetch(const BlockFetch&) = delete;
    BlockFetch& operator=(const BlockFetch&) = delete;

    // False at the end of the result.
    bool next()
    {
        SQLRETURN rc = SQLFetch(h);
        if (rc == SQL_NO_DATA)
            return false;
        check(rc, SQL_HANDLE_STMT, h, "fetch");
        return true;
    }
    const char* at(SQLULEN r, size_t c) const { return bufs[c].data() + r * cell_size(widths[c]); }
    // False when a text value did not fit its buffer.
    bool fits(SQLULEN r, size_t c) const
    {
        const SQLLEN ind = inds[c][r];
        return is_binary(widths[c]) || ind == SQL_NULL_DATA || (ind != SQL_NO_TOTAL && ind < widths[c]);
    }
    bool block_fits() const
    {
        for (size_t c = 0; c < widths.size(); ++c)
            if (widths[c] > 0)
                for (SQLULEN r = 0; r < fetched; ++r)
                    if (!fits(r, c))
                        return false;
        return true;
    }
};

QString table_of(const QString& sql)
{
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+`?(\\w+)`?"),
                                         QRegularExpression::CaseInsensitiveOption);
    auto m = from.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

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
    describe(h, names_, kinds_, widths);
    const size_t cols = widths.size();
    rows_ = 0;
    if (cols > 0 && !fetch_bound(h, widths)) {
        // A value longer than its buffer: run the query again and read cell by cell.
        st.reset();
        st = conn->run(sql, params);
        fetch_each(st->handle(), widths);
    }
    conn_ = conn;
    table_ = table_of(sql);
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

void Recordset::append_cell(const char* data, long long ind)
{
    if (ind == SQL_NULL_DATA) {
        ends_.push_back(static_cast<quint32>(blob_.size()) | kNullBit);
        return;
    }
    if (blob_.size() + ind >= kNullBit)
        throw DbError("The result is too large to hold", "HY001");
    blob_.insert(blob_.end(), data, data + ind);
    ends_.push_back(static_cast<quint32>(blob_.size()));
}

void Recordset::append_binary(const char* data, long long ind, long long width)
{
    if (ind == SQL_NULL_DATA) {
        append_cell(nullptr, SQL_NULL_DATA);
        return;
    }
    NumberText text;
    append_cell(text.data(), binary_text(data, width, text.data()));
}

// Fetches many rows a call into bound buffers. False, with nothing kept, when a value did not fit.
bool Recordset::fetch_bound(void* stmt, const std::vector<long long>& widths)
{
    BlockFetch f(stmt, widths);
    const size_t cols = widths.size();
    SQLLEN expected = 0;
    SQLRowCount(f.h, &expected);  // the driver knows the count of a stored result; a hint only
    for (bool first = true; f.next(); first = false) {
        if (first)
            ends_.reserve(std::max<SQLLEN>(expected, f.fetched) * cols);
        for (SQLULEN r = 0; r < f.fetched; ++r) {
            for (size_t c = 0; c < cols; ++c) {
                if (!f.fits(r, c)) {
                    clear_rows();
                    return false;
                }
                if (is_binary(widths[c]))
                    append_binary(f.at(r, c), f.inds[c][r], widths[c]);
                else
                    append_cell(f.at(r, c), f.inds[c][r]);
            }
            ++rows_;
        }
        if (first && expected > rows_ && rows_ > 0)
            blob_.reserve(blob_.size() / rows_ * expected * 11 / 10);
    }
    return true;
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
                check(SQLGetData(h, c, width == kBinaryInteger ? SQL_C_SBIGINT : SQL_C_DOUBLE, v, sizeof v, &ind),
                      SQL_HANDLE_STMT, h, "read");
                append_binary(v, ind, width);
                continue;
            }
            QByteArray value;
            SQLLEN ind = 0;
            for (;;) {
                SQLRETURN rc = SQLGetData(h, c, SQL_C_CHAR, buf.data(), buf.size(), &ind);
                if (rc == SQL_NO_DATA || ind == SQL_NULL_DATA)
                    break;
                check(rc, SQL_HANDLE_STMT, h, "read");
                bool more = ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(buf.size());
                value.append(buf.data(), more ? buf.size() - 1 : static_cast<size_t>(ind));
                if (!more)
                    break;
            }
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
    if (pos_ >= rows_)
        throw DbError("Either BOF or EOF is True, or the current record has been deleted", "HY109");
    ++pos_;
}

void Recordset::MovePrevious()
{
    require_open();
    if (pos_ >= 0)
        --pos_;
}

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
    size_t i = static_cast<size_t>(row) * names_.size() + col;
    if (ends_[i] & kNullBit) {
        *len = 0;
        return nullptr;
    }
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
    QString sql = QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)").arg(table_, cols.join(','), marks.join(','));
    adding_ = false;
    pending_.clear();
    conn_->Execute(sql, values);
}

static const BlockFetch& block_of(const void* fetch) { return *static_cast<const BlockFetch*>(fetch); }

int RowBlock::rows() const { return static_cast<int>(block_of(fetch_).fetched); }

bool RowBlock::is_null(int row, int field) const { return block_of(fetch_).inds[field][row] == SQL_NULL_DATA; }

QByteArrayView RowBlock::text(int row, int field, NumberText& room) const
{
    const BlockFetch& f = block_of(fetch_);
    const SQLLEN ind = f.inds[field][row];
    if (ind == SQL_NULL_DATA)
        return {};
    const long long width = f.widths[field];
    if (is_binary(width))
        return QByteArrayView(room.data(), binary_text(f.at(row, field), width, room.data()));
    return QByteArrayView(f.at(row, field), ind);
}

bool RowBlock::number(int row, int field, double& value) const
{
    const BlockFetch& f = block_of(fetch_);
    const long long width = f.widths[field];
    if (!is_binary(width) || f.inds[field][row] == SQL_NULL_DATA)
        return false;
    const char* data = f.at(row, field);
    if (width == kBinaryInteger) {
        SQLBIGINT v;
        std::memcpy(&v, data, sizeof v);
        value = static_cast<double>(v);
    } else if (width == kBinaryFloat) {
        NumberText room;
        std::from_chars(room.data(), room.data() + real_text(data, true, room.data()), value);
    } else {
        std::memcpy(&value, data, sizeof value);
    }
    return true;
}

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
    describe(h, names, kinds, widths);
    SQLLEN expected = -1;
    if (!SQL_SUCCEEDED(SQLRowCount(h, &expected)))
        expected = -1;
    const std::vector<char> wanted = start(names, expected);
    if (widths.empty())
        return true;
    for (size_t c = 0; c < widths.size(); ++c)
        if (c >= wanted.size() || !wanted[c])
            widths[c] = kNotFetched;
    BlockFetch f(h, widths);
    const RowBlock block(&f);
    while (f.next()) {
        if (!f.block_fits())
            return false;
        read(block);
    }
    return true;
}

}  // namespace data
