#include "Connection.h"
#include "DbError.h"
#include "Recordset.h"
#include "TestDb.h"

#include <gtest/gtest.h>

#include <functional>

using namespace data;

namespace {

// Texts a strict server refuses for an integer column: "Data truncated" (error 1265, SQLSTATE 01000, which the
// driver passes on as a mere warning for a bound value) and "Incorrect integer value" (error 1366). A lenient
// server stores the number they begin with, or 0.
const struct {
    const char* text;
    const char* lenient_stores;
} kRefused[] = {{"12\u00A0", "12"}, {"\u00A012", "0"}, {"12abc", "12"}};

// Every way the data layer sends a statement that writes a value: row 1 holds 5 before each one.
const struct {
    const char* name;
    bool inserts;  // row 2, else row 1 updated
    std::function<void(const ConnectionPtr&, const QString&)> write;
} kWriters[] = {
    {"Execute INSERT", true, [](const ConnectionPtr& c, const QString& v) {
         c->Execute("INSERT INTO refusal (id, v) VALUES (2, ?)", {v});
     }},
    {"Execute UPDATE", false, [](const ConnectionPtr& c, const QString& v) {
         c->Execute("UPDATE refusal SET v=? WHERE id=1", {v});
     }},
    {"ExecuteEach INSERT", true, [](const ConnectionPtr& c, const QString& v) {
         c->ExecuteEach("INSERT INTO refusal (id, v) VALUES (?, ?)", {{2, v}});
     }},
    {"ExecuteEach UPDATE", false, [](const ConnectionPtr& c, const QString& v) {
         c->ExecuteEach("UPDATE refusal SET v=? WHERE id=?", {{v, 1}});
     }},
    {"Recordset AddNew", true, [](const ConnectionPtr& c, const QString& v) {
         Recordset rs;
         rs.Open("SELECT id, v FROM refusal WHERE id=0", c);
         rs.AddNew();
         rs.set_field("id", 2);
         rs.set_field("v", v);
         const long long before = c->statements_sent();
         rs.Update();
         EXPECT_EQ(c->statements_sent() - before, 1);
     }},
    {"text statement", true, [](const ConnectionPtr& c, const QString& v) {
         c->Execute("INSERT INTO refusal (id, v) VALUES (2, '" + v + "')");
     }},
};

// Row 1 holding 5 and nothing else.
const QList<QStringList> kUntouched{{"1", "5"}};

ConnectionPtr open_as(const QString& user, const QString& password)
{
    auto c = std::make_shared<Connection>();
    c->ConnectionString =
        testdb::connection_string(password).replace("UID=" + testdb::user() + ";", "UID=" + user + ";");
    c->Open();
    return c;
}

class RefusedStatement : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        testdb::ensure();
        testdb::exec("DROP TABLE IF EXISTS refusal");
        testdb::exec(QStringLiteral("CREATE TABLE refusal (id INT PRIMARY KEY, v INT NOT NULL DEFAULT 7) ENGINE=%1")
                         .arg(GetParam()));
        ASSERT_EQ(testdb::scalar("SELECT engine FROM information_schema.tables WHERE table_schema=DATABASE() "
                                 "AND table_name='refusal'"),
                  GetParam());
    }
    void TearDown() override { testdb::exec("DROP TABLE IF EXISTS refusal"); }

    static void start_row()
    {
        testdb::exec("DELETE FROM refusal");
        testdb::exec("INSERT INTO refusal (id, v) VALUES (1, 5)");
    }
    static QList<QStringList> stored() { return testdb::rows("SELECT id, v FROM refusal ORDER BY id"); }
};

}  // namespace

// On a strict session each writer throws the server's refusal with a data error's SQLSTATE (not a warning's),
// after sending the one statement; the table keeps its rows.
TEST_P(RefusedStatement, StrictServerRefusalThrowsAndWritesNothing)
{
    auto c = open_as(testdb::user(), testdb::password());
    ASSERT_TRUE(testdb::session_mode(c).contains("STRICT_TRANS_TABLES"));
    for (const auto& w : kWriters)
        for (const auto& v : kRefused) {
            SCOPED_TRACE(std::string(w.name) + " <- \"" + v.text + "\"");
            start_row();
            const long long before = c->statements_sent();
            try {
                w.write(c, QString::fromUtf8(v.text));
                ADD_FAILURE() << "reported as success";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.message().contains("'v'") || e.message().contains("`v`")) << e.what();
                EXPECT_TRUE(e.sqlstate().startsWith("22")) << e.sqlstate().toStdString();  // a data error
            }
            if (std::string(w.name) != "Recordset AddNew") {  // it opens its set first and counts its own
                EXPECT_EQ(c->statements_sent() - before, 1);
            }
            EXPECT_EQ(stored(), kUntouched);
        }
}

// The same statements on a lenient session succeed and store what the server made of the text.
TEST_P(RefusedStatement, LenientServerStoresWithAWarningAsSuccess)
{
    testdb::make_lenient_user();
    auto c = open_as(testdb::lenient_user(), testdb::lenient_password());
    ASSERT_EQ(testdb::session_mode(c), "");
    for (const auto& w : kWriters)
        for (const auto& v : kRefused) {
            SCOPED_TRACE(std::string(w.name) + " <- \"" + v.text + "\"");
            start_row();
            EXPECT_NO_THROW(w.write(c, QString::fromUtf8(v.text)));
            const QList<QStringList> expected = w.inserts ? QList<QStringList>{{"1", "5"}, {"2", v.lenient_stores}}
                                                        : QList<QStringList>{{"1", v.lenient_stores}};
            EXPECT_EQ(stored(), expected);
        }
}

// Several runs of one prepared statement stop at the refused one: the runs before it stand (and are counted),
// the ones after it are never sent.
TEST_P(RefusedStatement, ExecuteEachStopsAtTheRefusedRun)
{
    auto c = open_as(testdb::user(), testdb::password());
    start_row();
    const long long before = c->statements_sent();
    EXPECT_THROW(c->ExecuteEach("INSERT INTO refusal (id, v) VALUES (?, ?)",
                                {{2, QString("3")}, {3, QString("12abc")}, {4, QString("4")}}),
                 DbError);
    EXPECT_EQ(c->statements_sent() - before, 2);
    EXPECT_EQ(stored(), (QList<QStringList>{{"1", "5"}, {"2", "3"}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, RefusedStatement, ::testing::Values("InnoDB", "MyISAM"));
