/*
 * Runs thousands of simulated mirror readings, plus measured photographs, and reduces them to
 * statistics on how far the estimates lie from the truth. runStudy() sweeps the surface families
 * through run(), storing each case beside its outcome in Results. Later passes read those stored
 * rows again under other rules or larger eye errors, so the main sweeps must come first.
 * summarize() condenses the outcomes of each rule variant, while summarizeMatch() sets matched
 * errors beside rough estimates for callers. diffractionCheck() separately compares traced
 * pictures with ones computed by diffraction.
 */
#include "study.h"

#include "optics/diffraction.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

namespace accuracy {

namespace {

// The sweeps. Every surface is a 200 mm mirror; focal ratios are the mirror's own.
const std::vector<double> kEdgeStarts = {0.7, 0.8, 0.9, 0.95};
const std::vector<double> kEdgeDepths = {0.05, 0.1, 0.25, 0.5, 1.0};
const std::vector<double> kEdgePowers = {2.0, 3.0, 4.0};
const std::vector<double> kEdgeFocalRatios = {4.0, 8.0};
// Kept in ascending order, because diffractionChecks() takes front() and back() as the fewest and
// the most line pairs.
const std::vector<double> kEdgeLinePairs = {3.0, 4.0, 6.0, 8.0};

// A conic constant of 0 is a sphere and -1 a paraboloid; values between are ellipsoids and those
// below -1 hyperboloids, so the sweep passes the paraboloid on both sides.
const std::vector<double> kConics = {0.0, -0.25, -0.5, -0.75, -1.0, -1.25, -1.5};
const std::vector<double> kAberrationFocalRatios = {3.0, 4.0, 5.0, 6.0, 8.0, 10.0};
const std::vector<double> kAberrationLinePairs = {3.0, 4.0, 6.0, 8.0};

const std::vector<double> kDefectHeights = {0.05, 0.1, 0.25, 0.5, 1.0};
const std::vector<double> kDefectWidths = {0.05, 0.1, 0.2, 0.3};
const std::vector<double> kDefectFocalRatios = {4.0, 8.0};
// The help's defect pictures show a dozen to twenty bands.
const std::vector<double> kDefectLinePairs = {6.0, 10.0, 15.0, 20.0};

// The variant subsets and the ideal edges in runStudy() select rows at exactly 100 lines per inch;
// without that value here they would be empty.
const std::vector<double> kGratings = {50.0, 100.0, 200.0}; // line pairs per inch

const std::vector<double> kGaussianHeights = {0.1, 0.25, 0.5, 1.0};
const std::vector<double> kGaussianWidths = {0.05, 0.1, 0.2};

// Edges outside the family's powers, and conics with an r⁶ term of either sign.
const std::vector<double> kOtherEdgePowers = {1.5, 2.5, 5.0};
const std::vector<double> kOtherEdgeStarts = {0.7, 0.8, 0.9};
const std::vector<double> kOtherEdgeDepths = {0.1, 0.25, 0.5, 1.0};
const std::vector<double> kOtherConics = {-0.5, -1.0};
const std::vector<double> kSixths = {-0.3, 0.3};
const std::vector<double> kOtherFocalRatios = {4.0, 6.0, 8.0};
const std::vector<double> kOtherLinePairs = {4.0, 6.0, 8.0};

// A match traces and reads some dozens of pictures: a few milliseconds for a conic, some tens
// for an edge and a few hundred for a defect. The eye's errors multiply that by the number of
// moved sets, so for edges and defects they are run on an evenly spread part of each sweep (a
// step prime to the sweep's own steps, or twice one), with three offsets per reading; the
// defects are matched on every other case even without them.
const MatchPlans kPlans{.edges = {11, 3, 1},
                        .aberrations = {1, 5, 1},
                        .defects = {46, 3, 2},
                        .gaussians = {6, 3, 1},
                        .otherEdges = {5, 3, 1},
                        .otherAberrations = {1, 5, 1}};

// Both steps count from index 0, so the first case of a sweep gets the method and the eye's
// offsets together. With the defects' plan {46, 3, 2}, index 1 gets neither, index 2 the method
// with no offsets, and index 46 the method with three offsets. Both steps must be nonzero, as they
// are divisors here.
Matching matchingFor(const EyeMatchPlan& plan, std::size_t index) {
    return {.method = index % std::size_t(plan.methodEvery) == 0,
            .eyeLevels = index % std::size_t(plan.every) == 0 ? plan.levels : 0};
}

// The tiny slack keeps a ratio on the limit from being lost to rounding. An estimate of the wrong
// sign has a negative ratio and so fails, as does NaN.
bool withinTwenty(double ratio) {
    return std::abs(ratio - 1.0) <= 0.2 + 1e-12;
}

// How far an estimate of the wavefront is off, in waves of surface.
double surfaceWavesOff(double estimate, double truth) {
    // Reflection doubles a surface error in the wavefront, hence the half: an estimate of -5.0
    // against a truth of -5.4 is 0.4 wave off in the wavefront but 0.2 wave of surface, within
    // kToleranceWaves.
    return std::abs(estimate - truth) / 2.0;
}

} // namespace

// The values must already be in ascending order; nothing here checks it. An empty set gives NaN
// rather than a number that could pass for a result.
double quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty())
        return NAN;
    // Rounds to the nearest index instead of interpolating, so the result is a value that really
    // occurred. Ten values give index 1 for q = 0.1 and index 8 for q = 0.9; four values give
    // index 2 for the median, the upper of the two middle ones.
    const auto i = std::size_t(std::floor(q * double(sorted.size() - 1) + 0.5));
    return sorted[std::min(i, sorted.size() - 1)];
}

