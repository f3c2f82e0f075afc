/*
 * Runs the number conversions over tables of texts and values, from lenient to strict.
 * Leading-number reading takes what it can from the start of a text, whole-number reading accepts
 * all or nothing, and typed-number reading adds a refusal message for the user. Two rounding rules
 * exist side by side: doubles round halves to even, while number texts round halves away from zero
 * on their decimal digits. The tests also pin how numbers and variants are shown as text.
 */
#include "numbers.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct LeadingCase {
    const char* text;
    double expected;
};

class LeadingNumber : public ::testing::TestWithParam<LeadingCase> {};

TEST_P(LeadingNumber, TakesTheNumberTheTextStartsWith)
{
    EXPECT_DOUBLE_EQ(text::leading_number(QString::fromUtf8(GetParam().text)), GetParam().expected)
        << "text: \"" << GetParam().text << "\"";
}

// Reading stops at the first character that cannot continue the number: "1.2.3" gives 1.2. An
// exponent counts only with digits, so "2E-1x" gives 0.2 but "1e+" gives 1. A text with no number
// at its start gives 0, and "0x1A" stops after its first zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumber,
    ::testing::Values(LeadingCase{"", 0}, LeadingCase{"abc", 0}, LeadingCase{"12abc", 12},
                      LeadingCase{"  7", 7}, LeadingCase{"\t9", 9}, LeadingCase{"-3.5x", -3.5},
                      LeadingCase{"-0.5", -0.5}, LeadingCase{".5", 0.5}, LeadingCase{"5.", 5},
                      LeadingCase{"+4", 4}, LeadingCase{"1,5", 1}, LeadingCase{"1.2.3", 1.2},
                      LeadingCase{"1e3", 1000}, LeadingCase{"2E-1x", 0.2}, LeadingCase{"1e", 1},
                      LeadingCase{"1e+", 1}, LeadingCase{"-", 0}, LeadingCase{".", 0},
                      LeadingCase{"- 5", 0}, LeadingCase{"0x1A", 0}, LeadingCase{"007", 7}));

TEST(LeadingNumber, FullStopIsTheDecimalPointInEveryLocale)
{
    // A default-constructed QLocale holds the current default. It is put back before the checks,
    // so a failed check cannot leave German settings for later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const double comma_locale = text::leading_number("3.25");
    // The comma is the German decimal sign, yet reading must stop there and give 3.
    const double comma_text = text::leading_number("3,25");
    QLocale::setDefault(before);
    EXPECT_DOUBLE_EQ(comma_locale, 3.25);
    EXPECT_DOUBLE_EQ(comma_text, 3);
}

struct RoundCase {
    double value;
    bool fits;
    // Compared only when fits is true; the rows that do not fit carry a 0 that is not looked at.
    qint32 expected;
};

class ToInt32 : public ::testing::TestWithParam<RoundCase> {};

TEST_P(ToInt32, RoundsHalvesToEvenWithinRange)
{
    // The start value is none of the expected results, so a conversion that reports success
    // without writing its result is caught.
    qint32 out = -7;
    EXPECT_EQ(text::to_int32(GetParam().value, out), GetParam().fits) << GetParam().value;
    if (GetParam().fits) {
        EXPECT_EQ(out, GetParam().expected) << GetParam().value;
        EXPECT_EQ(text::cint(GetParam().value), GetParam().expected);
    } else {
        // The same range rule has two forms: to_int32 reports failure by its return value, cint by
        // throwing.
        EXPECT_THROW(text::cint(GetParam().value), text::Overflow);
    }
}

constexpr double inf = std::numeric_limits<double>::infinity();

// The range is tested after rounding. 2147483647.5 rounds to the even 2147483648, one too many,
// but -2147483648.5 rounds to the even -2147483648, which just fits. That minimum is written as
// -2147483647 - 1 because 2147483648 is too large for an int literal. Infinity and NaN do not fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToInt32,
    ::testing::Values(RoundCase{2.5, true, 2}, RoundCase{3.5, true, 4}, RoundCase{0.5, true, 0},
                      RoundCase{1.5, true, 2}, RoundCase{-0.5, true, 0}, RoundCase{-2.5, true, -2},
                      RoundCase{-3.5, true, -4}, RoundCase{2.4999, true, 2}, RoundCase{-1.6, true, -2},
                      RoundCase{2147483647.4, true, 2147483647}, RoundCase{2147483647.5, false, 0},
                      RoundCase{2147483648.0, false, 0}, RoundCase{-2147483648.5, true, -2147483647 - 1},
                      RoundCase{-2147483649.0, false, 0}, RoundCase{inf, false, 0},
                      RoundCase{std::nan(""), false, 0}));

