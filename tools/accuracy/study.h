#pragma once

#include "chain.h"
#include "photostudy.h"

#include <QString>

#include <vector>

// The accuracy study: the sweeps over each family of surfaces and their summaries; the write-up
// is report.h's.
namespace accuracy {

struct EdgeRow {
    EdgeCase c;
    Outcome o;
};
struct AberrationRow {
    AberrationCase c;
    Outcome o;
};
struct DefectRow {
    DefectCase c;
    Outcome o;
};

// How a set of cases came out. Ratios are estimate / truth; "within" means within ± 20 %.
struct Summary {
    int cases = 0;
    int readable = 0;
    double median = 0.0, low = 0.0, high = 0.0; // median, 10th and 90th percentile ratio
    double medianError = 0.0;                   // median of |ratio - 1|
    double within = 0.0;                        // share of readable cases
    double wrongSign = 0.0;
    double eyeSpread = 0.0;      // median largest change of the ratio under the eye's errors
    double eyeShare = 0.0;       // mean share of the perturbed readings within ± 20 %
    std::vector<double> eyeEach; // median change of the ratio from each reading's error alone
    double shownWithin = 0.0;    // share within ± 20 % as the program shows it
    double shownMedian = 0.0;    // median ratio as shown
    // The error under the eye's errors: the median over the cases of each case's median
    // |ratio - 1| over its moved readings. Lower is better; set-ups are ranked by it.
    double eyeError = 0.0;
    // The error in waves of surface: the median |estimate - truth| / 2, and the share within
    // the help's tolerance of ± 0.3 wave of surface.
    double wavesError = 0.0;
    double withinTolerance = 0.0;
    // The matched error on the readable cases where a match was looked for: how many, and the
    // share within ± 20 % (a case with no match is not).
    int matchedTried = 0;
    double matchedWithin = 0.0;
};

// The help's tolerance on a correction, in waves of surface ("−2.84 ± about 0.3 waves").
constexpr double kToleranceWaves = 0.3;

Summary summarize(const std::vector<const Outcome*>& outcomes);

// The value at quantile q of sorted values, by nearest rank.
double quantile(const std::vector<double>& sorted, double q);

// The matched error of a set of cases beside the rough estimate, on the readable cases where a
// match was looked for. Ratios are to the truth; "within" means within ± 20 %, and a case with
// no match is not.
struct MatchSummary {
    int readable = 0;
    int found = 0;
    double roughMedian = 0.0, roughWithin = 0.0;
    double median = 0.0, low = 0.0, high = 0.0; // of the matched ones: median, 10th, 90th
    double within = 0.0;
    // Of the matched and the rough estimate on the same cases, within the help's tolerance of
    // ± 0.3 wave of surface (a case with no match is not).
    double withinTolerance = 0.0, roughWithinTolerance = 0.0;
    // Where the eye's errors were run for the match: how many cases, the median largest change
    // of matched / truth, and the mean share of the moved readings within ± 20 %, matched and
    // rough on the same sets.
    int eyeCases = 0;
    int eyeLevels = 0; // offsets per reading; -1 where the cases were run with different ones
    double eyeSpread = 0.0;
    double eyeShare = 0.0, roughEyeShare = 0.0;
};

MatchSummary summarizeMatch(const std::vector<const Outcome*>& outcomes);

// How much of a family's sweep the study matches: every `methodEvery`-th case (1: all) on its
// readings alone, and every `every`-th (a multiple of it) with the eye's errors too, each
// reading through `levels` offsets.
struct EyeMatchPlan {
    int every = 1;
    int levels = 5;
    int methodEvery = 1;
};

// One sensitivity run: a family's subset read under changed rules.
struct Variant {
    QString family;
    QString rule;
    Summary summary;
};

// One surface of the diffraction check: traced, and computed with scalar diffraction, to test
// the reading rules' account of diffraction on it. Contrasts are of the bands' first harmonic
// against the traced square wave's.
struct DiffractionCheck {
    QString family;
    Setup setup;
    bool faded = false;      // the bands' contrast cos(pi s / b) below one half: unreadable
    bool unreadable = false; // by every rule of the study, diffraction's included
    double shear = 0.0;      // millimetres, as in the diffraction picture
    double predicted = 0.0;  // cos(pi s / b)
    double contrast = 0.0;   // over the middle half of the radius
    // How far the band middles lie from the traced ones, in bands: over the middle half of the
    // radius (a half where bright and dark swap), and where band ends may be read (no nearer
    // the rim than the shear across the lines).
    double middleApart = 0.0, apart = 0.0;
    // In the last line pair before where band ends are read, across the lines, over the
    // contrast in the middle: at least a half, and the band ends can be seen.
    double endContrast = 0.0;

