// Fuzz target over the number rules and the estimates' calculation, without
// Qt. The calculation is core::calculate, the one every CALCULATE button
// runs; its outcome is judged by the rules the help gives, stated below as
// properties of the texts and the choices, not as a second copy of the
// sequence: a changed check in core shows up as a broken property.
//
// Input: a header line, then one text per line: wavelength, spacing,
// F-number, then the estimate's cells top to bottom (a line that is not
// there counts as a blank cell). Header characters, each optional:
//   [0] estimate: S spherical aberration, L isolated defect, anything else
//       turned edge
//   [1] first choice's item ('0'..'2', anything else: none chosen)
//   [2] second choice's item (turned edge only; '0'..'2', anything else: none)
//   [3] grating position: I inside, O outside, '2' an item beyond the group,
//       anything else: none chosen
//   [4] decimal separator: ',' for a comma, anything else a point
// An item beyond its group (2 of a two-item group) is passed on as it is and
// counts as none chosen.
//
// Every text is also run through the number rules alone and checked against
// a regular expression of the grammar and the C library's reading of it.
#include "core/errors.h"
#include "core/estimates.h"
#include "core/numbers.h"
#include "core/pipeline.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using core::PlatformError;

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
        const double value = core::textToFloat(text, separator);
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
        check(!reading.value && reading.message == core::kOverflow, "overflow missed", text);
        return;
    }
    check(reading.value.has_value(), "grammatical text refused", text);
    check(*reading.value == reference, "value differs from strtod", text);
}

// The number rules' own round trip: what a format writes reads back as the
// number shown, and is written the same way again.
void checkRoundTrip(double value, std::string_view separator) {
    const std::string fixed = core::formatFixed(value, 6, 3, separator);
    const Reading fixedBack = read(fixed, separator);
    check(fixedBack.value.has_value(), "fixed text does not read back", fixed);
    check(core::formatFixed(*fixedBack.value, 6, 3, separator) == fixed,
          "fixed text reads back as another number", fixed);

    const std::string general = core::formatGeneral(value, 15, separator);
    const Reading generalBack = read(general, separator);
    // The one documented exception: the largest doubles round up past the range.
    if (std::fabs(value) >= 1.797693134862315e308) {
        check(!generalBack.value && generalBack.message == core::kOverflow,
              "largest doubles should read as overflow", general);
        return;
    }
    check(generalBack.value.has_value(), "general text does not read back", general);
    check(core::formatGeneral(*generalBack.value, 15, separator) == general,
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
        check(core::formatFixed(*back.value, 6, 3, separator) == number,
              "result number reads back as another number", line);
    }
}

// The estimates as the help describes them, written out here rather than
// taken from core: how many cells each has, how many items each choice, and
// when the readings are impossible. Values are the cells' numbers as typed,
// chosen the item indexes, both in the form's order.
struct Rules {
    char letter; // the first letter of an input's first line picks the estimate
    const core::Estimate& estimate;
    std::size_t cells;
    std::vector<int> items; // per choice
    bool (*impossible)(std::span<const double> values, std::span<const int> chosen);
};

constexpr int kCloserAtEdge = 0; // the first item of a band-shape choice

// An inward turn of the edge by a whole band or more.
bool turnedEdgeImpossible(std::span<const double> values, std::span<const int> chosen) {
    return chosen[1] == kCloserAtEdge && std::fabs(values[1]) >= 1;
}

// Bands closing in by a whole span or more.
bool sphericalAberrationImpossible(std::span<const double> values, std::span<const int> chosen) {
    return chosen[0] == kCloserAtEdge && std::fabs(values[1]) >= 1;
}

// A defect as wide as the mirror; the extent counts as typed, so a negative
// one is not impossible.
bool isolatedDefectImpossible(std::span<const double> values, std::span<const int>) {
    return values[1] >= 1;
}

