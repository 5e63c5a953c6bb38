/*
 * Turns the texts and choices of a screen into a wave error by one sequence that serves three
 * table-driven estimates. Each estimate joins its tables of cells and choices to a test for
 * impossible readings and an adapter that hands the readings to its formula. calculate checks and
 * converts the essential data, then the estimate's own entries, and passes the numbers to
 * evaluate, which refuses or computes and writes the result line. Readings travel by position, so
 * the rows of a table and the names that unpack them must keep the same order.
 */
#include "core/estimates.h"

#include "core/errors.h"
#include "core/formulas.h"
#include "core/numbers.h"

#include <cmath>

namespace core {

namespace {

// A choice's item meaning yes or no.
constexpr double kYes = 1.0;
constexpr double kNo = 0.0;

// The essential data.
constexpr Cell kEssentialCells[] = {
    {"Wavelength", "Wavelength for reporting wave errors"},
    {"g", "Grating line pair spacing in mm"},
    {"FNO", "F-number of test beam"},
};
constexpr Item kPositions[] = {{"Inside", kYes}, {"Outside", kNo}};
constexpr Choice kEssentialChoices[] = {{"IsInside", kPositions}};

// Turned edge.
constexpr Cell kTurnedEdgeCells[] = {
    {"p1", "Good fraction of surface without turned edge"},
    {"Ko", "First band edge deformation in fractions of a band"},
    {"sig", "Reference band width as fraction of diameter"},
};
// The value is the power K itself, which the formula divides by, not the index of the item.
constexpr Item kEdgeShapes[] = {{"Straight", 2}, {"Slight curve", 3}, {"Severe curve", 4}};
constexpr Item kEdgeDirections[] = {{"Closer at edge", kYes}, {"Wider at edge", kNo}};
constexpr Choice kTurnedEdgeChoices[] = {{"K", kEdgeShapes},
                                         {"IsTurnedEdgeFringeInwards", kEdgeDirections}};

// An inward turn of a whole band or more cannot be.
bool TurnedEdgeImpossible(const Readings& readings) {
    // Names bind by position in kTurnedEdgeCells: reordering that table alone would swap readings
    // without a compile error.
    const auto [p1, Ko, sig] = cellsOf<3>(readings);
    const auto [K, IsTurnedEdgeFringeInwards] = choicesOf<2>(readings);
    // For an inward turn the formula divides by 1 - |Ko|: zero at 1, and negative beyond it, as
    // 1.5 gives -0.5. The magnitude is tested because the formula drops the sign typed.
    return IsTurnedEdgeFringeInwards == kYes && std::fabs(Ko) >= 1;
}

double turnedEdgeWaveError(const EssentialData& e, const Readings& readings) {
    const auto [p1, Ko, sig] = cellsOf<3>(readings);
    const auto [K, IsTurnedEdgeFringeInwards] = choicesOf<2>(readings);
    return TurnedEdgeVisual(IsTurnedEdgeFringeInwards == kYes, e.IsInside, e.Wavelength, e.g, sig,
                            Ko, p1, K, e.FNO);
}

// Spherical aberration.
constexpr Cell kSphericalAberrationCells[] = {
    {"sig", "Reference band width as fraction of diameter"},
    {"Ko", "First band deformation as fraction of band 0 to 1 span"},
};
constexpr Item kBandShapes[] = {{"Closer at edge", kYes}, {"Wider at edge", kNo}};
constexpr Choice kSphericalAberrationChoices[] = {{"IsTurnedEdgeInwards", kBandShapes}};

// Bands closing in by a whole span or more cannot be.
bool SAImpossible(const Readings& readings) {
    // Here sig comes before Ko, the reverse of the turned edge's order.
    const auto [sig, Ko] = cellsOf<2>(readings);
    const auto [IsTurnedEdgeInwards] = choicesOf<1>(readings);
    return IsTurnedEdgeInwards == kYes && std::fabs(Ko) >= 1;
}

// Inside, with a wavelength of 0.00055, g 0.254, FNO 8, sig 0.5 and Ko 0.5, the wider case gives
// 0.127 / 96 / 0.00055, about 2.41 waves. The closer case divides by 32 instead and gives about
// -7.22.
double sphericalAberrationWaveError(const EssentialData& e, const Readings& readings) {
    const auto [sig, Ko] = cellsOf<2>(readings);
    const auto [IsTurnedEdgeInwards] = choicesOf<1>(readings);
    return LSAVisual(IsTurnedEdgeInwards == kYes, e.IsInside, e.Wavelength, e.g, sig, Ko, e.FNO);
}

// Isolated defect.
constexpr Cell kIsolatedDefectCells[] = {
    {"K", "Maximum deformation at defect in bands"},
    {"SpanFraction", "Extent of defect as fraction of diameter"},
};
// Yes stands for wider bands here, while in the two edge tables it stands for closer ones.
constexpr Item kDefectShapes[] = {{"Bands Wider", kYes}, {"Bands Narrower", kNo}};
constexpr Choice kIsolatedDefectChoices[] = {{"IsLocalWider", kDefectShapes}};

// A defect as large as the mirror is none. The extent counts as typed: a
// negative one passes, and the formula then takes its magnitude.
bool LocalDefectImpossible(const Readings& readings) {
    const auto [K, SpanFraction] = cellsOf<2>(readings);
    return SpanFraction >= 1;
}

double isolatedDefectWaveError(const EssentialData& e, const Readings& readings) {
    const auto [K, SpanFraction] = cellsOf<2>(readings);
    const auto [IsLocalWider] = choicesOf<1>(readings);
    return RonchiLocal(IsLocalWider == kYes, e.IsInside, e.Wavelength, e.g, SpanFraction, K, e.FNO);
}

// A cell is missing when its text is blank, a choice when no item of it is chosen.
bool dataMissing(const Form& form, const Entries& entries) {
    for (std::size_t cell = 0; cell < form.cells.size(); ++cell)
        if (cell >= entries.cells.size() || IsBlankEntry(entries.cells[cell]))
            return true;
    for (std::size_t choice = 0; choice < form.choices.size(); ++choice) {
        // A list of choices that is too short reads as not chosen, and an index past the items is
        // refused below. Both keep readData's indexing within bounds.
        const int index = choice < entries.chosen.size() ? entries.chosen[choice] : -1;
        if (index < 0 || index >= static_cast<int>(form.choices[choice].items.size()))
            return true;
    }
    return false;
}

// Converts the cells top to bottom, so the first text that is no number is the
// one reported; dataMissing has made sure every cell and choice is there.
Readings readData(const Form& form, const Entries& entries, std::string_view decimalSeparator) {
    Readings readings;
    for (std::size_t cell = 0; cell < form.cells.size(); ++cell)
        readings.cells.push_back(textToFloat(entries.cells[cell], decimalSeparator));
    // Stores the item's value rather than its index: index 1 of kEdgeShapes gives 3.
    for (std::size_t choice = 0; choice < form.choices.size(); ++choice)
        readings.choices.push_back(form.choices[choice].items[entries.chosen[choice]].value);
    return readings;
}

EssentialData ReadEssentialData(const Entries& entries, std::string_view decimalSeparator) {
    const Readings readings = readData(kEssentialData, entries, decimalSeparator);
    const auto [Wavelength, g, FNO] = cellsOf<3>(readings);
    const auto [IsInside] = choicesOf<1>(readings);
    // Dividing by 1000 takes the wavelength from microns to millimetres, the unit of g, so that
    // the formulas' quotient comes out in waves: 0.55 becomes 0.00055.
    return {.Wavelength = Wavelength / 1000, .g = g, .FNO = FNO, .IsInside = IsInside == kYes};
}

Outcome warning(std::string_view message) {
    return {.kind = Outcome::Kind::Warning, .text = std::string(message)};
}

} // namespace

// constinit makes the compiler reject an initialiser that would have to run at start-up, so the
// form is complete before any static constructor can read it. The blanks around the message are
// part of it and are passed on unchanged.
constinit const Form kEssentialData{
    .cells = kEssentialCells,
    .choices = kEssentialChoices,
    .missingMessage = "           Missing Essential Data        ",
};

constinit const Estimate kTurnedEdge{
    .name = "Turned edge",
    .form = {.cells = kTurnedEdgeCells,
             .choices = kTurnedEdgeChoices,
             .missingMessage = "           Missing Turned Edge Data        "},
    .impossibleMessage =
        "      Impossible Situation !    Turned Edge Fringe cannot deviate Inwards "
        "by 1 or more fringes   ",
    .impossible = TurnedEdgeImpossible,
    .waveError = turnedEdgeWaveError,
};

constinit const Estimate kSphericalAberration{
    .name = "Spherical aberration",
    .form = {.cells = kSphericalAberrationCells,
             .choices = kSphericalAberrationChoices,
             .missingMessage = "           Missing Spherical Aberration Data        "},
    .impossibleMessage =
        "      Impossible Situation !    Inward fringe deformation must be less than 1     ",
    .impossible = SAImpossible,
    .waveError = sphericalAberrationWaveError,
};

constinit const Estimate kIsolatedDefect{
    .name = "Isolated defect",
    .form = {.cells = kIsolatedDefectCells,
             .choices = kIsolatedDefectChoices,
             .missingMessage = "           Missing Local Defect Data        "},
    .impossibleMessage =
        "      Impossible Situation !    Local Defect Fraction can never be 1 or greater     ",
    .impossible = LocalDefectImpossible,
    .waveError = isolatedDefectWaveError,
};

std::span<const Estimate* const> estimates() {
    // Static, because the returned span refers to this array after the call has ended.
    static constexpr const Estimate* kAll[] = {&kTurnedEdge, &kSphericalAberration,
                                               &kIsolatedDefect};
    return kAll;
}

Outcome calculate(const Estimate& estimate, const Entries& essential, const Entries& entries,
                  std::string_view decimalSeparator) {
    try {
        if (dataMissing(kEssentialData, essential))
            return warning(kEssentialData.missingMessage);
        // Converted before the estimate's own cells are even looked at: a
        // text that is no number there is reported before a blank reading.
        const EssentialData data = ReadEssentialData(essential, decimalSeparator);
        if (dataMissing(estimate.form, entries))
            return warning(estimate.form.missingMessage);
        // The readings are converted only after the check for blanks, which readData relies on for
        // its indexing.
        return evaluate(estimate, data, readData(estimate.form, entries, decimalSeparator),
                        decimalSeparator);
    } catch (const PlatformError& failure) {
        return {.kind = Outcome::Kind::Error, .text = failure.message()};
    }
}

Outcome evaluate(const Estimate& estimate, const EssentialData& essential, const Readings& readings,
                 std::string_view decimalSeparator) {
    // Has its own handler because callers that already hold numbers come here without passing
    // through calculate.
    try {
        // Must come before the formula: an inward Ko of 1 would otherwise divide by zero and end
        // as an error instead of this warning.
        if (estimate.impossible(readings))
            return warning(estimate.impossibleMessage);
        const double W = estimate.waveError(essential, readings);
        const WaveError shown = splitWaveError(W);
        // W is kept as computed beside the cut errors in shown, so a caller can still work with
        // the uncut value.
        return {.kind = Outcome::Kind::Result,
                .text = FormatResultLine(shown.Wavefront, shown.Surface, decimalSeparator),
                .essential = essential,
                .readings = readings,
                .W = W,
                .shown = shown};
    } catch (const PlatformError& failure) {
        return {.kind = Outcome::Kind::Error, .text = failure.message()};
    }
}

} // namespace core
