#include "chain.h"

#include "core/estimates.h"
#include "optics/diffraction.h"
#include "optics/families.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace accuracy {

namespace {

bool withinTwentyPercent(double estimate, double truth) {
    return std::abs(estimate / truth - 1.0) <= 0.2 + 1e-12;
}

// The readings moved by up to their eye errors, each through five evenly spaced offsets from
// minus to plus its error, in every combination, and each moved alone to either end; `estimate`
// answers NaN for a set the program refuses.
void perturb(Outcome& o, const std::vector<double>& errors,
             const std::function<double(const std::vector<double>&)>& estimate) {
    constexpr int kLevels = 5;
    o.eyeLow = o.eyeHigh = o.estimate;
    const std::size_t n = o.readings.size();
    int combinations = 1;
    for (std::size_t i = 0; i < n; ++i)
        combinations *= kLevels;
    int within = 0;
    std::vector<double> errorsOff; // |estimate / truth - 1| of each set
    for (int k = 0; k < combinations; ++k) {
        std::vector<double> moved = o.readings;
        int code = k;
        for (std::size_t i = 0; i < n; ++i, code /= kLevels)
            moved[i] += errors[i] * (2.0 * (code % kLevels) / (kLevels - 1) - 1.0);
        const double value = estimate(moved);
        if (std::isnan(value)) {
            ++o.refused;
            errorsOff.push_back(INFINITY);
            continue;
        }
        within += o.truth != 0.0 && withinTwentyPercent(value, o.truth);
        if (o.truth != 0.0)
            errorsOff.push_back(std::abs(value / o.truth - 1.0));
        o.eyeLow = std::min(o.eyeLow, value);
        o.eyeHigh = std::max(o.eyeHigh, value);
    }
    o.eyeShareWithin = double(within) / combinations;
    if (!errorsOff.empty())
        o.eyeMedianError = medianByRank(std::move(errorsOff));
    o.eyeEach.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        for (double sign : {-1.0, 1.0}) {
            std::vector<double> moved = o.readings;
            moved[i] += sign * errors[i];
            const double value = estimate(moved);
            o.eyeEach[i] =
                std::isnan(value) ? INFINITY : std::max(o.eyeEach[i], std::abs(value - o.estimate));
        }
    }
}

// A fraction read by eye stays between 0 and 1.
double clampFraction(double value) {
    return std::clamp(value, 0.0, 1.0);
}

void finish(Outcome& o) {
    o.shown = core::splitWaveError(o.estimate).Wavefront;
}

// The program's own estimate on readings that are numbers already: NaN where it refuses them,
// as impossible or through an arithmetic fault.
core::EssentialData essentialOf(const Setup& s) {
    return {
        .Wavelength = kWavelength, .g = s.period(), .FNO = s.testFNumber(), .IsInside = s.inside};
}

double programEstimate(const core::Estimate& estimate, const Setup& s,
                       const core::Readings& readings) {
    const core::Outcome outcome = core::evaluate(estimate, essentialOf(s), readings, ".");
    return outcome.kind == core::Outcome::Kind::Result ? outcome.W : NAN;
}

// The readings of the study, in the screen's order, as the estimate screen captures them.
using ScreenReadings = std::function<core::Readings(const std::vector<double>&)>;

// The range, the failures and the share within 20 % of the truth of `value` over the readings
// moved by up to their errors, each through `levels` evenly spaced offsets, in every combination.
struct Spread {
    double low = INFINITY, high = -INFINITY;
    int failed = 0;
    double shareWithin = 0.0;
};

Spread spreadOver(const std::vector<double>& readings, const std::vector<double>& errors,
                  int levels, double truth,
                  const std::function<double(const std::vector<double>&)>& value) {
    Spread s;
    const std::size_t n = readings.size();
    int combinations = 1;
    for (std::size_t i = 0; i < n; ++i)
        combinations *= levels;
    int within = 0;
    for (int k = 0; k < combinations; ++k) {
        std::vector<double> moved = readings;
        int code = k;
        for (std::size_t i = 0; i < n; ++i, code /= levels)
            moved[i] += errors[i] * (2.0 * (code % levels) / (levels - 1) - 1.0);
        const double v = value(moved);
        if (std::isnan(v)) {
            ++s.failed;
            continue;
        }
        within += truth != 0.0 && withinTwentyPercent(v, truth);
        s.low = std::min(s.low, v);
        s.high = std::max(s.high, v);
    }
    s.shareWithin = double(within) / combinations;
    return s;
}

