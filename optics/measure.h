#pragma once

#include "core/measuresetup.h"
#include "optics/surface.h"

#include <Eigen/Core>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The mirror measured from the band phase of a photograph of its Ronchigram: the surface of
// revolution whose exactly traced bands give back the phase read, and the numbers testers use.
//
// One photograph gives the slope across the grating's lines at each point it shows; for a surface
// of revolution that is the radial slope, and so the profile. The profile is the vertex sphere
// plus a departure in even powers of the radius from the fourth (to the sixteenth: enough to
// follow a zone or a turned edge a few line pairs wide, few enough to stay determined by a
// photograph's few hundred samples across), fitted by least squares together with what the
// photograph leaves unknown: the grating's distance from the centre of curvature (which a focus
// term of the profile cannot be told from, so the profile has none), the phase's constant, the
// lines' tilt, and the disc's centre as the photograph's rim gave it.
namespace optics {

// The test as the tester set it up (core/measuresetup.h), in millimetres.
using TestSetup = core::MeasureSetup;

// A point of the band phase read off a photograph: where it lies on the disc, in radii of the
// disc as the photograph shows it, x across the grating's lines, and the grating crossing there
// in periods, up to a sign and a constant.
struct PhaseSample {
    double x = 0.0;
    double y = 0.0;
    double fringe = 0.0;
};

// The surface and set-up whose traced bands give back the phase read.
struct SurfaceFit {
    // The departure from the vertex sphere, in millimetres of surface: terms[i] (r / a)^(4 + 2 i).
    std::vector<double> terms;
    double offset = 0.0;  // of the grating, as fitted
    double sign = 1.0;    // of the phase read against the grating crossing
    double phase = 0.0;   // its constant, periods
    double turn = 0.0;    // of the lines against the photograph's, radians
    double centreX = 0.0; // of the disc, in its radii
    double centreY = 0.0;
    double reach = 1.0;    // the share of the radius the samples reach
    double residual = 0.0; // rms, periods
    // The part of the residual alike over neighbouring samples, rms, periods: what is left of its
    // square once half the mean square difference between each sample's residual and its nearest
    // neighbour's, which noise of its own at each sample makes, is taken away.
    double correlatedResidual = 0.0;
    // Of the fitted parameters, in the order offset, phase, turn, centre x and y, terms (in waves
    // of the test light).
    Eigen::MatrixXd covariance;

