#include "ColumnTypes.h"
#include "Connection.h"
#include "ModuleFixture.h"
#include "Recordset.h"
#include "TestDb.h"
#include "numbers.h"

#include <gtest/gtest.h>

namespace {

// What a session stored for a value: the stored text, or nothing when the server refused it.
std::optional<QString> store(const data::ConnectionPtr& c, const QString& column, const QVariant& value)
{
    c->Execute(QStringLiteral("DELETE FROM qv_nums"));
    try {
        c->Execute(QStringLiteral("INSERT INTO qv_nums (`%1`) VALUES (?)").arg(column), {value});
    } catch (const data::DbError&) {
        return std::nullopt;
    }
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT `%1` FROM qv_nums").arg(column), c);
    if (rs.Eof()) {
        ADD_FAILURE() << "the insert of \"" << value.toString().toStdString() << "\" succeeded and stored no row";
        return std::nullopt;
    }
    const QString stored = rs.text(0);
    rs.Close();
    return stored;
}

class NumberAgreement : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        testdb::exec("DROP TABLE IF EXISTS qv_nums");
        testdb::exec("CREATE TABLE qv_nums (tu TINYINT UNSIGNED, i INT, iu INT UNSIGNED, dc DECIMAL(5,2), "
                     "du DECIMAL(5,2) UNSIGNED, d DOUBLE) ENGINE=InnoDB");
        testdb::make_lenient_user();
        lenient = std::make_shared<data::Connection>();
        lenient->ConnectionString = testdb::connection_string(testdb::lenient_password())
                                        .replace("UID=" + testdb::user() + ";", "UID=" + testdb::lenient_user() + ";");
        lenient->Open();
        ASSERT_EQ(testdb::session_mode(lenient), "");
        ASSERT_NE(testdb::session_mode(testdb::conn()), "");
    }
    void TearDown() override
    {
        lenient->Close();
        testdb::exec("DROP TABLE IF EXISTS qv_nums");
        ModuleFixture::TearDown();
    }
    data::ConnectionPtr lenient;
};

// Each value bound as the writers bind it (a text as a text, a computed number as a double) into a strict and a
// lenient session: the checker passes exactly what the strict server stores, and what it passes both servers
// store as the number the checker says they store.
TEST_F(NumberAgreement, WhatTheCheckerPassesIsWhatBothServersStore)
{
    const QVariant cases[][2] = {
        // Blanks: the server's own (ASCII white space) around a number, and the Unicode ones it does not skip.
        {"i", " \t12\r\n"}, {"i", "\u00A012"}, {"i", "12\u00A0"}, {"i", "\u2007" "12"}, {"i", "\u202F" "12"},
        {"i", "\u3000" "12"}, {"tu", "\u00A012"}, {"dc", "\u00A01.5"}, {"dc", "1.5\u00A0"}, {"d", "\u00A01.5"},
        {"d", "\u3000" "1.5"}, {"i", "\v12\f"},
        // Halves bound as doubles: an integer column rounds them to even.
        {"i", 2.5}, {"i", 3.5}, {"i", -2.5}, {"i", 0.5}, {"i", 1.5}, {"i", 4.5}, {"i", 2.4}, {"i", -0.5},
        {"tu", 254.5}, {"tu", 255.5}, {"tu", -0.5}, {"tu", -0.4}, {"tu", -0.6}, {"iu", -0.5},
        {"i", 0.5 * 5}, {"i", 0.5 * 9}, {"i", 0.5 * 1}, {"i", 0.5 * 7}, {"i", 2147483646.5}, {"i", 2147483647.5},
        {"iu", 4294967294.5}, {"iu", 4294967295.5},
        // Halves bound as texts: rounded away from zero.
        {"i", "2.5"}, {"i", "-2.5"}, {"i", "0.5"}, {"i", "3.5"}, {"i", "2.4999999999999999999"}, {"tu", "254.5"},
        {"tu", "255.5"}, {"tu", "-0.4"}, {"tu", "-0.5"}, {"i", "25e-1"}, {"i", "2147483647.4"},
        {"i", "2147483647.5"}, {"i", "1e-400"},
        // Decimals: a double from its shortest form, a text from its digits, halves away from zero.
        {"dc", 1.005}, {"dc", 2.675}, {"dc", 0.125}, {"dc", 1.015}, {"dc", -0.005}, {"dc", 999.995},
        {"dc", 999.994}, {"dc", -999.995}, {"du", -0.005}, {"du", -0.004}, {"dc", 0.5 * 3.33}, {"dc", 1e-5},
        {"dc", 5e-3}, {"dc", 5e-4},
        {"dc", "1.005"}, {"dc", "999.995"}, {"dc", "999.994999"}, {"dc", "-0.005"}, {"du", "-0.004"},
        {"du", "-0.005"}, {"du", -0.0}, {"du", "-0"}, {"du", "-0.000"}, {"tu", -0.0}, {"tu", "-0"},
    };
    column_types::ColumnTypes types({"qv_nums"});
    for (const auto& c : cases) {
        const QString column = c[0].toString();
        const QVariant& value = c[1];
        SCOPED_TRACE((column + " <- " + (value.typeId() == QMetaType::QString ? "text \"" + value.toString() + "\""
                                                                              : "double " + value.toString()))
                         .toStdString());
        const std::optional<column_types::Type> t = types.of(testdb::conn(), "qv_nums", column);
        ASSERT_TRUE(t);
        const bool fits = column_types::misfit(*t, value).isEmpty();
        const std::optional<QString> strict = store(testdb::conn(), column, value);
        if (!fits && strict && value.typeId() == QMetaType::QString) {
            // A typed text the server would round is refused: what is stored is never other than what was typed.
            double typed = 0;
            ASSERT_TRUE(text::whole_number(value.toString(), typed));
            EXPECT_NE(strict->toDouble(), typed) << "refused, though the server stores it as typed";
            continue;
        }
        EXPECT_EQ(fits, strict.has_value());
        if (!fits || !strict)
            continue;
        const double checked = value.typeId() == QMetaType::QString
                                   ? column_types::stored_number(*t, value.toString())
                                   : column_types::stored_number(*t, value.toDouble());
        EXPECT_EQ(strict->toDouble(), checked) << "strict stored " << strict->toStdString();
        const std::optional<QString> relaxed = store(lenient, column, value);
        ASSERT_TRUE(relaxed);
        EXPECT_EQ(*relaxed, *strict);
    }
}

}  // namespace