// Collects one list per statistic in a single pass, then sorts each for quantile(). Shares are
// taken over the readable cases, apart from the matched share, which is over the cases where a
// match was tried.
Summary summarize(const std::vector<const Outcome*>& outcomes) {
    Summary s;
    std::vector<double> ratios, errors, spreads, shown, eyeErrors, waves;
    std::vector<std::vector<double>> each;
    int within = 0, wrong = 0, shownWithin = 0, withinTolerance = 0, matchedWithin = 0;
    double eyeShare = 0.0;
    for (const Outcome* o : outcomes) {
        ++s.cases;
        // A truth of zero has no ratio, so such a case counts in `cases` but is left out of
        // `readable` and of the shares and medians.
        if (!o->readable || o->truth == 0.0)
            continue;
        ++s.readable;
        const double ratio = o->ratio();
        ratios.push_back(ratio);
        errors.push_back(std::abs(ratio - 1.0));
        within += withinTwenty(ratio);
        wrong += ratio < 0.0;
        // A negative truth swaps which end gives the larger ratio, so both are tried. With truth
        // and estimate -2, eyeLow -2.6 and eyeHigh -1.8, the ratios are 1.3 and 0.9 against 1, and
        // the spread is 0.3.
        const double a = o->eyeLow / o->truth, b = o->eyeHigh / o->truth;
        spreads.push_back(std::max(std::abs(a - ratio), std::abs(b - ratio)));
        eyeShare += o->eyeShareWithin;
        // One column per perturbed reading, one entry per case. Outcomes summarized together need
        // equally long eyeEach lists, since a shorter one would cut off the columns beyond its
        // length.
        each.resize(o->eyeEach.size());
        for (std::size_t i = 0; i < o->eyeEach.size(); ++i)
            each[i].push_back(o->eyeEach[i] / std::abs(o->truth));
        shown.push_back(o->shown / o->truth);
        shownWithin += withinTwenty(o->shown / o->truth);
        // A match that was tried and not found adds to the denominator alone, so it lowers the
        // share like a wrong answer. Cases where none was tried leave the share untouched.
        if (o->matched.tried) {
            ++s.matchedTried;
            matchedWithin += o->matched.found && withinTwenty(o->matched.W / o->truth);
        }
        eyeErrors.push_back(o->eyeMedianError);
        waves.push_back(surfaceWavesOff(o->estimate, o->truth));
        withinTolerance += waves.back() <= kToleranceWaves + 1e-12;
    }
    // Returning here avoids dividing by zero; the statistics keep their zero defaults, so a reader
    // of the summary must look at `readable` before trusting a 0.
    if (s.readable == 0)
        return s;
    std::sort(ratios.begin(), ratios.end());
    std::sort(errors.begin(), errors.end());
    std::sort(spreads.begin(), spreads.end());
    std::sort(shown.begin(), shown.end());
    std::sort(eyeErrors.begin(), eyeErrors.end());
    std::sort(waves.begin(), waves.end());
    s.eyeError = quantile(eyeErrors, 0.5);
    s.wavesError = quantile(waves, 0.5);
    s.withinTolerance = double(withinTolerance) / s.readable;
    s.median = quantile(ratios, 0.5);
    s.low = quantile(ratios, 0.1);
    s.high = quantile(ratios, 0.9);
    s.medianError = quantile(errors, 0.5);
    s.within = double(within) / s.readable;
    s.wrongSign = double(wrong) / s.readable;
    s.eyeSpread = quantile(spreads, 0.5);
    s.shownWithin = double(shownWithin) / s.readable;
    s.shownMedian = quantile(shown, 0.5);
    s.eyeShare = eyeShare / s.readable;
    if (s.matchedTried > 0)
        s.matchedWithin = double(matchedWithin) / s.matchedTried;
    // The columns keep the order of the outcomes' eyeEach, so entry i of the summary belongs to
    // the same reading as entry i of each outcome.
    for (std::vector<double>& v : each) {
        std::sort(v.begin(), v.end());
        s.eyeEach.push_back(quantile(v, 0.5));
    }
    return s;
}

