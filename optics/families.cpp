#include "optics/families.h"

#include "optics/diffraction.h"
#include "optics/reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace optics {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The isolated defect gives no band width. A band's displacement in bands hardly depends on how
// many bands there are (only as far as the grating's distance from the centre of curvature adds
// to the radius), but too few fold over the defect: unless the tester's own number is known, the
// bands are drawn at least this many line pairs across, and more where the readings ask for it.
constexpr double kDefectLinePairs = 10.0;
// Nor more than this: a picture some hundreds of pixels across shows no finer bands, and readings
// that ask for more (a displacement of many bands over a speck) draw no picture worth reading.
constexpr double kMostDefectLinePairs = 200.0;

// Line pairs across the diameter that keep a cos² defect of `extent` (a fraction of the diameter)
// displacing the bands by `bands` from folding them: its steepest change of displacement, 2 pi
// bands over the extent, stays below two thirds of the sphere's own band gradient.
double unfoldedLinePairs(double bands, double extent) {
    return std::clamp(1.5 * 2.0 * M_PI * std::abs(bands) / extent, kDefectLinePairs,
                      kMostDefectLinePairs);
}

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

bool isTurnedEdge(const core::Estimate& estimate) {
    return &estimate == &core::kTurnedEdge;
}
bool isAberration(const core::Estimate& estimate) {
    return &estimate == &core::kSphericalAberration;
}
bool isDefect(const core::Estimate& estimate) {
    return &estimate == &core::kIsolatedDefect;
}

// The conic constant whose sag at the rim lies `departure` above the vertex sphere's.
double conicForRimDeparture(double a, double R, double departure) {
    const double sphere = a * a / (R * (1.0 + std::sqrt(1.0 - a * a / (R * R))));
    const double q = a * a / (R * (sphere + departure)) - 1.0;
    return (1.0 - q * q) * R * R / (a * a) - 1.0;
}

// The square around the defect beyond which its picture is the undisturbed one.
Window defectWindow(double extent) {
    return {0.0, 0.0, extent * kDiameter / 2.0};
}

} // namespace

double Setup::offset() const {
    return offsetForLinePairs(Surface(kDiameter, radius()), period, linePairs, inside);
}

ReadingRules Setup::rules() const {
    ReadingRules rules;
    rules.shear = gratingShear(wavelength, radius(), period);
    return rules;
}

Family::Family(const core::Estimate& estimate, const core::EssentialData& essential,
               const core::Readings& readings, double linePairs, std::optional<ReadingRules> rules)
    : estimate_(estimate), readings_(readings) {
    setup_.wavelength = std::abs(essential.Wavelength);
    setup_.period = std::abs(essential.g);
    setup_.fNumber = std::abs(essential.FNO);
    setup_.inside = essential.IsInside;
    rules_ = rules.value_or(setup_.rules());
    if (isTurnedEdge(estimate)) {
        const auto [p1, Ko, sig] = core::cellsOf<3>(readings);
        setup_.linePairs = 1.0 / std::abs(sig);
        shape_ = std::clamp(p1, 0.0, 0.99);
    } else if (isAberration(estimate)) {
        const auto [sig, Ko] = core::cellsOf<2>(readings);
        setup_.linePairs = 1.0 / std::abs(sig);
        shape_ = setup_.linePairs;
    } else {
        const auto [K, SpanFraction] = core::cellsOf<2>(readings);
        setShape(std::abs(SpanFraction));
        asSeen_ = linePairs > 0.0;
        setup_.linePairs = asSeen_ ? linePairs : unfoldedLinePairs(K, shape_);
    }
}

void Family::setShape(double shape) {
    if (isTurnedEdge(estimate_))
        shape_ = std::clamp(shape, 0.0, 0.99);
    else if (isAberration(estimate_))
        shape_ = setup_.linePairs = std::max(shape, 0.5);
    else
        shape_ = std::clamp(shape, 0.001, 1.0);
}

double Family::aimedShapeReading() const {
    if (isTurnedEdge(estimate_)) {
        const auto [p1, Ko, sig] = core::cellsOf<3>(readings_);
        return p1;
    }
    if (isAberration(estimate_)) {
        const auto [sig, Ko] = core::cellsOf<2>(readings_);
        return std::abs(sig);
    }
    const auto [K, SpanFraction] = core::cellsOf<2>(readings_);
    return std::abs(SpanFraction);
}

double Family::shapeResolution() const {
    return 1e-3 * aimedShapeReading();
}

