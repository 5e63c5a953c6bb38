#include "optics/families.h"

#include "optics/reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace optics {

namespace {

// Beyond this wave error of wavefront the search gives up: the readings never ask for more.
constexpr double kLargestW = 64.0;
// Below this the search takes the error for none at all.
constexpr double kSmallestW = 1e-3;
// The search brackets the error by steps of this factor, and stops when it knows it, or the
// reading it gives, to this fraction.
constexpr double kStep = 1.4;
constexpr double kPrecision = 1e-3;
// Where a defect's bands fold, the displacement left to read must still grow at least this fast
// with the error, as a power of it, for the error to be told from it: half as fast as it grows
// where the bands only bend, so that folding at most doubles what a misread displacement does to
// the error.
constexpr double kLeastGrowth = 0.5;

// How closely a match must give back the shape's reading, a fraction of the radius or the
// diameter: as closely as an eye tells two such fractions apart.
constexpr double kShapeTolerance = 0.02;

} // namespace

Family::Family(const Kind& kind, const core::EssentialData& essential,
               const core::Readings& readings, double linePairs, std::optional<ReadingRules> rules)
    : kind_(&kind), readings_(readings) {
    setup_.wavelength = std::abs(essential.Wavelength);
    setup_.period = std::abs(essential.g);
    setup_.fNumber = std::abs(essential.FNO);
    setup_.inside = essential.IsInside;
    rules_ = rules.value_or(setup_.rules());
    asSeen_ = kind.takesLinePairs() && linePairs > 0.0;
    shape_ = kind.shapeOf(readings, asSeen_ ? linePairs : 0.0);
    setup_.linePairs = shape_.linePairs;
}

void Family::setShape(double shape) {
    shape_ = kind_->reshaped(shape_, shape);
    setup_.linePairs = shape_.linePairs;
}

double Family::shapeResolution() const {
    return 1e-3 * aimedShapeReading();
}

Surface Family::surface(double W) const {
    return kind_->surface(setup_, shape_, readings_, W);
}

Ronchigram Family::picture(double W) const {
    return Ronchigram(surface(W), setup_.period, setup_.offset());
}

ReadingMarks Family::marks() const {
    ReadingMarks marks = kind_->marks(readings_);
    marks.shear = setup_.rules().shear / (kDiameter / 2.0);
    return marks;
}

namespace {

// The amplitude, on the side of the centre of curvature `side` (+1 or -1), whose picture reads as
// far as the tester's reading, looked for from `guess`; a reason in words when none is found. The
// reading grows with the amplitude until the bands fold or leave the mirror, where it cannot be
// read at all (a defect drawn as the tester saw it is read folded as well). When none is found,
// `closest` is set to the amplitude whose reading came nearest, 0 if none could be read.
Match searchAmplitude(const Family& family, double side, double guess, double& closest) {
    Match result;
    const double aimed = std::abs(family.aimedReading());
    const double towards = family.aimedReading() < 0.0 ? -1.0 : 1.0;
    // How far short of the tester's reading a picture's reading falls, in the direction the
    // tester saw: positive while short, NaN where it cannot be read.
    double nearest = INFINITY;
    closest = 0.0;
    const auto shortfall = [&](double magnitude) {
        const double shortBy = aimed - family.readingOf(side * magnitude) * towards;
        if (shortBy > 0.0 && shortBy < nearest)
            nearest = shortBy, closest = magnitude;
        return shortBy;
    };
    const auto reached = [](double shortBy) { return std::isnan(shortBy) || shortBy <= 0.0; };

    // Bracket the reading between an amplitude that falls short and one that reaches it.
    double low = guess, high = guess;
    double lowShort = shortfall(low), highShort = lowShort;
    while (reached(lowShort) && low > kSmallestW) {
        high = low, highShort = lowShort;
        low /= kStep;
        lowShort = shortfall(low);
    }
    if (reached(lowShort)) {
        low = 0.0;
        lowShort = aimed; // no error, no reading
    }
    while (!reached(highShort)) {
        low = high, lowShort = highShort;
        high *= kStep;
        if (high > kLargestW) {
            result.why = "No error of this kind bends the bands that far, or that way.";
            return result;
        }
        highShort = shortfall(high);
    }
    // Close in: along the straight line between the two readings while both can be read (the
    // reading is nearly proportional to the amplitude), halving where the bands fold.
    for (int step = 0; step < 60 && high - low > kPrecision * high; ++step) {
        double middle = 0.5 * (low + high);
        if (!std::isnan(highShort))
            middle = std::clamp(low + (high - low) * lowShort / (lowShort - highShort),
                                low + 0.05 * (high - low), high - 0.05 * (high - low));
        const double middleShort = shortfall(middle);
        if (reached(middleShort))
            high = middle, highShort = middleShort;
        else
            low = middle, lowShort = middleShort;
        if (!std::isnan(middleShort) && std::abs(middleShort) <= kPrecision * aimed) {
            low = high = middle;
            highShort = middleShort;
        }
    }
    if (std::isnan(highShort)) {
        result.why = "No error of this kind gives these readings: its bands fold or leave the "
                     "mirror before they bend that far.";
        return result;
    }
    result.found = true;
    result.W = side * high;
    return result;
}

} // namespace

