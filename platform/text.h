#pragma once

#include <QString>

#include <cstdint>

namespace platform {

// The one conversion from double to integer: truncation toward zero, saturating at the 32-bit
// limits; NaN gives 0.
std::int32_t toInt(double value);

// The number at the start of a text: leading blanks, an optional sign, digits with an optional
// decimal point, an optional exponent ("1.5e3"). What follows is ignored; a text that does not
// start with a number reads as 0. Magnitudes past the double range read as infinity.
double Val(const QString& text);

// A whole-valued double is written without a decimal point ("0", "100", "-30"); other values with
// the fewest digits that read back (through Val) as the same double ("75.75", "0.1").
QString Str(double value);

// The number formatted by a pattern of '#' (a digit, shown only when significant), '0' (a digit,
// always shown), one '.' (always shown) and ',' (group thousands), rounding half away from zero to
// the pattern's decimals: Format(2.304, "#.##") = "2.3", Format(3, "#.##") = "3.",
// Format(999.02, "#") = "999", Format(0.003, "#") = "". Other pattern characters are copied.
QString Format(double value, const QString& pattern);

// Text equality ignoring letter case, the only comparison the program makes.
bool textEquals(const QString& a, const QString& b);

} // namespace platform
