/*
 * Turns ODBC return codes into DbError exceptions, and holds the environment handle shared by the
 * process. Running a statement goes through check_executed(), which looks for a server error
 * hidden in a success and then leaves the rest to check().
 */
#include "Odbc.h"

#include <QByteArray>

namespace data {

SQLHENV odbc_env()
{
    // Made at the first call, once even when threads race. If the allocation throws, the next call
    // tries again.
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
            throw DbError("ODBC environment could not be created", "HY001");
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    return env;
}

namespace {

struct DiagRecord {
    QString sqlstate;
    QString message;
    SQLINTEGER native = 0;
};

bool diag_record(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT index, DiagRecord& out)
{
    SQLCHAR state[6] = {0};
    SQLCHAR text[1024] = {0};
    SQLSMALLINT len = 0;
    if (!handle || !SQL_SUCCEEDED(SQLGetDiagRec(type, handle, index, state, &out.native, text, sizeof text, &len)))
        return false;
    out.sqlstate = QString::fromLatin1(reinterpret_cast<char*>(state));
    out.message = QString::fromUtf8(reinterpret_cast<char*>(text));
    return true;
}

// A server error in a warning's SQLSTATE class (a strict server's "Data truncated" is 01000) still refused the
// statement: it goes on as a data error.
[[noreturn]] void throw_record(const DiagRecord& d)
{
    // State 01000 with native 1265 is thrown as 22000, keeping 1265; with native 0 the state
    // stays.
    const bool warning_class = d.sqlstate.startsWith(QLatin1String("01"));
    throw DbError(d.message, d.native != 0 && warning_class ? QStringLiteral("22000") : d.sqlstate, int(d.native));
}

}  // namespace

void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const char* what)
{
    // SQL_NO_DATA is no failure: an UPDATE or DELETE that touches no row may return it.
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return;
    DiagRecord d;
    if (!diag_record(type, handle, 1, d))
        throw DbError(QString::fromLatin1(what), QStringLiteral("HY000"));
    throw_record(d);
}

void check_executed(SQLRETURN rc, SQLHSTMT h, const char* what)
{
    if (rc == SQL_SUCCESS_WITH_INFO) {
        DiagRecord d;
        // Records are numbered from 1, and the server's error need not be the first.
        for (SQLSMALLINT i = 1; diag_record(SQL_HANDLE_STMT, h, i, d); ++i)
            if (d.native != 0)
                throw_record(d);
    }
    check(rc, SQL_HANDLE_STMT, h, what);
}

Statement::~Statement()
{
    if (h_)
        SQLFreeHandle(SQL_HANDLE_STMT, h_);
}

}  // namespace data
