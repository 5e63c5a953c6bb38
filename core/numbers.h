#pragma once

#include <string>
#include <string_view>

// The number rules the program's users know from its first platform: a
// strict text-to-number grammar with its own messages, and two ways of
// writing a number. Only the decimal separator comes from the locale.
namespace core {

// Converts an entry's text. Accepts plain spaces, an optional sign, digits
// with an optional decimal separator, an optional exponent, plain spaces.
// Throws PlatformError "'TEXT' is not a valid floating point value" for any
// other text and "Floating point overflow" for a value beyond a double;
// a value too small for a double becomes 0. The exponent counts in full,
// leading zeros and all. A text of more than 200 characters is quoted by its
// first 60 and an ellipsis.
double textToFloat(std::string_view text, std::string_view decimalSeparator);

// An entry's text as a message quotes it: whole up to 200 characters, a longer one by its first
// 60 and an ellipsis.
std::string quotable(std::string_view text);

// General format: at most `precision` significant digits, no trailing zeros,
// scientific form ("1E15", "1E-5") only for very large or small values, the
// exponent padded with zeros to `exponentDigits`. The text reads back through
// textToFloat as the number it shows, with one exception: a double within half
// a unit of the last written digit of the largest double (1.79769313486232E308
// with 15 digits) is written rounded up beyond the double range, and its text
// reads back as "Floating point overflow", as it always has.
std::string formatGeneral(double value, int precision, std::string_view decimalSeparator,
                          int exponentDigits = 0);

// Fixed format: rounds half away from zero to `digits` decimals but to no
// more than `precision` significant digits; a value that rounds to zero loses
// its sign; a value with more than `precision` digits before the separator is
// written in the general format with a three-digit exponent.
std::string formatFixed(double value, int precision, int digits, std::string_view decimalSeparator);

} // namespace core