MatchPlans matchPlans() {
    return kPlans;
}

std::vector<EdgeCase> referenceEdges() {
    return {{0.8, 0.5, 2.0, Setup{4.0, 100.0, 4.0, true}},
            {0.9, 0.25, 3.0, Setup{8.0, 50.0, 6.0, false}}};
}

std::vector<AberrationCase> referenceAberrations() {
    return {{-1.0, Setup{5.0, 100.0, 4.0, true}}, {-0.5, Setup{8.0, 200.0, 6.0, false}}};
}

std::vector<DefectCase> referenceDefects() {
    return {{Profile::Cosine, 0.5, 0.3, Setup{4.0, 100.0, 10.0, true}},
            {Profile::Cosine, -0.25, 0.2, Setup{8.0, 200.0, 15.0, false}}};
}

// The power 5 edge is outside the family, so it also carries the shape a tester would choose,
// chosenPower(5.0) = 4. The first edge has power 4 and needs no such substitute.
std::vector<EdgeCase> referenceMatchedEdges() {
    return {{0.8, 0.5, 4.0, Setup{4.0, 100.0, 4.0, true}},
            {0.8, 0.5, 5.0, Setup{6.0, 100.0, 6.0, true}, chosenPower(5.0)}};
}

std::vector<AberrationCase> referenceMatchedAberrations() {
    return {{-1.0, Setup{5.0, 100.0, 4.0, true}}, {-1.0, Setup{6.0, 100.0, 6.0, true}, 0.3}};
}

std::vector<DefectCase> referenceMatchedDefects() {
    return {{Profile::Cosine, 0.5, 0.3, Setup{4.0, 100.0, 10.0, true}},
            {Profile::Gaussian, 0.25, 0.1, Setup{5.0, 100.0, 10.0, true}}};
}

// The result is one of the powers in kEdgePowers: 1.5 becomes 2, 2.5 becomes 3 and 5 becomes 4. A
// power exactly on a limit goes to the higher shape, so 2.25 gives 3 and 3.5 gives 4.
double chosenPower(double power) {
    // A power near 2 or below runs the band's end off in a slant ("Straight"); from 2.5 the end
    // visibly curves, closer in form to "Slight curve"'s than to a straight slant; far beyond 4
    // it hooks ("Severe curve").
    return power < 2.25 ? 2.0 : power < 3.5 ? 3.0 : 4.0;
}

