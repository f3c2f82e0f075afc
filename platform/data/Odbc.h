#pragma once

#include "DbError.h"

#include <sql.h>
#include <sqlext.h>

#include <QString>

namespace data {

SQLHENV odbc_env();
// Throws DbError with the diagnostics of the handle when rc is not a success.
void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const char* what);
// check() for the return of executing a statement. The driver passes a server error whose SQLSTATE is a
// warning's (a strict server's "Data truncated", 01000) on a bound statement as SQL_SUCCESS_WITH_INFO, though
// the server refused the statement. A statement that succeeded brings no server error number: the driver does
// not fetch the server's warnings, so a lenient server's stored-with-a-warning is plain success.
void check_executed(SQLRETURN rc, SQLHSTMT h, const char* what);

// An executed ODBC statement; frees its handle when it goes.
class Statement {
public:
    explicit Statement(SQLHSTMT h) : h_(h) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT handle() const { return h_; }

private:
    SQLHSTMT h_;
};

}  // namespace data
