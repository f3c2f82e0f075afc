/*
 * Tests the verdicts of column_types on whether a value fits a MySQL column, and the wording of
 * its refusals. The fixture rebuilds one table, qv_types, with a column for each type or limit
 * under test. One test compares the verdicts with a list of expected ones, the next with real
 * inserts on a strict server, and the last checks the refusal texts. Each test makes its own
 * ColumnTypes, which asks the server for the column types when first needed and keeps them, so the
 * table has to exist before the first question.
 */
#include "ColumnTypes.h"
#include "Connection.h"
#include "ModuleFixture.h"
#include "TestDb.h"

#include <gtest/gtest.h>

namespace {

class ColumnCheck : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // A run that stopped halfway can leave the table behind, and the CREATE below would then
        // fail.
        testdb::exec("DROP TABLE IF EXISTS qv_types");
        // The NOT NULL columns have defaults and the others take NULL, so an insert may name a
        // single column and still pass strict mode. tu against si also shows the two answers to a
        // null value: refused and let through. The limit of the text types counts bytes, so their
        // character sets are fixed: 65535 "ë" fill t at one latin1 byte each, while tt, at two
        // bytes each, takes 127 (254 bytes) but not 128 (256).
        testdb::exec("CREATE TABLE qv_types (tu TINYINT UNSIGNED NOT NULL DEFAULT 0, si SMALLINT, "
                     "i INT NOT NULL DEFAULT 0, iu INT UNSIGNED NOT NULL DEFAULT 0, bi BIGINT, bu BIGINT UNSIGNED, f FLOAT, d DOUBLE, "
                     "dc DECIMAL(5,2), fd FLOAT(14,6), v VARCHAR(5), vu VARCHAR(5) CHARACTER SET utf8mb4, t TEXT CHARACTER SET latin1, "
                     "tt TINYTEXT CHARACTER SET utf8mb4) ENGINE=InnoDB");
    }
    void TearDown() override
    {
        testdb::exec("DROP TABLE IF EXISTS qv_types");
        ModuleFixture::TearDown();
    }
};

// Each value against each column: what the checker lets through must be what a strict server stores unchanged,
// so a lenient server cannot store something else.
TEST_F(ColumnCheck, ValuesAgainstTheServersColumnTypes)
{
    // Exactly the 255 bytes that a TINYTEXT holds, so one more "x" is the first length refused.
    const QString x255(255, u'x');
    struct Case {
        const char* column;
        QVariant value;
        bool fits;
    };
    // The type of the value matters as much as its number. A quoted value is a typed text, which
    // has to be kept digit for digit: "254.5" is refused for tu and "999.994" for dc, though both
    // would round into range. An unquoted one is a computed number, which may be rounded: 255.4
    // becomes 255 and -0.5 becomes 0, so both fit tu, but 2147483647.5 becomes 2147483648 and is
    // too large for i.
    const Case cases[] = {
        {"tu", "0", true},           {"tu", "255", true},        {"tu", "256", false},      {"tu", "300", false},
        {"tu", "-1", false},         {"tu", "254.5", false},      {"tu", "255.5", false},    {"tu", "1e2", true},
        {"tu", "1e3", false},        {"tu", "", false},          {"tu", "12abc", false},    {"tu", "0x10", false},
        {"tu", QVariant(), false},   {"tu", 255.4, true},        {"tu", -0.4, true},        {"tu", -0.5, true},
        {"si", "-32768", true},      {"si", "-32769", false},    {"si", "32767", true},     {"si", "32768", false},
        {"si", QVariant(), true},    {"si", " 12 ", true},
        {"i", "-2147483648", true},  {"i", "-2147483649", false}, {"i", "2147483647", true}, {"i", "2147483648", false},
        {"i", 3.5, true},            {"i", 2147483647.5, false},
        {"iu", "4294967295", true},  {"iu", "4294967296", false}, {"iu", "-1", false},      {"iu", 1e10, false},
        {"bi", "9223372036854775807", true},  {"bi", "9223372036854775808", false},
        {"bi", "-9223372036854775808", true}, {"bi", "-9223372036854775809", false},
        {"bi", 9.3e18, false},       {"bi", "1e19", false},
        {"bu", "18446744073709551615", true}, {"bu", "18446744073709551616", false}, {"bu", "-1", false},
        {"f", "3.4e38", true},       {"f", "1e39", false},       {"f", "-1e39", false},     {"f", "1e300", false},
        {"f", "-1.5", true},         {"f", "abc", false},        {"f", "", false},          {"f", QVariant(), true},
        {"d", "1e300", true},        {"d", "1e400", false},      {"d", 1e308, true},
        {"dc", "999.99", true},      {"dc", "999.994", false},    {"dc", "999.995", false},  {"dc", "-999.99", true},
        {"dc", "1000", false},
        {"v", "abcde", true},        {"v", "abcdef", false},     {"v", "", true},           {"v", "ëëëëë", true},
        {"vu", "ëëëëë", true},       {"vu", "ëëëëëë", false},
        {"t", QString(65535, u'x'), true},    {"t", QString(65536, u'x'), false},
        {"t", QString(65535, u'ë'), true},
        {"tt", x255, true},          {"tt", x255 + u'x', false}, {"tt", QString(128, u'ë'), false},
        {"tt", QString(127, u'ë'), true},
        {"v", 12, true},
        // A typed text is never rounded: a fraction for a whole-number column or more decimals than the column
        // keeps is refused; the same value written with no fraction fits.
        {"tu", "2.0", true},         {"tu", "25e-1", false},     {"i", " 1e3 ", true},      {"dc", "1.50", true},
        {"dc", "1.500000", true},    {"dc", "1.505", false},     {"dc", "1e-2", true},      {"dc", "1e-3", false},
        {"tu", "\u00A012", false},
        // A float with declared decimals keeps that many; one without keeps what its precision holds.
        {"fd", "1.123456", true},    {"fd", "1.1234567", false}, {"fd", "-0.5", true},      {"f", "1.1234567", true},
    };
    column_types::ColumnTypes types({"qv_types"});
    // Read after types is made, so the count covers just the statements sent by the checks in the
    // loop.
    const long long before = data::statements_sent();
    for (const Case& c : cases) {
        // Cut to 20 characters, or a failure on t would print 65536 of them.
        SCOPED_TRACE(std::string(c.column) + " <- " + c.value.toString().left(20).toStdString());
        // An empty reason means that the value fits. The table name is in capitals here to show
        // that it is matched whatever its case; a second entry for the other spelling would raise
        // the statement count checked below.
        EXPECT_EQ(types.misfit(testdb::conn(), "QV_TYPES", c.column, c.value).isEmpty(), c.fits)
            << types.misfit(testdb::conn(), "qv_types", c.column, c.value).toStdString();
    }
    EXPECT_EQ(data::statements_sent() - before, 2);  // the types, then what latin1 holds (for "ë"), each once
    // A column the table does not have gives no reason either, so an empty answer does not prove
    // that the column exists.
    EXPECT_TRUE(types.misfit(testdb::conn(), "qv_types", "no_such_column", "x").isEmpty());
}

