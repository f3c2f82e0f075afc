#pragma once

#include "DbError.h"
#include "MessageBox.h"
#include "Module1.h"

// Small helpers for the windows' actions on the shared connection.
namespace shared_db {

// Opens the shared connection anew; false (the connection message already shown) when it did not open.
inline bool reopen()
{
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    return Module1::db_conn && Module1::db_conn->is_open();
}

// The shared connection as it is when open, else opened anew.
inline bool ensure_open()
{
    if (Module1::db_conn && Module1::db_conn->is_open() && Module1::db_rs)
        return true;
    return reopen();
}

// Undoes an open transaction of the shared connection, when there is one.
inline void roll_back()
{
    try {
        if (Module1::db_conn && Module1::db_conn->in_transaction())
            Module1::db_conn->RollbackTrans();
    } catch (const data::DbError&) {
    }
}

// Tells the user that a statement failed and nothing after it ran.
inline void show_failure(const QString& action, const data::DbError& e)
{
    ui::msg_box(action + QStringLiteral(" stopped - the database refused a statement:\r\n") + e.message());
}

// Runs `work` in one transaction on the shared connection, opened anew; a refused statement rolls the
// transaction back and is shown as the action's failure. False when nothing was done.
template <class Work>
bool in_transaction(const QString& action, Work work)
{
    if (!reopen())
        return false;
    try {
        Module1::db_conn->BeginTrans();
        work();
        Module1::db_conn->CommitTrans();
    } catch (const data::DbError& e) {
        roll_back();
        show_failure(action, e);
        return false;
    }
    return true;
}

}  // namespace shared_db
