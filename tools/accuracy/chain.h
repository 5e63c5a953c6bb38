#pragma once

#include "optics/reader.h"

#include <optional>
#include <string>
#include <vector>

// The whole chain for one surface with a known answer: trace the Ronchigram the tester sees,
// take the readings off it, run the program's own estimate on them and set the result beside
// the true wave error.
namespace accuracy {

// The reader is the program's own (optics/reader.h); the study speaks of it in its own words.
using optics::AberrationReading;
using optics::ArcPoint;
using optics::bandOnCircle;
using optics::bandOneDeviation;
using optics::bandOneSpan;
using optics::bandOneTarget;
using optics::DefectReading;
using optics::EdgeReading;
using optics::readAberration;
using optics::readDefect;
using optics::ReadingRules;
using optics::readTurnedEdge;
using optics::Window;

constexpr double kWavelength = 0.55e-3; // millimetres, the program's default
constexpr double kDiameter = 200.0;     // millimetres

// How the mirror is tested: its focal ratio (the test beam's F-number at the centre of
// curvature is twice it), the grating, how many line pairs it shows across a sphere, on which
// side of the centre of curvature it stands, and the mirror's diameter (the sweeps' are all
// kDiameter; the photographs' vary).
struct Setup {
    double focalRatio = 5.0;
    double linesPerInch = 100.0;
    double linePairs = 4.0;
    bool inside = true;
    double diameter = kDiameter;

    double radius() const { return 2.0 * focalRatio * diameter; }
    double testFNumber() const { return 2.0 * focalRatio; }
    double period() const { return 25.4 / linesPerInch; }
    double offset() const;
    // The grating's diffraction shear on the mirror, in millimetres (wavelength times radius over
    // period), and the width of a line pair on it (the diameter over the line pairs across).
    double shear() const;
    double bandWidth() const { return diameter / linePairs; }
    // How the tester's eye reads this set-up's pictures: `base` with band ends no nearer the rim
    // than the shear, and diffraction judged (see run()).
    ReadingRules rules(ReadingRules base = {}) const;
};

// A sphere whose edge falls by `depth` waves of surface at the rim from `start` of the radius,
// as ((r - start) / (1 - start))^power.
struct EdgeCase {
    double start = 0.8;
    double depth = 0.25;
    double power = 2.0;
    Setup setup;
    // The power of the shape the tester chooses on the screen ("Straight" 2, "Slight curve" 3,
    // "Severe curve" 4); 0 for the true power, which only the family's own edges have.
    double chosenPower = 0.0;

    double enteredPower() const { return chosenPower > 0.0 ? chosenPower : power; }
};

// A conic of constant `conic` (0 sphere, -1 paraboloid), with a height error growing as r⁶ that
// stands `sixth` of the conic's own departure from its vertex sphere at the rim (0 for none; such
// surfaces lie outside the spherical aberration estimate's family).
struct AberrationCase {
    double conic = -1.0;
    Setup setup;
    double sixth = 0.0;
};

enum class Profile { Cosine, Gaussian };

// A round hill (positive height) or hollow at the centre of a sphere. Cosine: height * cos² over
// a full width `width`, flat beyond. Gaussian: 1/e diameter `width`. Heights in waves of surface,
// widths as fractions of the diameter.
struct DefectCase {
    Profile profile = Profile::Cosine;
    double height = 0.25;
    double width = 0.1;
    Setup setup;
};

optics::Surface surfaceOf(const EdgeCase& c);
optics::Surface surfaceOf(const AberrationCase& c);
optics::Surface surfaceOf(const DefectCase& c);
optics::Ronchigram pictureOf(const optics::Surface& surface, const Setup& setup);

// The true wave error of the wavefront, in waves, for what each estimate claims to measure:
// twice the edge's departure at the rim from the sphere of the good zone; twice the rim's
// departure from the sphere that fits the centre (the vertex sphere); twice the defect's height.
double trueError(const EdgeCase& c);
double trueError(const AberrationCase& c);
double trueError(const DefectCase& c);

// How far an eye may be off on each reading: a deviation or displacement in bands, and a
// fraction of the radius or diameter.
struct EyeErrors {
    double bands = 0.05;
    double fraction = 0.02;
};

// The error whose traced picture, read the same way, gives back the readings (optics::match),
// set beside the program's rough estimate.
struct Matched {
    bool tried = false; // the case was readable and a match was looked for
    bool found = false;
    std::string why; // when none was found
    double W = 0.0;  // waves of wavefront
    // With the eye's errors, where they were run for the match: the readings moved through
    // `eyeLevels` evenly spaced offsets each, in every combination. The range of the matched
    // errors, how many sets found none, the share of the sets within 20 % of the truth (a set
    // with no match is not), and the rough estimate's share on the very same sets.
    int eyeLevels = 0;
    double eyeLow = 0.0, eyeHigh = 0.0;
    int eyeUnmatched = 0;
    double eyeShareWithin = 0.0;
    double roughEyeShareWithin = 0.0;

