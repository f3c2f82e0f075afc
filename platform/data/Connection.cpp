/*
 * Opens an ODBC connection, runs statements on it and handles its transactions. A statement with
 * parameters is prepared, bound and executed, one without goes straight to execution. Preparing,
 * executing, committing and switching autocommit go through timed, which marks the connection
 * closed when the server is lost, so later calls stop at require_open or, for a rollback, return
 * at once. dbc_ may therefore outlive open_: the handle stays until Close, which Open and the
 * destructor also call.
 */
#include "Connection.h"

#include "Odbc.h"

#include <atomic>
#include <vector>

namespace data {

namespace {

std::atomic<long long> g_sent{0};
Timeouts g_timeouts;

// A lost connection that waited the whole time limit: the server did not answer.
DbError timed_out(const DbError& e, const QElapsedTimer& waited, int limit_seconds)
{
    // Half a second of slack, as the driver may give up slightly early: with a limit of 10
    // seconds, a loss after 9500 ms counts as no answer. Other errors pass unchanged.
    if (!e.connection_lost() || waited.elapsed() < limit_seconds * 1000LL - 500)
        return e;
    return DbError(e.message(), QStringLiteral("HYT00"), e.native());
}

const DbError kClosed{QStringLiteral("Operation is not allowed when the connection is closed"),
                      QStringLiteral("08003")};

struct Param {
    SQLSMALLINT ctype = SQL_C_CHAR;
    SQLSMALLINT sqltype = SQL_VARCHAR;
    QByteArray text;
    SQLBIGINT integer = 0;
    SQLUBIGINT unsigned_integer = 0;
    double real = 0;
    SQLLEN indicator = 0;
};

void fill(Param& p, const QVariant& v)
{
    // A null keeps the default text types; the indicator alone tells the driver that there is no
    // value.
    if (v.isNull() || !v.isValid()) {
        p.indicator = SQL_NULL_DATA;
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        p.ctype = SQL_C_SBIGINT;
        p.sqltype = SQL_BIGINT;
        p.integer = v.toLongLong();
        p.indicator = 0;
        return;
    // Kept apart from the signed types so that values above 9223372036854775807 are not forced
    // through a signed integer.
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        p.ctype = SQL_C_UBIGINT;
        p.sqltype = SQL_BIGINT;
        p.unsigned_integer = v.toULongLong();
        p.indicator = 0;
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        p.ctype = SQL_C_DOUBLE;
        p.sqltype = SQL_DOUBLE;
        p.real = v.toDouble();
        p.indicator = 0;
        return;
    default:
        p.text = v.toString().toUtf8();
        p.indicator = p.text.size();
    }
}

// Binds the values to the prepared statement's markers; ps keeps the bound values alive until it goes.
void bind_params(SQLHSTMT h, std::vector<Param>& ps, const QVariantList& params)
{
    // Sized once before binding: the driver stores the addresses of the value and the indicator
    // and reads them at execution, so ps must not grow or go away before then.
    ps.assign(params.size(), Param{});
    for (int i = 0; i < params.size(); ++i) {
        Param& p = ps[i];
        fill(p, params[i]);
        SQLPOINTER value = p.ctype == SQL_C_SBIGINT   ? static_cast<SQLPOINTER>(&p.integer)
                           : p.ctype == SQL_C_UBIGINT ? static_cast<SQLPOINTER>(&p.unsigned_integer)
                           : p.ctype == SQL_C_DOUBLE  ? static_cast<SQLPOINTER>(&p.real)
                                                      : static_cast<SQLPOINTER>(p.text.data());
        // The length is in UTF-8 bytes, and an empty text still declares a size of 1.
        SQLULEN size = p.ctype == SQL_C_CHAR ? std::max<SQLULEN>(1, p.text.size()) : 0;
        check(SQLBindParameter(h, i + 1, SQL_PARAM_INPUT, p.ctype, p.sqltype, size, 0, value, p.text.size(),
                               &p.indicator),
              SQL_HANDLE_STMT, h, "bind");
    }
}

}  // namespace

long long statements_sent() { return g_sent.load(); }

Timeouts timeouts() { return g_timeouts; }

// Open writes the limits into the connection string, so the driver of a connection already open
// keeps the earlier ones.
void set_timeouts(Timeouts t) { g_timeouts = t; }

// A semicolon would end the value inside a connection string, so such values are put in braces and
// closing braces doubled: a;b}c becomes {a;b}}c}.
QString odbc_value(const QString& value)
{
    if (!value.contains(';') && !value.contains('{') && !value.contains('}'))
        return value;
    QString escaped = value;
    escaped.replace('}', "}}");
    return '{' + escaped + '}';
}

Connection::Connection() = default;

Connection::~Connection() { Close(); }

bool Connection::is_open() const { return open_; }

void Connection::Open()
{
    Close();
    SQLHDBC dbc = SQL_NULL_HDBC;
    check(SQLAllocHandle(SQL_HANDLE_DBC, odbc_env(), &dbc), SQL_HANDLE_ENV, odbc_env(), "connection handle");
    // The driver's own options: the ODBC time-out attributes are not honoured by it.
    const Timeouts t = g_timeouts;
    // The arg calls apply to the literal alone, so a percent sign in ConnectionString is left as
    // it is.
    QByteArray cs = (ConnectionString + QStringLiteral(";CONN_TIMEOUT=%1;READ_TIMEOUT=%2;WRITE_TIMEOUT=%2")
                                            .arg(t.connect_seconds)
                                            .arg(t.answer_seconds))
                        .toUtf8();
    SQLCHAR out[2048];
    SQLSMALLINT outlen = 0;
    QElapsedTimer waited;
    waited.start();
    SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()), SQL_NTS, out, sizeof out,
                                    &outlen, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        // check reads the diagnostics from the handle, so the handle can be freed only after it
        // has thrown. dbc_ and open_ are set only on success.
        try {
            check(rc, SQL_HANDLE_DBC, dbc, "connect");
        } catch (const DbError& e) {
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            throw timed_out(e, waited, t.connect_seconds);
        } catch (...) {
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            throw;
        }
    }
    dbc_ = dbc;
    open_ = true;
}

