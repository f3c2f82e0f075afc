/*
 * Tests how Module1::open_db_connection logs in with the global user and password, and what it
 * leaves in the result set and connection passed to it. Success gives an open connection with a
 * new, closed result set and no message. A failed login shows one message, leaves the connection
 * closed and keeps a result set that was already there. The tests change the login settings first,
 * then open, then read the messages recorded by ui::script.
 */
#include "DbError.h"
#include "MessageBox.h"
#include "ModuleFixture.h"
#include "Module1.h"
#include "TestDb.h"
#include "Workdir.h"

#include <gtest/gtest.h>

namespace {

// Compared below with the whole list of shown messages, so a second message fails the test as
// well.
const QString kFailed = "MYSQL Connection FAILED! -  Check DB.INI OR MyODBC Drivers not installed\r\n"
                        "The database server refused the user name or the password: check user= and password= in "
                        "db.ini.";

class SharedConnection : public ModuleFixture {};

}  // namespace

TEST_F(SharedConnection, SuccessGivesOpenConnectionAndFreshClosedResultSet)
{
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    ASSERT_TRUE(Module1::db_conn && Module1::db_conn->is_open());
    ASSERT_TRUE(Module1::db_rs);
    EXPECT_FALSE(Module1::db_rs->is_open());
    // Keeps the old result set alive, so the new one cannot get the same address and the
    // comparison below means something.
    auto first = Module1::db_rs;
    first->Open("SELECT 1", Module1::db_conn);
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    EXPECT_NE(Module1::db_rs, first);
    EXPECT_TRUE(ui::script::shown().isEmpty());
}

TEST_F(SharedConnection, PasswordWithSeparatorCannotAddAttributes)
{
    // A password holding ;DATABASE=... must stay a password: the login fails.
    Module1::db_password = testdb::password() + ";DATABASE=mysql";
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    // Were the password pasted in unquoted, the part before the semicolon would be the right one
    // and the login would succeed without a message.
    EXPECT_EQ(ui::script::shown(), QStringList{kFailed});
}

TEST_F(SharedConnection, WrongPasswordShowsMessageOnceAndKeepsResultSet)
{
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    auto previous = Module1::db_rs;
    previous->Open("SELECT 7", Module1::db_conn);
    Module1::db_password = "wrong";
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    EXPECT_EQ(ui::script::shown(), QStringList{kFailed});
    EXPECT_EQ(Module1::db_rs, previous);
    // The failed login must not disturb the rows that a caller is still reading.
    EXPECT_TRUE(previous->is_open());
    EXPECT_FALSE(Module1::db_conn->is_open());
    // The connection object still exists but is closed, so using it throws a DbError that callers
    // can catch.
    EXPECT_THROW(Module1::db_conn->Execute("SELECT 1"), data::DbError);
}

TEST_F(SharedConnection, FailureBeforeAnyConnectionLeavesAClosedResultSetThatFailsCleanly)
{
    Module1::db_password = "wrong";
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    ASSERT_TRUE(Module1::db_rs);
    EXPECT_FALSE(Module1::db_rs->is_open());
    EXPECT_THROW(Module1::db_rs->Open("SELECT 1", Module1::db_conn), data::DbError);
    // Cleared so that the last check sees just the message from find_free_id, which has to connect
    // for itself once there is no result set.
    ui::script::shown().clear();
    Module1::db_rs.reset();
    EXPECT_THROW(Module1::find_free_id("SELECT id FROM lootdrop WHERE id="), data::DbError);
    EXPECT_EQ(ui::script::shown(), QStringList{kFailed});
}

TEST_F(SharedConnection, BracedValuesStillLogIn)
{
    // Holds the characters with a meaning in an ODBC connection string: the separator, both braces
    // and the equals sign. It has no quote, so it can stand as it is in the CREATE USER text
    // below.
    const QString pwd = "p;w}{d=";
    testdb::exec("DROP USER IF EXISTS 'qv_braced'@'%'");
    testdb::exec("CREATE USER 'qv_braced'@'%' IDENTIFIED BY '" + pwd + "'");
    testdb::exec("GRANT SELECT ON *.* TO 'qv_braced'@'%'");
    Module1::db_user = "qv_braced";
    Module1::db_password = pwd;
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    EXPECT_TRUE(ui::script::shown().isEmpty());
    ASSERT_TRUE(Module1::db_conn->is_open());
    // CURRENT_USER() names the account that the server matched, which proves that the login used
    // qv_braced.
    Module1::db_rs->Open("SELECT CURRENT_USER()", Module1::db_conn);
    EXPECT_TRUE(Module1::db_rs->text(0).startsWith("qv_braced@"));
    testdb::exec("DROP USER 'qv_braced'@'%'");
}
