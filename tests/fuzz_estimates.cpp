// Fuzz target over the number rules and the whole estimate sequence, without
// Qt: the same core functions the screens call, in the same order.
//
// Input: a header line, then one text per line: wavelength, spacing,
// F-number, then the estimate's cells. Header characters, each optional:
//   [0] estimate: T turned edge, S spherical aberration, L isolated defect
//   [1] first radio group's item ('0'..'2', anything else: none chosen)
//   [2] second radio group's item (turned edge only)
//   [3] grating position: I inside, O outside, anything else: none chosen
//   [4] decimal separator: ',' for a comma, anything else a point
//
// Every input must end in a result line, a warning or a platform message;
// anything else aborts. Every text is also run through the number rules
// alone and checked against the C library's reading of it.
#include "core/errors.h"
#include "core/formulas.h"
#include "core/numbers.h"
#include "core/pipeline.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::PlatformError;

[[noreturn]] void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "invariant broken: %s: [%.*s]\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

void check(bool holds, const char* what, std::string_view detail) {
    if (!holds)
        fail(what, detail);
}

const std::string kNotANumber = "' is not a valid floating point value";

// The message for a rejected text: the text quoted whole, or beyond 200
// characters (UTF-8 sequences) its first 60 and an ellipsis.
void checkNotANumberMessage(const std::string& message, std::string_view text) {
    check(message.size() > kNotANumber.size() && message.front() == '\'' &&
              message.ends_with(kNotANumber),
          "not-a-number message form", message);
    const std::string_view quoted =
        std::string_view(message).substr(1, message.size() - 1 - kNotANumber.size());
    std::size_t characters = 0;
    std::size_t cut = text.size(); // where the 61st character starts
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (++characters == 61)
            cut = i;
    }
    if (characters <= 200)
        check(quoted == text, "text not quoted whole", message);
    else
        check(quoted == std::string(text.substr(0, cut)) + "\xE2\x80\xA6",
              "long text not cut to 60 characters and an ellipsis", message);
}

// Reads a text as a cell does: a value, or the platform message.
struct Reading {
    std::optional<double> value;
    std::string message;
};

Reading read(std::string_view text, std::string_view separator) {
    try {
        const double value = platform::textToFloat(text, separator);
        check(std::isfinite(value), "textToFloat gave no finite value", text);
        return {value, {}};
    } catch (const PlatformError& error) {
        return {std::nullopt, error.message()};
    }
}

// The grammar written out once more as a regular expression, and the C
// library's strtod as the reference for the value.
void checkAgainstReference(std::string_view text, std::string_view separator,
                           const Reading& reading) {
    if (text.size() > 80)
        return; // keeps std::regex quick
    static const std::regex point(R"( *[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)? *)");
    static const std::regex comma(R"( *[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)([eE][+-]?[0-9]+)? *)");
    const std::string whole(text);
    const bool grammatical = std::regex_match(whole, separator == "," ? comma : point);
    if (!grammatical) {
        check(!reading.value, "accepted against the grammar", text);
        checkNotANumberMessage(reading.message, text);
        return;
    }
    std::string plain;
    for (const char c : whole)
        if (c != ' ')
            plain += c == separator[0] ? '.' : c;
    errno = 0;
    const double reference = std::strtod(plain.c_str(), nullptr);
    if (std::isinf(reference)) {
        check(!reading.value && reading.message == platform::kOverflow, "overflow missed", text);
        return;
    }
    check(reading.value.has_value(), "grammatical text refused", text);
    check(*reading.value == reference, "value differs from strtod", text);
}

// The number rules' own round trip: what a format writes reads back as the
// number shown, and is written the same way again.
void checkRoundTrip(double value, std::string_view separator) {
    const std::string fixed = platform::formatFixed(value, 6, 3, separator);
    const Reading fixedBack = read(fixed, separator);
    check(fixedBack.value.has_value(), "fixed text does not read back", fixed);
    check(platform::formatFixed(*fixedBack.value, 6, 3, separator) == fixed,
          "fixed text reads back as another number", fixed);

    const std::string general = platform::formatGeneral(value, 15, separator);
    const Reading generalBack = read(general, separator);
    // The one documented exception: the largest doubles round up past the range.
    if (std::fabs(value) >= 1.797693134862315e308) {
        check(!generalBack.value && generalBack.message == platform::kOverflow,
              "largest doubles should read as overflow", general);
        return;
    }
    check(generalBack.value.has_value(), "general text does not read back", general);
    check(platform::formatGeneral(*generalBack.value, 15, separator) == general,
          "general text reads back as another number", general);
}

// A number as the result line writes it: digits, one separator, or the
// general form with a three-digit exponent; never a NaN, an infinity or -0.
void checkResultNumber(std::string_view number, std::string_view separator, std::string_view line) {
    static const std::regex point(R"(-?[0-9]{1,6}\.[0-9]{3}|-?[1-9](\.[0-9]{1,5})?E-?[0-9]{3})");
    static const std::regex comma(R"(-?[0-9]{1,6},[0-9]{3}|-?[1-9](,[0-9]{1,5})?E-?[0-9]{3})");
    check(std::regex_match(std::string(number), separator == "," ? comma : point),
          "result number form", line);
    check(number != (separator == "," ? "-0,000" : "-0.000"), "negative zero shown", line);
}