    // The departure at r = rho a, millimetres.
    double departure(double rho) const;
};

// Fits the surface to the samples; none, and why in words, where the samples cannot fix it.
std::optional<SurfaceFit> fitSurface(const TestSetup& setup,
                                     const std::vector<PhaseSample>& samples, std::string& why);

// The fitted surface: the vertex sphere and the fitted departure.
Surface fittedSurface(const SurfaceFit& fit, const TestSetup& setup);
// The surface the mirror is meant to be.
Surface targetSurface(const TestSetup& setup);

// The fringe, in the photograph's units as PhaseSample::fringe, that a mirror of `surface` shows
// at the photograph's point (x, y) with the grating, disc and lines as the fit placed them.
double fringeAt(const SurfaceFit& fit, const TestSetup& setup, const Surface& surface, double x,
                double y);
// The same for straight bands: those of the vertex sphere to first order, as many across the disc
// as the sphere shows at the fitted grating distance.
double straightFringeAt(const SurfaceFit& fit, const TestSetup& setup, double x, double y);

// A number with its 90% interval.
struct Measured {
    double value = 0.0;
    double low = 0.0;
    double high = 0.0;
};

// The 90% interval of a number from its spread over the fits leaving out a sector (jackknife)
// and from the fit's covariance (its standard deviation), the wider of the two, and an allowance
// (a standard deviation) for the reading's errors that neither shows, in quadrature.
Measured interval(double value, const std::vector<double>& leftOut, double covarianceSigma,
                  double allowance = 0.0);

// A zone as a Foucault tester reads it: where its centre of curvature lies beyond the centre's,
// with the source as set up (moving with the knife: the zone's normal meets the axis there, a
// paraboloid's r² / 2R further out; fixed at the centre of curvature: its light comes back to the
// axis there, r² / R), measured and for the target, in millimetres. Like a tester's readings, the
// measured ones are known but for a constant (the fitted profile's focus, which the grating's
// distance takes up): they are given from the zero that matches the target's best.
struct Zone {
    double radius = 0.0; // of the zone's middle on the mirror
    double measured = 0.0;
    double target = 0.0;
    // How far the reading may lie from the target's by Millies-Lacroix's criterion (Sky &
    // Telescope, February 1976): the zone's rays at the focus within the Airy disc's radius
    // rho = 1.22 lambda f / D, lambda the reporting wavelength: 2 R rho / r for a fixed source's
    // readings, half that for a moving source's, which are half as large.
    double tolerance = 0.0;
    bool within() const { return std::abs(measured - target) <= tolerance; }
};

// Millies-Lacroix's tolerance on a zone's reading at radius r, as Zone::tolerance says.
double zoneTolerance(double r, double diameter, double radius, double wavelength,
                     bool movingSource);

// What the intervals allow for the errors of reading a photograph that the fit's own spread
// does not show. The band phase read off a photograph errs in ways that follow the picture, not
// the samples: band middles moved by diffraction where the bands' spacing is not well above the
// grating's shear and near the rim, the phase method's window spread over bands whose spacing
// changes across it, blur and the JPEG's blocks. Such errors are alike over neighbouring samples,
// so they do not average out over many, and part of them lies along the profile's own terms,
// where the fit takes them for the surface and leaves no residual; only their part across those
// terms stays in the residual. Having no preferred shape, the two parts are in proportion, so the
// residual's part alike over neighbouring samples (SurfaceFit::correlatedResidual; noise of each
// sample's own the fit's covariance allows for already) gives their size: a phase error of e
// periods across the lines is a wavefront slope error of e p / R, and over the radius a
// wavefront error of e p a / R, which in waves of the reporting wavelength is
// MirrorReport::readingError. Each number's allowance is that times its own factor below (the
// conic's over the RMS wavefront error one unit of conic makes, its sensitivity), added in
// quadrature to its statistical spread; so is the allowance at each point of the wavefront
// error's band across the radius (errorProfile()).
struct Allowance {
    double rms = 0.0;
    double pv = 0.0;
    double conic = 0.0;
    double profile = 0.0;
};

// The factors the measurement uses: on photographs of known mirrors, worked out with diffraction
// through a camera and of other surfaces, set-ups and cameras than the accuracy study reports on
// (`accuracy_study --calibrate` measures them again), each interval held the truth in nine
// cases out of ten, and the band across the radius at nine points in ten.
inline constexpr Allowance kAllowance{.rms = 0.060, .pv = 0.36, .conic = 0.076, .profile = 0.10};

// The fit's residual alike over neighbouring samples as a wavefront error over the radius, in
// waves of the reporting wavelength (see Allowance).
double readingErrorOf(const SurfaceFit& fit, const TestSetup& setup);

// What the measurement reports. The wavefront error is twice the surface's departure from the
// target, with piston and focus (the best focus, by least squares) removed, over the annulus the
// samples reach, in waves of the reporting wavelength.
struct MirrorReport {
    Measured conic;      // of best fit to the profile, with piston and focus free
    Measured correction; // the conic of best fit over the target's, per cent; NaN for a sphere
    Measured pv;
    Measured rms;
    Measured strehl; // exp(-(2 pi rms)²), Marechal's approximation; fair below 0.2 wave rms
    double measuredRadius = 0.0; // the share of the radius measured
    // The fit's residual alike over neighbouring samples as a wavefront error over the radius,
    // waves (see Allowance).
    double readingError = 0.0;
    std::vector<Zone> zones;
    std::vector<std::string> warnings;
    SurfaceFit fit;
    std::vector<SurfaceFit> leftOut; // the fits leaving out one sector of the disc each
};

// The report's summary numbers of a profile, given as its departure from the vertex sphere at
// r = rho a in millimetres, over the annulus from `inner` to `outer` of the radius: the conic of
// best fit, and the P-V and RMS of the wavefront error against the target as MirrorReport gives
// them. Of the fitted profile they are the report's own; of a true surface, what it should say.
struct ProfileNumbers {
    double conic = 0.0;
    double pv = 0.0;
    double rms = 0.0;
};
ProfileNumbers profileNumbers(const TestSetup& setup,
                              const std::function<double(double)>& departure, double inner,
                              double outer);

// Marechal's approximation of the Strehl ratio from the wavefront's RMS in waves.
double strehlOf(double rms);

// Fits the samples and reports, the intervals from the fit's covariance and from the spread of
// fits leaving out, one at a time, sectors of the disc; none, and why, where it cannot be fitted.
std::optional<MirrorReport> measure(const TestSetup& setup, const std::vector<PhaseSample>& samples,
                                    std::string& why);

// The report's numbers for another target or reporting wavelength, from the same fits; the
// intervals with `allowance` for the reading's errors.
void report(MirrorReport& report, const TestSetup& setup, const Allowance& allowance = kAllowance);

// A point of the wavefront error across the radius: where, as a share of the mirror's radius, and
// the error there with its 90% band, in waves of the reporting wavelength.
struct ProfilePoint {
    double radius;
    double error;
    double low;
    double high;
};

// The wavefront error at the middles of `points` rings of equal width over the annulus the
// report's numbers are taken over, from the obstruction to the radius measured, as the report's
// P-V and RMS take it; the band as the report's intervals are had, from the fit's covariance and
// the spread of the fits leaving out a sector, with `allowance` for the reading's errors.
std::vector<ProfilePoint> errorProfile(const MirrorReport& report, const TestSetup& setup,
                                       int points = 80, const Allowance& allowance = kAllowance);

// The same error of a profile given as its departure from the vertex sphere at r = rho a, in
// millimetres, at the middles of `points` rings over the annulus from `inner` to `outer`: of a
// true surface, what errorProfile() should give.
std::vector<double> profileError(const TestSetup& setup,
                                 const std::function<double(double)>& departure, double inner,
                                 double outer, int points);

} // namespace optics