    // What the diffraction picture says of the fading rule: bands of at least half the traced
    // contrast, bright where the traced ones are bright.
    bool bandsHold() const { return contrast >= 0.5 && middleApart < 0.25; }
};

struct Results {
    std::vector<EdgeRow> edges;
    std::vector<AberrationRow> aberrations;
    std::vector<DefectRow> defects;
    std::vector<DefectRow> gaussians;
    // Surfaces outside the estimates' families: edges of other powers, entered as the shape a
    // tester would pick from the help's pictures, and conics with an r⁶ term.
    std::vector<EdgeRow> otherEdges;
    std::vector<AberrationRow> otherAberrations;
    // Part of the turned edges again, with the true start given and the band end read on the
    // rim itself: what is left is the formula's own error.
    std::vector<EdgeRow> idealEdges;
    // The families' sweeps again under the other reading rule the help allows, rough estimates
    // only: a turn's start at its first visible departure, and a defect read as the picture
    // stands, the grating not nudged.
    std::vector<EdgeRow> edgesFirstDeparture;
    std::vector<DefectRow> defectsAsItStands;
    // The families' sweeps again with the eye's errors twice their assumed sizes, rough
    // estimates only.
    std::vector<EdgeRow> edgesEyeTwice;
    std::vector<AberrationRow> aberrationsEyeTwice;
    std::vector<DefectRow> defectsEyeTwice;
    std::vector<Variant> variants;
    std::vector<DiffractionCheck> diffraction;
    // The reference cases the tests run again, and those whose matched error the page shows,
    // matched on the readings alone (referenceEdges() and the rest, below).
    struct References {
        std::vector<EdgeRow> edges;
        std::vector<AberrationRow> aberrations;
        std::vector<DefectRow> defects;
    };
    References reference, referenceMatched;
    // Mirrors measured from photographs, beside the eye's estimates on the same surfaces; and the
    // photographs on which the measurement's intervals were calibrated, measured again.
    std::vector<PhotoRow> photos, photoCalibration;
};

Results runStudy();

// The plans runStudy() follows, for the write-up to say what was done.
struct MatchPlans {
    EyeMatchPlan edges, aberrations, defects, gaussians, otherEdges, otherAberrations;
};
MatchPlans matchPlans();

// The shape a tester picks for an edge of `power` from the help's three pictures.
double chosenPower(double power);

// The reference cases the page prints one line each (report.h writes the lines), so that a test
// can run the same chain on them and find the same line. Those whose rows it prints in full:
std::vector<EdgeCase> referenceEdges();
std::vector<AberrationCase> referenceAberrations();
std::vector<DefectCase> referenceDefects();
// Those whose matched error it prints: a "Severe curve" edge, where the rough estimate is furthest
// off, and an edge of power 5; a paraboloid, and one with an r⁶ term; a cos² hill, and a Gaussian
// one.
std::vector<EdgeCase> referenceMatchedEdges();
std::vector<AberrationCase> referenceMatchedAberrations();
std::vector<DefectCase> referenceMatchedDefects();

} // namespace accuracy
