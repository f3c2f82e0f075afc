/*
 * Exercises a connection against a real test database: opening, running statements with bound
 * values, row and statement counts, rollback, and repeated runs of one statement. The fixture
 * resets the database before each test, which lets the tests reuse ids such as 1 and expect exact
 * contents. Most tests write through their own connection and read back through the testdb
 * helpers, so they see what the server stored. The last test needs no database and checks only how
 * connection string values are quoted.
 */
#include "Connection.h"
#include "DbError.h"
#include "Recordset.h"
#include "TestDb.h"

#include <gtest/gtest.h>

using namespace data;

namespace {

ConnectionPtr open_conn(const QString& cs = testdb::connection_string())
{
    auto c = std::make_shared<Connection>();
    c->ConnectionString = cs;
    c->Open();
    return c;
}

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testdb::ensure();
        testdb::reset();
    }
};

}  // namespace

TEST_F(ConnectionTest, WrongPasswordThrowsWithSqlState)
{
    auto c = std::make_shared<Connection>();
    c->ConnectionString = testdb::connection_string("wrong");
    try {
        c->Open();
        FAIL() << "open succeeded";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.sqlstate().isEmpty());
        EXPECT_FALSE(e.message().isEmpty());
    }
    // A failed Open must leave the object closed as well as throw.
    EXPECT_FALSE(c->is_open());
}

TEST_F(ConnectionTest, ExecuteOnClosedConnectionFails)
{
    Connection c;
    EXPECT_THROW(c.Execute("DELETE FROM items"), DbError);
}

// The first text would end the literal and start a second statement if it were pasted into the
// SQL; bound, it is stored character for character.
TEST_F(ConnectionTest, BoundValuesKeepTheirTypeAndCannotChangeTheStatement)
{
    auto c = open_conn();
    c->Execute("INSERT INTO items (id, Name) VALUES (?, ?)", {1, QString("x'); DROP TABLE items; --")});
    c->Execute("INSERT INTO items (id, Name) VALUES (?, ?)", {qlonglong(2), QString::fromUtf8("Ærendil's blade")});
    auto r = testdb::rows("SELECT id, Name FROM items ORDER BY id");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0][1], "x'); DROP TABLE items; --");
    EXPECT_EQ(r[1][1], QString::fromUtf8("Ærendil's blade"));
}

TEST_F(ConnectionTest, BoundNumbersKeepTheirFullRangeAndNullStaysNull)
{
    auto c = open_conn();
    c->Execute("CREATE TEMPORARY TABLE n (u BIGINT UNSIGNED NULL, s BIGINT NULL, d DOUBLE NULL, t VARCHAR(8) NULL)");
    // The extremes of both 64-bit types. The lowest signed value is written as a subtraction
    // because 9223372036854775808 does not fit a signed literal.
    c->Execute("INSERT INTO n VALUES (?, ?, ?, ?)", {qulonglong(18446744073709551615ULL),
                                                     qlonglong(-9223372036854775807LL - 1), -0.25, QString("")});
    // An invalid QVariant is bound as NULL.
    c->Execute("INSERT INTO n VALUES (?, ?, ?, ?)", {QVariant(), QVariant(), QVariant(), QVariant()});
    Recordset rs;
    // Read on the same connection, as a temporary table exists only in the session that made it.
    // CAST lets the server write the digits, and u IS NULL sorts the row with values (0) before
    // the row of NULLs (1).
    rs.Open("SELECT CAST(u AS CHAR), CAST(s AS CHAR), d, t, t IS NULL FROM n ORDER BY u IS NULL", c);
    EXPECT_EQ(rs.text(0), "18446744073709551615");
    EXPECT_EQ(rs.text(1), "-9223372036854775808");
    EXPECT_EQ(rs.Fields(2).toDouble(), -0.25);
    EXPECT_EQ(rs.Fields(4).toInt(), 0);  // an empty text is not NULL
    rs.MoveNext();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(rs.is_null(i));
}