// The matched error for the readings, and for the eye's variations of them when asked; the
// match starts from the program's own estimate on the same readings, as the check window does.
void matchCase(Outcome& o, const optics::Kind& kind, const Setup& s, const ScreenReadings& screen,
               const std::vector<double>& eyeErrors, const ReadingRules& rules,
               const Matching& matching) {
    if (!matching.method || !o.readable)
        return;
    const core::EssentialData essential = essentialOf(s);
    const auto rough = [&](const std::vector<double>& v) {
        return programEstimate(kind.estimate(), s, screen(v));
    };
    Matched& m = o.matched;
    m.tried = true;
    const optics::Match found =
        optics::match(kind, essential, screen(o.readings),
                      std::isnan(o.estimate) ? 0.0 : o.estimate, s.linePairs, rules);
    m.found = found.found;
    m.W = found.W;
    m.why = found.why;
    if (matching.eyeLevels < 2)
        return;
    const auto matched = [&](const std::vector<double>& v) {
        const double roughW = rough(v);
        if (std::isnan(roughW))
            return double(NAN);
        const optics::Match moved =
            optics::match(kind, essential, screen(v), roughW, s.linePairs, rules);
        return moved.found ? moved.W : NAN;
    };
    m.eyeLevels = matching.eyeLevels;
    const Spread spread = spreadOver(o.readings, eyeErrors, m.eyeLevels, o.truth, matched);
    m.eyeUnmatched = spread.failed;
    m.eyeShareWithin = spread.shareWithin;
    m.eyeLow = std::isfinite(spread.low) ? spread.low : m.W;
    m.eyeHigh = std::isfinite(spread.high) ? spread.high : m.W;
    m.roughEyeShareWithin =
        spreadOver(o.readings, eyeErrors, m.eyeLevels, o.truth, rough).shareWithin;
}

// Runs the program's estimate on the readings and the eye's variations of them, and the match
// where asked; a set the program refuses leaves the case unread.
Outcome conclude(Outcome& o, bool closerOrWider, const std::vector<double>& eyeErrors,
                 const optics::Kind& kind, const Setup& s, const ScreenReadings& screen,
                 const ReadingRules& rules, const Matching& matching) {
    const auto rough = [&](const std::vector<double>& v) {
        return programEstimate(kind.estimate(), s, screen(v));
    };
    o.estimate = rough(o.readings);
    if (std::isnan(o.estimate)) {
        o.problem = "refused";
        return o;
    }
    o.closerOrWider = closerOrWider;
    o.readable = true;
    finish(o);
    perturb(o, eyeErrors, rough);
    matchCase(o, kind, s, screen, eyeErrors, rules, matching);
    return o;
}

// A height error growing as the sixth power of the radius: w = edgeHeight (r / a)^6.
class SixthPower : public optics::HeightError {
public:
    SixthPower(double a, double edgeHeight) : a_(a), edgeHeight_(edgeHeight) {}
    double height(double x, double y) const override {
        const double q = (x * x + y * y) / (a_ * a_);
        return edgeHeight_ * q * q * q;
    }
    optics::Slope slope(double x, double y) const override {
        const double q = (x * x + y * y) / (a_ * a_);
        const double d = 6.0 * edgeHeight_ * q * q / (a_ * a_);
        return {d * x, d * y};
    }

private:
    double a_, edgeHeight_;
};

} // namespace