// Rough and matched figures rest on the same cases, so their shares can be compared directly.
// Readable cases for which no match was tried are left out of both.
MatchSummary summarizeMatch(const std::vector<const Outcome*>& outcomes) {
    MatchSummary s;
    std::vector<double> rough, matched, spreads;
    int roughWithin = 0, within = 0, roughTolerance = 0, tolerance = 0;
    for (const Outcome* o : outcomes) {
        if (!o->readable || o->truth == 0.0 || !o->matched.tried)
            continue;
        ++s.readable;
        rough.push_back(o->ratio());
        roughWithin += withinTwenty(o->ratio());
        roughTolerance += surfaceWavesOff(o->estimate, o->truth) <= kToleranceWaves + 1e-12;
        const Matched& m = o->matched;
        // Ratios of the matched error exist only for found matches, so the median and percentiles
        // describe those alone, while the shares further down still divide by all the cases kept.
        if (m.found) {
            ++s.found;
            const double ratio = m.W / o->truth;
            matched.push_back(ratio);
            within += withinTwenty(ratio);
            tolerance += surfaceWavesOff(m.W, o->truth) <= kToleranceWaves + 1e-12;
            if (m.eyeRun())
                spreads.push_back(std::max(std::abs(m.eyeLow / o->truth - ratio),
                                           std::abs(m.eyeHigh / o->truth - ratio)));
        }
        // Outside the test for a found match, so a case whose unmoved readings gave no match still
        // contributes its eye shares. The level count turns to -1 at the first disagreement and
        // stays there: cases with 3, 3, 5 and 3 levels leave 3, 3, -1 and -1.
        if (m.eyeRun()) {
            ++s.eyeCases;
            // Families run with different offsets leave the pooled count without one.
            s.eyeLevels = s.eyeCases == 1 || s.eyeLevels == m.eyeLevels ? m.eyeLevels : -1;
            s.eyeShare += m.eyeShareWithin;
            s.roughEyeShare += m.roughEyeShareWithin;
        }
    }
    if (s.readable == 0)
        return s;
    std::sort(rough.begin(), rough.end());
    std::sort(matched.begin(), matched.end());
    std::sort(spreads.begin(), spreads.end());
    s.roughMedian = quantile(rough, 0.5);
    s.roughWithin = double(roughWithin) / s.readable;
    // With no match found in the set these three are NaN, from quantile() on an empty list;
    // eyeSpread is NaN likewise when no found match had the eye's errors run.
    s.median = quantile(matched, 0.5);
    s.low = quantile(matched, 0.1);
    s.high = quantile(matched, 0.9);
    // Divided by the readable cases, not the found ones: ten cases with six matches, five of them
    // within 20 %, give 0.5.
    s.within = double(within) / s.readable;
    s.withinTolerance = double(tolerance) / s.readable;
    s.roughWithinTolerance = double(roughTolerance) / s.readable;
    s.eyeSpread = quantile(spreads, 0.5);
    if (s.eyeCases > 0) {
        // Until here the two shares hold sums over the eye cases; this turns them into means, and
        // the test above keeps a set without such cases at zero.
        s.eyeShare /= s.eyeCases;
        s.roughEyeShare /= s.eyeCases;
    }
    return s;
}

// Builds the same surface twice, as a ray-traced picture and as a diffraction picture, and
// measures the second against the bands of the first over several zones of the mirror. Case may be
// any of the three case types, as long as surfaceOf() and run() accept it and it has a setup.
template <typename Case> DiffractionCheck diffractionCheck(const QString& family, const Case& c) {
    DiffractionCheck d{family, c.setup};
    const optics::Surface surface = surfaceOf(c);
    const optics::Ronchigram traced = pictureOf(surface, c.setup);
    const optics::DiffractionRonchigram picture(surface, c.setup.period(), c.setup.offset(),
                                                {.wavelength = kWavelength});
    const double a = kDiameter / 2.0, s = picture.shear();
    d.shear = s;
    // The cosine falls to one half where the shear is a third of the band width, since cos(pi / 3)
    // = 0.5; a larger shear than that marks the bands as faded.
    d.predicted = optics::firstHarmonicContrast(s, c.setup.bandWidth());
    d.faded = d.predicted < 0.5;
    d.unreadable = !run(c).readable;
    const auto harmonic = [&](const std::function<bool(double, double)>& zone) {
        return optics::fringeHarmonic(picture.intensities(), picture, traced, zone);
    };
    // Measured along x, not along the radius: with a radius of 100, the point (50, 60) has the rim
    // at x = 80 and is 30 inside it. The max() keeps the root real for points with |y| beyond the
    // radius, which then come out at zero or below.
    const auto inset = [&](double x, double y) { // how far inside the rim across the lines
        return std::sqrt(std::max(a * a - y * y, 0.0)) - std::abs(x);
    };
    // Contrast over the whole middle; the bands' place on one side of the axis only, as the
    // pictures are symmetric about it and shifts either way would cancel.
    const optics::Complex middle =
        harmonic([&](double x, double y) { return std::hypot(x, y) < 0.5 * a; });
    // An evenly divided square wave between 0 and 1 has a first harmonic of magnitude 1 / pi, so
    // the factor makes full contrast read as 1.
    d.contrast = M_PI * std::abs(middle);
    // The phase of the harmonic is the bands' displacement, a full turn being one period.
    // std::arg() stays within ± pi, so the result runs from 0 to 0.5, and a phase of a quarter
    // turn gives 0.25, the limit in bandsHold().
    const auto apart = [](optics::Complex h) { return std::abs(std::arg(h)) / (2.0 * M_PI); };
    d.middleApart =
        apart(harmonic([&](double x, double y) { return x > 0.0 && std::hypot(x, y) < 0.5 * a; }));
    d.apart = apart(harmonic([&](double x, double y) { return x > 0.0 && inset(x, y) >= s; }));
    // The last line pair before where band ends are read, across the lines.
    const double b = c.setup.bandWidth();
    // A strip one band width wide, starting one shear inside the rim, on both sides of the axis.
    // The limit on y keeps it to the middle rows.
    const optics::Complex ends = harmonic([&](double x, double y) {
        return std::abs(y) < 0.5 * a && inset(x, y) >= s && inset(x, y) < s + b;
    });
    // A ratio of two raw harmonics, so the factor pi used for the contrast cancels. A middle
    // without any bands gives 0 instead of a division by zero.
    d.endContrast = std::abs(middle) > 0.0 ? std::abs(ends) / std::abs(middle) : 0.0;
    return d;
}

