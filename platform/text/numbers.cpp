/*
 * Reads numbers from text, writes numbers as text and words the refusal of text that is not a
 * number. number_end() is the shared scanner: leading_number() takes whatever prefix it accepts,
 * while number_core() demands that it reach the last non-blank character, and whole_number() and
 * rounded_number() build on that. rounded_number() rounds the decimal digits of the text, whereas
 * to_int32() and cint() round a double. typed_number() tests with whole_number() and shows the
 * refused text through quoted(), which names characters the reader cannot see.
 */
#include "numbers.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

namespace text {

Overflow::Overflow(double v)
    : std::runtime_error("value out of the 32-bit integer range: " + std::to_string(v))
{
}

namespace {

// ASCII digits only; QChar::isDigit() would also accept the digits of other scripts.
bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }

qsizetype skip_digits(const QString& s, qsizetype i)
{
    while (i < s.size() && is_digit(s[i]))
        ++i;
    return i;
}

// End of the longest decimal number that starts at i (i when there is none).
qsizetype number_end(const QString& s, qsizetype i)
{
    const qsizetype start = i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    const qsizetype int_start = i;
    i = skip_digits(s, i);
    bool digits = i > int_start;
    if (i < s.size() && s[i] == u'.') {
        const qsizetype frac_end = skip_digits(s, i + 1);
        // Digits on one side of the point are enough, so "1." and ".5" are numbers. A lone "." or
        // "+." has none, and the function returns start.
        digits = digits || frac_end > i + 1;
        i = frac_end;
    }
    if (!digits)
        return start;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype e = i + 1;
        if (e < s.size() && (s[e] == u'+' || s[e] == u'-'))
            ++e;
        const qsizetype exp_end = skip_digits(s, e);
        // An "e" counts only with digits behind it: in "2em" or "2e+" the number ends after the
        // "2".
        if (exp_end > e)
            i = exp_end;
    }
    return i;
}

}  // namespace

double leading_number(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    const qsizetype end = number_end(s, i);
    if (end == i)
        return 0.0;
    QString part = s.mid(i, end - i);
    if (part.startsWith(u'+'))
        part.remove(0, 1);
    // QString::toDouble always reads "." as the decimal point.
    return part.toDouble();
}

namespace {

// The blanks a MariaDB or MySQL server skips around a number it reads from a text: ASCII white space only. A
// no-break space (U+00A0, U+2007, U+202F, U+3000 ...) is no blank to it: "\u00A012" is refused by a strict
// server and stored as 0 by a lenient one.
bool is_server_blank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The number part of `s` without the blanks the server skips around it; empty when it is not a number wholly.
QString number_core(const QString& s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && is_server_blank(s[from]))
        ++from;
    while (to > from && is_server_blank(s[to - 1]))
        --to;
    // The scan runs over s itself but cannot go past to, because only blanks follow there.
    // Stopping short of it, as in "12abc", means the text is not wholly a number.
    if (from == to || number_end(s, from) != to)
        return {};
    return s.mid(from, to - from);
}

// "1", "+1.5", ".5", "1.", "-2e3" as a double.
double core_value(QString core, bool& ok)
{
    if (core.startsWith(u'+'))
        core.remove(0, 1);
    // Drops a point that has no digit after it: "1." becomes "1" and "1.e3" becomes "1e3", while
    // "1.5" keeps its point.
    if (core.endsWith(u'.') || core.contains(QLatin1String(".e"), Qt::CaseInsensitive))
        core.replace(QRegularExpression(QStringLiteral("\\.(?=[eE]|$)")), QString());
    return core.toDouble(&ok);
}

}  // namespace

bool whole_number(const QString& s, double& out)
{
    const QString core = number_core(s);
    bool ok = false;
    // out is written even when the function returns false, with 0 when there is no number core, so
    // callers must go by the result.
    out = core.isEmpty() ? 0.0 : core_value(core, ok);
    return ok && std::isfinite(out);
}