    bool eyeRun() const { return eyeLevels > 0; }
};

// How much matching a run does: none, the readings alone, or the readings and the eye's
// variations of them at `eyeLevels` offsets per reading (0 for none). A match traces and reads
// dozens of pictures, so the study spends it where it can.
struct Matching {
    bool method = false;
    int eyeLevels = 0;
};

struct Outcome {
    bool readable = false;
    std::string problem;
    double truth = 0.0;    // waves of wavefront
    double estimate = 0.0; // the program's formula on the readings
    double shown = 0.0;    // the wavefront error the program shows (surface error cut to 2 digits)
    // The estimate's range when the readings are moved by up to the eye's errors (five offsets
    // each, in every combination), and how many of those sets the program refuses.
    double eyeLow = 0.0, eyeHigh = 0.0;
    int refused = 0;
    // The share of those sets whose estimate is within 20 % of the truth (a refused set is not),
    // the median |estimate / truth - 1| over them (a refused set counts as infinitely far off),
    // and the largest change of the estimate when one reading alone is off by its full error.
    double eyeShareWithin = 0.0;
    double eyeMedianError = 0.0;
    std::vector<double> eyeEach;
    std::vector<double> readings; // in the order the estimate screen asks for them
    bool closerOrWider = false;   // "Closer at edge" or "Bands Wider"
    bool folded = false;          // the bands fold over a defect (DefectReading::folded)
    Matched matched;

    double ratio() const { return estimate / truth; }
};

// `given` replaces a reading by one known from outside the picture (the true start of an edge,
// the true width of a defect), to tell the formula's own error from that of the reading.
struct Given {
    bool goodFraction = false;
    bool extent = false;
};

// The rules are the set-up's own (Setup::rules()) unless given. Where they carry a shear, a case
// the grating's diffraction hides is unreadable: a turned zone or a defect narrower than the
// shear, or bands whose contrast it halves (optics::firstHarmonicContrast below one half).
Outcome run(const EdgeCase& c, std::optional<ReadingRules> rules = std::nullopt,
            const EyeErrors& eye = {}, const Given& given = {}, const Matching& matching = {});
// Nothing is ever given for spherical aberration; the parameter keeps the three alike.
Outcome run(const AberrationCase& c, std::optional<ReadingRules> rules = std::nullopt,
            const EyeErrors& eye = {}, const Given& given = {}, const Matching& matching = {});
Outcome run(const DefectCase& c, std::optional<ReadingRules> rules = std::nullopt,
            const EyeErrors& eye = {}, const Given& given = {}, const Matching& matching = {});

// The median by nearest rank, the upper middle of an even count, as the study's quantiles take
// it; NaN for no values.
double medianByRank(std::vector<double> values);

// Why the grating's diffraction hides the feature of a case read with `shear` (millimetres),
// or nothing.
std::string diffractionProblem(const Setup& s, double shear, double featureWidth);

// Where a defect case's pictures can differ from the undisturbed ones.
Window windowOf(const DefectCase& c);

} // namespace accuracy