// The subset the diffraction model checks: for each family one surface of middling error, on
// every grating, at both F-numbers of its sweep, inside and outside, with the sweep's fewest and
// most line pairs.
std::vector<DiffractionCheck> diffractionChecks() {
    // Each family adds 3 gratings × 2 focal ratios × 2 sides × 2 line-pair counts = 24 checks, 72
    // in all. The surface stays fixed within a family, so differences between its checks come from
    // the set-up.
    std::vector<DiffractionCheck> checks;
    for (double lpi : kGratings)
        for (double focalRatio : {4.0, 8.0})
            for (bool inside : {true, false})
                for (double pairs : {kEdgeLinePairs.front(), kEdgeLinePairs.back()})
                    checks.push_back(diffractionCheck(
                        QStringLiteral("turned edge"),
                        EdgeCase{0.8, 0.25, 3.0, Setup{focalRatio, lpi, pairs, inside}}));
    for (double lpi : kGratings)
        for (double focalRatio : {4.0, 10.0})
            for (bool inside : {true, false})
                for (double pairs : {kAberrationLinePairs.front(), kAberrationLinePairs.back()})
                    checks.push_back(diffractionCheck(
                        QStringLiteral("spherical aberration"),
                        AberrationCase{-1.0, Setup{focalRatio, lpi, pairs, inside}}));
    for (double lpi : kGratings)
        for (double focalRatio : {4.0, 8.0})
            for (bool inside : {true, false})
                for (double pairs : {kDefectLinePairs.front(), kDefectLinePairs.back()})
                    checks.push_back(
                        diffractionCheck(QStringLiteral("isolated defect"),
                                         DefectCase{Profile::Cosine, 0.25, 0.2,
                                                    Setup{focalRatio, lpi, pairs, inside}}));
    return checks;
}