double medianByRank(std::vector<double> values) {
    if (values.empty())
        return NAN;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double Setup::shear() const {
    return optics::gratingShear(kWavelength, radius(), period());
}

ReadingRules Setup::rules(ReadingRules base) const {
    base.shear = shear();
    return base;
}

std::string diffractionProblem(const Setup& s, double shear, double featureWidth) {
    if (shear <= 0.0)
        return {};
    if (optics::firstHarmonicContrast(shear, s.bandWidth()) < 0.5)
        return "the bands fade under the grating's diffraction";
    if (featureWidth < shear)
        return "the feature is narrower than the grating's diffraction shear";
    return {};
}

double Setup::offset() const {
    return optics::offsetForLinePairs(optics::Surface(diameter, radius()), period(), linePairs,
                                      inside);
}

optics::Surface surfaceOf(const EdgeCase& c) {
    optics::Surface s(c.setup.diameter, c.setup.radius());
    s.add(optics::turnedEdge(c.setup.diameter / 2.0, c.start, c.depth * kWavelength, c.power));
    return s;
}

// The conic's own sag at the rim less the vertex sphere's, in millimetres.
double rimDeparture(const AberrationCase& c) {
    const double a = c.setup.diameter / 2.0, R = c.setup.radius();
    return optics::Surface(c.setup.diameter, R, c.conic).sag(a, 0.0) -
           optics::Surface(c.setup.diameter, R).sag(a, 0.0);
}

optics::Surface surfaceOf(const AberrationCase& c) {
    optics::Surface s(c.setup.diameter, c.setup.radius(), c.conic);
    if (c.sixth != 0.0)
        s.add(std::make_shared<SixthPower>(c.setup.diameter / 2.0, c.sixth * rimDeparture(c)));
    return s;
}

optics::Surface surfaceOf(const DefectCase& c) {
    optics::Surface s(c.setup.diameter, c.setup.radius());
    const double height = c.height * kWavelength;
    if (c.profile == Profile::Cosine)
        s.add(optics::roundHill(c.setup.diameter / 2.0, c.width, height));
    else
        s.add(optics::bump(c.setup.diameter / 2.0, 0.0, 0.0, c.width, height));
    return s;
}

optics::Ronchigram pictureOf(const optics::Surface& surface, const Setup& setup) {
    return optics::Ronchigram(surface, setup.period(), setup.offset());
}

double trueError(const EdgeCase& c) {
    return -2.0 * c.depth;
}

double trueError(const AberrationCase& c) {
    return 2.0 * (1.0 + c.sixth) * rimDeparture(c) / kWavelength;
}

double trueError(const DefectCase& c) {
    return 2.0 * c.height;
}

Window windowOf(const DefectCase& c) {
    // The cos² hill ends at half its width; the Gaussian's slope is below a millionth of its
    // peak beyond three times its 1/e radius.
    const double half = c.width * c.setup.diameter / 2.0;
    return {0.0, 0.0, c.profile == Profile::Cosine ? half : 3.0 * half};
}

Outcome run(const EdgeCase& c, std::optional<ReadingRules> rulesAsked, const EyeErrors& eye,
            const Given& given, const Matching& matching) {
    const ReadingRules rules = rulesAsked.value_or(c.setup.rules());
    Outcome o;
    o.truth = trueError(c);
    // The turned zone, from the edge's start to the rim.
    o.problem = diffractionProblem(c.setup, rules.shear, (1.0 - c.start) * c.setup.diameter / 2.0);
    if (!o.problem.empty())
        return o;
    const EdgeReading r = readTurnedEdge(pictureOf(surfaceOf(c), c.setup), rules);
    if (!r.readable) {
        o.problem = r.problem;
        return o;
    }
    const Setup& s = c.setup;
    // Good fraction, deviation (signed), band width, in the screen's order.
    o.readings = {given.goodFraction ? c.start : r.goodFraction, r.deviation, r.bandWidth};
    // A deviation towards the centre is "Closer at edge"; the chosen shape's power is K.
    const ScreenReadings screen = [&](const std::vector<double>& v) -> core::Readings {
        const double p1 = clampFraction(v[0]), deviation = v[1], sig = clampFraction(v[2]);
        return {{p1, std::abs(deviation), sig}, {c.enteredPower(), deviation < 0.0 ? 1.0 : 0.0}};
    };
    return conclude(o, r.closerAtEdge(), {eye.fraction, eye.bands, eye.fraction},
                    optics::turnedEdgeKind(), s, screen, rules, matching);
}

Outcome run(const AberrationCase& c, std::optional<ReadingRules> rulesAsked, const EyeErrors& eye,
            const Given&, const Matching& matching) {
    const ReadingRules rules = rulesAsked.value_or(c.setup.rules());
    Outcome o;
    o.truth = trueError(c);
    // The aberration spans the whole mirror: only the bands' fading can hide it.
    o.problem = diffractionProblem(c.setup, rules.shear, c.setup.diameter);
    if (!o.problem.empty())
        return o;
    const AberrationReading r = readAberration(pictureOf(surfaceOf(c), c.setup), rules);
    if (!r.readable) {
        o.problem = r.problem;
        return o;
    }
    const Setup& s = c.setup;
    o.readings = {r.span, r.bend};
    const ScreenReadings screen = [&](const std::vector<double>& v) -> core::Readings {
        const double sig = clampFraction(v[0]), bend = v[1];
        return {{sig, std::abs(bend)}, {bend < 0.0 ? 1.0 : 0.0}};
    };
    return conclude(o, r.closerAtEdge(), {eye.fraction, eye.bands}, optics::aberrationKind(), s,
                    screen, rules, matching);
}

Outcome run(const DefectCase& c, std::optional<ReadingRules> rulesAsked, const EyeErrors& eye,
            const Given& given, const Matching& matching) {
    const ReadingRules rules = rulesAsked.value_or(c.setup.rules());
    Outcome o;
    o.truth = trueError(c);
    o.problem = diffractionProblem(c.setup, rules.shear, c.width * c.setup.diameter);
    if (!o.problem.empty())
        return o;
    const optics::Surface sphere(c.setup.diameter, c.setup.radius());
    const DefectReading r = readDefect(pictureOf(surfaceOf(c), c.setup), pictureOf(sphere, c.setup),
                                       windowOf(c), rules);
    o.folded = r.folded;
    if (!r.readable) {
        o.problem = r.problem;
        return o;
    }
    const Setup& s = c.setup;
    // Largest displacement, signed so that spreading bands are negative as on the screen's
    // "Bands Wider" choice, then the extent.
    o.readings = {r.wider ? -r.maxDeformation : r.maxDeformation,
                  given.extent ? c.width : r.extent};
    // Spreading bands are "Bands Wider".
    const ScreenReadings screen = [&](const std::vector<double>& v) -> core::Readings {
        const double shift = v[0], extent = clampFraction(v[1]);
        return {{std::abs(shift), extent}, {shift < 0.0 ? 1.0 : 0.0}};
    };
    const auto estimate = [&](const std::vector<double>& v) {
        return programEstimate(optics::defectKind().estimate(), s, screen(v));
    };
    o.estimate = estimate(o.readings);
    o.closerOrWider = r.wider;
    o.readable = true;
    finish(o);
    perturb(o, {eye.bands, eye.fraction}, estimate);
    matchCase(o, optics::defectKind(), s, screen, {eye.bands, eye.fraction}, rules, matching);
    return o;
}

} // namespace accuracy
