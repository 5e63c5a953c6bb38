/*
 * Tests the measuring of mirrors from photographs on simulated ones whose true surface is known.
 * Lists of surfaces are spread over lists of set-ups to make cases, runPhotos has each photograph
 * measured, assessed against the truth and, if wanted, read by eye, and the rows that come back
 * feed the page's values, the tables and the CSV. A second, separate list of cases serves
 * calibration: findingsOf works out from its rows how large the allowances on the reported
 * intervals must be. The cases depend only on the lists and the seeds counted up along them, so
 * the order of the lists is part of the result.
 */
#include "photostudy.h"

#include "format.h"
#include "study.h"

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string_view>
#include <thread>

namespace accuracy {

namespace {

using measure::study::PhotoCase;
using measure::study::Source;

// A surface of the photographs: its words, its kind, the conic the tester aims at, and either
// the eye's case on it for a set-up, or the mirror as made where no estimate is for it.
struct StudySurface {
    // The name and the kind go into the report; photoGroups gathers rows by the exact text of the
    // kind, so surfaces meant to share a row must spell it alike.
    QString name;
    QString kind;
    // The conic the measurement is told to expect, which need not be the one the mirror has.
    double target = -1.0;
    // Exactly one of the two functions is set. caseOf tries this one first and calls the other
    // only when it is empty; calling an empty std::function throws.
    std::function<EyeCase(const Setup&)> eye;
    std::function<optics::Surface(const Setup&)> mirror;
};

// The bare conic with the set-up's diameter and radius of curvature, to which the builders below
// add their errors.
optics::Surface conicOf(const Setup& s, double conic) {
    return optics::Surface(s.diameter, s.radius(), conic);
}

// The conic a paraboloid of this set-up becomes with `pv` waves of spherical aberration at best
// focus, positive under-corrected: the r⁴ departure at the rim four times that, in wavefront.
double conicWithAberration(const Setup& s, double pv) {
    // A conic departs from the paraboloid by (K + 1) r⁴ / 8R³ on the surface and twice that in
    // wavefront. Setting (K + 1) a⁴ / 4R³ to 4 pv wavelengths gives the 16. With a = 100 mm, R =
    // 2000 mm and pv = 0.1, K is -1 plus 128 times the wavelength in millimetres.
    const double a = s.diameter / 2.0, R = s.radius();
    return -1.0 + 16.0 * pv * kWavelength * R * R * R / (a * a * a * a);
}

// The aim stays at the paraboloid whatever K is, so K = 0 makes a sphere that is to be measured as
// an error. The lambda copies K, since it is called long after this function has returned.
StudySurface conic(const QString& name, double K) {
    return {name,
            QStringLiteral("paraboloids and other conics"),
            -1.0,
            [=](const Setup& s) -> EyeCase {
                return AberrationCase{K, s};
            },
            {}};
}

// The size of the aberration is fixed in waves, so the conic differs from set-up to set-up and can
// only be worked out once the set-up is known.
StudySurface aberration(const QString& name, double pv) {
    return {name,
            QStringLiteral("paraboloids and other conics"),
            -1.0,
            [=](const Setup& s) -> EyeCase {
                return AberrationCase{conicWithAberration(s, pv), s};
            },
            {}};
}

// The conic stays at -1, so the sixth-power term is the whole of the error.
StudySurface sixthPower(const QString& name, double sixth) {
    return {name,
            QStringLiteral("paraboloids with an r⁶ or r⁸ term"),
            -1.0,
            [=](const Setup& s) -> EyeCase {
                return AberrationCase{-1.0, s, sixth};
            },
            {}};
}

// Heights in waves of surface.
StudySurface eighthPower(const QString& name, double rim) {
    // Only the third coefficient is set, so nothing but the r⁸ term is added. This surface has no
    // estimate by eye, so it gives the mirror itself.
    return {
        name, QStringLiteral("paraboloids with an r⁶ or r⁸ term"), -1.0, {}, [=](const Setup& s) {
            return conicOf(s, -1.0).add(
                optics::evenPolynomial(s.diameter / 2.0, {0.0, 0.0, rim * kWavelength}));
        }};
}

// Aimed at a sphere. The start is a share of the radius and the depth is in waves, positive for a
// turned-down edge and negative for a turned-up one.
StudySurface edge(const QString& name, double start, double depth, double power) {
    return {name,
            QStringLiteral("turned edges"),
            0.0,
            [=](const Setup& s) -> EyeCase {
                return EdgeCase{start, depth, power, s};
            },
            {}};
}

// The same edge on a paraboloid is given as a mirror and not as an eye's case, so it is measured
// from the photograph only. Here the depth has to be turned into a length, which the eye's case
// takes in waves.
StudySurface edgeOnParaboloid(const QString& name, double start, double depth, double power) {
    return {name, QStringLiteral("turned edges"), -1.0, {}, [=](const Setup& s) {
                return conicOf(s, -1.0).add(
                    optics::turnedEdge(s.diameter / 2.0, start, depth * kWavelength, power));
            }};
}

// The conic is both the figure beneath the roll-off and the aim, so the roll-off is the only error
// there is to find.
StudySurface rollOff(const QString& name, double conic, double width, double depth) {
    return {name, QStringLiteral("Gaussian roll-offs"), conic, {}, [=](const Setup& s) {
                return conicOf(s, conic).add(
                    optics::gaussianRollOff(s.diameter / 2.0, width, depth * kWavelength));
            }};
}

// A negative height makes a hollow. The width is a share of the diameter, not of the radius.
StudySurface defect(const QString& name, Profile profile, double height, double width) {
    return {name,
            QStringLiteral("central hills and holes"),
            0.0,
            [=](const Setup& s) -> EyeCase {
                return DefectCase{profile, height, width, s};
            },
            {}};
}

StudySurface hillOnParaboloid(const QString& name, double height, double width) {
    return {name, QStringLiteral("central hills and holes"), -1.0, {}, [=](const Setup& s) {
                return conicOf(s, -1.0).add(
                    optics::roundHill(s.diameter / 2.0, width, height * kWavelength));
            }};
}

// As with the roll-off, one conic serves as figure and as aim. A negative height sinks the zone.
StudySurface zone(const QString& name, double conic, double centre, double halfWidth,
                  double height) {
    return {name, QStringLiteral("zones"), conic, {}, [=](const Setup& s) {
                return conicOf(s, conic).add(
                    optics::raisedZone(s.diameter / 2.0, centre, halfWidth, height * kWavelength));
            }};
}

// Whether the traced bands close into loops: whether the grating crossing's slope across the
// lines changes sign along the centre row, as it does where a zone of the mirror is nulled.
bool closesIntoLoops(const PhotoCase& c) {
    // Looks at 201 points along the centre row from 0.01 to 0.99 of the radius, 0.0049 of it
    // apart, and so leaves out the very centre and the rim.
    const optics::Ronchigram traced(c.mirror, c.setup.gratingPeriod, c.offset());
    const double a = c.setup.diameter / 2.0;
    const int steps = 200;
    double previous = traced.fringe(0.01 * a, 0.0), sign = 0.0;
    for (int i = 1; i <= steps; ++i) {
        const double x = (0.01 + 0.98 * i / steps) * a, f = traced.fringe(x, 0.0);
        const double s = f > previous ? 1.0 : f < previous ? -1.0 : 0.0;
        // Flat steps are passed over and the last real direction is kept, so up, flat, down still
        // counts as a turn, while up, flat, up does not.
        if (s != 0.0 && sign != 0.0 && s != sign)
            return true;
        if (s != 0.0)
            sign = s;
        previous = f;
    }
    return false;
}

// The photograph of `surface` on `setup`: a point source or a slit, the camera drawn from `seed`.
PhotoStudyCase caseOf(const StudySurface& surface, const Setup& setup, double slit, unsigned seed) {
    PhotoStudyCase c;
    c.kind = surface.kind;
    c.setup = setup;
    // Without an estimate for the surface the case stays empty, and runPhotos then leaves the
    // row's eye reading out.
    c.eye = surface.eye ? surface.eye(setup) : EyeCase{};
    PhotoCase& p = c.photo;
    p.surface = surface.name;
    // The measurement is given the aim and the set-up but not the true surface; that goes into the
    // mirror below, from which the photograph is made.
    p.setup = measure::study::setupOf(setup.diameter, setup.focalRatio, setup.linesPerInch,
                                      setup.inside, surface.target);
    // Where there is an eye's case the mirror is built from it, so the eye and the photograph are
    // tried on the same glass.
    p.mirror =
        surface.eye
            ? std::visit(
                  [](const auto& eye) -> optics::Surface {
                      // std::visit needs an answer for the empty case as well. None of the
                      // builders above gives one, so this surface is not used.
                      if constexpr (std::is_same_v<std::decay_t<decltype(eye)>, std::monostate>)
                          return optics::Surface(1.0, 1.0);
                      else
                          return surfaceOf(eye);
                  },
                  c.eye)
            : surface.mirror(setup);
    p.linePairs = setup.linePairs;
    p.source = slit > 0.0 ? Source::Slit : Source::Point;
    p.slit = slit;
    // Discs from 200 to 800 pixels across, drawn with the camera.
    std::mt19937 random(seed ^ 0x5bd1e995u);
    // The generator gives 32 bits, so the division by 2³² lands in [0, 1) and the size in [200,
    // 800): a draw of 2³¹ gives 500. The same seed gives the same size on each run.
    const double pixels = 200.0 + 600.0 * (double(random()) / 4294967296.0);
    measure::study::drawCamera(p, pixels, seed);
    // Must come after the set-up and the mirror are filled in, as the trace is made from them.
    c.loops = closesIntoLoops(p);
    return c;
}

// Each surface on `each` of the set-ups, spread over them all (surface j on set-ups 3 j + 5 k,
// counted round), the second of every three with a slit a quarter to half a period wide and the
// others with a point source, each through a camera of its own from seeds counted up from
// `firstSeed`.
std::vector<PhotoStudyCase> casesOn(const std::vector<StudySurface>& surfaces,
                                    const std::vector<Setup>& setups, std::size_t each,
                                    unsigned firstSeed) {
    // The seed and the set-up follow from a surface's place in the list. A surface put in the
    // middle gives those after it other set-ups and other cameras, and so changes their results;
    // one added at the end leaves the others as they were.
    std::vector<PhotoStudyCase> cases;
    unsigned seed = firstSeed;
    for (std::size_t j = 0; j < surfaces.size(); ++j)
        for (std::size_t k = 0; k < each; ++k, ++seed) {
            // The remainder 0 to 4 picks 0.25, 0.3125, 0.375, 0.4375 or 0.5 of a period: seed 2
            // gives 0.375. Zero stands for a point source in caseOf.
            const double slit = k % 3 == 1 ? 0.25 + 0.25 * double(seed % 5) / 4.0 : 0.0;
            // Surface 1 in its third case (j = 1, k = 2) takes set-up 13 of 16. The step of 5 has
            // no factor in common with 16 or 12, the lengths of the two lists, so a surface does
            // not meet the same set-up twice. A list whose length is a multiple of 5 would break
            // that.
            cases.push_back(
                caseOf(surfaces[j], setups[(3 * j + 5 * k) % setups.size()], slit, seed));
        }
    return cases;
}

// Takes the diameter first, as a mirror is usually described, while Setup has it last; the values
// are matched by position.
Setup at(double diameter, double focalRatio, double lpi, double pairs, bool inside) {
    return Setup{focalRatio, lpi, pairs, inside, diameter};
}

} // namespace

std::vector<PhotoStudyCase> photoStudyCases() {
    // The set-ups: 150 to 640 mm, f/2.6 to f/8, 50 to 200 lines per inch, inside and outside; a
    // paraboloid of 250 mm f/4 with 3 line pairs outside, or of 400 mm f/3 with 6, stands between
    // the centre of curvature and the null zone, where the bands close into loops.
    const std::vector<Setup> setups = {
        at(200, 5, 100, 5, true),    at(150, 8, 50, 4, false),  at(300, 4, 100, 8, true),
        at(250, 4, 100, 3, false),   at(400, 3, 100, 6, false), at(254, 6, 100, 5, true),
        at(200, 4.5, 150, 6, false), at(640, 3, 100, 10, true), at(500, 3.5, 200, 12, true),
        at(320, 2.6, 50, 6, true),   at(150, 6, 200, 6, false), at(400, 5, 50, 4, true),
        at(250, 7, 150, 5, false),   at(640, 4, 100, 8, false), at(200, 5, 100, 12, true),
        at(300, 8, 100, 8, false)};
    // The kinds appear in the summary table in the order in which they first occur here.
    const std::vector<StudySurface> surfaces = {
        conic(QStringLiteral("paraboloid"), -1.0),
        conic(QStringLiteral("conic -0.75, under-corrected"), -0.75),
        conic(QStringLiteral("conic -1.25, over-corrected"), -1.25),
        conic(QStringLiteral("oblate conic +0.3"), 0.3),
        conic(QStringLiteral("sphere, aimed at a paraboloid"), 0.0),
        aberration(QStringLiteral("paraboloid with 0.1 wave of spherical aberration, "
                                  "under-corrected"),
                   0.1),
        aberration(QStringLiteral("paraboloid with 0.1 wave of spherical aberration, "
                                  "over-corrected"),
                   -0.1),
        sixthPower(QStringLiteral("paraboloid with an r⁶ term of 5% of its departure"), 0.05),
        eighthPower(QStringLiteral("paraboloid with an r⁸ term, 0.25 wave at the rim"), 0.25),
        edge(QStringLiteral("sphere with a turned-down edge from 0.8, 0.25 wave, power 2"), 0.8,
             0.25, 2.0),
        edge(QStringLiteral("sphere with a turned-down edge from 0.85, 0.5 wave, power 3"), 0.85,
             0.5, 3.0),
        edge(QStringLiteral("sphere with a turned-up edge from 0.8, 0.25 wave, power 2"), 0.8,
             -0.25, 2.0),
        edgeOnParaboloid(QStringLiteral("paraboloid with a turned-down edge from 0.85, 0.2 wave, "
                                        "power 2"),
                         0.85, 0.2, 2.0),
        edgeOnParaboloid(QStringLiteral("paraboloid with a turned-up edge from 0.9, 0.15 wave, "
                                        "power 3"),
                         0.9, -0.15, 3.0),
        defect(QStringLiteral("sphere with a cos² central hill 0.25 wave high, 0.3 of the "
                              "diameter wide"),
               Profile::Cosine, 0.25, 0.3),
        defect(QStringLiteral("sphere with a cos² central hollow 0.2 wave deep, 0.25 of the "
                              "diameter wide"),
               Profile::Cosine, -0.2, 0.25),
        defect(QStringLiteral("sphere with a Gaussian central hill 0.15 wave high, 0.3 of the "
                              "diameter wide"),
               Profile::Gaussian, 0.15, 0.3),
        hillOnParaboloid(QStringLiteral("paraboloid with a central hole 0.1 wave deep, 0.2 of the "
                                        "diameter wide"),
                         -0.1, 0.2),
        zone(QStringLiteral("paraboloid with a raised zone at 0.7, 0.05 wave"), -1.0, 0.7, 0.15,
             0.05),
        zone(QStringLiteral("paraboloid with a sunk zone at 0.7, 0.05 wave"), -1.0, 0.7, 0.15,
             -0.05),
        zone(QStringLiteral("sphere with a raised zone at 0.5, 0.08 wave"), 0.0, 0.5, 0.2, 0.08),
        rollOff(QStringLiteral("paraboloid with a Gaussian roll-off, 0.1 wave over 0.08 of the "
                               "radius"),
                -1.0, 0.08, 0.1),
        rollOff(QStringLiteral("sphere with a Gaussian roll-off, 0.2 wave over 0.1 of the radius"),
                0.0, 0.1, 0.2),
    };
    // 23 surfaces with four set-ups each make 92 photographs, from seeds 1 to 92. One of each
    // four, the second, is lit through a slit.
    return casesOn(surfaces, setups, 4, 1);
}

std::vector<PhotoStudyCase> photoCalibrationCases() {
    // Other set-ups and surfaces than the study's, each surface on six of the set-ups, and cameras
    // from seeds of their own.
    const std::vector<Setup> setups = {
        at(180, 5.5, 100, 4, true),   at(230, 4.5, 100, 7, false), at(350, 3.5, 100, 4, false),
        at(280, 6, 50, 4, true),      at(450, 4, 150, 9, true),    at(600, 3.2, 100, 8, true),
        at(160, 7, 200, 5, false),    at(300, 5, 133, 6, true),    at(200, 4, 75, 6, false),
        at(500, 4.5, 100, 10, false), at(220, 6.5, 150, 7, true),  at(380, 3, 65, 5, true)};
    const std::vector<StudySurface> surfaces = {
        conic(QStringLiteral("conic -0.9"), -0.9),
        conic(QStringLiteral("conic -0.6"), -0.6),
        conic(QStringLiteral("conic -1.15"), -1.15),
        conic(QStringLiteral("oblate conic +0.15"), 0.15),
        conic(QStringLiteral("conic -0.3"), -0.3),
        aberration(QStringLiteral("paraboloid with 0.15 wave under-corrected"), 0.15),
        aberration(QStringLiteral("paraboloid with 0.05 wave over-corrected"), -0.05),
        sixthPower(QStringLiteral("paraboloid with an r⁶ term of -8%"), -0.08),
        eighthPower(QStringLiteral("paraboloid with an r⁸ term, -0.4 wave at the rim"), -0.4),
        edge(QStringLiteral("sphere with a turned-down edge from 0.75, 0.15 wave, power 2"), 0.75,
             0.15, 2.0),
        edge(QStringLiteral("sphere with a turned-down edge from 0.9, 0.4 wave, power 4"), 0.9, 0.4,
             4.0),
        edge(QStringLiteral("sphere with a turned-up edge from 0.85, 0.15 wave, power 3"), 0.85,
             -0.15, 3.0),
        edgeOnParaboloid(QStringLiteral("paraboloid with a turned-down edge from 0.9, 0.3 wave"),
                         0.9, 0.3, 2.0),
        defect(QStringLiteral("sphere with a cos² central hill 0.15 wave, 0.4 wide"),
               Profile::Cosine, 0.15, 0.4),
        defect(QStringLiteral("sphere with a Gaussian central hollow 0.3 wave, 0.2 wide"),
               Profile::Gaussian, -0.3, 0.2),
        hillOnParaboloid(QStringLiteral("paraboloid with a central hill 0.08 wave, 0.3 wide"), 0.08,
                         0.3),
        zone(QStringLiteral("paraboloid with a raised zone at 0.55"), -1.0, 0.55, 0.12, 0.06),
        zone(QStringLiteral("paraboloid with a sunk zone at 0.8"), -1.0, 0.8, 0.1, -0.04),
        rollOff(QStringLiteral("paraboloid with a Gaussian roll-off over 0.12"), -1.0, 0.12, 0.15),
        rollOff(QStringLiteral("sphere with a Gaussian roll-off over 0.06"), 0.0, 0.06, 0.1),
    };
    // 20 surfaces with six set-ups each make 120 photographs, from seeds 5001 to 5120, clear of
    // the study's.
    return casesOn(surfaces, setups, 6, 5001);
}

namespace {

// Runs `f` on every index below `count`, side by side on up to KESTROVA_JOBS threads (6 by
// default, or as many as the machine has cores where fewer); each measurement runs its twelve
// fits leaving out a sector side by side besides.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& f) {
    // The shared counter hands out the work: each index goes to exactly one thread, and a thread
    // with quick cases takes more of them. `f` must not let an exception out, as that would end
    // the program, and must only write to what belongs to its index.
    std::atomic<std::size_t> next = 0;
    // Gives 0 when the variable is unset or not a number, which leads to the default. A positive
    // value is taken as it is, even above the number of cores.
    int jobs = qEnvironmentVariableIntValue("KESTROVA_JOBS");
    if (jobs <= 0)
        jobs = std::clamp(int(std::thread::hardware_concurrency()), 1, 6);
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t)
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++)
                f(i);
        });
    // The threads hold references to this function's locals, so they have to end before it
    // returns.
    for (std::thread& t : threads)
        t.join();
}

} // namespace