namespace {

// "99" + 1 = "100"; "" + 1 = "1".
QString plus_one(QString digits)
{
    // Trailing nines become zeros until a digit can take the carry: "199" turns into "100" on the
    // way and ends as "200". The text grows only when it is all nines or empty.
    qsizetype i = digits.size() - 1;
    for (; i >= 0 && digits[i] == u'9'; --i)
        digits[i] = u'0';
    if (i < 0)
        return u'1' + digits;
    digits[i] = QChar(digits[i].unicode() + 1);
    return digits;
}

}  // namespace

// Rounds by cutting the digit text, so the binary form of the double cannot tip a half. "1.005"
// with 2 places gives digits "1005", point 1 and keep 3; the dropped "5" raises "100" to "101",
// which is read back as 101e-2, or 1.01.
bool rounded_number(const QString& s, int places, double& out)
{
    QString core = number_core(s);
    bool ok = false;
    const double exact = core.isEmpty() ? 0.0 : core_value(core, ok);
    // A refusal leaves out untouched here, unlike in whole_number().
    if (!ok || !std::isfinite(exact))
        return false;
    // The sign is set aside so that rounding works on the magnitude, which sends halves away from
    // zero: "-2.5" becomes "25", then "3", then -3.
    const bool negative = core.startsWith(u'-');
    if (core.startsWith(u'-') || core.startsWith(u'+'))
        core.remove(0, 1);
    qlonglong exponent = 0;
    if (const qsizetype e = core.indexOf(u'e', 0, Qt::CaseInsensitive); e >= 0) {
        exponent = core.mid(e + 1).toLongLong();
        core.truncate(e);
    }
    const qsizetype dot = core.indexOf(u'.');
    QString digits = core;
    if (dot >= 0)
        digits.remove(dot, 1);
    // digits[0, point) is the whole part; the first dropped digit decides.
    const qlonglong point = (dot >= 0 ? dot : core.size()) + exponent;
    // The exponent only shifts the point. "12.5e-1" has digits "125" and point 1, so 1 place keeps
    // two digits, and the dropped "5" makes "12" into "13", giving 1.3.
    const qlonglong keep = point + places;
    // No digit would be dropped, so the value already parsed is the answer.
    if (keep >= digits.size()) {
        out = exact;
        return true;
    }
    QString kept = keep > 0 ? digits.left(keep) : QString();
    // With keep at 0 the first digit decides alone: ".5" to 0 places gives 1. A negative keep
    // means the first dropped digit is an implied zero, so ".5e-2" gives 0.
    if (keep >= 0 && digits[keep] >= u'5')
        kept = plus_one(kept);
    const QString text = (negative ? QStringLiteral("-") : QString()) + (kept.isEmpty() ? QStringLiteral("0") : kept) +
                         QStringLiteral("e") + QString::number(-places);
    out = text.toDouble();
    return true;
}

bool to_int32(double v, qint32& out)
{
    // NaN compares false with both limits, so the range test below would let it through to the
    // cast.
    if (std::isnan(v))
        return false;
    const double r = std::nearbyint(v);  // default rounding: halves to even
    // The range is tested after rounding: 2147483647.4 rounds down and fits, while 2147483647.5
    // rounds to 2147483648 and is refused.
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return false;
    out = qint32(r);
    return true;
}

qint32 cint(double v)
{
    qint32 out = 0;
    // NaN throws too, since to_int32() refuses it.
    if (!to_int32(v, out))
        throw Overflow(v);
    return out;
}

namespace {

QString format_number(double v, int digits)
{
    if (v == 0.0)
        return QStringLiteral("0");  // also for -0
    // The 'g' format changes to an exponent below 0.0001 or when the exponent reaches the digit
    // count, so with 15 digits 1e14 stays plain and 1e15 does not. The limit also hides binary
    // noise: 0.1 + 0.2 shows as "0.3".
    QString s = QString::number(v, 'g', digits);
    const qsizetype e = s.indexOf(u'e');
    if (e < 0)
        return s;
    // "1e+15" -> "1E+15", "1e-5" -> "1E-05"
    QString exponent = s.mid(e + 2);
    while (exponent.size() < 2)
        exponent.prepend(u'0');
    return s.left(e) + u'E' + s[e + 1] + exponent;
}

}  // namespace