// The checker's verdicts agree with a strict server's own: what it lets through is stored, the rest refused.
TEST_F(ColumnCheck, AgreesWithAStrictServer)
{
    // No text here would be rounded by its column. For one like "254.5" the two sides differ by
    // design: the checker refuses it, while the server rounds and stores it.
    const struct {
        const char* column;
        const char* value;
    } cases[] = {{"tu", "255"},   {"tu", "256"},   {"tu", "-1"},   {"tu", "254"},   {"iu", "4294967296"},
                 {"f", "1e39"},   {"f", "-1.5"},   {"dc", "1000"}, {"dc", "999.99"}, {"v", "abcdef"},
                 {"vu", "ëëëëë"}, {"bi", "9223372036854775808"}};
    column_types::ColumnTypes types({"qv_types"});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- " + c.value);
        const bool fits = types.misfit(testdb::conn(), "qv_types", c.column, QString::fromUtf8(c.value)).isEmpty();
        bool stored = true;
        try {
            // The table has no key, so the rows of earlier cases can stay without causing a
            // refusal of their own.
            testdb::exec(QStringLiteral("INSERT INTO qv_types (`%1`) VALUES (?)").arg(c.column),
                         {QString::fromUtf8(c.value)});
        } catch (const data::DbError&) {
            stored = false;
        }
        EXPECT_EQ(fits, stored);
    }
}

TEST_F(ColumnCheck, TheRefusalNamesTheRowTheColumnTheValueAndWhatItHolds)
{
    column_types::ColumnTypes types({"qv_types"});
    const auto tu = types.of(testdb::conn(), "qv_types", "tu");
    ASSERT_TRUE(tu);
    EXPECT_EQ(column_types::refusal("Row 3", *tu, "300"),
              "Row 3: \"tu\" cannot hold \"300\": it holds whole numbers from 0 to 255.");
    const auto v = types.of(testdb::conn(), "qv_types", "v");
    // With an empty first argument the message starts at the column name, without the "Row 3: "
    // part.
    EXPECT_EQ(column_types::refusal(QString(), *v, "abcdef"), "\"v\" cannot hold \"abcdef\": it holds at most 5 characters.");
    const auto f = types.of(testdb::conn(), "qv_types", "f");
    EXPECT_EQ(column_types::refusal("Row 1", *f, "x"), "Row 1: \"f\" cannot hold \"x\": it holds numbers.");
}

}  // namespace