namespace {

// What the calibration needs of a photograph measured: the report again without the allowance,
// and with a unit of each factor, from the same fits.
Calibration calibrationOf(const PhotoCase& c, const optics::MirrorReport& report,
                          const measure::study::Assessment& a) {
    Calibration k;
    // Works on copies, so the report the assessment was made from stays as it is. The two copies
    // differ in the allowance alone.
    optics::MirrorReport none = report, unit = report;
    const optics::Allowance noAllowance{}, units{1.0, 1.0, 1.0, 1.0};
    optics::report(none, c.setup, noAllowance);
    optics::report(unit, c.setup, units);
    k.readingError = none.readingError;
    const auto judged = [](double value, double truth, double low0, double high0, double low1,
                           double high1) {
        // A 90% interval reaches 1.6449 standard deviations to each side, so its width gives the
        // deviation. Variances add, so the allowance's own part is the root of their difference:
        // with 0.1 before and 0.125 after, a unit adds 0.075. The lower bound of 0 keeps rounding
        // from putting a negative number under the root.
        const double s0 = (high0 - low0) / (2.0 * 1.6449), s1 = (high1 - low1) / (2.0 * 1.6449);
        return Judged{std::abs(value - truth), s0, std::sqrt(std::max(0.0, s1 * s1 - s0 * s0))};
    };
    // The order rms, pv, conic is relied on further down, by the truths beside it and by the names
    // in publishPhotos and printCalibration. Change it in all of them or in none.
    const optics::Measured optics::MirrorReport::*numbers[] = {
        &optics::MirrorReport::rms, &optics::MirrorReport::pv, &optics::MirrorReport::conic};
    const double truths[] = {a.truth.rms, a.truth.pv, a.truth.conic};
    for (int n = 0; n < 3; ++n) {
        const optics::Measured &m0 = none.*numbers[n], &m1 = unit.*numbers[n];
        k.numbers[std::size_t(n)] = judged(m0.value, truths[n], m0.low, m0.high, m1.low, m1.high);
    }
    const int points = measure::study::kProfilePoints;
    // Both bands come from the same report and differ only in the allowance handed in, so their
    // points pair up one to one.
    const std::vector<optics::ProfilePoint> band0 =
        optics::errorProfile(none, c.setup, points, noAllowance);
    const std::vector<optics::ProfilePoint> band1 =
        optics::errorProfile(none, c.setup, points, units);
    // The true profile is taken over the same reach and number of points as the bands, so that
    // index i means the same place on the mirror in all three.
    const std::vector<double> truth = optics::profileError(
        c.setup, [&](double rho) { return measure::study::trueDeparture(c.mirror, rho); },
        std::clamp(c.setup.obstruction / c.setup.diameter, 0.0, 0.9), a.reach, points);
    for (std::size_t i = 0; i < band0.size(); ++i)
        k.profile.push_back(judged(band0[i].error, truth[i], band0[i].low, band0[i].high,
                                   band1[i].low, band1[i].high));
    return k;
}

// Takes its own copy, so the caller's list keeps its order.
std::vector<double> sorted(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace

// The smallest factor whose widened interval just reaches the truth: 1.6449 times the root of
// spread² + (factor · unit)² has to be at least `off`. With off 0.82245, spread 0.3 and unit 0.1,
// the deviation needed is 0.5, the allowance must bring 0.4 of it, and the factor is 4.
double Judged::least() const {
    const double needed = off / 1.6449;
    // The interval holds the truth without any allowance.
    if (needed <= spread)
        return 0.0;
    // Where a unit adds nothing no factor can help. Infinity sorts behind the finite factors, so
    // the case still counts as one not covered when the quantile is taken.
    return unit > 0.0 ? std::sqrt(needed * needed - spread * spread) / unit : INFINITY;
}

// Compares two ways of widening the intervals: an allowance in proportion to each photograph's
// reading error, and one of the same size for all. Rows without a calibration are left out, be it
// that the photograph was refused or that the run did not ask for one.
CalibrationFindings findingsOf(const std::vector<PhotoRow>& rows) {
    CalibrationFindings f;
    std::vector<const Calibration*> kept;
    for (const PhotoRow& r : rows)
        if (r.calibration)
            kept.push_back(&*r.calibration);
    f.measured = int(kept.size());
    // With nothing measured there are no quantiles to take. The count of 0 tells callers not to
    // use the other figures.
    if (kept.empty())
        return f;
    for (std::size_t n = 0; n < 3; ++n) {
        std::vector<double> least, fixedLeast, residualSigma, fixedSigma;
        for (const Calibration* k : kept) {
            least.push_back(k->numbers[n].least());
            // Factor times reading error is the allowance as a plain size. A least factor of 2 at
            // a reading error of 0.01 asks for 0.02.
            fixedLeast.push_back(k->numbers[n].least() * k->readingError);
        }
        // The factor that is enough for nine photographs in ten, which is what a 90% interval
        // promises.
        f.factor[n] = quantile(sorted(least), 0.9);
        const double fixed = quantile(sorted(fixedLeast), 0.9);
        for (const Calibration* k : kept) {
            const Judged& j = k->numbers[n];
            residualSigma.push_back(std::hypot(j.spread, f.factor[n] * j.unit));
            // Dividing by the photograph's reading error turns the common size back into a factor:
            // 0.02 on a photograph with an error of 0.04 is a factor of 0.5.
            fixedSigma.push_back(std::hypot(j.spread, fixed * j.unit / k->readingError));
        }
        // Both ways are set to cover the same share of the truths, so the one with the smaller
        // median deviation gives the tighter intervals.
        f.residualSigma[n] = quantile(sorted(residualSigma), 0.5);
        f.fixedSigma[n] = quantile(sorted(fixedSigma), 0.5);
    }
    // The points of all photographs are pooled, so the factor covers 90% of the points and not
    // necessarily 90% within each photograph.
    std::vector<double> least;
    for (const Calibration* k : kept)
        for (const Judged& j : k->profile)
            least.push_back(j.least());
    f.profileFactor = quantile(sorted(least), 0.9);
    return f;
}

std::vector<PhotoRow> runPhotos(const std::vector<PhotoStudyCase>& cases, bool eye,
                                bool calibrate) {
    // The rows are made before the threads start, and each thread writes only to the row of its
    // index. So no lock is needed, and the rows keep the order of the cases.
    std::vector<PhotoRow> rows(cases.size());
    parallelFor(cases.size(), [&](std::size_t i) {
        PhotoRow& row = rows[i];
        row.c = cases[i];
        const PhotoCase& p = row.c.photo;
        // refusalList cuts this file name out of the reasons, so the two have to be changed
        // together.
        const measure::PhotoResult result = measure::measureImage(
            p.setup, measure::study::photographOf(p), QStringLiteral("mirror.jpg"));
        row.photo = measure::study::assess(p, result);
        // There is a report to calibrate from only when the photograph was measured.
        if (calibrate && result.measured())
            row.calibration = calibrationOf(p, *result.report, row.photo);
        // Ends this case only; the other indices go on.
        if (!eye)
            return;
        std::visit(
            [&](const auto& c) {
                // Nothing is run for an empty case, so the row's eye reading stays unset, which
                // the tables and the CSV take as no estimate.
                if constexpr (!std::is_same_v<std::decay_t<decltype(c)>, std::monostate>)
                    row.eye = run(c, {}, {}, {}, Matching{.method = true});
            },
            row.c.eye);
    });
    return rows;
}

namespace {

using measure::study::Assessment;

QString side(bool inside) {
    return inside ? QStringLiteral("inside") : QStringLiteral("outside");
}

QString setupText(const PhotoStudyCase& c) {
    const Setup& s = c.setup;
    // Gives, for example, "200 mm f/5, 100 lpi, 5 line pairs, inside". The focal ratio and the
    // line pairs are not rounded to whole numbers, so 4.5 stays "4.5".
    return QStringLiteral("%1 mm f/%2, %3 lpi, %4 line pairs, %5%6")
        .arg(fixed(s.diameter, 0), QString::number(s.focalRatio), fixed(s.linesPerInch, 0),
             QString::number(s.linePairs), side(s.inside),
             c.loops ? QStringLiteral(", loops") : QString());
}

// The width is in grating periods: 0.25 gives "slit 0.25 p".
QString lightText(const PhotoCase& c) {
    return c.source == Source::Slit ? QStringLiteral("slit %1 p").arg(fixed(c.slit, 2))
                                    : QStringLiteral("point");
}

// The estimate the eye's case is read with, in words; empty where none is for the surface.
QString estimateName(const EyeCase& eye) {
    return std::visit(
        [](const auto& c) -> QString {
            using Case = std::decay_t<decltype(c)>;
            // The last branch takes the empty case, and eyeText reads the empty name as no
            // estimate.
            if constexpr (std::is_same_v<Case, EdgeCase>)
                return QStringLiteral("turned edge");
            else if constexpr (std::is_same_v<Case, AberrationCase>)
                return QStringLiteral("spherical aberration");
            else if constexpr (std::is_same_v<Case, DefectCase>)
                return QStringLiteral("isolated hill or hollow");
            else
                return QString();
        },
        eye);
}

bool withinTwentyOf(double estimate, double truth) {
    // Works on the ratio, so an estimate of the wrong sign is out however small it is. The tiny
    // margin keeps one that is exactly 20% off from falling out through rounding.
    return truth != 0.0 && std::abs(estimate / truth - 1.0) <= 0.2 + 1e-12;
}

// The eye's figures over rows: how many an estimate is for, how many were read, and of those
// whose truth is not zero the shares within ± 20%, rough and matched (a case with no match is
// not); the median error in waves of wavefront of each over the cases read (matched: found).
struct EyeFigures {
    // NAN marks a figure with no case behind it. It becomes a blank cell in the tables and is not
    // published as a number.
    int cases = 0, read = 0, judged = 0, found = 0;
    double roughWithin = NAN, matchedWithin = NAN, roughWaves = NAN, matchedWaves = NAN;
};

EyeFigures eyeFigures(const std::vector<const PhotoRow*>& rows) {
    EyeFigures e;
    std::vector<double> rough, matched;
    int roughWithin = 0, matchedWithin = 0;
    for (const PhotoRow* r : rows) {
        if (!r->eye)
            continue;
        ++e.cases;
        const Outcome& o = *r->eye;
        // Unread cases drop out here, so they lower the count of those read but not the shares or
        // the medians.
        if (!o.readable)
            continue;
        ++e.read;
        rough.push_back(std::abs(o.estimate - o.truth));
        if (o.matched.found) {
            ++e.found;
            matched.push_back(std::abs(o.matched.W - o.truth));
        }
        if (o.truth != 0.0) {
            ++e.judged;
            roughWithin += withinTwentyOf(o.estimate, o.truth);
            // A case without a match stays in the count it is divided by: of 10 judged with 8
            // matched and 6 of them within, the share is 0.6 and not 0.75.
            matchedWithin += o.matched.found && withinTwentyOf(o.matched.W, o.truth);
        }
    }
    // Unless a case with a true error was read, the shares stay NAN instead of becoming a division
    // by zero.
    if (e.judged > 0) {
        e.roughWithin = double(roughWithin) / e.judged;
        e.matchedWithin = double(matchedWithin) / e.judged;
    }
    if (!rough.empty())
        e.roughWaves = medianByRank(rough);
    if (!matched.empty())
        e.matchedWaves = medianByRank(matched);
    return e;
}

measure::study::PhotoSummary photoSummary(const std::vector<const PhotoRow*>& rows) {
    // Only pointers are gathered, so the rows must not be moved or freed while the summary is
    // made.
    std::vector<const Assessment*> assessments;
    for (const PhotoRow* r : rows)
        assessments.push_back(&r->photo);
    return measure::study::summarize(assessments);
}

QString shareOrBlank(double share) {
    return std::isnan(share) ? QString() : percent(share);
}

QString wavesOrBlank(double waves) {
    return std::isnan(waves) ? QString() : fixed(waves, 2);
}

// The summary table's rows: each kind of surface, each light, the bands closing into loops, and
// all together.
std::vector<std::pair<QString, std::vector<const PhotoRow*>>>
photoGroups(const std::vector<PhotoRow>& rows) {
    // The groups overlap: one photograph counts in its kind, in its light, perhaps among the
    // loops, and in all. So the rows of the table do not add up. The members point into `rows`,
    // which has to outlive them.
    std::vector<std::pair<QString, std::vector<const PhotoRow*>>> groups;
    const auto add = [&](const QString& label, const std::function<bool(const PhotoRow&)>& in) {
        std::vector<const PhotoRow*> members;
        for (const PhotoRow& r : rows)
            if (in(r))
                members.push_back(&r);
        // A group without members gets no row, so no summary is taken of an empty list.
        if (!members.empty())
            groups.push_back({label, members});
    };
    // Kept in the order of first appearance and not sorted, so the table follows the list of
    // surfaces.
    std::vector<QString> kinds;
    for (const PhotoRow& r : rows)
        if (std::find(kinds.begin(), kinds.end(), r.c.kind) == kinds.end())
            kinds.push_back(r.c.kind);
    for (const QString& kind : kinds)
        add(kind, [&](const PhotoRow& r) { return r.c.kind == kind; });
    add(QStringLiteral("point source"),
        [](const PhotoRow& r) { return r.c.photo.source == Source::Point; });
    add(QStringLiteral("slit"), [](const PhotoRow& r) { return r.c.photo.source == Source::Slit; });
    add(QStringLiteral("bands closing into loops"), [](const PhotoRow& r) { return r.c.loops; });
    add(QStringLiteral("all"), [](const PhotoRow&) { return true; });
    return groups;
}

QStringList summaryTableOf(const std::vector<PhotoRow>& rows) {
    QStringList t{
        QStringLiteral(
            "| surfaces | photographs | measured | measured − true within 0.025 wave RMS and 0.1 "
            "P-V | measured − true: median RMS | measured − true: median P-V | RMS reported "
            "within ± 15% or 0.01 wave | 90% interval held: conic | P-V | RMS | Strehl | 90% "
            "band across the radius held, share of its points | eye: read, of the cases an "
            "estimate is for | eye, rough: within ± 20% | eye, rough: off, waves | eye, "
            "matched: within ± 20% | eye, matched: off, waves |"),
        QStringLiteral("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
                       "---:|---:|---:|")};
    for (const auto& [label, members] : photoGroups(rows)) {
        const measure::study::PhotoSummary s = photoSummary(members);
        const EyeFigures e = eyeFigures(members);
        // With nothing measured the shares and medians say nothing, so their cells stay blank and
        // only the counts are shown.
        const bool any = s.measured > 0;
        const auto share = [&](double v) { return any ? percent(v) : QString(); };
        // Eleven cells here and six in the second half fill the 17 columns. A new column has to go
        // into the header, the line of dashes and one of these halves, at the same place in each.
        t << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 | %11 | ")
                     .arg(label)
                     .arg(s.photographs)
                     .arg(s.measured)
                     .arg(share(s.withinBounds), any ? fixed(s.medianDifferenceRms, 3) : QString(),
                          any ? fixed(s.medianDifferencePv, 3) : QString(), share(s.rmsWithin),
                          share(s.conicHeld), share(s.pvHeld), share(s.rmsHeld),
                          share(s.strehlHeld)) +
                 QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 |")
                     .arg(share(s.profileHeld),
                          e.cases ? QStringLiteral("%1 of %2").arg(e.read).arg(e.cases)
                                  : QStringLiteral("none is for them"),
                          shareOrBlank(e.roughWithin), wavesOrBlank(e.roughWaves),
                          shareOrBlank(e.matchedWithin), wavesOrBlank(e.matchedWaves));
    }
    return t;
}

// The intervals that did not hold the truth, in words.
QString missedText(const Assessment& a) {
    QStringList missed;
    if (!a.conicHeld())
        missed << QStringLiteral("conic");
    if (!a.pvHeld())
        missed << QStringLiteral("P-V");
    if (!a.rmsHeld())
        missed << QStringLiteral("RMS");
    if (!a.strehlHeld())
        missed << QStringLiteral("Strehl");
    // Gives "all", or for example "not conic, RMS".
    return missed.isEmpty() ? QStringLiteral("all") : QStringLiteral("not ") + missed.join(", ");
}

QString eyeText(const PhotoRow& r) {
    const QString name = estimateName(r.c.eye);
    // The second test covers a run made without the eye, where the surface has an estimate but
    // nothing was read.
    if (name.isEmpty() || !r.eye)
        return QStringLiteral("none is for it");
    const Outcome& o = *r.eye;
    if (!o.readable)
        return QStringLiteral("%1: unread, %2").arg(name, QString::fromStdString(o.problem));
    return QStringLiteral("%1: truth %2, rough %3, matched %4")
        .arg(name, fixed(o.truth, 2), fixed(o.estimate, 2),
             o.matched.found ? fixed(o.matched.W, 2) : QStringLiteral("none"));
}

QStringList caseTableOf(const std::vector<PhotoRow>& rows) {
    QStringList t{QStringLiteral("| surface | set-up | light | disc, px | radius measured | "
                                 "measured − true: RMS / P-V | RMS reported, 90% interval | RMS "
                                 "true | intervals held | the eye's estimate off the traced "
                                 "picture, waves |"),
                  QStringLiteral("|---|---|---|---:|---:|---:|---:|---:|---|---|")};
    for (const PhotoRow& r : rows) {
        const Assessment& a = r.photo;
        QString cells;
        // Both branches fill the same five columns, from the radius measured to the intervals
        // held. The refusal puts its reason in the first and leaves four empty, so that the eye's
        // cell stays in its column.
        if (!a.measured)
            cells = QStringLiteral("refused: %1 | | | | |").arg(a.why);
        else
            cells = QStringLiteral("%1 | %2 / %3 | %4 (%5 to %6) | %7 | %8 |")
                        .arg(fixed(a.reach, 2), fixed(a.differenceRms, 3), fixed(a.differencePv, 3),
                             fixed(a.rms.value, 3), fixed(a.rms.low, 3), fixed(a.rms.high, 3),
                             fixed(a.truth.rms, 3), missedText(a));
        t << QStringLiteral("| %1 | %2 | %3 | %4 | %5 %6 |")
                 .arg(r.c.photo.surface, setupText(r.c), lightText(r.c.photo),
                      fixed(r.c.photo.camera.diameter, 0), cells, eyeText(r));
    }
    return t;
}

QString metOrNot(bool met) {
    return met ? QStringLiteral("met") : QStringLiteral("not met");
}

// The refusals' reasons, most frequent first, the file's name left out.
QString refusalList(const std::vector<PhotoRow>& rows) {
    // A list of pairs and not a map, so that reasons keep the order in which they first came up.
    std::vector<std::pair<QString, int>> counts;
    for (const PhotoRow& r : rows) {
        if (r.photo.measured)
            continue;
        // The file's name left out, and the share of the disc read, so that one reason counts
        // once whatever the share.
        QString why = r.photo.why;
        // The name stands in the reasons in two ways, inside the sentence or in front of it, and
        // each is cut out with its own punctuation.
        why.replace(QStringLiteral(" in mirror.jpg"), QString());
        why.replace(QStringLiteral("mirror.jpg: "), QString());
        // "only 12% of the disc" and "only 30% of the disc" become one reason and are counted
        // together.
        static const QRegularExpression kShare(QStringLiteral("only [0-9]+% of the disc"));
        why.replace(kShare, QStringLiteral("only a few per cent of the disc"));
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& c) { return c.first == why; });
        if (it == counts.end())
            counts.push_back({why, 1});
        else
            ++it->second;
    }
    // The stable sort leaves reasons of equal count in order of first appearance, so the text does
    // not change between runs over the same cases.
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList parts;
    for (const auto& [why, count] : counts)
        parts << QStringLiteral("\"%1\" (%2)").arg(why).arg(count);
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral("; "));
}