TEST_F(ConnectionTest, ExecuteReturnsAffectedRowsAndCountsStatements)
{
    auto c = open_conn();
    // Taken after the connection opens, so the difference holds only the two statements below; the
    // three-row INSERT counts as one.
    long long before = statements_sent();
    c->Execute("INSERT INTO items (id, Name) VALUES (1,'a'),(2,'b'),(3,'c')");
    EXPECT_EQ(c->Execute("DELETE FROM items WHERE id > ?", {1}), 2);
    EXPECT_EQ(statements_sent() - before, 2);
    // The connection's own count starts with it, so it is compared without a starting value.
    EXPECT_EQ(c->statements_sent(), 2);
}

// The connection string's options make the driver count the rows a statement matched, not the rows it changed:
// an UPDATE to the value a row already holds counts 1, one that matches no row counts 0.
TEST_F(ConnectionTest, ExecuteCountsMatchedRows)
{
    testdb::exec("INSERT INTO items (id, Name) VALUES (1,'a'),(2,'b')");
    auto c = open_conn();
    const struct {
        const char* sql;
        QVariantList params;
        long long count;
    } cases[] = {
        {"UPDATE items SET Name=? WHERE id=?", {"a", 1}, 1},
        {"UPDATE items SET Name=? WHERE id=?", {"z", 1}, 1},
        {"UPDATE items SET Name=? WHERE id>=?", {"b", 1}, 2},
        {"UPDATE items SET Name=? WHERE id=?", {"a", 9}, 0},
    };
    for (const auto& k : cases)
        EXPECT_EQ(c->Execute(k.sql, k.params), k.count) << k.sql << " " << k.params.last().toInt();
}

TEST_F(ConnectionTest, RollbackLeavesTransactionalRowsInPlace)
{
    testdb::exec("INSERT INTO items (id, Name) VALUES (1,'kept')");
    auto c = open_conn();
    c->BeginTrans();
    c->Execute("DELETE FROM items");
    // The refused NULL id throws but the test still has to end the transaction itself; the
    // rollback then brings back the row deleted before it.
    EXPECT_THROW(c->Execute("INSERT INTO items (id, Name) VALUES (NULL, 'bad')"), DbError);
    c->RollbackTrans();
    EXPECT_EQ(testdb::scalar("SELECT Name FROM items WHERE id=1"), "kept");
}

// One prepared statement run with several sets of values: each set its own values, text and NULL included;
// a set the server refuses stops the runs there.
TEST_F(ConnectionTest, ExecuteEachRunsEverySetUntilOneFails)
{
    auto c = open_conn();
    const long long before = statements_sent();
    // The result is the total over all sets, here one row from each of three, and each run counts
    // as a statement sent.
    EXPECT_EQ(c->ExecuteEach("INSERT INTO npc_types (id, lastname) VALUES (?, ?)",
                             {{1, QString("one")}, {qlonglong(2), QVariant()}, {3, QString("it's")}}),
              3);
    EXPECT_EQ(statements_sent() - before, 3);
    EXPECT_EQ(testdb::rows("SELECT id, COALESCE(lastname, 'null') FROM npc_types ORDER BY id"),
              (QList<QStringList>{{"1", "one"}, {"2", "null"}, {"3", "it's"}}));
    // Id 1 is already taken, so the second set fails: 4 stays, as no transaction surrounds the
    // runs, and 5 is never inserted.
    EXPECT_THROW(c->ExecuteEach("INSERT INTO npc_types (id, lastname) VALUES (?, ?)",
                                {{4, QString("four")}, {1, QString("again")}, {5, QString("five")}}),
                 DbError);
    EXPECT_EQ(testdb::scalar("SELECT GROUP_CONCAT(id ORDER BY id) FROM npc_types"), "1,2,3,4");
}

TEST(OdbcValue, ValuesWithSeparatorsAreBraced)
{
    EXPECT_EQ(odbc_value("plain"), "plain");
    EXPECT_EQ(odbc_value("a;b"), "{a;b}");
    // Inside braces a closing brace is doubled, so that it does not end the value early.
    EXPECT_EQ(odbc_value("x}y;"), "{x}}y;}");
}
