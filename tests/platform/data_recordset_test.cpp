#include "Connection.h"
#include "DbError.h"
#include "Recordset.h"
#include "TestDb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>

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
    testdb::exec("INSERT INTO variables (varname, value, information) VALUES ('v', ?, 'a long value')", {long_text});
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
    const long long before = conn->statements_sent();
    rs.Update();
    EXPECT_EQ(conn->statements_sent() - before, 1);
    EXPECT_EQ(testdb::rows("SELECT id, Name FROM items"), (QList<QStringList>{{"42", "Rusty Dagger"}}));
    rs.AddNew();
    EXPECT_THROW(rs.set_field("nosuch", 1), DbError);
}

TEST_F(RecordsetTest, FailingQueryThrowsAndLeavesSetClosed)
{
    Recordset rs;
    try {
        rs.Open("SELECT * FROM no_such_table", conn);
        FAIL() << "open succeeded";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlstate(), "42S02");
        EXPECT_TRUE(e.message().contains("no_such_table"));
    }
    EXPECT_FALSE(rs.is_open());
    rs.Open("SELECT 1", conn);  // the same object opens afterwards
    EXPECT_EQ(rs.RecordCount(), 1);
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

namespace {

// One column of every kind the server has: its type, a value as SQL, the text read back and the value read back.
struct TypeCase {
    const char* type;
    const char* sql;
    const char* text;
    QVariant value;
};

const TypeCase kTypes[] = {
    {"TINYINT", "-128", "-128", qlonglong(-128)},
    {"TINYINT UNSIGNED", "255", "255", qlonglong(255)},
    {"SMALLINT", "-32768", "-32768", qlonglong(-32768)},
    {"SMALLINT UNSIGNED", "65535", "65535", qlonglong(65535)},
    {"MEDIUMINT", "-8388608", "-8388608", qlonglong(-8388608)},
    {"INT", "-2147483648", "-2147483648", qlonglong(-2147483648LL)},
    {"INT UNSIGNED", "4294967295", "4294967295", qlonglong(4294967295LL)},
    {"BIGINT", "-9223372036854775808", "-9223372036854775808", qlonglong(std::numeric_limits<qlonglong>::min())},
    {"BIGINT UNSIGNED", "18446744073709551615", "18446744073709551615",
     qulonglong(std::numeric_limits<qulonglong>::max())},
    {"DECIMAL(10,2)", "-12.30", "-12.30", -12.3},
    {"DECIMAL(12,0)", "-123456789012", "-123456789012", qlonglong(-123456789012LL)},
    {"FLOAT", "1.5", "1.5", 1.5},
    {"DOUBLE", "-0.1", "-0.1", -0.1},
    {"BIT(1)", "1", "1", qlonglong(1)},
    {"YEAR", "2024", "2024", qlonglong(2024)},
    {"DATE", "'2024-02-29'", "2024-02-29", QString("2024-02-29")},
    {"DATETIME", "'2024-02-29 13:14:15'", "2024-02-29 13:14:15", QString("2024-02-29 13:14:15")},
    {"VARCHAR(4)", "''", "", QString("")},
    {"VARCHAR(4)", "'\xc3\x86\xc3\x86\xc3\x86\xc3\x86'", "\xc3\x86\xc3\x86\xc3\x86\xc3\x86",
     QString::fromUtf8("\xc3\x86\xc3\x86\xc3\x86\xc3\x86")},
    {"TEXT", "'x'", "x", QString("x")},
};

// Makes a table with one column per case, a row of the values and a row of NULLs.
void make_type_table(Connection& c)
{
    QStringList cols, values, nulls;
    for (size_t i = 0; i < std::size(kTypes); ++i) {
        cols << QStringLiteral("c%1 %2").arg(i).arg(kTypes[i].type);
        values << kTypes[i].sql;
        nulls << "NULL";
    }
    c.Execute("CREATE TEMPORARY TABLE kinds (" + cols.join(',') + ")");
    c.Execute("INSERT INTO kinds VALUES (" + values.join(',') + "), (" + nulls.join(',') + ")");
}

}  // namespace

// Both ways of reading a result: into bound blocks, and cell by cell once a long value is met.
class RecordsetTypeTest : public RecordsetTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RecordsetTypeTest, EveryColumnTypeReadsBackExactlyAndNullStaysNull)
{
    make_type_table(*conn);
    const bool long_value = GetParam();
    Recordset rs;
    rs.Open(QStringLiteral("SELECT kinds.*, REPEAT('y', %1) AS pad FROM kinds ORDER BY c0 IS NULL")
                .arg(long_value ? 20000 : 3),
            conn);
    ASSERT_EQ(rs.RecordCount(), 2);
    for (size_t i = 0; i < std::size(kTypes); ++i) {
        SCOPED_TRACE(kTypes[i].type);
        EXPECT_EQ(rs.text(int(i)), QString::fromUtf8(kTypes[i].text));
        EXPECT_EQ(rs.Fields(int(i)), kTypes[i].value);
        EXPECT_EQ(rs.Fields(int(i)).typeId(), kTypes[i].value.typeId());
    }
    EXPECT_EQ(rs.text(int(std::size(kTypes))).size(), long_value ? 20000 : 3);
    rs.MoveNext();
    for (size_t i = 0; i < std::size(kTypes); ++i) {
        SCOPED_TRACE(kTypes[i].type);
        EXPECT_TRUE(rs.is_null(int(i)));
        EXPECT_FALSE(rs.Fields(int(i)).isValid());
    }
}

