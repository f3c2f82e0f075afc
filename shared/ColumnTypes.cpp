/*
 * Turns the server's description of table columns into ranges and limits, and measures values
 * against them before they are sent. The first lookup runs one query, converts each row into a
 * Type and caches it under a lower-case "table.column" key; later lookups read that cache until it
 * is forgotten. A check settles NULL first, then texts by length and character set, then numbers
 * by the value the server would store after rounding. Its answer is a reason in words, empty for a
 * fit, which the refusal functions wrap into a message. Only the character set check may go back
 * to the server, through the connection handed over by the latest lookup.
 */
#include "ColumnTypes.h"

#include "Recordset.h"
#include "numbers.h"

#include <QLocale>
#include <QRegularExpression>
#include <cfloat>
#include <cmath>

namespace column_types {

namespace {

// Gives 0 for every type that is not an integer, which from_schema reads as "try the next kind".
int integer_bits(const QString& data_type)
{
    static const QHash<QString, int> bits = {
        {"tinyint", 8}, {"smallint", 16}, {"mediumint", 24}, {"int", 32}, {"integer", 32}, {"bigint", 64}};
    return bits.value(data_type.toLower(), 0);
}

// "(m,d)" of a column type such as "float(7,2) unsigned"; false when it has none.
bool digits_of(const QString& column_type, int& m, int& d)
{
    // Needs both numbers, so "int(11)" does not match. On a failed match m and d stay as the
    // caller set them, and scale_of relies on that for its 0.
    static const QRegularExpression re(QStringLiteral("\\((\\d+),(\\d+)\\)"));
    const QRegularExpressionMatch match = re.match(column_type);
    if (!match.hasMatch())
        return false;
    m = match.captured(1).toInt();
    d = match.captured(2).toInt();
    return true;
}

void set_decimal_range(Type& t, int m, int d, bool is_unsigned)
{
    // For (5,2) this is 10^3 - 10^-2 = 999.99, the largest number of five digits with two of them
    // after the point.
    t.hi = std::pow(10.0, m - d) - std::pow(10.0, -d);
    t.lo = is_unsigned ? 0 : -t.hi;
}

bool single_byte_charset(const QString& charset)
{
    // An empty name counts as not single-byte, so length_of then measures a byte-limited column in
    // UTF-8 bytes.
    const QString c = charset.toLower();
    return !c.isEmpty() && !c.startsWith(QLatin1String("utf")) && !c.startsWith(QLatin1String("ucs")) &&
           c != QLatin1String("big5") && c != QLatin1String("gbk") && c != QLatin1String("gb2312") &&
           c != QLatin1String("sjis") && c != QLatin1String("ujis") && c != QLatin1String("euckr") &&
           c != QLatin1String("cp932") && c != QLatin1String("eucjpms") && c != QLatin1String("gb18030");
}

// A text of digits with an optional sign, compared with an integer column's range exactly (a double cannot
// tell 2^63 - 1 from 2^63); nullopt for any other text.
std::optional<bool> whole_text_fits(const Type& t, const QString& s)
{
    static const QRegularExpression digits(QStringLiteral("^[ \\t-\\r]*[+-]?[0-9]+[ \\t-\\r]*$"));
    if (!digits.match(s).hasMatch())
        return std::nullopt;
    const QString n = s.trimmed();
    bool ok = false;
    const qlonglong v = n.toLongLong(&ok);
    // The test for v < 0 comes before the cast, since a negative number cast to unsigned would
    // turn into a huge one.
    if (ok)
        return v >= t.int_lo && (v < 0 || qulonglong(v) <= t.int_hi);
    // Reached when the digits overflow a signed 64-bit number: 18446744073709551615 still fits an
    // unsigned bigint, while digits too long for this as well do not fit.
    const qulonglong u = n.toULongLong(&ok);
    return ok && u <= t.int_hi;
}

qlonglong length_of(const Type& t, const QString& s)
{
    // Counts code points, not QString's UTF-16 units: an emoji beyond U+FFFF is one character
    // here, though size() would say two. A byte-limited column in a multi-byte set counts UTF-8
    // bytes instead, so "é" takes two.
    if (!t.counts_bytes || t.single_byte)
        return s.toUcs4().size();
    return s.toUtf8().size();
}

}  // namespace

// The data type picks the kind, and a reported maximum length marks the texts among the rest. A
// type that matches no branch, such as a date, stays Kind::Other without a range, and misfit lets
// its values through.
Type from_schema(const QString& name, const QString& data_type, const QString& column_type, const QVariant& max_chars,
                 const QVariant& octets, const QVariant& precision, const QVariant& scale, const QString& charset,
                 bool nullable)
{
    Type t;
    t.name = name;
    t.column_type = column_type;
    t.nullable = nullable;
    t.charset = charset;
    const QString dt = data_type.toLower();
    const bool is_unsigned = column_type.contains(QLatin1String("unsigned"), Qt::CaseInsensitive);
    if (const int bits = integer_bits(dt)) {
        t.kind = Kind::Integer;
        // For 8 bits: -128 to 127 signed, 0 to 255 unsigned. The 64-bit unsigned maximum is
        // written as ~0ULL because shifting a 64-bit value by 64 is undefined.
        t.int_lo = is_unsigned ? 0 : qlonglong(-(1ULL << (bits - 1)));
        t.int_hi = is_unsigned ? (bits == 64 ? ~0ULL : (1ULL << bits) - 1) : (1ULL << (bits - 1)) - 1;
        // Doubles are exact up to 32 bits only by luck of size; for a signed bigint 2^63 - 1
        // becomes 2^63, so int_lo and int_hi stay the true limits.
        t.lo = double(t.int_lo);
        t.hi = double(t.int_hi);
    } else if (dt == QLatin1String("decimal") || dt == QLatin1String("numeric")) {
        t.kind = Kind::Decimal;
        set_decimal_range(t, precision.toInt(), scale.toInt(), is_unsigned);
    } else if (dt == QLatin1String("float") || dt == QLatin1String("double") || dt == QLatin1String("real")) {
        t.kind = Kind::Real;
        int m = 0, d = 0;
        if (digits_of(column_type, m, d)) {
            set_decimal_range(t, m, d, is_unsigned);
        } else {
            t.hi = dt == QLatin1String("float") ? double(FLT_MAX) : DBL_MAX;
            t.lo = is_unsigned ? 0 : -t.hi;
        }
    } else if (!max_chars.isNull()) {
        t.kind = Kind::Text;
        // The endings also catch the sized variants, such as mediumtext and varbinary. These are
        // limited in bytes, so max_chars takes the octet length for them.
        t.counts_bytes = dt.endsWith(QLatin1String("text")) || dt.endsWith(QLatin1String("blob")) ||
                         dt.endsWith(QLatin1String("binary"));
        t.single_byte = single_byte_charset(charset);
        t.max_chars = t.counts_bytes ? octets.toLongLong() : max_chars.toLongLong();
    }
    return t;
}

QString what_it_holds(const Type& t)
{
    switch (t.kind) {
    case Kind::Integer:
        return QStringLiteral("whole numbers from %1 to %2").arg(QString::number(t.int_lo), QString::number(t.int_hi));
    case Kind::Decimal:
    case Kind::Real:
        return QStringLiteral("numbers from %1 to %2").arg(text::number_text(t.lo), text::number_text(t.hi));
    case Kind::Text:
        // With one byte a character the byte limit is also the character limit, so the plainer
        // wording is right for it.
        return t.counts_bytes && !t.single_byte ? QStringLiteral("at most %1 bytes of text").arg(t.max_chars)
                                                : QStringLiteral("at most %1 characters").arg(t.max_chars);
    case Kind::Other:
        break;
    }
    return t.column_type;
}

namespace {

int scale_of(const Type& t)
{
    int m = 0, d = 0;
    digits_of(t.column_type, m, d);
    return d;
}

// The decimals a column keeps: a decimal's scale, a float's or double's declared one ("float(14,6)"); none for a
// float without one.
std::optional<int> places_kept(const Type& t)
{
    int m = 0, d = 0;
    if (t.kind == Kind::Decimal)
        return scale_of(t);
    // "float(14,6)" gives 6. A plain "float" gives nullopt, and misfit then sets no limit on the
    // decimals.
    if (t.kind == Kind::Real && digits_of(t.column_type, m, d))
        return d;
    return std::nullopt;
}

}  // namespace

bool typed_number(const QString& text, double& value) { return text::whole_number(text, value); }

QString misfit(const Type& t, const QVariant& value)
{
    // A NOT NULL column of another kind gets no objection here; the server decides on it.
    if (value.isNull())
        return t.nullable || t.kind == Kind::Other ? QString() : QStringLiteral("the column takes no empty value");
    if (t.kind == Kind::Text) {
        const qlonglong n = length_of(t, value.toString());
        // Length is checked first, so a text that is too long is refused without asking the server
        // about its characters.
        if (t.max_chars >= 0 && n > t.max_chars)
            return QStringLiteral("it holds %1").arg(what_it_holds(t));
        return unheld_character(t, value.toString());
    }
    if (!t.is_number())
        return {};
    const QString holds = QStringLiteral("it holds %1").arg(what_it_holds(t));
    double v = 0;
    double stored = 0;
    // The variant's type separates typed from computed values: the text "3.5" is refused for an
    // integer column, while the double 3.5 is judged as the 4 it is stored as.
    if (value.typeId() == QMetaType::QString) {
        if (!typed_number(value.toString(), v))
            return QStringLiteral("it holds numbers");
        // A typed value is never rounded: a fraction for a whole-number column, or more decimals than a
        // decimal column keeps, is refused.
        if (t.kind == Kind::Integer && v != std::floor(v))
            return holds;
        if (const std::optional<int> places = places_kept(t);
            places && !text::within_places(value.toString(), *places))
            return QStringLiteral("it keeps %1 decimal places").arg(*places);
        // Plain digits are settled here on the exact limits. Forms such as "1e3" or "3.0" give
        // nullopt and go on to the comparison in doubles.
        if (t.kind == Kind::Integer)
            if (const std::optional<bool> fits = whole_text_fits(t, value.toString()))
                return *fits ? QString() : holds;
        stored = stored_number(t, value.toString());
    } else {
        v = value.toDouble();
        stored = stored_number(t, v);
    }
    // The rounded value is compared, not the one sent: for an unsigned tinyint the double 255.4 is
    // stored as 255 and fits, while 255.5 becomes 256 and does not. NaN would pass both
    // comparisons, hence the test for a finite number.
    if (!std::isfinite(v) || stored < t.lo || stored > t.hi)
        return holds;
    if (t.kind == Kind::Decimal && t.lo == 0 && v < 0)
        return holds;  // an unsigned decimal refuses a negative value before it rounds it (-0.004)
    // Only 64-bit columns reach 2^53, so a smaller column still accepts its own maximum, such as
    // 255.
    if (t.kind == Kind::Integer && stored == t.hi && t.int_hi >= (1ULL << 53))
        return holds;  // a double this large is past the range of a 64-bit column, or cannot be told from it
    return {};
}


double stored_number(const Type& t, double v)
{
    if (t.kind == Kind::Integer)
        return std::nearbyint(v);  // halves to even: 2.5 is stored as 2, -0.5 as 0
    if (t.kind == Kind::Decimal) {
        // The server takes the double's shortest decimal form and rounds that (1.005 as 1.01).
        double rounded = v;
        // The double nearest 1.005 lies slightly below it, so rounding it in binary would give
        // 1.00; its shortest form "1.005" rounds to 1.01.
        text::rounded_number(QString::number(v, 'g', QLocale::FloatingPointShortest), scale_of(t), rounded);
        return rounded;
    }
    return v;
}

double stored_number(const Type& t, const QString& text)
{
    // Starts as NaN so that a text nobody can read does not pass for a stored 0.
    double v = std::nan("");
    if (t.kind == Kind::Integer || t.kind == Kind::Decimal)
        text::rounded_number(text, t.kind == Kind::Integer ? 0 : scale_of(t), v);
    else
        text::whole_number(text, v);
    return v;
}

// Expects a value that does not fit: the reason comes from a second call of misfit, and for a
// fitting value the sentence would end without one. misfit_refusal makes that test first.
QString refusal(const QString& where, const Type& t, const QVariant& value)
{
    const QString shown = value.isNull() ? QStringLiteral("\"(empty)\"") : text::quoted(text::variant_text(value));
    const QString head = where.isEmpty() ? QString() : where + QStringLiteral(": ");
    // All four texts go into one arg call, so a "%1" inside the user's value is not taken for a
    // placeholder.
    return QStringLiteral("%1\"%2\" cannot hold %3: %4.").arg(head, t.name, shown, misfit(t, value));
}

QString misfit_refusal(const QString& where, const std::optional<Type>& t, const QVariant& value)
{
    return t && !misfit(*t, value).isEmpty() ? refusal(where, *t, value) : QString();
}

QString unheld_character(const Type& t, const QString& s)
{
    // A null pointer means the set holds every character, or the column is no text, so there is
    // nothing to ask.
    if (!t.characters)
        return {};
    const QString set = t.characters->name();
    try {
        const std::optional<char32_t> c = t.characters->first_unheld(s);
        if (!c)
            return {};
        // Padded to at least four digits: 0xE9 becomes 00E9, and 0x1F600 keeps its five.
        const QString code = QString::number(uint(*c), 16).toUpper().rightJustified(4, u'0');
        return QStringLiteral("its character set %1 has no \"%2\" (U+%3)").arg(set, QString::fromUcs4(&*c, 1), code);
    } catch (const data::DbError& e) {
        // A failed question counts as a misfit, so a value that could not be checked is refused
        // with the server's message instead of passing.
        return QStringLiteral("the server did not tell which characters its character set %1 holds (%2)")
            .arg(set, e.message());
    }
}

std::optional<Type> ColumnTypes::of(const data::ConnectionPtr& conn, const QString& table, const QString& column)
{
    if (!loaded_)
        load(conn);
    // The sets hold their connection weakly and outlive single calls, so each lookup gives them
    // the caller's current one. Types handed out earlier share these sets and ask through it too.
    for (const auto& set : std::as_const(character_sets_))
        set->use(conn);
    const auto it = types_.constFind((table + u'.' + column).toLower());
    if (it == types_.constEnd())
        return std::nullopt;
    return *it;
}

QString ColumnTypes::misfit(const data::ConnectionPtr& conn, const QString& table, const QString& column,
                            const QVariant& value)
{
    const std::optional<Type> t = of(conn, table, column);
    // The namespace is spelled out because the member of the same name hides the free function.
    return t ? column_types::misfit(*t, value) : QString();
}

QString ColumnTypes::refusal(const data::ConnectionPtr& conn, const QString& table, const QString& column,
                             const QVariant& value, const QString& where)
{
    return misfit_refusal(where, of(conn, table, column), value);
}

QStringList ColumnTypes::without_transactions(const data::ConnectionPtr& conn, const QStringList& tables)
{
    if (!loaded_)
        load(conn);
    QStringList out;
    // Only tables listed in the constructor can be found, as load asks about no others. The result
    // keeps the order of the argument.
    for (const QString& t : tables)
        if (plain_.contains(t.toLower()))
            out << t.toLower();
    return out;
}

// Sets loaded_ last: when the query throws, it stays false and the next lookup reads again.
void ColumnTypes::load(const data::ConnectionPtr& conn)
{
    QString marks;
    QVariantList params;
    for (const QString& table : tables_) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        params << table;
    }
    types_.clear();
    plain_.clear();
    // An empty list would make "IN ()", which is a syntax error. The query is skipped and the
    // cache counts as loaded but empty.
    if (!params.isEmpty()) {
        data::Recordset rs;
        // With each table's engine: whether it keeps transactions is known before any save writes.
        rs.Open(QStringLiteral("SELECT c.TABLE_NAME, c.COLUMN_NAME, c.DATA_TYPE, c.COLUMN_TYPE, "
                               "c.CHARACTER_MAXIMUM_LENGTH, c.CHARACTER_OCTET_LENGTH, c.NUMERIC_PRECISION, "
                               "c.NUMERIC_SCALE, c.CHARACTER_SET_NAME, c.IS_NULLABLE, c.COLLATION_NAME, e.TRANSACTIONS "
                               "FROM information_schema.COLUMNS c JOIN information_schema.TABLES t ON t.TABLE_SCHEMA = "
                               "c.TABLE_SCHEMA AND t.TABLE_NAME = c.TABLE_NAME LEFT JOIN information_schema.ENGINES e "
                               "ON e.ENGINE = t.ENGINE WHERE c.TABLE_SCHEMA = DATABASE() AND c.TABLE_NAME IN (%1)")
                    .arg(marks),
                conn, data::CursorType::Static, data::LockType::ReadOnly, params);
        // Fields are read by position, so the numbers below must follow the order of the SELECT
        // list. The LEFT JOIN keeps columns whose table has no matching engine, such as a view's.
        for (; !rs.Eof(); rs.MoveNext()) {
            Type t = from_schema(rs.text(1), rs.text(2), rs.text(3), rs.Fields(4), rs.Fields(5), rs.Fields(6),
                                 rs.Fields(7), rs.text(8), rs.text(9) == QLatin1String("YES"));
            t.collation = rs.text(10);
            if (t.kind == Kind::Text && !t.charset.isEmpty() && !character_sets::holds_every_character(t.charset))
                t.characters = character_set(t.charset);
            types_.insert((rs.text(0) + u'.' + rs.text(1)).toLower(), t);
            // There is one row per column, so a table comes up many times and is added once.
            if (rs.text(11) == QLatin1String("NO") && !plain_.contains(rs.text(0).toLower()))
                plain_ << rs.text(0).toLower();
        }
    }
    loaded_ = true;
}

std::shared_ptr<character_sets::CharacterSet> ColumnTypes::character_set(const QString& name)
{
    // The lookup inserts a null pointer for a new name, which is filled below. Columns of the same
    // set thus share one object, and what the server told for one column serves the others.
    std::shared_ptr<character_sets::CharacterSet>& set = character_sets_[name.toLower()];
    if (!set)
        set = std::make_shared<character_sets::CharacterSet>(name.toLower());
    return set;
}

}  // namespace column_types
