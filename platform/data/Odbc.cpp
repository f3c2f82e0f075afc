#include "Odbc.h"

#include <QByteArray>

namespace data {

SQLHENV odbc_env()
{
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
            throw DbError("ODBC environment could not be created", "HY001");
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    return env;
}

void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const char* what)
{
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return;
    SQLCHAR state[6] = {0};
    SQLCHAR text[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    QString message = QString::fromLatin1(what);
    QString sqlstate = QStringLiteral("HY000");
    if (handle && SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &len))) {
        sqlstate = QString::fromLatin1(reinterpret_cast<char*>(state));
        message = QString::fromUtf8(reinterpret_cast<char*>(text));
    }
    throw DbError(message, sqlstate);
}

Statement::~Statement()
{
    if (h_)
        SQLFreeHandle(SQL_HANDLE_STMT, h_);
}

}  // namespace data
