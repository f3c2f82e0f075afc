#include "Connection.h"
#include "DbError.h"
#include "Recordset.h"
#include "TestDb.h"

#include <gtest/gtest.h>

using namespace data;

namespace {

class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testdb::ensure();
        testdb::reset();
        conn = std::make_shared<Connection>();
        conn->ConnectionString = testdb::connection_string();
        conn->Open();
    }
    ConnectionPtr conn;
};

}  // namespace

TEST_F(RecordsetTest, CountIsKnownAtOnceAndRowsCanBeWalked)
{
    testdb::exec("INSERT INTO items (id, Name) VALUES (1,'a'),(2,'b'),(3,'c')");
    Recordset rs;
    rs.Open("SELECT id, Name FROM items ORDER BY id", conn);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Fields(0).toInt(), 1);
    rs.MoveNext();
    EXPECT_EQ(rs.Fields("name").toString(), "b");  // names ignore case
    rs.Move(2);
    EXPECT_EQ(rs.Fields("Name").toString(), "c");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs.Fields(0), DbError);
    rs.MoveFirst();
    EXPECT_EQ(rs.text(1), "a");
    rs.Close();
    EXPECT_THROW(rs.RecordCount(), DbError);
}

TEST_F(RecordsetTest, EmptyResultIsAtEndAtOnce)
{
    Recordset rs;
    rs.Open("SELECT id FROM items WHERE id=?", conn, CursorType::Static, LockType::Optimistic, {QString("7")});
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.Eof());
}

TEST_F(RecordsetTest, NullsNumbersAndLongTexts)
{
    QString long_text(20000, 'x');
    testdb::exec("INSERT INTO variables (varname, value) VALUES ('v', ?)", {long_text});
    Recordset rs;
    rs.Open("SELECT NULL AS n, 12 AS i, 2.5 AS d, value FROM variables", conn);
    EXPECT_TRUE(rs.is_null(0));
    EXPECT_FALSE(rs.Fields("n").isValid());
    EXPECT_EQ(rs.Fields("i").typeId(), QMetaType::LongLong);
    EXPECT_DOUBLE_EQ(rs.Fields("d").toDouble(), 2.5);
    EXPECT_EQ(rs.Fields("value").toString(), long_text);
    EXPECT_EQ(rs.FieldCount(), 4);
    EXPECT_EQ(rs.FieldName(3), "value");
}

TEST_F(RecordsetTest, AddNewInsertsExactlyOneRowWithTheValuesSet)
{
    Recordset rs;
    rs.Open("SELECT * FROM items WHERE id=0", conn);
    rs.AddNew();
    rs.set_field("ID", 42);
    rs.set_field("Name", "Rusty Dagger");
    rs.Update();
    EXPECT_EQ(testdb::rows("SELECT id, Name FROM items"), (QList<QStringList>{{"42", "Rusty Dagger"}}));
    rs.AddNew();
    EXPECT_THROW(rs.set_field("nosuch", 1), DbError);
}

TEST_F(RecordsetTest, FailingQueryThrowsAndLeavesSetClosed)
{
    Recordset rs;
    EXPECT_THROW(rs.Open("SELECT * FROM no_such_table", conn), DbError);
    EXPECT_FALSE(rs.is_open());
}

TEST_F(RecordsetTest, ManyRowsWithNullsAndEmptyTextsKeepEveryCell)
{
    testdb::exec("INSERT INTO items (id, Name) SELECT seq, IF(seq % 3 = 0, '', CONCAT('item', seq)) FROM seq_1_to_5000");
    Recordset rs;
    rs.Open("SELECT id, IF(id % 7 = 0, NULL, Name) AS n FROM items ORDER BY id", conn);
    ASSERT_EQ(rs.RecordCount(), 5000);
    rs.Move(4999);
    EXPECT_EQ(rs.text(0), "5000");
    EXPECT_EQ(rs.text(1), "item5000");
    rs.Move(2);  // id 3: empty text, not NULL
    EXPECT_FALSE(rs.is_null(1));
    EXPECT_EQ(rs.text(1), "");
    rs.Move(6);  // id 7: NULL
    EXPECT_TRUE(rs.is_null(1));
}
