#include "core/numbers.h"

#include "core/errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace core {

namespace {

// The message quotes the text as typed, up to kQuotedWhole characters (UTF-8
// sequences, as the cells hold). A longer text, which no one types, is quoted
// by its first kQuotedStart characters and an ellipsis: laying out a box
// around a pasted megabyte took seconds, and the start stays short enough for
// the box to show the ellipsis and the closing quote on its first line.
constexpr std::size_t kQuotedWhole = 200;
constexpr std::size_t kQuotedStart = 60;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void throwNotANumber(std::string_view text) {
    throw PlatformError("'" + quotable(text) + "' is not a valid floating point value");
}

// Splits a number that std::to_chars wrote ("1.5e+20", "0.55") into its
// mantissa and the exponent in the form the platform writes it: capital E,
// no plus sign, at least `exponentDigits` digits.
std::string restyleExponent(const std::string& written, int exponentDigits) {
    const auto e = written.find('e');
    if (e == std::string::npos)
        return written;
    const std::string mantissa = written.substr(0, e);
    const bool negative = written[e + 1] == '-';
    std::string digits = written.substr(e + 2);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    while (static_cast<int>(digits.size()) < exponentDigits)
        digits.insert(0, "0");
    return mantissa + 'E' + (negative ? "-" : "") + digits;
}

// The value of a signed run of exponent digits, leading zeros and all. Past
// 10^17 only the sign matters, so the value stops growing there and a
// thousand-digit exponent cannot overflow.
long long exponentValue(std::string_view exponent) {
    constexpr long long kCap = 100'000'000'000'000'000;
    long long value = 0;
    for (const char c : exponent)
        if (isDigit(c))
            value = std::min(value * 10 + (c - '0'), kCap);
    return !exponent.empty() && exponent[0] == '-' ? -value : value;
}

std::string withSeparator(std::string text, std::string_view decimalSeparator) {
    const auto point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
    return text;
}

} // namespace

std::string quotable(std::string_view text) {
    std::size_t characters = 0;
    std::size_t start = text.size(); // where character kQuotedStart + 1 begins
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue; // continues a character
        if (characters == kQuotedStart)
            start = i;
        if (characters == kQuotedWhole)
            return std::string(text.substr(0, start)) + "\xE2\x80\xA6"; // U+2026, the ellipsis
        ++characters;
    }
    return std::string(text);
}

double textToFloat(std::string_view text, std::string_view decimalSeparator) {
    std::size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    const auto takeDigits = [&] {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        return std::string(text.substr(start, i - start));
    };
    const auto takeSign = [&] {
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            return text[i++] == '-' ? std::string("-") : std::string();
        return std::string();
    };

    skipSpaces();
    const std::string sign = takeSign();
    const std::string integer = takeDigits();
    std::string fraction;
    if (!decimalSeparator.empty() && text.substr(i, decimalSeparator.size()) == decimalSeparator) {
        i += decimalSeparator.size();
        fraction = takeDigits();
    }
    if (integer.empty() && fraction.empty())
        throwNotANumber(text);
    std::string exponent;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        exponent = takeSign();
        const std::string digits = takeDigits();
        if (digits.empty())
            throwNotANumber(text);
        exponent += digits;
    }
    skipSpaces();
    if (i != text.size())
        throwNotANumber(text);

    // The number rewritten in the one form std::from_chars reads.
    const std::string ascii = integer + '.' + fraction + (exponent.empty() ? "" : 'e' + exponent);
    double value = 0.0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small: the power of ten of the first significant
        // digit tells which, counted with the whole exponent.
        const auto lead = integer.find_first_not_of('0');
        const auto fractionLead = fraction.find_first_not_of('0');
        long long leadPower = 0;
        if (lead != std::string::npos)
            leadPower = static_cast<long long>(integer.size() - lead) - 1;
        else if (fractionLead != std::string::npos)
            leadPower = -static_cast<long long>(fractionLead) - 1;
        const bool zero = lead == std::string::npos && fractionLead == std::string::npos;
        if (!zero && leadPower + exponentValue(exponent) > 0)
            throw PlatformError(kOverflow);
        value = 0.0; // too small for a double
    } else if (error != std::errc() || end != ascii.data() + ascii.size()) {
        throwNotANumber(text);
    }
    if (std::isinf(value))
        throw PlatformError(kOverflow);
    return sign == "-" ? -value : value;
}

std::string formatGeneral(double value, int precision, std::string_view decimalSeparator,
                          int exponentDigits) {
    if (value == 0.0)
        return "0"; // never "-0"
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return withSeparator(restyleExponent(std::string(buffer, result.ptr), exponentDigits),
                         decimalSeparator);
}

std::string formatFixed(double value, int precision, int digits,
                        std::string_view decimalSeparator) {
    // The platform rounds the decimal expansion held to 18 significant digits.
    constexpr int kHeldDigits = 18;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, kHeldDigits - 1);
    const std::string scientific(buffer, written.ptr);
    const auto e = scientific.find('e');
    std::string held = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    int integerDigits = std::atoi(scientific.c_str() + e + 1) + 1; // digits before the point

    std::string kept; // the significant digits that survive rounding
    const int keep = value == 0.0 ? -1 : std::min(precision, integerDigits + digits);
    if (keep >= 0) {
        kept = held.substr(0, keep);
        if (held[keep] >= '5') {
            int position = keep - 1;
            while (position >= 0 && kept[position] == '9')
                kept[position--] = '0';
            if (position >= 0) {
                ++kept[position];
            } else {
                kept.insert(0, "1");
                ++integerDigits;
            }
        }
    }
    if (kept.find_first_not_of('0') == std::string::npos) {
        std::string zero = "0";
        if (digits > 0)
            zero += std::string(decimalSeparator) + std::string(digits, '0');
        return zero;
    }
    if (integerDigits > precision)
        return formatGeneral(value, precision, decimalSeparator, 3);

    const auto digitAt = [&](int index) { // index 0 is the first digit before the point
        return index >= 0 && index < static_cast<int>(kept.size()) ? kept[index] : '0';
    };
    std::string text = value < 0 ? "-" : "";
    if (integerDigits <= 0)
        text += '0';
    for (int index = 0; index < integerDigits; ++index)
        text += digitAt(index);
    if (digits > 0) {
        text += decimalSeparator;
        for (int index = integerDigits; index < integerDigits + digits; ++index)
            text += digitAt(index);
    }
    return text;
}

} // namespace core
