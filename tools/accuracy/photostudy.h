#pragma once

#include "chain.h"
#include "pagevalues.h"

#include "measure/study/photocase.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <variant>
#include <vector>

// The study's third part: mirrors measured from photographs of their Ronchigrams, worked out with
// scalar diffraction and taken through a camera, beside the eye's estimates on the same surfaces.
namespace accuracy {

// The eye's case on the same surface, where one of the three estimates is for it.
using EyeCase = std::variant<std::monostate, EdgeCase, AberrationCase, DefectCase>;

struct PhotoStudyCase {
    measure::study::PhotoCase photo;
    EyeCase eye;
    QString kind;       // of surface, as the summary groups them
    Setup setup;        // the test, as the eye's cases give it
    bool loops = false; // the bands close into loops over part of the disc
};

// What the calibration keeps of a number a photograph's measurement gives: how far it was off
// the truth, its statistical spread (the interval without the allowance for the reading's
// errors, as a standard deviation), and the allowance one unit of its factor of
// optics::Allowance gives it.
struct Judged {
    double off = 0.0, spread = 0.0, unit = 0.0;

    // The least factor with which the 90% interval holds the truth.
    double least() const;
};

// What the calibration keeps of a photograph measured: its RMS, P-V and conic (in that order),
// and the wavefront error at each point of its band across the radius.
struct Calibration {
    double readingError = 0.0;
    std::array<Judged, 3> numbers;
    std::vector<Judged> profile;
};

struct PhotoRow {
    PhotoStudyCase c;
    measure::study::Assessment photo;
    std::optional<Outcome> eye; // the rough estimate and the matched error off the traced picture
    std::optional<Calibration> calibration;
};

// What a set of rows measured for the calibration asks of the allowance: for the RMS, P-V and
// conic the least factor with which the interval holds the truth in nine of ten photographs
// measured, and the median standard deviation of the intervals with it, beside that of an
// allowance of one size for every photograph set to hold the truth as often; for the band
// across the radius, the least factor with which it holds the truth at nine points in ten of
// all the photographs'.
struct CalibrationFindings {
    int measured = 0;
    std::array<double, 3> factor{}, residualSigma{}, fixedSigma{};
    double profileFactor = 0.0;
};
CalibrationFindings findingsOf(const std::vector<PhotoRow>& rows);

// The photographs the study reports, and the different ones (other surfaces, set-ups and
// cameras' seeds) on which the measurement's allowance for its systematic errors was set.
std::vector<PhotoStudyCase> photoStudyCases();
std::vector<PhotoStudyCase> photoCalibrationCases();

// Measures every case's photograph, and runs the eye's chain where it has a case, or keeps
// what the calibration needs; side by side on up to KESTROVA_JOBS threads (6 by default, or
// fewer where the machine has fewer cores).
std::vector<PhotoRow> runPhotos(const std::vector<PhotoStudyCase>& cases, bool eye = true,
                                bool calibrate = false);

// What the page publishes of the photographs, under names that begin "photo.": the numbers and
// texts, the summary table beside the eye's estimates on the same surfaces, and the table of
// every case; and the calibration set's coverage, as a check on it.
void publishPhotos(const std::vector<PhotoRow>& rows, const std::vector<PhotoRow>& calibration,
                   PageValues& values);

// Every photograph's case and outcome, and the eye's beside it, as CSV.
QByteArray photoCsv(const std::vector<PhotoRow>& rows);

// The photographs' part of the study alone, its summary table and goals printed: seconds, where
// the whole study takes minutes.
void printPhotos();

// The calibration: the calibration set measured, what each photograph's errors were against what
// the fit knows of it, and how often each interval held the truth; printed for the developer who
// sets the allowance's constants in optics/measure.cpp.
void printCalibration();

} // namespace accuracy