TEST(NumberText, ShowsNumbersAsTheProgramDoes)
{
    // At most fifteen significant digits are shown, which hides the binary error of 0.1 + 0.2
    // (0.30000000000000004). Fifteen whole digits stay plain while 1e15, with sixteen, turns to an
    // exponent; on the small side 0.0001 stays plain and 0.00001 does not. Negative zero loses its
    // sign.
    const std::pair<double, const char*> cases[] = {
        {1, "1"},         {0.5, "0.5"},       {-12.25, "-12.25"},
        {0, "0"},         {-0.0, "0"},        {0.1 + 0.2, "0.3"},
        {1e15, "1E+15"},  {123456789012345, "123456789012345"},
        {0.0001, "0.0001"}, {0.00001, "1E-05"}, {2147483647, "2147483647"},
        {1.0 / 3, "0.333333333333333"}, {-1e20, "-1E+20"}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(text::number_text(value), expected) << value;
}

TEST(VariantText, NullEmptyNumbersAndTexts)
{
    EXPECT_EQ(text::variant_text(QVariant()), "");
    // A variant made from a type alone is null although it has the type int, so it must give an
    // empty text and not "0".
    EXPECT_EQ(text::variant_text(QVariant(QMetaType(QMetaType::Int))), "");
    EXPECT_EQ(text::variant_text(QVariant(42)), "42");
    EXPECT_EQ(text::variant_text(QVariant(qlonglong(-9000000000LL))), "-9000000000");
    EXPECT_EQ(text::variant_text(QVariant(uint(4000000000U))), "4000000000");
    EXPECT_EQ(text::variant_text(QVariant(2.0)), "2");
    EXPECT_EQ(text::variant_text(QVariant(-0.75)), "-0.75");
    // Widened to double, 0.1f is about 0.100000001490116, so a float needs its own shorter
    // precision to show as 0.1.
    EXPECT_EQ(text::variant_text(QVariant(0.1f)), "0.1");
    EXPECT_EQ(text::variant_text(QVariant(true)), "True");
    EXPECT_EQ(text::variant_text(QVariant(QString(" a,b "))), " a,b ");
    EXPECT_EQ(text::variant_text(QVariant(QString(""))), "");
    EXPECT_EQ(text::variant_text(QVariant(QByteArray("bytes"))), "bytes");
}

}  // namespace