void publishSummary(const QString& name, const measure::study::PhotoSummary& s,
                    PageValues& values) {
    // Each field is published under the given name, a dot and its own name: "photo" and "held.rms"
    // give "photo.held.rms". A field left out for want of data is unknown to the template, where
    // naming it is an error.
    const std::pair<const char*, double> fields[] = {
        {"photographs", double(s.photographs)},
        {"measured", double(s.measured)},
        {"refused", double(s.photographs - s.measured)},
        {"withinBounds", s.withinBounds},
        {"medianDifferenceRms", s.medianDifferenceRms},
        {"medianDifferencePv", s.medianDifferencePv},
        {"worstDifferenceRms", s.worstDifferenceRms},
        {"worstDifferencePv", s.worstDifferencePv},
        {"rmsWithin", s.rmsWithin},
        {"held.conic", s.conicHeld},
        {"held.pv", s.pvHeld},
        {"held.rms", s.rmsHeld},
        {"held.strehl", s.strehlHeld},
        {"held.profile", s.profileHeld}};
    // With nothing measured there is nothing to say beyond the counts.
    for (const auto& [field, value] : fields)
        if (std::isfinite(value) &&
            (s.measured > 0 || std::string_view(field) == "photographs" ||
             std::string_view(field) == "measured" || std::string_view(field) == "refused"))
            values.numbers[name + QLatin1Char('.') + QLatin1String(field)] = value;
}

} // namespace

