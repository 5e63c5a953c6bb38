#pragma once

#include "core/measuresetup.h"
#include "measure/pipeline.h"
#include "optics/diffraction.h"
#include "optics/measure.h"
#include "optics/surface.h"
#include "photo/scene.h"

#include <QImage>
#include <QString>

#include <vector>

// Photographs of mirrors whose surface is known, and the measurement of each held to the truth:
// for the accuracy study and the tests, not part of the program. The photographs are worked out
// with scalar diffraction (optics/diffraction.h), never with the fit's geometric trace, and taken
// through the camera of photo/scene.h: blur, noise, uneven light, the disc turned and off the
// frame's centre on a background, 8 bits and a JPEG.
namespace measure::study {

// The test's light: a point, or a slit along the grating's lines some part of a period wide.
enum class Source { Point, Slit };

// A mirror as made, the test as the tester set it up, and the photograph taken of it.
struct PhotoCase {
    QString surface;          // in words
    core::MeasureSetup setup; // as the tester enters it: the grating's side, not its distance
    optics::Surface mirror{200.0, 2000.0}; // as made, of the set-up's diameter and radius
    // The grating stands where a sphere of the mirror's radius shows this many line pairs across.
    double linePairs = 5.0;
    Source source = Source::Point;
    double slit = 0.0; // the slit's width across the lines, in periods of the grating
    photo::Scene camera;
    int jpegQuality = 90;

    double offset() const; // of the grating from the centre of curvature, millimetres
};

// The test set up as the accuracy study sets up the eye's readings: a mirror `diameter` across
// of focal ratio `focalRatio` (its radius of curvature twice its focal length), a grating of
// `linesPerInch` line pairs an inch, inside or outside the centre of curvature.
core::MeasureSetup setupOf(double diameter, double focalRatio, double linesPerInch, bool inside,
                           double targetConic = -1.0);

// A camera drawn from `seed`: the frame (640 to 1000 pixels across), the disc `pixels` across
// somewhere in it, the bands' direction, the light's colour and unevenness, blur, noise and the
// JPEG's quality, each over the range testers' photographs show.
void drawCamera(PhotoCase& c, double pixels, unsigned seed);

// The camera's JPEG of the case's diffraction picture, opened again.
QImage photographOf(const PhotoCase& c);

// The camera's photograph of a diffraction picture of a mirror of `radius` millimetres, saved as
// a JPEG of `jpegQuality` and opened again, as a tester's file is.
QImage cameraPhotograph(const optics::DiffractionRonchigram& picture, double radius,
                        const photo::Scene& camera, int jpegQuality);

// A surface's departure from its vertex sphere at r = rho a, millimetres.
double trueDeparture(const optics::Surface& surface, double rho);

// The measurement of one photograph against the truth.
struct Assessment {
    bool measured = false;
    QString why; // the pipeline's, where it refused the photograph
    double reach = 0.0;
    // Of the measured wavefront less the true one over the annulus measured, piston, tilt and
    // focus removed, waves of the reporting wavelength.
    double differenceRms = 0.0, differencePv = 0.0;
    // What the report should say over the same annulus, and what it says.
    optics::ProfileNumbers truth;
    double trueStrehl = 1.0;
    optics::Measured conic, pv, rms, strehl;
    double residual = 0.0;     // of the fit, periods
    double readingError = 0.0; // the residual as wavefront, waves (optics::Allowance)

    // Whether each 90% interval holds the truth.
    bool conicHeld() const { return conic.low <= truth.conic && truth.conic <= conic.high; }
    bool pvHeld() const { return pv.low <= truth.pv && truth.pv <= pv.high; }
    bool rmsHeld() const { return rms.low <= truth.rms && truth.rms <= rms.high; }
    bool strehlHeld() const { return strehl.low <= trueStrehl && trueStrehl <= strehl.high; }
    // The share of the points across the radius where the wavefront error's 90% band
    // (optics::errorProfile) holds the true error.
    double profileHeld = 0.0;
    // The goals' bounds: measured less true within 0.025 wave RMS and 0.1 wave P-V; the RMS
    // reported within 15% of the truth's, or 0.01 wave where that is more.
    bool withinBounds() const;
    bool rmsWithin() const;
};

Assessment assess(const PhotoCase& c, const PhotoResult& result);

// The points across the radius the wavefront error's band is judged at.
inline constexpr int kProfilePoints = 80;

// Photographs the case, measures the photograph and assesses the measurement.
Assessment measureCase(const PhotoCase& c);

// The goals a set of measured photographs is held to.
struct Goals {
    static constexpr double differenceRms = 0.025, differencePv = 0.1; // waves
    static constexpr double medianDifferenceRms = 0.012;
    static constexpr double rmsShare = 0.15, rmsFloor = 0.01;
    static constexpr double share = 0.9; // of the measured photographs, within each bound
    static constexpr double coverageLow = 0.85, coverageHigh = 0.95; // of each 90% interval
};

// How a set of photographs came out; shares are of those measured.
struct PhotoSummary {
    int photographs = 0, measured = 0;
    double withinBounds = 0.0; // both the RMS and the P-V bound
    double medianDifferenceRms = 0.0, medianDifferencePv = 0.0;
    double worstDifferenceRms = 0.0, worstDifferencePv = 0.0;
    double rmsWithin = 0.0;
    double conicHeld = 0.0, pvHeld = 0.0, rmsHeld = 0.0, strehlHeld = 0.0;
    double profileHeld = 0.0; // the mean over the photographs measured

    bool boundsMet() const { return measured > 0 && withinBounds >= Goals::share; }
    bool medianMet() const {
        return measured > 0 && medianDifferenceRms <= Goals::medianDifferenceRms;
    }
    bool rmsMet() const { return measured > 0 && rmsWithin >= Goals::share; }
    static bool coverageMet(double share) {
        return share >= Goals::coverageLow && share <= Goals::coverageHigh;
    }
};

PhotoSummary summarize(const std::vector<const Assessment*>& assessments);

} // namespace measure::study
