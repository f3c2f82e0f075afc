#pragma once

#include "Connection.h"
#include "Recordset.h"
#include "TestDb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

// The server of these tests' own (QV_TEST_DB_HOST points at it, started by the ctest fixture `ownserver`), which
// they freeze (as a dropped network looks from the editor), kill and start again. The shared test server of the
// other programs is never touched.
namespace own_server {

inline QString state_file() { return qEnvironmentVariable("QV_OWN_DB_STATE"); }

inline pid_t pid()
{
    QFile state(state_file());
    if (!state.open(QIODevice::ReadOnly))
        return 0;
    QFile pid_file(QString::fromUtf8(state.readAll()).trimmed() + QStringLiteral("/pid"));
    if (!pid_file.open(QIODevice::ReadOnly))
        return 0;
    return pid_t(pid_file.readAll().trimmed().toLongLong());
}

inline void freeze() { ::kill(pid(), SIGSTOP); }
inline void freeze_at(qlonglong) { freeze(); }
inline void kill_at(qlonglong) { ::kill(pid(), SIGKILL); }
inline void thaw() { ::kill(pid(), SIGCONT); }

// kill -9, and the server started again on the same data; the tests' own connection is opened anew.
inline void crash_and_restart()
{
    const pid_t p = pid();
    ::kill(p, SIGCONT);
    ::kill(p, SIGKILL);
    for (int i = 0; i < 100 && ::kill(p, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QProcess restart;
    restart.start(qEnvironmentVariable("QV_SOURCE_DIR") + QStringLiteral("/tests/db/server.sh"),
                  {QStringLiteral("restart"), testdb::host(), state_file()});
    ASSERT_TRUE(restart.waitForFinished(60000) && restart.exitCode() == 0)
        << restart.readAllStandardOutput().toStdString() << restart.readAllStandardError().toStdString();
    testdb::reconnect();
}

// Resumes the server at the end of a test, whatever its outcome.
struct ThawAtEnd {
    ~ThawAtEnd() { thaw(); }
};

// Runs `act` on a thread of its own once a session of the server sleeps in a trigger (DO SLEEP), that is at a
// chosen statement of the editor's action running on the test's thread, with that session's connection id;
// `acted` tells whether it came to that.
class WhenSleeping {
public:
    using Act = std::function<void(qlonglong session)>;
    explicit WhenSleeping(Act act) : thread_([this, act] { run(act); }) {}
    ~WhenSleeping() { join(); }
    void join()
    {
        if (thread_.joinable())
            thread_.join();
    }
    bool acted = false;
    QString failure;

private:
    void run(const Act& act)
    {
        try {
            watch(act);
        } catch (const data::DbError& e) {
            failure = e.message();
        }
    }
    void watch(const Act& act)
    {
        auto c = std::make_shared<data::Connection>();
        c->ConnectionString = testdb::connection_string();
        c->Open();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            data::Recordset rs;
            rs.Open(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE STATE = 'User sleep' LIMIT 1"),
                    c);
            if (!rs.Eof()) {
                const qlonglong session = rs.Fields(0).toLongLong();
                rs.Close();
                act(session);
                acted = true;
                return;
            }
            rs.Close();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::thread thread_;
};

// The session's connection ended by the server (KILL CONNECTION): to the editor, a connection lost
// mid-statement while the server keeps running, so what it left can be read back.
inline void end_session(qlonglong id)
{
    auto c = std::make_shared<data::Connection>();
    c->ConnectionString = testdb::connection_string();
    c->Open();
    c->Execute(QStringLiteral("KILL CONNECTION %1").arg(id));
}

}  // namespace own_server