namespace {

// A number text as the server reads it: only its own blanks (ASCII white space) around the number.
TEST(WholeNumber, ReadsATextWhollyWithTheServersBlanksOnly)
{
    // ASCII blanks around the number are accepted, but Unicode ones such as U+00A0 or U+3000 are
    // refused, although many general trimming functions would remove them. Digits from other
    // scripts, inf, nan and the overflowing 1e400 are refused too.
    const struct {
        const char16_t* text;
        bool reads;
        double value;
    } cases[] = {{u"12", true, 12},         {u" \t\n\v\f\r12 \r\n", true, 12}, {u"+1.5", true, 1.5},
                 {u".5", true, 0.5},        {u"5.", true, 5},                 {u"1.e2", true, 100},
                 {u"-2E-1", true, -0.2},    {u"\u00A012", false, 0},          {u"12\u00A0", false, 0},
                 {u"\u2007" "12", false, 0}, {u"\u202F" "12", false, 0},       {u"\u3000" "12", false, 0},
                 {u"\u0085" "12", false, 0}, {u"1,500", false, 0},             {u"12abc", false, 0},
                 {u"1O0", false, 0},        {u"1e", false, 0},                {u".", false, 0},
                 {u"", false, 0},           {u" ", false, 0},                 {u"- 1", false, 0},
                 {u"inf", false, 0},        {u"nan", false, 0},               {u"1e400", false, 0},
                 {u"\u0661\u0662", false, 0}};
    for (const auto& c : cases) {
        const QString s = QString::fromUtf16(c.text);
        // As -7 is not an expected value, a successful read must have stored something.
        double v = -7;
        EXPECT_EQ(text::whole_number(s, v), c.reads) << s.toStdString();
        if (c.reads) {
            EXPECT_DOUBLE_EQ(v, c.value) << s.toStdString();
        }
    }
}

// A number text rounded on its own decimal digits, halves away from zero.
TEST(RoundedNumber, RoundsOnTheTextsDigitsHalvesAwayFromZero)
{
    // These results need the digits of the text. As a double, 1.005 lies slightly below its
    // written value and would round to 1.00, and 2.4999999999999999999 would become exactly 2.5
    // and round to 3. Exponents move the point first: "25e-1" is 2.5 and gives 3. A carry may
    // lengthen the number, as 999.995 to 1000 does.
    const struct {
        const char* text;
        int places;
        double value;
    } cases[] = {{"2.5", 0, 3},       {"-2.5", 0, -3},   {"3.5", 0, 4},      {"0.5", 0, 1},
                 {"2.4999999999999999999", 0, 2},      {"9.5", 0, 10},     {"-0.4", 0, 0},
                 {"1.005", 2, 1.01},  {"0.125", 2, 0.13}, {"999.995", 2, 1000}, {"-0.005", 2, -0.01},
                 {"25e-1", 0, 3},     {"0.05e1", 0, 1},  {"12", 2, 12},      {"1e3", 0, 1000},
                 {"0.0004", 2, 0},    {"123.456", 2, 123.46}, {"2.5e+0", 0, 3}, {"1e+20", 2, 1e20}};
    for (const auto& c : cases) {
        double v = -7;
        EXPECT_TRUE(text::rounded_number(QString::fromLatin1(c.text), c.places, v)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text << " to " << c.places << " places";
    }
    double v = 0;
    // The no-break space in front makes the text unreadable as a number, as it does for
    // whole_number.
    EXPECT_FALSE(text::rounded_number(QString::fromUtf8("\u00A02.5"), 0, v));
}

}  // namespace

// A typed number is read wholly; a refusal quotes the text and names what cannot be seen in it.
TEST(TypedNumber, ReadsWhollyAndNamesWhatCannotBeSeen)
{
    const struct {
        const char16_t* text;
        // Whether fractions are refused. "2.5" is read when this is false, and "2.0" passes even
        // when it is true because its value is whole.
        bool whole;
        const char16_t* refusal;  // empty: read, as `value`
        double value;
    } cases[] = {
        {u"1500", true, u"", 1500},
        {u" 500 ", true, u"", 500},
        {u"+100", true, u"", 100},
        {u"1e3", true, u"", 1000},
        {u"2.0", true, u"", 2},
        {u"2.5", false, u"", 2.5},
        {u"2.5", true, u"The box HP holds \"2.5\", which is not a whole number.", 0},
        {u"1,500", true, u"The box HP holds \"1,500\", which is not a number.", 0},
        {u"12abc", false, u"The box HP holds \"12abc\", which is not a number.", 0},
        {u"2 000", true, u"The box HP holds \"2 000\", which is not a number.", 0},
        {u"1'500", true, u"The box HP holds \"1'500\", which is not a number.", 0},
        {u"", true, u"The box HP holds \"\", which is not a number.", 0},
        {u"\u00A01500", true,
         u"The box HP holds \"\u00A01500\" (with a no-break space (U+00A0) in it), which is not a number.", 0},
        {u"1\u200B500\u202F", true,
         u"The box HP holds \"1\u200B500\u202F\" (with a zero-width space (U+200B) and a narrow no-break space "
         u"(U+202F) in it), which is not a number.",
         0},
        {u"1\t5", true, u"The box HP holds \"1\t5\" (with a tab (U+0009) in it), which is not a number.", 0},
    };
    for (const auto& c : cases) {
        const QString s = QString::fromUtf16(c.text);
        double v = -7;
        // An empty return text means the number was read; otherwise the text is the complete
        // message, beginning with the caller's name for the box. An ordinary space, as in "2 000",
        // is refused without being named, since the quoted text already shows it.
        const QString refusal = text::typed_number(QStringLiteral("The box HP"), s, c.whole, v);
        EXPECT_EQ(refusal, QString::fromUtf16(c.refusal)) << s.toStdString();
        if (refusal.isEmpty()) {
            EXPECT_EQ(v, c.value) << s.toStdString();
        }
    }
}

TEST(UnseenCharacters, NamesEachOnceInTheOrderMet)
{
    EXPECT_EQ(text::unseen_characters(QStringLiteral("a b")), QString());
    // The no-break space occurs twice but is named once, at its first place. Commas separate the
    // names, with "and" before the last.
    EXPECT_EQ(text::unseen_characters(QString::fromUtf16(u"\u00A0x\u00A0\u3000\uFEFF")),
              "a no-break space (U+00A0), an ideographic space (U+3000) and a zero-width no-break space (U+FEFF)");
    // Characters without a name of their own fall back to a general word, and the code point tells
    // them apart.
    EXPECT_EQ(text::unseen_characters(QString::fromUtf16(u"\u2003")), "a space (U+2003)");
    EXPECT_EQ(text::unseen_characters(QString::fromUtf16(u"\u0001")), "an invisible character (U+0001)");
}

// What counts is the decimals the value needs, not those written: "2.50" fits one place and
// "-0.000" fits none. An exponent counts as well, so "1e-3" needs three. A text that is not wholly
// a number is not within any places.
TEST(WithinPlaces, CountsTheDecimalsAValueNeeds)
{
    const struct {
        const char* text;
        int places;
        bool within;
    } cases[] = {{"2", 0, true},     {"2.0", 0, true},   {"2.5", 0, false}, {"2.50", 1, true}, {"2.55", 1, false},
                 {"1e-2", 2, true},  {"1e-3", 2, false}, {"-0.000", 0, true}, {"12abc", 2, false}};
    for (const auto& c : cases)
        EXPECT_EQ(text::within_places(QString::fromUtf8(c.text), c.places), c.within) << c.text;
}