Match match(const Kind& kind, const core::EssentialData& essential, const core::Readings& readings,
            double roughW, double linePairs, std::optional<ReadingRules> rules) {
    return match(Family(kind, essential, readings, linePairs, rules), roughW);
}

Match match(Family family, double roughW) {
    if (roughW == 0.0 || !std::isfinite(roughW))
        return {.why = "A result of zero describes no error to match."};
    if (std::abs(roughW) < kSmallestW)
        return {.why = "A result this near zero describes no error the pictures can show."};
    const Kind& kind = family.kind();
    const double side = roughW < 0.0 ? -1.0 : 1.0;
    // The shape the tester read is not quite the shape the reader sees: moves it so that the
    // picture of the amplitude `magnitude` gives back that reading, and `guess` along with it;
    // false where the reading cannot be taken or already comes back.
    const double aimedShape = family.aimedShapeReading();
    const auto moveShape = [&](double magnitude, double& guess) {
        const double seen = family.shapeReadingOf(side * magnitude);
        if (std::isnan(seen) || std::abs(seen - aimedShape) <= family.shapeResolution())
            return false;
        const double before = family.shape();
        family.setShape(kind.movedShape(before, seen, aimedShape));
        guess = kind.movedGuess(guess, before, family.shape());
        return true;
    };

    // The rough estimate reads low more often than high: the search starts a little above it.
    double closest = 0.0;
    Match result = searchAmplitude(family, side, 1.2 * std::abs(roughW), closest);
    // Where no amplitude reaches the reading with the shape as read (spherical aberration read
    // with few bands, whose span the aberration itself widens), the shape is first fitted at the
    // amplitude that came nearest, and the amplitude looked for again, a few times at most.
    for (int round = 0; round < 4 && !result.found && closest > 0.0; ++round) {
        double guess = closest;
        if (!moveShape(closest, guess))
            break;
        result = searchAmplitude(family, side, guess, closest);
    }
    result.shape = family.shape();
    // Then the shape is moved until the picture gives back its reading too, a few times at most.
    // A shape whose amplitude cannot be found leaves the last one that could.
    for (int round = 0; round < 6 && result.found; ++round) {
        double guess = std::abs(result.W);
        if (!moveShape(guess, guess))
            break;
        Match next = searchAmplitude(family, side, guess, closest);
        if (!next.found)
            break;
        result = next;
        result.shape = family.shape();
    }
    // Where the shape could not be moved far enough, the error found gives back one reading and
    // not the other: near the rim, where the grating's diffraction hides band 1's end, what is
    // left of the bend can stop growing with the error, and no error of the kind gives both.
    family.setShape(result.shape);
    if (result.found &&
        !(std::abs(family.shapeReadingOf(result.W) - aimedShape) <= kShapeTolerance))
        return {.why = kind.bothNotGiven()};
    // Drawn as the tester saw it, a defect's bands may fold into rings that hide where they move
    // most; the displacement left to read then hardly grows with the error, and tells it no more.
    if (result.found && family.drawnAsSeen()) {
        const double step = 1.05;
        const double growth =
            std::log(family.readingOf(step * result.W) / family.readingOf(result.W / step)) /
            std::log(step * step);
        if (!(growth >= kLeastGrowth))
            return {.why = "The bands fold into rings over such a defect, and the rings hide where "
                           "they move most: the displacement left to read hardly changes with the "
                           "error. More bands, with the grating further from the centre of "
                           "curvature, open the rings into bent bands."};
    }
    return result;
}

} // namespace optics
