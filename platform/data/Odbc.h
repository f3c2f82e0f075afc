#pragma once

#include "DbError.h"

#include <sql.h>
#include <sqlext.h>

#include <QString>

namespace data {

SQLHENV odbc_env();
// Throws DbError with the diagnostics of the handle when rc is not a success.
void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const char* what);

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
