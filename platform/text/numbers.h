#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <stdexcept>

namespace text {

// Thrown by cint() when a value does not fit a 32-bit signed integer.
class Overflow : public std::runtime_error {
public:
    explicit Overflow(double v);
};

// The number a text starts with: leading blanks skipped, then the longest
// leading part that reads as a decimal number ("." as decimal point in every
// locale, optional sign and exponent). Empty or non-numeric text gives 0.
double leading_number(const QString& s);

// The number a text reads as wholly, as a MariaDB or MySQL server reads it: the blanks it skips around the
// number (ASCII white space; no no-break space or other Unicode blank), "." as decimal point, no group
// separators; false for an empty text, a text such as "12abc" or "\u00A012", and infinities.
bool whole_number(const QString& s, double& out);

// The number a text reads as wholly (as whole_number), rounded to `places` decimals on its own decimal digits,
// halves away from zero, as the server rounds a number text it stores ("2.5" gives 3, "-2.5" -3, "1.005" with
// 2 places 1.01, "2.4999999999999999999" 2); false when the text is not a number.
bool rounded_number(const QString& s, int places, double& out);

// Rounds to the nearest integer, halves to even; false when out of range or NaN.
bool to_int32(double v, qint32& out);
// As to_int32, but throws Overflow when out of range.
qint32 cint(double v);

// A number as the program shows it: "1", "0.5", "-12.25"; up to 15
// significant digits; exponent form ("1E+15", "1E-05") only for very large
// or very small sizes.
QString number_text(double v);

// A field value as text: null gives "", integers plain, doubles through
// number_text (single-precision values with 7 digits), booleans
// "True"/"False", texts as they are.
QString variant_text(const QVariant& v);

}  // namespace text
