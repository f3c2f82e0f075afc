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

// Whether the text reads wholly (as whole_number) as a number with no more than `places` decimals, once its
// trailing zeros are dropped ("2.50" has one, "1e-2" two, "2.0" none); false when it is not a number.
bool within_places(const QString& s, int places);

// The characters of `s` that cannot be seen or that look like an ordinary blank, each named once with its code
// point in the order met: "a no-break space (U+00A0)", "a tab (U+0009) and a zero-width space (U+200B)"; empty
// when it holds none (an ordinary space is seen between the quotes of a message and is not named).
QString unseen_characters(const QString& s);

// `s` between double quotes for a message, followed by " (with a no-break space (U+00A0) in it)" when it holds
// characters that cannot be seen.
QString quoted(const QString& s);

// Reads a number an operator typed into a box or a prompt that decides what is written (a value, an operand,
// a chance, a count, an id): the text must read wholly as a number (whole_number: only the server's blanks
// around it), and with `whole` it must be a whole number. Empty, with the value in `out`, when it is one; else
// the refusal "<where> holds "1,500", which is not a number." (or "..., which is not a whole number."), the
// text quoted as quoted() gives it. `where` names the box: "The box HP", "The Operand box".
QString typed_number(const QString& where, const QString& text, bool whole, double& out);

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
