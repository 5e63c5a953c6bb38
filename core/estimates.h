#pragma once

#include "core/pipeline.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The estimates as rules: what the user reads off the Ronchigram, what is
// refused, and the formula. One sequence runs any of them on the texts of the
// cells and the chosen items, for the screens, the fuzz target and the tools.
namespace core {

// An entry cell: the symbol its number becomes and what it holds.
struct Cell {
    std::string_view symbol;
    std::string_view meaning; // also how a screen reader names the cell
};

// A choice's item and the value it gives the choice's symbol.
struct Item {
    std::string_view caption;
    double value;
};

// A group of items of which the user picks one.
struct Choice {
    std::string_view symbol;
    std::span<const Item> items;
};

// What a screen asks for: cells top to bottom, choices in their order, and
// the warning when a cell is blank or a choice is not made.
struct Form {
    std::span<const Cell> cells;
    std::span<const Choice> choices;
    std::string_view missingMessage;
};

// What a calculation captured: each cell's number and each choice's value,
// in the form's order.
struct Readings {
    std::vector<double> cells;
    std::vector<double> choices;
};

struct Estimate {
    std::string_view name;
    Form form;
    std::string_view impossibleMessage;
    // True for readings that cannot be: the calculation stops with the message.
    bool (*impossible)(const Readings&);
    // The wavefront error in waves; throws PlatformError on an arithmetic fault.
    double (*waveError)(const EssentialData&, const Readings&);
};

// The essential data every estimate reads: wavelength in microns, grating
// line-pair spacing in mm, F-number of the test beam; grating inside or outside.
extern const Form kEssentialData;

extern const Estimate kTurnedEdge;
extern const Estimate kSphericalAberration;
extern const Estimate kIsolatedDefect;

// Every estimate, in the order the main menu offers them.
std::span<const Estimate* const> estimates();

// What the user entered on a screen: each cell's text and each choice's item
// index, -1 when none is chosen.
struct Entries {
    std::vector<std::string> cells;
    std::vector<int> chosen;
    bool operator==(const Entries&) const = default;
};

// How a calculation ended: with a result line, a warning, or a failure for
// the error box.
struct Outcome {
    enum class Kind { Result, Warning, Error };
    Kind kind = Kind::Warning;
    // The result line, the warning's message, or the error box's message
    // before its closing full stop.
    std::string text;
    // Of a result: what was captured, the wave error and the errors shown.
    EssentialData essential;
    Readings readings;
    double W = 0.0;
    WaveError shown{};
};

// The calculation sequence of a CALCULATE button: the essential data checked
// for blanks and converted, then the estimate's own entries, the impossible
// situation refused, the wave error computed, cut and written as the result
// line with the decimal separator given. Entries beyond the form's count are
// ignored; missing ones count as blank or not chosen.
Outcome calculate(const Estimate& estimate, const Entries& essential, const Entries& entries,
                  std::string_view decimalSeparator);

// The steps after capture, for readings that are already numbers: the
// impossible situation refused, the wave error computed, cut and written.
Outcome evaluate(const Estimate& estimate, const EssentialData& essential, const Readings& readings,
                 std::string_view decimalSeparator);

// A form's values in their order, for naming them where they are used:
//   const auto [p1, Ko, sig] = cellsOf<3>(readings);
template <std::size_t N> std::array<double, N> cellsOf(const Readings& readings) {
    std::array<double, N> values{};
    for (std::size_t i = 0; i < N && i < readings.cells.size(); ++i)
        values[i] = readings.cells[i];
    return values;
}
template <std::size_t N> std::array<double, N> choicesOf(const Readings& readings) {
    std::array<double, N> values{};
    for (std::size_t i = 0; i < N && i < readings.choices.size(); ++i)
        values[i] = readings.choices[i];
    return values;
}

} // namespace core