void Connection::Close()
{
    if (!dbc_)
        return;
    // Skipped after a lost connection, where open_ is already false; the handle is still
    // disconnected and freed below.
    if (in_transaction_ && open_) {
        SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        in_transaction_ = false;
    }
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    dbc_ = nullptr;
    open_ = false;
}

void Connection::require_open() const
{
    if (!open_)
        throw kClosed;
}

// Runs one call to the driver that may wait for the server (a prepare, an execute, a commit): a failure that lost
// the connection leaves it closed (a rollback or a further statement would only wait for the silent server
// again); one that waited out the whole limit is said as no answer.
void Connection::timed(const std::function<void()>& call)
{
    QElapsedTimer waited;
    waited.start();
    try {
        call();
    } catch (const DbError& e) {
        failed(e, waited);
    }
}

// The driver may send the statement to the server to prepare it.
void Connection::prepare(void* h, QByteArray& text)
{
    timed([&] {
        check(SQLPrepare(h, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS), SQL_HANDLE_STMT, h, "prepare");
    });
}

// Never returns normally. An ordinary error, such as a bad statement, is passed on with the
// connection and its transaction untouched.
void Connection::failed(const DbError& e, const QElapsedTimer& waited)
{
    if (!e.connection_lost())
        throw e;
    open_ = false;
    in_transaction_ = false;
    throw timed_out(e, waited, g_timeouts.answer_seconds);
}

std::unique_ptr<Statement> Connection::run(const QString& sql, const QVariantList& params)
{
    require_open();
    SQLHSTMT h = SQL_NULL_HSTMT;
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &h), SQL_HANDLE_DBC, dbc_, "statement handle");
    auto st = std::make_unique<Statement>(h);
    QByteArray text = sql.toUtf8();
    if (params.isEmpty()) {
        // Counted before execution, so a statement that fails counts too; preparing does not.
        ++sent_;
        ++g_sent;
        timed([&] {
            check_executed(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS), h, "execute");
        });
        return st;
    }
    prepare(h, text);
    std::vector<Param> ps;
    bind_params(h, ps, params);
    ++sent_;
    ++g_sent;
    timed([&] { check_executed(SQLExecute(h), h, "execute"); });
    // The bound values end with ps here, so the returned statement may be read but not executed
    // again.
    return st;
}

// Prepares once, executes once per set and returns the summed row counts: sets changing 1, 0 and 2
// rows give 3. A failure throws at that set, and outside a transaction the sets before it stay
// applied.
long long Connection::ExecuteEach(const QString& sql, const std::vector<QVariantList>& param_sets)
{
    require_open();
    if (param_sets.empty())
        return 0;
    SQLHSTMT h = SQL_NULL_HSTMT;
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &h), SQL_HANDLE_DBC, dbc_, "statement handle");
    Statement st(h);
    QByteArray text = sql.toUtf8();
    prepare(h, text);
    long long total = 0;
    for (const QVariantList& params : param_sets) {
        std::vector<Param> ps;
        bind_params(h, ps, params);
        ++sent_;
        ++g_sent;
        timed([&] { check_executed(SQLExecute(h), h, "execute"); });
        SQLLEN count = 0;
        SQLRowCount(h, &count);
        total += count;
        SQLFreeStmt(h, SQL_CLOSE);
        // Unbinds the values before ps is destroyed at the end of this round.
        SQLFreeStmt(h, SQL_RESET_PARAMS);
    }
    return total;
}

long long Connection::Execute(const QString& sql, const QVariantList& params)
{
    auto st = run(sql, params);
    SQLLEN count = 0;
    SQLRowCount(st->handle(), &count);
    return count;
}

// ODBC starts a transaction implicitly while autocommit is off, and turning it back on commits
// whatever is pending. That is why commit and rollback end the transaction before calling this
// with true.
void Connection::set_autocommit(bool on)
{
    require_open();
    auto value = reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF);
    timed([&] {
        check(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, value, 0), SQL_HANDLE_DBC, dbc_, "autocommit");
    });
}

void Connection::BeginTrans()
{
    set_autocommit(false);
    in_transaction_ = true;
}

void Connection::CommitTrans()
{
    require_open();
    timed([&] { check(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_COMMIT), SQL_HANDLE_DBC, dbc_, "commit"); });
    // Reached only when the commit succeeded; after an ordinary failure the flag stays set, so
    // RollbackTrans or Close can still undo the work.
    in_transaction_ = false;
    set_autocommit(true);
}

void Connection::RollbackTrans()
{
    // Does nothing on a closed connection instead of throwing, so an error handler can call it
    // after the server was lost.
    if (!open_)
        return;
    SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
    in_transaction_ = false;
    set_autocommit(true);
}

}  // namespace data
