/*
 * Tests what the editor's session does when another session holds the rows it wants: how long it
 * waits, and how the refusal is worded for the user. OtherSession runs a function on a connection
 * of its own beside the test, while the editor's statements go through Module1::db_conn. Both work
 * on the two rows of qv_held, and the order in which they lock them decides whether a lock wait or
 * a deadlock follows. Each test therefore reopens the editor's session first and joins the other
 * one, if it started one, before the end.
 */
#include "DbError.h"
#include "ModuleFixture.h"
#include "Module1.h"
#include "OtherSession.h"
#include "Recordset.h"
#include "SharedDb.h"
#include "TestDb.h"

#include <gtest/gtest.h>

namespace {

class OtherSessionWait : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        testdb::exec("DROP TABLE IF EXISTS qv_held");
        // The primary key lets InnoDB lock one row for each update by id. Without it an update
        // would lock the rows it scans, and the sessions would block each other before the
        // deadlock could be set up.
        testdb::exec("CREATE TABLE qv_held (id INT PRIMARY KEY, v INT) ENGINE=InnoDB");
        testdb::exec("INSERT INTO qv_held VALUES (1, 10), (2, 20)");
    }
    void TearDown() override
    {
        // A test that stopped halfway may have left a transaction open on qv_held, and DROP TABLE
        // would wait for it, so the editor's connection is let go first.
        Module1::db_conn.reset();
        testdb::exec("DROP TABLE IF EXISTS qv_held");
        ModuleFixture::TearDown();
    }
    // Reads through the editor's own connection, because @@SESSION values differ from one
    // connection to the next.
    qlonglong session_value(const QString& sql)
    {
        data::Recordset rs;
        rs.Open(sql, Module1::db_conn);
        return rs.Fields(0).toLongLong();
    }
};

}  // namespace

// The editor's session waits at most a few seconds for another session's rows, with the server's SQL mode.
TEST_F(OtherSessionWait, TheEditorsSessionWaitsBrieflyAndKeepsTheServersSqlMode)
{
    ASSERT_TRUE(shared_db::reopen());
    EXPECT_EQ(session_value("SELECT @@SESSION.innodb_lock_wait_timeout"), Module1::kLockWaitSeconds);
    data::Recordset rs;
    rs.Open("SELECT @@SESSION.sql_mode = @@GLOBAL.sql_mode", Module1::db_conn);
    EXPECT_EQ(rs.Fields(0).toInt(), 1);
}

// A statement that meets rows another session holds is told apart from other refusals, and worded.
TEST_F(OtherSessionWait, ALockWaitIsWordedAsAnotherSessionsRows)
{
    ASSERT_TRUE(shared_db::reopen());
    // Shortens the wait for this test. The other session keeps row 1 for 1.5 seconds after it sees
    // a waiter, so the editor gives up after 1 second while the row is still held.
    Module1::db_conn->Execute("SET SESSION innodb_lock_wait_timeout = 1");
    OtherSession other([](OtherSession& s) {
        s.conn().BeginTrans();
        s.conn().Execute("UPDATE qv_held SET v = 11 WHERE id = 1");
        s.started();
        s.waited = s.wait_until_someone_waits();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the editor's wait
    });
    try {
        Module1::db_conn->Execute("UPDATE qv_held SET v = 12 WHERE id = 1");
        FAIL() << "the update did not wait for the other session " << other.failure.toStdString();
    } catch (const data::DbError& e) {
        EXPECT_TRUE(e.lock_conflict()) << e.message().toStdString();
        // 1205 is the server's error for a lock wait that ran out; a deadlock has another number.
        EXPECT_EQ(e.native(), 1205);
        EXPECT_EQ(shared_db::failure_text("Save", e),
                  "Save stopped: another session (another copy of the editor or a script) holds some of the same "
                  "rows and has not finished its change. Save again once that session has finished. Nothing was "
                  "saved.");
    }
    // The other thread writes waited, so it is read only after the join.
    other.join();
    EXPECT_TRUE(other.waited);
    try {
        // The counterpart: id 2 is already there, so the insert fails for its key and must get the
        // general wording, not the one about another session.
        Module1::db_conn->Execute("INSERT INTO qv_held VALUES (2, 0)");
        FAIL() << "a repeated key was taken";
    } catch (const data::DbError& e) {
        EXPECT_FALSE(e.lock_conflict());
        EXPECT_TRUE(shared_db::failure_text("Save", e).startsWith("Save stopped - the database refused a statement:"));
    }
}

// Two sessions that wait for each other: the server stops the one whose statement closes the circle, here the
// editor's, and that refusal is told apart as well.
TEST_F(OtherSessionWait, ADeadlockIsWordedAsAnotherSessionsRows)
{
    ASSERT_TRUE(shared_db::reopen());
    Module1::db_conn->BeginTrans();
    // The editor takes row 2 and the other session row 1. The other then asks for row 2 and waits,
    // and the editor's request for row 1 closes the circle.
    Module1::db_conn->Execute("UPDATE qv_held SET v = 21 WHERE id = 2");
    OtherSession other([](OtherSession& s) {
        s.conn().BeginTrans();
        s.conn().Execute("UPDATE qv_held SET v = 11 WHERE id = 1");
        s.started();
        s.conn().Execute("UPDATE qv_held SET v = 12 WHERE id = 2");
    });
    // An update still running after 200 ms is taken to be waiting for its lock. This query does
    // not find itself, since its own text starts with SELECT.
    const auto other_waits = [] {
        return testdb::scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE "
                              "'UPDATE qv_held SET v = 12%' AND TIME_MS >= 200") != "0";
    };
    // Looks up to 500 times with 20 ms between, about 10 seconds, and then goes on in any case.
    // Without this wait the editor could ask for row 1 before the circle exists.
    for (int i = 0; i < 500 && !other_waits(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    try {
        Module1::db_conn->Execute("UPDATE qv_held SET v = 22 WHERE id = 1");
        ADD_FAILURE() << "no deadlock";
    } catch (const data::DbError& e) {
        EXPECT_TRUE(e.lock_conflict()) << e.message().toStdString();
        EXPECT_TRUE(shared_db::failure_text("Save", e).startsWith("Save stopped: another session"));
    }
    // Has to come before the join: if no deadlock came, the editor would still hold row 2, and the
    // join would wait for a thread that is waiting for that row.
    shared_db::roll_back();
    other.join();
    // Just one of the two sessions may be stopped, so the other's second update must have gone
    // through.
    EXPECT_TRUE(other.failure.isEmpty()) << other.failure.toStdString();
}