// Fills the values from two runs that are kept apart: the goals, the tables and the eye's figures
// come from the study's rows only, and the calibration adds its own summary, refusals and factors.
// An empty calibration is allowed and leaves its factors out.
void publishPhotos(const std::vector<PhotoRow>& rows, const std::vector<PhotoRow>& calibration,
                   PageValues& values) {
    // These lists overlap, and they point into the two vectors handed in.
    std::vector<const PhotoRow*> all, calibrated, slits, loops, eyed;
    for (const PhotoRow& r : rows) {
        all.push_back(&r);
        if (r.c.photo.source == Source::Slit)
            slits.push_back(&r);
        if (r.c.loops)
            loops.push_back(&r);
        if (r.eye)
            eyed.push_back(&r);
    }
    for (const PhotoRow& r : calibration)
        calibrated.push_back(&r);
    const measure::study::PhotoSummary s = photoSummary(all);
    publishSummary(QStringLiteral("photo"), s, values);
    publishSummary(QStringLiteral("photo.slit"), photoSummary(slits), values);
    publishSummary(QStringLiteral("photo.loops"), photoSummary(loops), values);
    // The photographs' results on just those surfaces the eye was tried on, so that the two ways
    // can be compared on the same cases.
    publishSummary(QStringLiteral("photo.eyeCases"), photoSummary(eyed), values);
    publishSummary(QStringLiteral("photo.calibration"), photoSummary(calibrated), values);
    using measure::study::Goals;
    using measure::study::PhotoSummary;
    // The goals are judged over all the study's photographs together, not by kind or by light.
    values.texts[QStringLiteral("photo.goal.bounds")] = metOrNot(s.boundsMet());
    values.texts[QStringLiteral("photo.goal.median")] = metOrNot(s.medianMet());
    values.texts[QStringLiteral("photo.goal.rms")] = metOrNot(s.rmsMet());
    values.texts[QStringLiteral("photo.goal.conic")] =
        metOrNot(PhotoSummary::coverageMet(s.conicHeld));
    values.texts[QStringLiteral("photo.goal.pv")] = metOrNot(PhotoSummary::coverageMet(s.pvHeld));
    values.texts[QStringLiteral("photo.goal.rmsHeld")] =
        metOrNot(PhotoSummary::coverageMet(s.rmsHeld));
    values.texts[QStringLiteral("photo.goal.strehl")] =
        metOrNot(PhotoSummary::coverageMet(s.strehlHeld));
    {
        // Which of the four intervals hold the truth as often as they say.
        QStringList missing;
        const std::pair<const char*, double> held[] = {{"the conic's", s.conicHeld},
                                                       {"the P-V's", s.pvHeld},
                                                       {"the RMS's", s.rmsHeld},
                                                       {"the Strehl ratio's", s.strehlHeld}};
        for (const auto& [name, share] : held)
            if (!PhotoSummary::coverageMet(share))
                missing << QLatin1String(name);
        // The count is tested first, since without a measurement the shares compared above have
        // nothing behind them.
        values.texts[QStringLiteral("photo.goal.intervals")] =
            s.measured == 0 ? QStringLiteral("not met: nothing measured")
            : missing.isEmpty()
                ? QStringLiteral("met by all four")
                : QStringLiteral("not met by ") + missing.join(QStringLiteral(", "));
    }
    values.texts[QStringLiteral("photo.refusals")] = refusalList(rows);
    values.texts[QStringLiteral("photo.calibration.refusals")] = refusalList(calibration);
    const EyeFigures e = eyeFigures(all);
    const std::pair<const char*, double> eye[] = {
        {"cases", double(e.cases)},         {"read", double(e.read)},
        {"found", double(e.found)},         {"roughWithin", e.roughWithin},
        {"matchedWithin", e.matchedWithin}, {"roughWaves", e.roughWaves},
        {"matchedWaves", e.matchedWaves}};
    for (const auto& [field, value] : eye)
        if (std::isfinite(value))
            values.numbers[QStringLiteral("photo.eye.") + QLatin1String(field)] = value;
    const CalibrationFindings f = findingsOf(calibration);
    // The findings hold only zero counts and defaults when nothing was measured, and those must
    // not reach the page as results.
    if (f.measured > 0) {
        const char* const names[] = {"rms", "pv", "conic"};
        for (int n = 0; n < 3; ++n) {
            const QString name = QLatin1String(names[n]);
            values.numbers[QStringLiteral("photo.calibration.factor.") + name] = f.factor[n];
            values.numbers[QStringLiteral("photo.calibration.sigma.") + name] = f.residualSigma[n];
            values.numbers[QStringLiteral("photo.calibration.fixedSigma.") + name] =
                f.fixedSigma[n];
        }
        values.numbers[QStringLiteral("photo.calibration.factor.profile")] = f.profileFactor;
    }
    // The allowances built into the program, published beside the factors found above so that the
    // page can set one against the other.
    values.numbers[QStringLiteral("photo.allowance.rms")] = optics::kAllowance.rms;
    values.numbers[QStringLiteral("photo.allowance.pv")] = optics::kAllowance.pv;
    values.numbers[QStringLiteral("photo.allowance.conic")] = optics::kAllowance.conic;
    values.numbers[QStringLiteral("photo.allowance.profile")] = optics::kAllowance.profile;
    values.numbers[QStringLiteral("photo.loops.cases")] = double(loops.size());
    values.numbers[QStringLiteral("photo.slit.cases")] = double(slits.size());
    values.tables[QStringLiteral("photo.summary")] = summaryTableOf(rows);
    values.tables[QStringLiteral("photo.cases")] = caseTableOf(rows);
}