INSTANTIATE_TEST_SUITE_P(BoundAndCellByCell, RecordsetTypeTest, ::testing::Values(false, true));

TEST_F(RecordsetTest, LongValueInALaterBlockKeepsEveryEarlierCell)
{
    testdb::exec("INSERT INTO items (id, Name) SELECT seq, CASE WHEN seq % 3 = 0 THEN '' ELSE CONCAT('i', seq) END "
                 "FROM seq_1_to_3000");
    testdb::exec("INSERT INTO variables (varname, value, information) VALUES ('big', REPEAT('z', 9000), 'nine thousand z')");
    Recordset rs;
    rs.Open("SELECT i.id - 1500 AS n, IF(i.id % 7 = 0, NULL, i.Name) AS name, "
            "IF(i.id = 3000, v.value, NULL) AS note FROM items i JOIN variables v ORDER BY i.id",
            conn);
    ASSERT_EQ(rs.RecordCount(), 3000);
    const struct {
        int row;
        const char* n;
        const char* name;  // nullptr: NULL
    } rows[] = {{0, "-1499", "i1"}, {2, "-1497", ""}, {6, "-1493", nullptr}, {1500, "1", "i1501"}, {2998, "1499", "i2999"}};
    for (const auto& r : rows) {
        rs.Move(r.row);
        EXPECT_EQ(rs.text(0), r.n);
        EXPECT_EQ(rs.is_null(1), r.name == nullptr);
        EXPECT_EQ(rs.text(1), r.name ? QString(r.name) : QString());
        EXPECT_TRUE(rs.is_null(2));
    }
    rs.Move(2999);
    EXPECT_EQ(rs.text(1), "");
    EXPECT_EQ(rs.text(2), QString(9000, 'z'));
}

// Lenient servers hold zero dates; they read back as their text, not as NULL or a failure.
TEST_F(RecordsetTest, ZeroDatesOfLenientServersReadAsText)
{
    conn->Execute("SET SESSION sql_mode=''");
    conn->Execute("CREATE TEMPORARY TABLE z (d DATETIME, e DATE, n INT)");
    conn->Execute("INSERT INTO z VALUES ('0000-00-00 00:00:00', '0000-00-00', 5)");
    Recordset rs;
    rs.Open("SELECT d, e, n FROM z", conn);
    EXPECT_EQ(rs.text(0), "0000-00-00 00:00:00");
    EXPECT_EQ(rs.text(1), "0000-00-00");
    EXPECT_FALSE(rs.is_null(1));
    EXPECT_EQ(rs.Fields(2), QVariant(qlonglong(5)));
}

// Floating-point values read as the driver's six-digit text would change on every save that writes them back.
// Read and written back through bound values, each keeps its exact bits, in bound blocks and cell by cell.
TEST_P(RecordsetTypeTest, FloatingPointValuesWrittenBackStayExact)
{
    conn->Execute("CREATE TEMPORARY TABLE reals (id INT PRIMARY KEY, f FLOAT NULL, d DOUBLE NULL)");
    conn->Execute("INSERT INTO reals VALUES (1, 100e0/3, 100e0/3), (2, 1e0/7, 0.1e0 + 0.2e0), (3, 3.4e38, 1.7976931348623157e308), "
                  "(4, 1.17549435e-38, 4.9e-324), (5, -2.5, -1e-10), (6, NULL, NULL), (7, 16777217, 123456789.123456789)");
    const auto checksum = [&] {
        Recordset rs;
        rs.Open("CHECKSUM TABLE reals", conn);
        return rs.text(1);
    };
    const QString before = checksum();
    Recordset rs;
    rs.Open(QStringLiteral("SELECT id, f, d, REPEAT('y', %1) AS pad FROM reals ORDER BY id").arg(GetParam() ? 20000 : 3),
            conn);
    EXPECT_EQ(rs.text(1), "33.333332");  // the float's own digits, not the widened double's
    EXPECT_EQ(rs.text(2), "33.333333333333336");
    for (; !rs.Eof(); rs.MoveNext())
        conn->Execute("UPDATE reals SET f=?, d=? WHERE id=?", {rs.Fields(1), rs.Fields(2), rs.Fields(0)});
    EXPECT_EQ(checksum(), before);
    Recordset nulls;
    nulls.Open("SELECT COUNT(*) FROM reals WHERE f IS NULL AND d IS NULL", conn);
    EXPECT_EQ(nulls.text(0), "1");
}

