#pragma once

#include "DbError.h"
#include "DbFailure.h"
#include "LockOrder.h"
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

// The shared connection opened anew without a message (to read back what a stopped save left, once the old
// connection is lost); false when it did not open.
inline bool reopen_quietly()
{
    return Module1::open_db_connection_quietly(Module1::db_rs, Module1::db_conn);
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

// The message for an action stopped because another session holds rows it needs (its lock wait ran out, or the
// server broke a deadlock): what happened in words, what to do (`again`: "Save again", "Run it again", "Delete
// again"), and what was written: `kept`, what stays changed on tables without transactions, or nothing.
inline QString other_session_text(const QString& action, const QString& kept = {},
                                  const QString& again = QStringLiteral("Save again"))
{
    return action +
           QStringLiteral(" stopped: another session (another copy of the editor or a script) holds some of the same "
                          "rows and has not finished its change. %1 once that session has finished. ")
               .arg(again) +
           (kept.isEmpty() ? QStringLiteral("Nothing was saved.") : kept);
}

// The message for an action whose new row's id another session took first, each time it was tried: `row` names
// the kind of row ("merchant list"), `id` the last id tried; `kept` what the action made before, else nothing.
inline QString id_taken_text(const QString& action, const QString& row, qint64 id, const QString& kept = {},
                             const QString& again = QStringLiteral("Run it again"))
{
    return action +
           QStringLiteral(" stopped: another session (another copy of the editor or a script) made %1 %2, and each "
                          "next free one, before this one could. %3 once that session has finished. ")
               .arg(row)
               .arg(id)
               .arg(again) +
           (kept.isEmpty() ? QStringLiteral("Nothing was changed.") : kept);
}

// Why a statement was refused, for a message that says the rest in its own words: another session's rows in
// words, any other refusal with the driver's text.
inline QString refusal_reason(const data::DbError& e)
{
    if (const QString cause = db_failure::cause(e); !cause.isEmpty())
        return cause.left(1).toUpper() + cause.mid(1) + QStringLiteral(".") +
               (e.privilege_refused() ? QStringLiteral("\r\n") + e.message() : QString());
    if (!e.lock_conflict())
        return e.message();
    return QStringLiteral("Another session (another copy of the editor or a script) holds some of the same rows and "
                          "has not finished its change; try again once that session has finished.");
}

// The message for a refused statement of an action: another session's rows in words (other_session_text), a
// lost or silent connection and a refused privilege in words (db_failure::stopped), any other refusal with the
// driver's text; `kept` says what stays changed where a table keeps no transactions (empty: nothing).
inline QString failure_text(const QString& action, const data::DbError& e, const QString& kept = {},
                            const QString& again = QStringLiteral("Save again"))
{
    if (e.lock_conflict())
        return other_session_text(action, kept, again);
    if (const QString text = db_failure::stopped(action, e, kept); !text.isEmpty())
        return text;
    QString text = action + QStringLiteral(" stopped - the database refused a statement:\r\n") + e.message();
    if (!kept.isEmpty())
        text += QStringLiteral("\r\n") + kept;
    return text;
}

// The message for a delete of one statement that was refused: another session's rows (the statement waited and
// deleted nothing) or the driver's text.
inline QString one_delete_failure_text(const QString& action, const data::DbError& e)
{
    if (e.lock_conflict())
        return other_session_text(action, QStringLiteral("Nothing was deleted."), QStringLiteral("Delete again"));
    return failure_text(action, e);
}

// Tells the user that a statement of an action that writes nothing, or one row, failed and nothing after it ran.
inline void show_failure(const QString& action, const data::DbError& e,
                         const QString& again = QStringLiteral("Try again"))
{
    ui::msg_box(failure_text(action, e, {}, again));
}

// Runs `work` in one transaction on the shared connection, opened anew; a refused statement rolls the
// transaction back and is shown as the action's failure (`again`: what to do), saying what stays `done` on those
// of `tables` that keep no transactions. False when nothing was done.
template <class Work>
bool in_transaction(const QString& action, Work work, const QString& again = QStringLiteral("Run it again"),
                    const QStringList& tables = {}, const QString& done = QStringLiteral("changed"))
{
    if (!reopen())
        return false;
    try {
        Module1::db_conn->BeginTrans();
        work();
        Module1::db_conn->CommitTrans();
    } catch (const data::DbError& e) {
        roll_back();
        const QString kept =
            tables.isEmpty() ? QString() : lock_order::kept_text(tables, lock_order::without_transactions(tables), done);
        ui::msg_box(failure_text(action, e, kept, again));
        return false;
    }
    return true;
}

// Runs the steps of an action that writes several tables in one transaction on the shared connection, opened
// anew, in the lock order (tables without transactions last). A refused statement rolls the transaction back and
// is shown as the action's failure with what stays `done` ("deleted") on tables without transactions, and what to
// do (`again`: "Delete again"). False when it did not finish.
inline bool steps_in_transaction(const QString& action, const QList<lock_order::Step>& steps, const QString& done,
                                 const QString& again)
{
    if (!reopen())
        return false;
    QStringList tables, plain, started;
    for (const lock_order::Step& s : steps)
        tables << s.table;
    try {
        plain = lock_order::without_transactions(tables);
        Module1::db_conn->BeginTrans();
        lock_order::run(steps, plain, &started);
        Module1::db_conn->CommitTrans();
    } catch (const data::DbError& e) {
        roll_back();
        ui::msg_box(failure_text(action, e, lock_order::kept_text(started, plain, done), again));
        return false;
    }
    return true;
}

}  // namespace shared_db