void printPhotos() {
    PageValues values;
    // No calibration is run here, so its factors are missing from what is printed and its refusals
    // read "none".
    publishPhotos(runPhotos(photoStudyCases()), {}, values);
    for (const QString& line : values.tables[QStringLiteral("photo.summary")])
        std::printf("%s\n", qPrintable(line));
    for (const QString& line : values.tables[QStringLiteral("photo.cases")])
        std::printf("%s\n", qPrintable(line));
    for (const auto& [name, text] : values.texts)
        std::printf("%s: %s\n", qPrintable(name), qPrintable(text));
    for (const auto& [name, number] : values.numbers)
        std::printf("%s = %g\n", qPrintable(name), number);
}

QByteArray photoCsv(const std::vector<PhotoRow>& rows) {
    // 51 columns: 18 on the case, 27 on the measurement and 6 on the eye. Each row below has to
    // fill them all in this order, measured or not.
    QStringList lines{QStringLiteral(
        "surface,kind,diameter_mm,focal_ratio,lines_per_inch,line_pairs,grating,loops,light,"
        "slit_periods,disc_px,frame_px,blur_px,noise,unevenness,jpeg_quality,seed,refused,"
        "radius_measured,difference_rms,difference_pv,rms_true,rms,rms_low,rms_high,pv_true,pv,"
        "pv_low,pv_high,conic_true,conic,conic_low,conic_high,strehl_true,strehl,strehl_low,"
        "strehl_high,held_conic,held_pv,held_rms,held_strehl,held_profile_share,within_bounds,"
        "rms_within,"
        "reading_error_waves,eye_estimate,eye_problem,eye_truth,eye_rough,eye_matched,"
        "eye_no_match")};
    // Surface names and reasons may hold commas, so they are quoted, and a quotation mark inside
    // is doubled: say "so" becomes "say ""so""".
    const auto quoted = [](QString text) {
        return QStringLiteral("\"%1\"").arg(text.replace(QLatin1Char('"'), QStringLiteral("\"\"")));
    };
    const auto yes = [](bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); };
    for (const PhotoRow& r : rows) {
        const PhotoCase& p = r.c.photo;
        const Setup& s = r.c.setup;
        const Assessment& a = r.photo;
        QStringList cells{
            quoted(p.surface),
            quoted(r.c.kind),
            fixed(s.diameter, 0),
            QString::number(s.focalRatio),
            fixed(s.linesPerInch, 0),
            QString::number(s.linePairs),
            side(s.inside),
            yes(r.c.loops),
            p.source == Source::Slit ? QStringLiteral("slit") : QStringLiteral("point"),
            fixed(p.slit, 3),
            fixed(p.camera.diameter, 1),
            QStringLiteral("%1x%2").arg(p.camera.frame.width()).arg(p.camera.frame.height()),
            fixed(p.camera.blur, 2),
            fixed(p.camera.noise, 3),
            fixed(p.camera.unevenness, 2),
            QString::number(p.jpegQuality),
            QString::number(p.camera.seed),
            a.measured ? QString() : quoted(a.why)};
        if (a.measured) {
            // Three cells in a row: the value, then the low and the high end of its interval.
            const auto measured = [&](const optics::Measured& m, int decimals) {
                return QStringList{fixed(m.value, decimals), fixed(m.low, decimals),
                                   fixed(m.high, decimals)};
            };
            cells << fixed(a.reach, 4) << fixed(a.differenceRms, 4) << fixed(a.differencePv, 4)
                  << fixed(a.truth.rms, 4) << measured(a.rms, 4) << fixed(a.truth.pv, 4)
                  << measured(a.pv, 4) << fixed(a.truth.conic, 4) << measured(a.conic, 4)
                  << fixed(a.trueStrehl, 4) << measured(a.strehl, 4) << yes(a.conicHeld())
                  << yes(a.pvHeld()) << yes(a.rmsHeld()) << yes(a.strehlHeld())
                  << fixed(a.profileHeld, 3) << yes(a.withinBounds()) << yes(a.rmsWithin())
                  << fixed(a.readingError, 4);
        } else {
            // As many empty cells as the branch above writes. A column added there must be counted
            // here, or the eye's columns slip out of place for refused photographs.
            for (int i = 0; i < 27; ++i)
                cells << QString();
        }
        cells << estimateName(r.c.eye);
        if (r.eye) {
            const Outcome& o = *r.eye;
            // The truth is known even when the picture could not be read, so it is written in
            // either case, while the estimate is left blank.
            cells << (o.readable ? QString() : quoted(QString::fromStdString(o.problem)))
                  << fixed(o.truth, 4) << (o.readable ? fixed(o.estimate, 4) : QString())
                  << (o.matched.found ? fixed(o.matched.W, 4) : QString())
                  << (o.matched.tried && !o.matched.found
                          ? quoted(QString::fromStdString(o.matched.why))
                          : QString());
        } else {
            cells << QString() << QString() << QString() << QString() << QString();
        }
        lines << cells.join(QLatin1Char(','));
    }
    // The last line ends with a line break like the others.
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