// One row for each of core's estimates: checkFormsAgree() stops on an estimate without one, so
// that a new estimate is not left unfuzzed. The first row is taken for any other letter.
const Rules kRules[] = {
    {'T', core::kTurnedEdge, 3, {3, 2}, turnedEdgeImpossible},
    {'S', core::kSphericalAberration, 2, {2}, sphericalAberrationImpossible},
    {'L', core::kIsolatedDefect, 2, {2}, isolatedDefectImpossible},
};

constexpr std::size_t kEssentialCells = 3; // wavelength, spacing, F-number
constexpr int kPositions = 2;              // inside, outside

// The forms in core must be the ones the rules above describe; otherwise the
// properties would judge the wrong cells.
void checkFormsAgree() {
    const auto agree = [](const core::Form& form, std::size_t cells, const std::vector<int>& items,
                          std::string_view name) {
        check(form.cells.size() == cells && form.choices.size() == items.size(), "form's shape",
              name);
        for (std::size_t choice = 0; choice < items.size(); ++choice)
            check(form.choices[choice].items.size() == static_cast<std::size_t>(items[choice]),
                  "choice's items", name);
    };
    agree(core::kEssentialData, kEssentialCells, {kPositions}, "essential data");
    check(core::kEssentialData.choices[0].items[0].caption == "Inside", "inside is item 0",
          "essential data");
    for (const core::Estimate* estimate : core::estimates())
        check(std::count_if(std::begin(kRules), std::end(kRules),
                            [&](const Rules& rules) { return &rules.estimate == estimate; }) == 1,
              "an estimate without rules of its own here", estimate->name);
    for (const Rules& rules : kRules) {
        check(std::count(core::estimates().begin(), core::estimates().end(), &rules.estimate) == 1,
              "rules of an estimate the program does not offer", rules.estimate.name);
        agree(rules.estimate.form, rules.cells, rules.items, rules.estimate.name);
    }
    check(core::kTurnedEdge.form.choices[1].items[kCloserAtEdge].caption == "Closer at edge",
          "closer at edge is the direction's item 0", core::kTurnedEdge.name);
    check(core::kSphericalAberration.form.choices[0].items[kCloserAtEdge].caption ==
              "Closer at edge",
          "closer at edge is the band shape's item 0", core::kSphericalAberration.name);
}

struct Input {
    const Rules* rules = &kRules[0];
    std::vector<int> chosen;          // the estimate's choices, -1 for none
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
    const auto item = [&](std::size_t index) {
        return at(index) >= '0' && at(index) <= '2' ? at(index) - '0' : -1;
    };
    for (const Rules& rules : kRules)
        if (rules.letter == at(0))
            input.rules = &rules;
    for (std::size_t choice = 0; choice < input.rules->items.size(); ++choice)
        input.chosen.push_back(item(1 + choice));
    input.position = at(3) == 'I' ? 0 : at(3) == 'O' ? 1 : at(3) == '2' ? 2 : -1;
    input.separator = at(4) == ',' ? "," : ".";
    input.texts.assign(lines.begin() + 1, lines.end());
    return input;
}

// What the rules look at in a text: blank or not, and what it reads as.
struct Text {
    std::string_view text;
    bool blank;
    Reading reading;
};

// The facts of an input, found with the number rules alone.
struct Facts {
    std::vector<Text> essential; // wavelength, spacing, F-number
    bool positionChosen = false;
    std::vector<Text> cells; // the estimate's, top to bottom
    bool everyChoiceMade = true;
};

Facts factsOf(const Input& input) {
    Facts facts;
    const auto text = [&](std::size_t index) {
        const std::string_view t =
            index < input.texts.size() ? std::string_view(input.texts[index]) : "";
        return Text{t, core::IsBlankEntry(t), read(t, input.separator)};
    };
    for (std::size_t index = 0; index < kEssentialCells; ++index)
        facts.essential.push_back(text(index));
    for (std::size_t cell = 0; cell < input.rules->cells; ++cell)
        facts.cells.push_back(text(kEssentialCells + cell));
    facts.positionChosen = input.position >= 0 && input.position < kPositions;
    for (std::size_t choice = 0; choice < input.chosen.size(); ++choice)
        facts.everyChoiceMade = facts.everyChoiceMade && input.chosen[choice] >= 0 &&
                                input.chosen[choice] < input.rules->items[choice];
    return facts;
}

