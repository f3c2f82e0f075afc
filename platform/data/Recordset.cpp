#include "Recordset.h"

#include "Odbc.h"

#include <QRegularExpression>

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
    SQLSMALLINT cols = 0;
    check(SQLNumResultCols(h, &cols), SQL_HANDLE_STMT, h, "columns");
    names_.clear();
    kinds_.clear();
    blob_.clear();
    offsets_.clear();
    lengths_.clear();
    for (SQLSMALLINT c = 1; c <= cols; ++c) {
        SQLCHAR name[256] = {0};
        SQLSMALLINT namelen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        check(SQLDescribeCol(h, c, name, sizeof name, &namelen, &type, &size, &digits, &nullable), SQL_HANDLE_STMT,
              h, "describe");
        names_ << QString::fromUtf8(reinterpret_cast<char*>(name));
        kinds_.push_back(kind_of(type, digits));
    }
    rows_ = 0;
    std::vector<char> buf(8192);
    while (cols > 0) {
        SQLRETURN rc = SQLFetch(h);
        if (rc == SQL_NO_DATA)
            break;
        check(rc, SQL_HANDLE_STMT, h, "fetch");
        for (SQLSMALLINT c = 1; c <= cols; ++c) {
            SQLLEN ind = 0;
            long long start = static_cast<long long>(blob_.size());
            bool null = false;
            for (;;) {
                rc = SQLGetData(h, c, SQL_C_CHAR, buf.data(), buf.size(), &ind);
                if (rc == SQL_NO_DATA)
                    break;
                check(rc, SQL_HANDLE_STMT, h, "read");
                if (ind == SQL_NULL_DATA) {
                    null = true;
                    break;
                }
                bool more = ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(buf.size());
                size_t got = more ? buf.size() - 1 : static_cast<size_t>(ind);
                blob_.insert(blob_.end(), buf.data(), buf.data() + got);
                if (!more)
                    break;
            }
            offsets_.push_back(null ? -1 : start);
            lengths_.push_back(null ? 0 : static_cast<int>(blob_.size() - start));
        }
        ++rows_;
    }
    conn_ = conn;
    table_ = table_of(sql);
    open_ = true;
    pos_ = 0;
    adding_ = false;
}

void Recordset::Close()
{
    if (!open_)
        throw DbError("Operation is not allowed when the object is closed", "HY010");
    open_ = false;
    blob_.clear();
    blob_.shrink_to_fit();
    offsets_.clear();
    offsets_.shrink_to_fit();
    lengths_.clear();
    lengths_.shrink_to_fit();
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
    *len = lengths_[i];
    if (offsets_[i] < 0)
        return nullptr;
    return blob_.empty() ? "" : blob_.data() + offsets_[i];  // a result of empty texts only has no blob
}

bool Recordset::is_null(int index) const
{
    require_row();
    int len = 0;
    return cell(pos_, index, &len) == nullptr;
}

QString Recordset::text(int index) const
{
    require_row();
    if (index < 0 || index >= names_.size())
        throw DbError("Item cannot be found in the collection", "07009");
    int len = 0;
    const char* p = cell(pos_, index, &len);
    return p ? QString::fromUtf8(p, len) : QString();
}

QVariant Recordset::Fields(int index) const
{
    require_row();
    if (index < 0 || index >= names_.size())
        throw DbError("Item cannot be found in the collection", "07009");
    int len = 0;
    const char* p = cell(pos_, index, &len);
    if (!p)
        return {};
    QByteArray raw = QByteArray::fromRawData(p, len);
    switch (kinds_[index]) {
    case FieldKind::Integer: {
        bool ok = false;
        qlonglong v = raw.toLongLong(&ok);
        if (ok)
            return v;
        return raw.toDouble();
    }
    case FieldKind::Real:
        return raw.toDouble();
    default:
        return QString::fromUtf8(p, len);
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

}  // namespace data