void printCalibration() {
    // Leaves out the eye's readings, which the factors do not need, and asks for the calibration,
    // without which findingsOf would have nothing to work on.
    const std::vector<PhotoRow> rows = runPhotos(photoCalibrationCases(), false, true);
    std::printf("The calibration photographs: %zu\n", rows.size());
    std::printf("%-62s %-22s %-5s %4s | %6s %6s | %8s %8s %8s | least factor: rms pv conic\n",
                "surface", "set-up", "light", "px", "reach", "error", "off rms", "off pv", "off K");
    for (const PhotoRow& r : rows) {
        const Setup& s = r.c.setup;
        const PhotoCase& c = r.c.photo;
        // The widths repeat those of the heading above, and longer names are cut at 62 characters,
        // so that the columns stay in line.
        std::printf("%-62s %4.0f f/%-3.1f %3.0f %2.0f %-3s %-5s %4.0f | ",
                    qPrintable(c.surface.left(62)), s.diameter, s.focalRatio, s.linesPerInch,
                    s.linePairs, s.inside ? "in" : "out",
                    c.source == Source::Slit ? "slit" : "point", c.camera.diameter);
        if (!r.calibration) {
            std::printf("refused: %s\n", qPrintable(r.photo.why));
            continue;
        }
        const Calibration& k = *r.calibration;
        // The three numbers are rms, pv and conic in that order. A least factor may print as inf,
        // where a unit of allowance does not widen the interval at all.
        std::printf("%6.3f %6.3f | %8.4f %8.4f %8.4f | %6.2f %6.2f %6.2f | band held at %.0f%%\n",
                    r.photo.reach, k.readingError, k.numbers[0].off, k.numbers[1].off,
                    k.numbers[2].off, k.numbers[0].least(), k.numbers[1].least(),
                    k.numbers[2].least(), 100 * r.photo.profileHeld);
    }
    std::vector<const measure::study::Assessment*> all;
    for (const PhotoRow& r : rows)
        all.push_back(&r.photo);
    const measure::study::PhotoSummary s = measure::study::summarize(all);
    const CalibrationFindings f = findingsOf(rows);
    std::printf("\nMeasured %d of %d. The least factors that hold the truth in 90%% of them: "
                "rms %.4f, pv %.4f, conic %.4f; at 90%% of the points across the radius, %.4f.\n",
                s.measured, s.photographs, f.factor[0], f.factor[1], f.factor[2], f.profileFactor);
    const char* const names[] = {"RMS", "P-V", "conic"};
    // The two deviations are for the same coverage, so the smaller one shows which kind of
    // allowance costs less.
    for (int n = 0; n < 3; ++n)
        std::printf("%s: the median standard deviation %.4f with the residual's allowance, %.4f "
                    "with one of one size for every photograph\n",
                    names[n], f.residualSigma[n], f.fixedSigma[n]);
    // These shares come from the assessments of the same photographs and not from the factors
    // found above, so the two can be read against each other.
    std::printf("With the factors built in (rms %.3f, pv %.3f, conic %.3f, across the radius "
                "%.3f) the intervals held the truth in: conic %.0f%%, P-V %.0f%%, RMS %.0f%%, "
                "Strehl %.0f%%; the band at %.0f%% of the points.\n",
                optics::kAllowance.rms, optics::kAllowance.pv, optics::kAllowance.conic,
                optics::kAllowance.profile, 100 * s.conicHeld, 100 * s.pvHeld, 100 * s.rmsHeld,
                100 * s.strehlHeld, 100 * s.profileHeld);
}

} // namespace accuracy