Results runStudy() {
    Results r;
    // Progress on the terminal: the run takes minutes.
    const auto started = std::chrono::steady_clock::now();
    // Writes to stderr, which keeps the progress lines apart from anything sent to standard
    // output. The time is counted from the start of the run, not from the previous line.
    const auto done = [&](const char* what, std::size_t cases) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        std::fprintf(stderr, "accuracy_study: %zu %s after %.0f s\n", cases, what, elapsed.count());
    };
    // The nesting decides each case's index and so which cases the plan picks. Depth changes
    // fastest, with five values; the eye step of 11 moves it on by one each time (index 11 has
    // depth index 1, index 22 has 2), whereas a step of 5 would meet the same depth every time.
    // Reordering the loops or resizing a list changes the picked cases.
    for (double focalRatio : kEdgeFocalRatios)
        for (double lpi : kGratings)
            for (double pairs : kEdgeLinePairs)
                for (bool inside : {true, false})
                    for (double power : kEdgePowers)
                        for (double start : kEdgeStarts)
                            for (double depth : kEdgeDepths) {
                                const EdgeCase c{start, depth, power,
                                                 Setup{focalRatio, lpi, pairs, inside}};
                                // The sweep has 2880 edges, so this reports twelve times,
                                // beginning with a line at zero cases; the total follows after the
                                // loops.
                                if (r.edges.size() % 240 == 0)
                                    done("turned edges", r.edges.size());
                                // The size is read before the row is added, so it is this case's
                                // own index, counted from 0.
                                r.edges.push_back(
                                    {c, run(c, {}, {}, {},
                                            matchingFor(kPlans.edges, r.edges.size()))});
                            }
    done("turned edges", r.edges.size());
    // 6 × 3 × 4 × 2 × 7 = 1008 cases; the plan's steps of 1 match every one of them and run the
    // eye's errors with five offsets on each.
    for (double focalRatio : kAberrationFocalRatios)
        for (double lpi : kGratings)
            for (double pairs : kAberrationLinePairs)
                for (bool inside : {true, false})
                    for (double conic : kConics) {
                        const AberrationCase c{conic, Setup{focalRatio, lpi, pairs, inside}};
                        r.aberrations.push_back(
                            {c, run(c, {}, {}, {},
                                    matchingFor(kPlans.aberrations, r.aberrations.size()))});
                    }
    done("conics", r.aberrations.size());
    for (double focalRatio : kDefectFocalRatios)
        for (double lpi : kGratings)
            for (double pairs : kDefectLinePairs)
                for (bool inside : {true, false})
                    for (double width : kDefectWidths)
                        for (double sign : {1.0, -1.0})
                            for (double height : kDefectHeights) {
                                // Five heights under two signs make a round of ten cases. The
                                // plan's method step of 2 therefore matches heights 0.05, 0.25 and
                                // 1.0 with the plus sign and 0.1 and 0.5 with the minus sign, the
                                // same for each width.
                                const DefectCase c{Profile::Cosine, sign * height, width,
                                                   Setup{focalRatio, lpi, pairs, inside}};
                                if (r.defects.size() % 240 == 0)
                                    done("defects", r.defects.size());
                                r.defects.push_back(
                                    {c, run(c, {}, {}, {},
                                            matchingFor(kPlans.defects, r.defects.size()))});
                            }
    done("defects", r.defects.size());
    for (double pairs : {10.0, 20.0})
        for (bool inside : {true, false})
            for (double width : kGaussianWidths)
                for (double sign : {1.0, -1.0})
                    for (double height : kGaussianHeights) {
                        // One focal ratio and one grating keep this sweep to 96 cases, of which
                        // the plan's step of 6 runs the eye's errors on 16.
                        const DefectCase c{Profile::Gaussian, sign * height, width,
                                           Setup{5.0, 100.0, pairs, inside}};
                        r.gaussians.push_back(
                            {c, run(c, {}, {}, {},
                                    matchingFor(kPlans.gaussians, r.gaussians.size()))});
                    }
    done("Gaussian bumps", r.gaussians.size());
    for (double focalRatio : kOtherFocalRatios)
        for (double pairs : kOtherLinePairs)
            for (bool inside : {true, false})
                for (double power : kOtherEdgePowers)
                    for (double start : kOtherEdgeStarts)
                        for (double depth : kOtherEdgeDepths) {
                            // The surface is made with the true power, while the last value is the
                            // family shape entered for the estimate, so the outcome includes the
                            // cost of choosing from three shapes.
                            const EdgeCase c{start, depth, power,
                                             Setup{focalRatio, 100.0, pairs, inside},
                                             chosenPower(power)};
                            r.otherEdges.push_back(
                                {c, run(c, {}, {}, {},
                                        matchingFor(kPlans.otherEdges, r.otherEdges.size()))});
                        }
    done("other edges", r.otherEdges.size());
    for (double focalRatio : kOtherFocalRatios)
        for (double pairs : kOtherLinePairs)
            for (bool inside : {true, false})
                for (double conic : kOtherConics)
                    for (double sixth : kSixths) {
                        const AberrationCase c{conic, Setup{focalRatio, 100.0, pairs, inside},
                                               sixth};
                        r.otherAberrations.push_back(
                            {c,
                             run(c, {}, {}, {},
                                 matchingFor(kPlans.otherAberrations, r.otherAberrations.size()))});
                    }
    done("conics with r⁶", r.otherAberrations.size());

    r.diffraction = diffractionChecks();
    done("surfaces computed with diffraction", r.diffraction.size());

    // The other rule the help allows for each reading that has two, over the whole sweep.
    {
        // The stored cases are run again in their original order, so a row here and the row of the
        // same index in the main sweep are the same case under two rules. No matching is passed,
        // which keeps these passes to the rough estimates.
        ReadingRules firstDeparture;
        firstDeparture.followTurnBack = false;
        for (const EdgeRow& row : r.edges)
            r.edgesFirstDeparture.push_back({row.c, run(row.c, row.c.setup.rules(firstDeparture))});
        done("turned edges read at the first departure", r.edgesFirstDeparture.size());
        ReadingRules asItStands;
        asItStands.gratingNudges = 1;
        for (const DefectRow& row : r.defects)
            r.defectsAsItStands.push_back({row.c, run(row.c, row.c.setup.rules(asItStands))});
        done("defects read as the picture stands", r.defectsAsItStands.size());
    }
    {
        // Doubled from the default errors rather than written as numbers, so the pass stays at
        // twice the assumed size if those defaults change.
        const EyeErrors twice{.bands = 2.0 * EyeErrors{}.bands,
                              .fraction = 2.0 * EyeErrors{}.fraction};
        for (const EdgeRow& row : r.edges)
            r.edgesEyeTwice.push_back({row.c, run(row.c, std::nullopt, twice)});
        for (const AberrationRow& row : r.aberrations)
            r.aberrationsEyeTwice.push_back({row.c, run(row.c, std::nullopt, twice)});
        for (const DefectRow& row : r.defects)
            r.defectsEyeTwice.push_back({row.c, run(row.c, std::nullopt, twice)});
        done("cases with the eye's errors doubled",
             r.edgesEyeTwice.size() + r.aberrationsEyeTwice.size() + r.defectsEyeTwice.size());
    }

    // The same readings under other rules, on a part of each sweep.
    // Each set-up's shear is added to the rules, unless they are the first edition's, which read
    // band ends a fixed part of the radius inside the rim and judged no diffraction.
    const auto variant = [&](const QString& family, const QString& rule, const auto& rows,
                             const auto& keep, const ReadingRules& rules, const Given& given,
                             bool diffraction = true) {
        // The outcomes are gathered completely before any address is taken, because a growing
        // vector may move its elements. The pointers are needed just for the call to summarize(),
        // which returns plain values.
        std::vector<Outcome> outcomes;
        for (const auto& row : rows)
            if (keep(row.c.setup))
                outcomes.push_back(
                    run(row.c, diffraction ? row.c.setup.rules(rules) : rules, EyeErrors{}, given));
        std::vector<const Outcome*> pointers;
        for (const Outcome& o : outcomes)
            pointers.push_back(&o);
        r.variants.push_back({family, rule, summarize(pointers)});
    };
    const QString edge = QStringLiteral("Turned edge"),
                  aberration = QStringLiteral("Spherical aberration"),
                  defect = QStringLiteral("Isolated defect");
    // Exact comparison of doubles works here because the set-ups hold the very values from the
    // sweep lists. The edges' part is 2 focal ratios × 2 sides × 60 surfaces = 240 cases, the
    // conics' 336 and the defects' 160.
    const auto edgePart = [](const Setup& s) {
        return s.linesPerInch == 100.0 && s.linePairs == 4.0;
    };
    const auto aberrationPart = [](const Setup& s) { return s.linesPerInch == 100.0; };
    const auto defectPart = [](const Setup& s) {
        return s.linesPerInch == 100.0 && s.linePairs == 10.0;
    };
    // The default rules, copied afresh for each changed rule below, so that a change made for one
    // variant can't carry over into the next.
    const ReadingRules base;
    const QString asStudied = QStringLiteral("as in the study");
    const QString firstEdition =
        QStringLiteral("band ends read %1 of the radius inside the rim whatever the set-up, "
                       "diffraction not judged (the first edition)")
            .arg(base.rimMargin, 0, 'f', 2);
    ReadingRules onTheRim = base;
    onTheRim.rimMargin = 0.0;

    // The formula's own error: the true start given, band ends read on the rim, no diffraction.
    for (const EdgeRow& row : r.edges)
        if (row.c.setup.linesPerInch == 100.0)
            r.idealEdges.push_back(
                {row.c, run(row.c, onTheRim, EyeErrors{}, Given{.goodFraction = true})});
    // The unchanged rules are run first on the same subset, as the row to compare the other edge
    // variants with; a summary of the whole sweep would mix in other gratings and line-pair
    // counts.
    variant(edge, asStudied, r.edges, edgePart, base, {});
    variant(edge,
            QStringLiteral("true start of the edge given, band end read on the rim, "
                           "diffraction not judged"),
            r.edges, edgePart, onTheRim, Given{.goodFraction = true}, false);
    variant(edge, QStringLiteral("true start of the edge given"), r.edges, edgePart, base,
            Given{.goodFraction = true});
    {
        ReadingRules rules = base;
        rules.followTurnBack = false;
        variant(edge, QStringLiteral("start of the turn taken at its first visible departure"),
                r.edges, edgePart, rules, {});
    }
    for (double threshold : {0.02, 0.1}) {
        ReadingRules rules = base;
        rules.turnThreshold = threshold;
        variant(edge,
                QStringLiteral("a band is seen to turn from %1 band").arg(threshold, 0, 'f', 2),
                r.edges, edgePart, rules, {});
    }
    // The rules are the same as for the baseline row; what differs is the final false, which
    // leaves out the set-up's shear so that base.rimMargin applies as it stands.
    variant(edge, firstEdition, r.edges, edgePart, base, {}, false);
    variant(aberration, asStudied, r.aberrations, aberrationPart, base, {});
    variant(aberration, firstEdition, r.aberrations, aberrationPart, base, {}, false);
    variant(aberration, QStringLiteral("band ends read on the rim itself, diffraction not judged"),
            r.aberrations, aberrationPart, onTheRim, {}, false);
    variant(defect, asStudied, r.defects, defectPart, base, {});
    variant(defect, QStringLiteral("true width of the defect given as its extent"), r.defects,
            defectPart, base, Given{.extent = true});
    for (double threshold : {0.02, 0.1}) {
        ReadingRules rules = base;
        rules.disturbThreshold = threshold;
        variant(defect,
                QStringLiteral("a band counts as disturbed from %1 band").arg(threshold, 0, 'f', 2),
                r.defects, defectPart, rules, {});
    }
    {
        ReadingRules rules = base;
        rules.gratingNudges = 1;
        variant(defect, QStringLiteral("grating not nudged: band 0 stays centred"), r.defects,
                defectPart, rules, {});
    }
    // Generic over the three families: it works with any list of cases and the matching list of
    // rows, whose elements are built from a case and its outcome. The case is copied into the row,
    // so the temporary lists passed in below need to last only for the call.
    const auto runEach = [](const auto& cases, auto& rows, const Matching& matching) {
        for (const auto& c : cases)
            rows.push_back({c, run(c, {}, {}, {}, matching)});
    };
    runEach(referenceEdges(), r.reference.edges, {});
    runEach(referenceAberrations(), r.reference.aberrations, {});
    runEach(referenceDefects(), r.reference.defects, {});
    // Turns on the match for the readings as they are, without asking for eye offsets, which keeps
    // these cases quick enough for a test to repeat.
    const Matching methodAlone{.method = true};
    runEach(referenceMatchedEdges(), r.referenceMatched.edges, methodAlone);
    runEach(referenceMatchedAberrations(), r.referenceMatched.aberrations, methodAlone);
    runEach(referenceMatchedDefects(), r.referenceMatched.defects, methodAlone);
    r.photos = runPhotos(photoStudyCases());
    done("photographs measured", r.photos.size());
    r.photoCalibration = runPhotos(photoCalibrationCases(), false, true);
    done("calibration photographs measured", r.photoCalibration.size());
    // Counts the six main sweeps, 2880 + 1008 + 1920 + 96 + 648 + 72 = 6624 cases. The passes
    // under other rules reuse those same cases and are not added again.
    done("cases in all", r.edges.size() + r.aberrations.size() + r.defects.size() +
                             r.gaussians.size() + r.otherEdges.size() + r.otherAberrations.size());
    return r;
}

} // namespace accuracy