bool anyBlank(const std::vector<Text>& texts) {
    return std::ranges::any_of(texts, &Text::blank);
}

const Text* firstNotANumber(const std::vector<Text>& texts) {
    const auto bad = std::ranges::find_if(texts, [](const Text& t) { return !t.reading.value; });
    return bad == texts.end() ? nullptr : &*bad;
}

bool isArithmetic(const std::string& message) {
    return message == core::kDivisionByZero || message == core::kInvalidOperation ||
           message == core::kOverflow;
}

// A result: its line has the fixed layout, it shows the numbers captured and
// twice the surface as the wavefront, and the wave error behind it is finite.
void checkResult(const Input& input, const Facts& facts, const core::Outcome& outcome) {
    const std::string& line = outcome.text;
    checkResultLine(line, input.separator);
    check(std::isfinite(outcome.W), "wave error not finite", line);
    checkRoundTrip(outcome.W, input.separator);

    const auto& e = outcome.essential;
    check(e.Wavelength == *facts.essential[0].reading.value / 1000 &&
              e.g == *facts.essential[1].reading.value &&
              e.FNO == *facts.essential[2].reading.value && e.IsInside == (input.position == 0),
          "essential data captured otherwise than typed", line);
    check(outcome.readings.cells.size() == facts.cells.size(), "cells captured", line);
    for (std::size_t cell = 0; cell < facts.cells.size(); ++cell)
        check(outcome.readings.cells[cell] == *facts.cells[cell].reading.value,
              "cell captured otherwise than typed", line);

    // The surface shown is half the wave error cut, never rounded up.
    const double Surface = outcome.shown.Surface;
    check(Surface * outcome.W >= 0 && std::fabs(Surface) <= std::fabs(outcome.W / 2) * (1 + 1e-12),
          "surface shown is not half the wave error cut", line);
    // Twice the surface is the wavefront, as read back from the line. Each is
    // rounded to three decimals on its own, so below a thousandth of a wave
    // of surface the two may differ by one unit in the last place.
    const std::string gap(23, ' ');
    const std::string inner = line.substr(6, line.size() - 12);
    const auto split = inner.find(gap);
    const double wavefront = *read(inner.substr(0, split), input.separator).value;
    const double surface = *read(inner.substr(split + gap.size()), input.separator).value;
    if (std::fabs(Surface) >= 0.001)
        check(wavefront == 2 * surface, "wavefront shown is not twice the surface", line);
    else
        check(std::fabs(wavefront - 2 * surface) <= 0.0011,
              "wavefront shown is not twice the surface to the last place", line);
}

