#include "numbers.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace text {

Overflow::Overflow(double v)
    : std::runtime_error("value out of the 32-bit integer range: " + std::to_string(v))
{
}

namespace {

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

bool whole_number(const QString& s, double& out)
{
    static const QLocale c_locale = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::RejectGroupSeparator);
        return l;
    }();
    bool ok = false;
    out = c_locale.toDouble(s.trimmed(), &ok);
    return ok && std::isfinite(out);
}

bool to_int32(double v, qint32& out)
{
    if (std::isnan(v))
        return false;
    const double r = std::nearbyint(v);  // default rounding: halves to even
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return false;
    out = qint32(r);
    return true;
}

qint32 cint(double v)
{
    qint32 out = 0;
    if (!to_int32(v, out))
        throw Overflow(v);
    return out;
}

namespace {

QString format_number(double v, int digits)
{
    if (v == 0.0)
        return QStringLiteral("0");  // also for -0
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
