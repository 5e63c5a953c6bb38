#pragma once

#include <string>
#include <string_view>

// The number rules the program's users know from its first platform: a
// strict text-to-number grammar with its own messages, and two ways of
// writing a number. Only the decimal separator comes from the locale.
namespace platform {

// Converts an entry's text. Accepts plain spaces, an optional sign, digits
// with an optional decimal separator, an optional exponent, plain spaces.
// Throws PlatformError "'TEXT' is not a valid floating point value" for any
// other text and "Floating point overflow" for a value beyond a double;
// a value too small for a double becomes 0.
double textToFloat(std::string_view text, std::string_view decimalSeparator);

// General format: at most `precision` significant digits, no trailing zeros,
// scientific form ("1E15", "1E-5") only for very large or small values, the
// exponent padded with zeros to `exponentDigits`.
std::string formatGeneral(double value, int precision, std::string_view decimalSeparator,
                          int exponentDigits = 0);

// Fixed format: rounds half away from zero to `digits` decimals but to no
// more than `precision` significant digits; a value that rounds to zero loses
// its sign; a value with more than `precision` digits before the separator is
// written in the general format with a three-digit exponent.
std::string formatFixed(double value, int precision, int digits, std::string_view decimalSeparator);

} // namespace platform
