#pragma once

#include "Connection.h"
#include "TestDb.h"

#include <QStringList>
#include <chrono>
#include <future>
#include <thread>

// Another session of the server on a thread of its own, as another operator or a script: it begins a
// transaction, runs its statements, holds their locks for a while and then commits. changed() returns once the
// statements ran, so that an action started after it meets rows locked by a change not yet committed.
class OtherSession {
public:
    OtherSession(QStringList statements, std::chrono::milliseconds hold)
        : thread_([this, statements, hold] { run(statements, hold); })
    {
    }
    ~OtherSession() { finish(); }

    // Waits until the statements ran; false (with error()) when one failed.
    bool changed() { return ran_.get_future().get(); }
    // Waits until the transaction ended.
    void finish()
    {
        if (thread_.joinable())
            thread_.join();
    }
    QString error() const { return error_; }

private:
    void run(const QStringList& statements, std::chrono::milliseconds hold)
    {
        bool ran = false;
        try {
            data::Connection c;
            c.ConnectionString = testdb::connection_string();
            c.Open();
            c.BeginTrans();
            for (const QString& sql : statements)
                c.Execute(sql);
            ran = true;
            ran_.set_value(true);
            std::this_thread::sleep_for(hold);
            c.CommitTrans();
            c.Close();
        } catch (const data::DbError& e) {
            error_ = e.message();
            if (!ran)
                ran_.set_value(false);
        }
    }

    QString error_;
    std::promise<bool> ran_;
    std::thread thread_;
};
