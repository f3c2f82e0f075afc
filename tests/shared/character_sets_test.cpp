#include "ColumnTypes.h"
#include "Connection.h"
#include "Lenient.h"
#include "ModuleFixture.h"
#include "TestDb.h"

#include <gtest/gtest.h>

namespace {

class CharacterCheck : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        testdb::exec("DROP TABLE IF EXISTS qv_chars");
        testdb::exec("CREATE TABLE qv_chars (l VARCHAR(20) CHARACTER SET latin1, lt TEXT CHARACTER SET latin1, "
                     "m3 VARCHAR(20) CHARACTER SET utf8mb3, m4 VARCHAR(20) CHARACTER SET utf8mb4, "
                     "k VARCHAR(20) CHARACTER SET cp1251) ENGINE=InnoDB");
    }
    void TearDown() override
    {
        testdb::exec("DROP TABLE IF EXISTS qv_chars");
        ModuleFixture::TearDown();
    }

    // Whether the server stores the text unchanged: false when it refuses it or stores something else.
    static bool stored_exactly(const data::ConnectionPtr& conn, const QString& column, const QString& text)
    {
        testdb::exec("DELETE FROM qv_chars");
        try {
            conn->Execute(QStringLiteral("INSERT INTO qv_chars (`%1`) VALUES (?)").arg(column), {text});
        } catch (const data::DbError&) {
            return false;
        }
        return testdb::scalar(QStringLiteral("SELECT `%1` FROM qv_chars").arg(column)) == text;
    }
};

QString code(char32_t c) { return QString::fromUcs4(&c, 1); }

// Each text against each column's character set: what the checker lets through is what a strict and a lenient
// server store unchanged; the rest a strict server refuses and a lenient one stores with "?" for what it lacks.
TEST_F(CharacterCheck, AgreesWithWhatAStrictAndALenientServerStore)
{
    const QString emoji = code(0x1F600);
    const struct {
        const char* column;
        QString text;
        bool fits;
    } cases[] = {
        {"l", QStringLiteral("ł"), false},        {"l", QStringLiteral("łódź"), false},     {"l", QStringLiteral("中文"), false},
        {"l", emoji, false},          {"l", code(0x80), false},     {"l", code(0x9E), false},
        {"l", code(0x9F), false},     {"l", QStringLiteral("a_gnoll"), true},   {"l", QStringLiteral("€"), true},
        {"l", code(0x2019), true},    {"l", code(0x81), true},      {"l", code(0x8D), true},
        {"l", code(0x9D), true},      {"l", QStringLiteral("é"), true},         {"l", QStringLiteral("Zoë's ~[x]@{y}"), true},
        {"lt", QStringLiteral("€€"), true},       {"lt", QStringLiteral("über ł"), false},
        {"m3", emoji, false},         {"m3", QStringLiteral("a") + emoji, false},  {"m3", QStringLiteral("中文"), true},
        {"m3", QStringLiteral("łódź"), true},     {"m3", code(0x80), true},
        {"m4", emoji, true},          {"m4", QStringLiteral("ł中"), true},      {"m4", code(0x80), true},
        {"k", QStringLiteral("жук"), true},       {"k", QStringLiteral("€"), true},         {"k", QStringLiteral("ł"), false},
    };
    data::ConnectionPtr lenient;
    use_lenient_session(dir);
    Module1::open_db_connection(Module1::db_rs, lenient);
    ASSERT_EQ(testdb::session_mode(lenient), "");
    column_types::ColumnTypes types({"qv_chars"});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- " + c.text.toStdString());
        const QString why = types.misfit(testdb::conn(), "qv_chars", c.column, c.text);
        EXPECT_EQ(why.isEmpty(), c.fits) << why.toStdString();
        EXPECT_EQ(stored_exactly(testdb::conn(), c.column, c.text), c.fits) << "strict";
        EXPECT_EQ(stored_exactly(lenient, c.column, c.text), c.fits) << "lenient";
    }
}

TEST_F(CharacterCheck, TheRefusalNamesTheColumnAndTheFirstCharacterItCannotHold)
{
    column_types::ColumnTypes types({"qv_chars"});
    const auto l = types.of(testdb::conn(), "qv_chars", "l");
    ASSERT_TRUE(l);
    EXPECT_EQ(column_types::refusal("Row 2", *l, QStringLiteral("łódź")),
              QStringLiteral("Row 2: \"l\" cannot hold \"łódź\": its character set latin1 has no \"ł\" (U+0142)."));
    EXPECT_EQ(column_types::refusal(QString(), *l, QStringLiteral("a") + code(0x80)),
              QStringLiteral("\"l\" cannot hold \"a\u0080\" (with an invisible character (U+0080) in it): its "
                             "character set latin1 has no \"\u0080\" (U+0080)."));
    const auto m3 = types.of(testdb::conn(), "qv_chars", "m3");
    EXPECT_EQ(column_types::refusal(QString(), *m3, QStringLiteral("x") + code(0x1F600)),
              QStringLiteral("\"m3\" cannot hold \"x😀\": its character set utf8mb3 has no \"😀\" (U+1F600)."));
    // A text too long is refused for its length first, as before.
    EXPECT_EQ(column_types::refusal(QString(), *l, QString(21, u'ł')),
              "\"l\" cannot hold \"" + QString(21, u'ł') + "\": it holds at most 20 characters.");
}

// The server is asked once for every character up to U+FFFF of a set, when a text first needs it, and once for
// each new character beyond; texts of plain letters and digits need no question.
TEST_F(CharacterCheck, AsksTheServerOncePerCharacterSet)
{
    column_types::ColumnTypes types({"qv_chars"});
    const auto sent_by = [&](const char* column, const QString& text) {
        const long long before = data::statements_sent();
        types.misfit(testdb::conn(), "qv_chars", column, text);
        return data::statements_sent() - before;
    };
    EXPECT_EQ(sent_by("l", "abc"), 1);  // the types
    EXPECT_EQ(sent_by("l", "a_gnoll 12"), 0);
    EXPECT_EQ(sent_by("m4", QStringLiteral("😀")), 0);
    EXPECT_EQ(sent_by("l", QStringLiteral("é")), 1);
    EXPECT_EQ(sent_by("lt", QStringLiteral("łódź")), 0);
    EXPECT_EQ(sent_by("m3", QStringLiteral("é")), 1);
    EXPECT_EQ(sent_by("m3", QStringLiteral("😀")), 1);
    EXPECT_EQ(sent_by("m3", QStringLiteral("😀x😀")), 0);
    types.forget();
    EXPECT_EQ(sent_by("l", QStringLiteral("é")), 2);
}

}  // namespace