double Family::shapeReadingOf(double W) const {
    const Ronchigram traced = picture(W);
    if (isTurnedEdge(estimate_)) {
        const EdgeReading r = readTurnedEdge(traced, rules_);
        return r.readable ? r.goodFraction : kNaN;
    }
    if (isAberration(estimate_))
        return bandOneSpan(traced) / kDiameter;
    const DefectReading r = readDefect(traced, picture(0.0), defectWindow(shape_));
    return r.readable && (!r.folded || asSeen_) ? r.extent : kNaN;
}

Surface Family::surface(double W) const {
    const double a = kDiameter / 2.0;
    const double height = W * setup_.wavelength / 2.0; // of the surface, millimetres
    if (isTurnedEdge(estimate_)) {
        const auto [K, inwards] = core::choicesOf<2>(readings_);
        Surface s(kDiameter, setup_.radius());
        s.add(turnedEdge(a, shape_, -height, K));
        return s;
    }
    if (isAberration(estimate_))
        return Surface(kDiameter, setup_.radius(),
                       conicForRimDeparture(a, setup_.radius(), height));
    Surface s(kDiameter, setup_.radius());
    s.add(roundHill(a, shape_, height));
    return s;
}

Ronchigram Family::picture(double W) const {
    return Ronchigram(surface(W), setup_.period, setup_.offset());
}

double Family::aimedReading() const {
    if (isTurnedEdge(estimate_)) {
        const auto [p1, Ko, sig] = core::cellsOf<3>(readings_);
        const auto [K, inwards] = core::choicesOf<2>(readings_);
        return inwards != 0.0 ? -std::abs(Ko) : std::abs(Ko);
    }
    if (isAberration(estimate_)) {
        const auto [sig, Ko] = core::cellsOf<2>(readings_);
        const auto [inwards] = core::choicesOf<1>(readings_);
        return inwards != 0.0 ? -std::abs(Ko) : std::abs(Ko);
    }
    const auto [K, SpanFraction] = core::cellsOf<2>(readings_);
    const auto [wider] = core::choicesOf<1>(readings_);
    return wider != 0.0 ? -std::abs(K) : std::abs(K);
}

double Family::readingOf(double W) const {
    const Ronchigram traced = picture(W);
    if (isTurnedEdge(estimate_) || isAberration(estimate_))
        return bandOneDeviation(traced, bandEndRadius(traced, bandOneTarget(traced), rules_));
    const DefectReading r = readDefect(traced, picture(0.0), defectWindow(shape_));
    if (r.folded && !asSeen_)
        return kNaN;
    if (!r.readable)
        return 0.0; // a displacement too small for the eye
    return r.wider ? -r.maxDeformation : r.maxDeformation;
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

Match match(const core::Estimate& estimate, const core::EssentialData& essential,
            const core::Readings& readings, double roughW, double linePairs,
            std::optional<ReadingRules> rules) {
    if (roughW == 0.0 || !std::isfinite(roughW))
        return {.why = "A result of zero describes no error to match."};
    if (std::abs(roughW) < kSmallestW)
        return {.why = "A result this near zero describes no error the pictures can show."};
    Family family(estimate, essential, readings, linePairs, rules);
    const double side = roughW < 0.0 ? -1.0 : 1.0;
    // The shape the tester read is not quite the shape the reader sees: moves it so that the
    // picture of the amplitude `magnitude` gives back that reading, and `guess` along with it;
    // false where the reading cannot be taken or already comes back.
    const double aimedShape = family.aimedShapeReading();
    const auto moveShape = [&](double magnitude, double& guess) {
        const double seen = family.shapeReadingOf(side * magnitude);
        if (std::isnan(seen) || std::abs(seen - aimedShape) <= family.shapeResolution())
            return false;
        if (isAberration(estimate)) {
            family.setShape(family.shape() * seen / aimedShape); // the span goes as 1 / line pairs
        } else if (isTurnedEdge(estimate)) {
            family.setShape(family.shape() + aimedShape - seen);
        } else {
            // With the displacement held, a cos² defect's picture only scales with its width,
            // and its extent with it; so does the height that keeps the displacement.
            const double before = family.shape();
            family.setShape(before * aimedShape / seen);
            guess *= family.shape() / before;
        }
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
        return {.why = isDefect(estimate)
                           ? "No error of this kind gives back both the extent and the "
                             "displacement you read."
                       : isAberration(estimate)
                           ? "No error of this kind gives back both the span and the bend you "
                             "read: band 1 ends so near the rim that the grating's diffraction "
                             "hides what is left of its bend. More bands, with the grating "
                             "further from the centre of curvature, bring band 1 in from the rim."
                           : "No error of this kind gives back both the good fraction and the "
                             "turn you read."};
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