// Rows handed over block by block: texts as fetched, numbers as values and as text, NULLs, the fields asked for
// only; a value longer than the fetch's buffers ends it with false after the blocks before it.
TEST_F(RecordsetTest, StreamHandsOverBlocksOfTheWantedFields)
{
    testdb::exec("INSERT INTO items (id, Name) SELECT seq, CONCAT('i', seq) FROM seq_1_to_2500");
    // The last field is long in every row: left out, it costs nothing.
    const QString sql = "SELECT id, IF(id % 5 = 0, NULL, Name) AS Name, id / 4e0 AS quarter, "
                        "REPEAT('y', IF(id = ?, 9000, 2)) AS pad, REPEAT('z', 9000) AS unwanted FROM items ORDER BY id";
    for (int long_at : {0, 2400}) {
        SCOPED_TRACE(long_at);
        QStringList names;
        long long expected = 0;
        QStringList texts;
        int rows = 0, blocks = 0;
        const bool whole = stream_rows(
            conn, sql, {long_at},
            [&](const QStringList& n, long long e) {
                names = n;
                expected = e;
                return std::vector<char>{1, 1, 1, 1, 0};
            },
            [&](const RowBlock& b) {
                ++blocks;
                NumberText room;
                for (int r = 0; r < b.rows(); ++r, ++rows) {
                    double id = 0, quarter = 0;
                    ASSERT_TRUE(b.number(r, 0, id));
                    EXPECT_EQ(id, rows + 1);  // every row once, in order, across the blocks
                    ASSERT_TRUE(b.number(r, 2, quarter));
                    EXPECT_EQ(quarter, id / 4);
                    EXPECT_FALSE(b.number(r, 1, id));
                    EXPECT_EQ(b.is_null(r, 1), int(id) % 5 == 0);
                    if (rows < 6)
                        texts << b.text(r, 0, room).toByteArray() + ":" + b.text(r, 1, room).toByteArray() + ":" +
                                     b.text(r, 2, room).toByteArray();
                }
            });
        EXPECT_EQ(names, (QStringList{"id", "Name", "quarter", "pad", "unwanted"}));
        EXPECT_EQ(expected, 2500);
        EXPECT_EQ(texts, (QStringList{"1:i1:0.25", "2:i2:0.5", "3:i3:0.75", "4:i4:1", "5::1.25", "6:i6:1.5"}));
        EXPECT_EQ(whole, long_at == 0);
        EXPECT_EQ(rows, long_at == 0 ? 2500 : 2048);  // the blocks before the one holding the long value
        EXPECT_GT(blocks, 1);
    }
}

// A reader slower than the driver: the driver fills the next block on its own thread meanwhile, and the block being
// read keeps every row's content until the reader is done with it.
TEST_F(RecordsetTest, StreamBlockStaysWhileASlowReaderReadsIt)
{
    testdb::exec("INSERT INTO items (id, Name) SELECT seq, CONCAT('i', seq) FROM seq_1_to_5000");
    int rows = 0, blocks = 0, changed = 0, wrong = 0;
    const bool whole = stream_rows(
        conn, "SELECT id, Name FROM items ORDER BY id", {},
        [](const QStringList&, long long) { return std::vector<char>{1, 1}; },
        [&](const RowBlock& b) {
            ++blocks;
            std::vector<double> noted(b.rows());
            for (int r = 0; r < b.rows(); ++r)
                b.number(r, 0, noted[r]);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            NumberText room;
            for (int r = 0; r < b.rows(); ++r) {
                const int id = ++rows;
                double now = 0;
                changed += !b.number(r, 0, now) || now != noted[r];
                wrong += now != id || b.text(r, 1, room) != QByteArray("i" + QByteArray::number(id));
            }
        });
    EXPECT_TRUE(whole);
    EXPECT_EQ(rows, 5000);
    EXPECT_GT(blocks, 2);
    EXPECT_EQ(changed, 0);  // rows refilled under the reader
    EXPECT_EQ(wrong, 0);
}

// A reader that fails stops the fetch: its error reaches the caller and the connection serves the next statement.
TEST_F(RecordsetTest, StreamStopsWhenTheReaderFails)
{
    testdb::exec("INSERT INTO items (id, Name) SELECT seq, CONCAT('i', seq) FROM seq_1_to_5000");
    int blocks = 0;
    const auto stream = [&] {
        stream_rows(
            conn, "SELECT id, Name FROM items ORDER BY id", {},
            [](const QStringList&, long long) { return std::vector<char>{1, 1}; },
            [&](const RowBlock&) {
                if (++blocks == 2)
                    throw DbError("reader failed", "HY000");
            });
    };
    EXPECT_THROW(stream(), DbError);
    EXPECT_EQ(blocks, 2);
    Recordset rs;
    rs.Open("SELECT COUNT(*) FROM items", conn);
    EXPECT_EQ(rs.text(0), "5000");
}
