#pragma once

#include "Connection.h"
#include "Recordset.h"
#include "TestDb.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// Another session on the test database (another copy of the editor, a script), on a connection and a thread
// of its own, so that it can hold locks and commit while the editor's action runs on the test's thread.
class OtherSession {
public:
    using Work = std::function<void(OtherSession&)>;

    // Starts `work` on the session's thread; returns once the work called started() (or ended).
    explicit OtherSession(Work work) : thread_([this, work] { run(work); })
    {
        while (!started_)
            std::this_thread::yield();
    }
    ~OtherSession() { join(); }

    void join()
    {
        if (thread_.joinable())
            thread_.join();
    }

    // Work that begins a transaction, runs `statements`, lets the test's thread go on, and commits once another
    // session has waited for its locks (or after 20 seconds); `waited` tells which.
    static Work change_until_waited(QStringList statements)
    {
        return [statements](OtherSession& s) {
            s.conn().BeginTrans();
            for (const QString& sql : statements)
                s.conn().Execute(sql);
            s.started();
            s.waited = s.wait_until_someone_waits();
        };
    }

    // Runs `press` while another session holds `change` uncommitted, which commits once the press waits for its
    // rows. Empty when it went so; else what the database refused the other session, or that nothing waited.
    static QString change_during(QStringList change, const std::function<void()>& press)
    {
        OtherSession other(change_until_waited(std::move(change)));
        press();
        other.join();
        if (!other.failure.isEmpty())
            return other.failure;
        return other.waited ? QString() : QStringLiteral("nothing waited for the other session's rows");
    }
    // `change` committed before `press` or, `during`, as change_during does.
    static QString change_before_or_during(bool during, const QStringList& change, const std::function<void()>& press)
    {
        if (during)
            return change_during(change, press);
        for (const QString& sql : change)
            testdb::exec(sql);
        press();
        return {};
    }

    // Runs `press` while another session holds the rows of `statements`; once the press has waited for them a
    // while, `look` runs on the other session's thread (the test's thread is still in the press, waiting), then
    // the rows are let go (rolled back). False when the press never waited.
    static bool look_while_waiting(QStringList statements, const std::function<void()>& look,
                                   const std::function<void()>& press)
    {
        bool waited = false;
        OtherSession other([&](OtherSession& s) {
            s.conn().BeginTrans();
            for (const QString& sql : statements)
                s.conn().Execute(sql);
            s.started();
            waited = s.wait_until_someone_waits();
            if (waited)
                look();
            s.conn().RollbackTrans();
        });
        press();
        other.join();
        return waited && other.failure.isEmpty();
    }

    // Work that begins a transaction, runs `statements`, lets the test's thread go on, and holds their rows until
    // `release` (or for 30 seconds at most), then rolls back.
    static Work hold_until(QStringList statements, const std::atomic<bool>& release)
    {
        return [statements, &release](OtherSession& s) {
            s.conn().BeginTrans();
            for (const QString& sql : statements)
                s.conn().Execute(sql);
            s.started();
            for (int i = 0; i < 1500 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            s.conn().RollbackTrans();
        };
    }

    // On the session's thread: the connection, and telling the test's thread to go on.
    data::Connection& conn() { return *conn_; }
    void started() { started_ = true; }

    // On the session's thread: waits (up to 20 seconds) until another session of the test database has been
    // running one statement (that starts as `statement`, a LIKE pattern) for a while, which on these small tables
    // means it waits for a lock; false when none did. (The server's list of transactions leaves out one that has
    // not written yet, so the process list tells.)
    bool wait_until_someone_waits(const QString& statement = QStringLiteral("%"))
    {
        return wait_until([&] { return waiting("ID <> CONNECTION_ID()", statement) > 0; });
    }
    // Waits until the session `id` waits so, or `done` holds.
    bool wait_until_waiting_or(qlonglong id, const std::atomic<bool>& done)
    {
        return wait_until([&] { return done || waiting("ID = " + QString::number(id), QStringLiteral("%")) > 0; });
    }
    qlonglong id() { return count("SELECT CONNECTION_ID()"); }

    // Runs each statement on a session of its own whose lock waits end after 1 s: what the database refused
    // each ("" for one that ran). Rows another session still holds are refused; all others run.
    static QStringList try_briefly(const QStringList& statements)
    {
        QStringList refused;
        OtherSession brief([&](OtherSession& t) {
            t.started();
            t.conn().Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout=1"));
            for (const QString& sql : statements) {
                try {
                    t.conn().Execute(sql);
                    refused << QString();
                } catch (const data::DbError& e) {
                    refused << e.message();
                }
            }
        });
        brief.join();
        return refused;
    }

    QString failure;      // what the database refused, if anything
    bool waited = false;  // change_until_waited: another session waited for the change's locks

private:
    void run(const Work& work)
    {
        try {
            conn_ = std::make_shared<data::Connection>();
            conn_->ConnectionString = testdb::connection_string();
            conn_->Open();
            work(*this);
            if (conn_->in_transaction())
                conn_->CommitTrans();
        } catch (const data::DbError& e) {
            failure = e.message();
        }
        conn_.reset();
        started_ = true;
    }
    qlonglong count(const QString& sql, const QVariantList& params = {})
    {
        data::Recordset rs;
        rs.Open(sql, conn_, data::CursorType::Static, data::LockType::ReadOnly, params);
        return rs.Fields(0).toLongLong();
    }
    qlonglong waiting(const QString& which, const QString& statement)
    {
        return count("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = DATABASE() AND " + which +
                         " AND COMMAND IN ('Query', 'Execute') AND TIME_MS >= 300 AND INFO LIKE ?",
                     {statement});
    }
    template <class Condition>
    static bool wait_until(Condition condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    data::ConnectionPtr conn_;
    std::atomic<bool> started_{false};
    std::thread thread_;
};

// Another session that holds the rows of `statements` (uncommitted) from its construction until release() or its
// end, then rolls back.
class HeldRows {
public:
    explicit HeldRows(QStringList statements) : session_(OtherSession::hold_until(std::move(statements), released_)) {}
    ~HeldRows() { release(); }

    void release()
    {
        released_ = true;
        session_.join();
    }
    // Runs `action` while the rows are held, then lets them go: the milliseconds the action took.
    qint64 ms_while_held(const std::function<void()>& action)
    {
        QElapsedTimer clock;
        clock.start();
        action();
        const qint64 took = clock.elapsed();
        release();
        return took;
    }
    // What the database refused the holding session, if anything.
    const QString& failure() const { return session_.failure; }

private:
    std::atomic<bool> released_{false};  // before session_: the work reads it
    OtherSession session_;
};