void checkResultLine(const std::string& line, std::string_view separator) {
    const std::string six(6, ' ');
    const std::string gap(23, ' ');
    check(line.starts_with(six) && line.ends_with(six), "result line margins", line);
    const std::string inner = line.substr(6, line.size() - 12);
    const auto split = inner.find(gap);
    check(split != std::string::npos && split > 0, "result line gap", line);
    const std::string wavefront = inner.substr(0, split);
    const std::string surface = inner.substr(split + gap.size());
    check(line.size() == 35 + wavefront.size() + surface.size(), "result line width", line);
    checkResultNumber(wavefront, separator, line);
    checkResultNumber(surface, separator, line);
    for (const std::string& number : {wavefront, surface}) {
        const Reading back = read(number, separator);
        check(back.value.has_value(), "result number does not read back", line);
        check(platform::formatFixed(*back.value, 6, 3, separator) == number,
              "result number reads back as another number", line);
    }
}

struct Input {
    char estimate = 'T';
    int firstChoice = -1;
    int secondChoice = -1;
    int position = -1;                // 0 inside, 1 outside
    std::string_view separator = "."; // a literal: "." or ","
    std::vector<std::string> texts;   // wavelength, spacing, F-number, cells
};

Input parse(std::string_view data) {
    Input input;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= data.size()) {
        const auto end = data.find('\n', start);
        const auto stop = end == std::string_view::npos ? data.size() : end;
        lines.emplace_back(data.substr(start, stop - start));
        start = stop + 1;
    }
    const std::string header = lines.front();
    const auto at = [&](std::size_t index) { return index < header.size() ? header[index] : '\0'; };
    input.estimate = at(0) == 'S' || at(0) == 'L' ? at(0) : 'T';
    input.firstChoice = at(1) >= '0' && at(1) <= '2' ? at(1) - '0' : -1;
    input.secondChoice = at(2) >= '0' && at(2) <= '1' ? at(2) - '0' : -1;
    input.position = at(3) == 'I' ? 0 : at(3) == 'O' ? 1 : -1;
    input.separator = at(4) == ',' ? "," : ".";
    input.texts.assign(lines.begin() + 1, lines.end());
    input.texts.resize(std::max<std::size_t>(input.texts.size(), 6));
    return input;
}

enum class Outcome { Result, Warning, Message };

// The calculation sequence of a CALCULATE button, as the screens run it.
Outcome calculate(const Input& input, std::string& shown) {
    using estimate::IsBlankEntry;
    const std::vector<std::string>& t = input.texts;
    const std::string_view separator = input.separator;
    const int cells = input.estimate == 'T' ? 3 : 2;
    try {
        // The essential data first: blank or no position warns.
        if (IsBlankEntry(t[0]) || IsBlankEntry(t[1]) || IsBlankEntry(t[2]) || input.position < 0)
            return Outcome::Warning;
        const double Wavelength = platform::textToFloat(t[0], separator) / 1000;
        const double g = platform::textToFloat(t[1], separator);
        const double FNO = platform::textToFloat(t[2], separator);
        const bool IsInside = input.position == 0;

        // The screen's own readings.
        bool missing = input.firstChoice < 0 || (input.estimate != 'T' && input.firstChoice > 1);
        if (input.estimate == 'T')
            missing = missing || input.secondChoice < 0;
        for (int cell = 0; cell < cells; ++cell)
            missing = missing || IsBlankEntry(t[3 + cell]);
        if (missing)
            return Outcome::Warning;
        const double first = platform::textToFloat(t[3], separator);
        const double second = platform::textToFloat(t[4], separator);
        const double third = cells == 3 ? platform::textToFloat(t[5], separator) : 0;

        double W = 0;
        if (input.estimate == 'T') {
            const bool inwards = input.secondChoice == 0;
            if (inwards && std::fabs(second) >= 1)
                return Outcome::Warning;
            W = estimate::TurnedEdgeVisual(inwards, IsInside, Wavelength, g, third, second, first,
                                           input.firstChoice + 2, FNO);
        } else if (input.estimate == 'S') {
            const bool inwards = input.firstChoice == 0;
            if (inwards && std::fabs(second) >= 1)
                return Outcome::Warning;
            W = estimate::LSAVisual(inwards, IsInside, Wavelength, g, first, second, FNO);
        } else {
            if (second >= 1)
                return Outcome::Warning;
            W = estimate::RonchiLocal(input.firstChoice == 0, IsInside, Wavelength, g, second,
                                      first, FNO);
        }
        check(std::isfinite(W), "wave error not finite", shown);
        checkRoundTrip(W, separator);
        const estimate::WaveError error = estimate::splitWaveError(W);
        check(std::isfinite(error.Wavefront) && std::isfinite(error.Surface),
              "split wave error not finite", shown);
        shown = estimate::FormatResultLine(error.Wavefront, error.Surface, separator);
        return Outcome::Result;
    } catch (const PlatformError& error) {
        shown = error.message();
        return Outcome::Message;
    }
}

void checkMessage(const std::string& message, const Input& input) {
    if (message == platform::kDivisionByZero || message == platform::kInvalidOperation ||
        message == platform::kOverflow)
        return;
    for (const std::string& text : input.texts) {
        const Reading reading = read(text, input.separator);
        if (!reading.value && reading.message == message) {
            checkNotANumberMessage(message, text);
            return;
        }
    }
    fail("message from nowhere", message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input input = parse(std::string_view(reinterpret_cast<const char*>(data), size));

    for (const std::string& text : input.texts) {
        for (const std::string_view separator : {".", ","}) {
            const Reading reading = read(text, separator);
            checkAgainstReference(text, separator, reading);
            if (reading.value)
                checkRoundTrip(*reading.value, separator);
        }
    }

    std::string shown;
    switch (calculate(input, shown)) {
    case Outcome::Result:
        checkResultLine(shown, input.separator);
        break;
    case Outcome::Message:
        checkMessage(shown, input);
        break;
    case Outcome::Warning:
        break;
    }
    return 0;
}