QString number_text(double v) { return format_number(v, 15); }

QString variant_text(const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
        return number_text(v.toDouble());
    // Shown with 15 digits, a float holding 0.1 would read 0.100000001490116.
    case QMetaType::Float:  // single precision shows 7 digits
        return format_number(v.toFloat(), 7);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

}  // namespace text

namespace text {

bool within_places(const QString& s, int places)
{
    double exact = 0, rounded = 0;
    // Rounding changes the value only if it drops something other than zeros: "2.50" with 1 place
    // gives 25e-1, equal to 2.5, but "2.55" gives 2.6.
    return whole_number(s, exact) && rounded_number(s, places, rounded) && rounded == exact;
}

namespace {

// The name of a character that cannot be seen or looks like an ordinary blank; empty for any other.
QString unseen_name(char32_t c)
{
    static const QHash<char32_t, QString> names = {
        {0x0009, QStringLiteral("tab")},
        {0x000A, QStringLiteral("line feed")},
        {0x000B, QStringLiteral("vertical tab")},
        {0x000C, QStringLiteral("form feed")},
        {0x000D, QStringLiteral("carriage return")},
        {0x0085, QStringLiteral("next-line character")},
        {0x00A0, QStringLiteral("no-break space")},
        {0x00AD, QStringLiteral("soft hyphen")},
        {0x1680, QStringLiteral("ogham space mark")},
        {0x2007, QStringLiteral("figure space")},
        {0x2009, QStringLiteral("thin space")},
        {0x200A, QStringLiteral("hair space")},
        {0x200B, QStringLiteral("zero-width space")},
        {0x200C, QStringLiteral("zero-width non-joiner")},
        {0x200D, QStringLiteral("zero-width joiner")},
        {0x2028, QStringLiteral("line separator")},
        {0x2029, QStringLiteral("paragraph separator")},
        {0x202F, QStringLiteral("narrow no-break space")},
        {0x205F, QStringLiteral("medium mathematical space")},
        {0x2060, QStringLiteral("word joiner")},
        {0x3000, QStringLiteral("ideographic space")},
        {0xFEFF, QStringLiteral("zero-width no-break space")},
    };
    if (const auto it = names.constFind(c); it != names.constEnd())
        return *it;
    // Characters outside the table get a general name by category: U+2003 is a "space", U+0007 an
    // "invisible character".
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
        return c == U' ' ? QString() : QStringLiteral("space");
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return QStringLiteral("invisible character");
    default:
        return {};
    }
}

}  // namespace

QString unseen_characters(const QString& s)
{
    QStringList named;
    QList<char32_t> seen;
    // UCS-4 makes a character outside the basic plane one code point instead of two surrogates.
    for (const char32_t c : s.toUcs4()) {
        const QString name = unseen_name(c);
        if (name.isEmpty() || seen.contains(c))
            continue;
        seen << c;
        const QString code = QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
        // name[0] exists because empty names were skipped above.
        const bool vowel = QStringLiteral("aeiou").contains(name[0]);
        named << QStringLiteral("%1 %2 (U+%3)").arg(vowel ? u"an" : u"a", name, code);
    }
    // value(0) gives an empty string when the list is empty.
    if (named.size() < 2)
        return named.value(0);
    const QString last = named.takeLast();
    return named.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString quoted(const QString& s)
{
    const QString unseen = unseen_characters(s);
    const QString q = u'"' + s + u'"';
    return unseen.isEmpty() ? q : q + QStringLiteral(" (with %1 in it)").arg(unseen);
}

QString typed_number(const QString& where, const QString& text, bool whole, double& out)
{
    // This call also fills out and refuses infinities, so the floor test below sees a finite
    // value. When that test refuses "1.5", out still holds 1.5.
    if (!whole_number(text, out))
        return QStringLiteral("%1 holds %2, which is not a number.").arg(where, quoted(text));
    if (whole && out != std::floor(out))
        return QStringLiteral("%1 holds %2, which is not a whole number.").arg(where, quoted(text));
    return {};
}

}  // namespace text