// The outcome against the rules. The checks run in this order: the essential
// data for blanks and a position, then their conversion, then the estimate's
// own cells and choices for blanks, then their conversion, then the
// impossible situation, then the formula. Where two refusals could apply,
// the earlier one in that order is the one given: a blank essential cell
// wins over an essential text that is no number, such a text over a blank
// cell of the estimate, a blank cell over a cell that is no number, and any
// of these over an impossible situation.
void checkOutcome(const Input& input, const Facts& facts, const core::Outcome& outcome) {
    const core::Estimate& estimate = input.rules->estimate;
    const std::string& shown = outcome.text;

    const bool essentialMissing = anyBlank(facts.essential) || !facts.positionChosen;
    const Text* essentialRefused = firstNotANumber(facts.essential);
    const bool ownMissing = anyBlank(facts.cells) || !facts.everyChoiceMade;
    const Text* cellRefused = firstNotANumber(facts.cells);
    // Everything there and every text a number: the only case in which the
    // impossible situation and the formula come into it.
    const bool complete = !essentialMissing && !essentialRefused && !ownMissing && !cellRefused;
    bool impossible = false;
    if (complete) {
        std::vector<double> values;
        for (const Text& cell : facts.cells)
            values.push_back(*cell.reading.value);
        impossible = input.rules->impossible(values, input.chosen);
    }
    // The text whose refusal ends the calculation, if any.
    const Text* refused = essentialMissing   ? nullptr
                          : essentialRefused ? essentialRefused
                          : ownMissing       ? nullptr
                                             : cellRefused;

    // What each outcome implies.
    switch (outcome.kind) {
    case core::Outcome::Kind::Warning:
        if (shown == core::kEssentialData.missingMessage) {
            check(essentialMissing, "essential data warned missing, but all there", shown);
        } else if (shown == estimate.form.missingMessage) {
            check(!essentialMissing && !essentialRefused,
                  "estimate's data warned missing before the essential data's refusal", shown);
            check(ownMissing, "estimate's data warned missing, but all there", shown);
        } else if (shown == estimate.impossibleMessage) {
            check(complete, "impossible situation on incomplete or unreadable data", shown);
            check(impossible, "impossible situation warned, but the rule is false", shown);
        } else {
            fail("unknown warning", shown);
        }
        break;
    case core::Outcome::Kind::Error:
        if (refused) {
            check(shown == refused->reading.message, "not the first refused text's message", shown);
            if (shown != core::kOverflow)
                checkNotANumberMessage(shown, refused->text);
        } else {
            // No text refused: only the formula may fail, on complete data.
            check(!essentialMissing, "error instead of the essential data's missing warning",
                  shown);
            check(!ownMissing, "error instead of the estimate's missing warning", shown);
            check(!impossible, "error instead of the impossible situation's warning", shown);
            check(isArithmetic(shown), "message from nowhere", shown);
        }
        break;
    case core::Outcome::Kind::Result:
        check(!essentialMissing, "result although essential data are missing", shown);
        check(!ownMissing, "result although the estimate's data are missing", shown);
        check(complete, "result from a text that is no number", shown);
        check(!impossible, "result for an impossible situation", shown);
        checkResult(input, facts, outcome);
        break;
    }

    // And what the facts imply.
    const auto warned = [&](std::string_view message) {
        return outcome.kind == core::Outcome::Kind::Warning && shown == message;
    };
    if (essentialMissing)
        check(warned(core::kEssentialData.missingMessage), "essential data missing, not warned",
              shown);
    if (refused)
        check(outcome.kind == core::Outcome::Kind::Error, "text that is no number not refused",
              refused->text);
    if (!essentialMissing && !essentialRefused && ownMissing)
        check(warned(estimate.form.missingMessage), "estimate's data missing, not warned", shown);
    if (complete && impossible)
        check(warned(estimate.impossibleMessage), "impossible situation not warned", shown);
    if (complete && !impossible)
        check(outcome.kind == core::Outcome::Kind::Result ||
                  (outcome.kind == core::Outcome::Kind::Error && isArithmetic(shown)),
              "complete possible readings end in neither a result nor an arithmetic message",
              shown);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkFormsAgree();
    const Input input = parse(std::string_view(reinterpret_cast<const char*>(data), size));

    for (const std::string& text : input.texts) {
        for (const std::string_view separator : {".", ","}) {
            const Reading reading = read(text, separator);
            checkAgainstReference(text, separator, reading);
            if (reading.value)
                checkRoundTrip(*reading.value, separator);
        }
    }

    const std::size_t essentialCount = std::min(input.texts.size(), kEssentialCells);
    const core::Entries essential{
        .cells = {input.texts.begin(), input.texts.begin() + essentialCount},
        .chosen = {input.position}};
    const core::Entries entries{.cells = {input.texts.begin() + essentialCount, input.texts.end()},
                                .chosen = input.chosen};
    const core::Outcome outcome =
        core::calculate(input.rules->estimate, essential, entries, input.separator);
    checkOutcome(input, factsOf(input), outcome);
    return 0;
}
