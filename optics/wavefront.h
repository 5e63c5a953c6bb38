#pragma once

#include "optics/measure.h"

#include <Eigen/Core>

#include <optional>
#include <string>
#include <vector>

// The whole mirror, astigmatism included, from two photographs of its Ronchigram, the second
// with the grating's lines a quarter turn from the first's.
//
// One photograph gives the slope across the lines only; a second, turned, gives the other
// component, and the two fix the surface but for piston, tilt and focus. The surface is the
// vertex sphere plus the one-photograph fit's round departure (r⁴ to r¹⁶, so that the round
// numbers, conic and zones, come from the same terms as from one photograph) plus every Zernike
// term that is not round from the second radial order to the eighth (the 45 terms of Noll's
// ordering to that order, less piston, tilts and the round ones, which the powers span). They are
// fitted directly to both photographs' band phase with the exact trace by Levenberg-Marquardt, as
// the one-photograph fit is: the phase is what was measured, so its residuals are the ones to
// minimise, and the fast mirror's exact crossing needs no first-order integration of slopes.
//
// What the two photographs leave unknown is fitted with it: the grating's distance from the
// centre of curvature, one for both (the grating is turned in its own plane; were the two
// distances free, astigmatism along the lines could not be told from their difference), the
// lines' direction, one for both (a second turned by other than a quarter turn would read as
// astigmatism at 45° to the lines), each photograph's phase constant, and the discs' centres
// against each other (together they stay where the rims put them: moved together they would
// read as coma).
namespace optics {

// How the second photograph was taken: the grating turned a quarter turn in its plane, or the
// mirror turned instead a quarter turn counter-clockwise, as the photograph shows it, about its
// disc's centre, the grating left as it was. The mirror's errors turn with it in the second case
// and stay put in the first; the samples do not say which, so the tester does.
enum class SecondTurn { Grating, Mirror };

// One photograph's phase samples (PhaseSample: in radii of its disc, x across the bands) and how
// the frame they were read in lies in the photograph: sample (x, y) lies at
// (x cos t + y sin t, x sin t - y cos t) radii from the disc's centre, x to the photograph's right
// and y up, t = frameTurn (radians). The two discs are registered centre to centre and radius to
// radius; the mirror's frame is the first photograph's, x right and y up.
struct PhotoSamples {
    std::vector<PhaseSample> samples;
    double frameTurn = 0.0;
};

// A Zernike term, Noll-normalised (RMS 1 over the unit disc): radial order n, azimuthal m, the
// cosine for m > 0 and the sine of |m| for m < 0.
struct ZernikeTerm {
    int n = 0;
    int m = 0;
};
// The terms the fit takes besides the round ones, in its order.
const std::vector<ZernikeTerm>& zernikeTerms();

// The surface and set-up whose traced bands give back both photographs' phase.
struct WavefrontFit {
    double offset = 0.0; // of the grating, both photographs
    double turn = 0.0;   // across the first photograph's lines, radians from the mirror's x
    struct Photo {
        double sign = 1.0;
        double phase = 0.0;
        // Of the disc, mirror radii from the two rims' centre, in the mirror's frame: the fit
        // moves the two against each other, not together.
        double centreX = 0.0;
        double centreY = 0.0;
    };
    Photo first, second;
    SecondTurn secondTurn = SecondTurn::Grating;
    std::vector<double> round;   // millimetres: round[i] (r / a)^(4 + 2 i), as SurfaceFit::terms
    std::vector<double> zernike; // millimetres of surface, in zernikeTerms()' order
    double reach = 1.0;          // the share of the radius both photographs reach
    double residual = 0.0;       // rms, periods
    // Of the parameters: offset, turn, the first's and second's phases, the second's centre less
    // the first's, the round terms and the Zernike terms (these two in waves of the test light).
    Eigen::MatrixXd covariance;

    // The departure from the vertex sphere at (x, y), in the mirror's radii, millimetres.
    double departure(double x, double y) const;
};

// What the two photographs report. `round` is the one-photograph report of the round part (its
// conic, P-V, RMS, zones and profile from the round terms). The sizes are P-V over the whole
// disc of each term of the wavefront error, in waves of the reporting wavelength: primary
// astigmatism, coma and trefoil (a term's P-V 2 √6 or 2 √8 times its coefficient). The
// astigmatism's angle is that of its high side's axis on the mirror as the first photograph
// shows it, degrees counter-clockwise from the photograph's right, 0 to 180. P-V, RMS and
// Strehl are of the whole map against the target, piston, tilt and focus removed, over the
// annulus from the obstruction to the radius measured.
struct PairReport {
    MirrorReport round;
    Measured astigmatism;
    Measured astigmatismAngle;
    Measured coma;
    Measured trefoil;
    Measured pv;
    Measured rms;
    Measured strehl;
    WavefrontFit fit;
    std::vector<WavefrontFit> leftOut; // leaving out one sector of the mirror from both
    std::vector<std::string> warnings;
};

// Fits both photographs' samples and reports; none, and why in words, where they cannot be
// fitted (each must be one a one-photograph fit takes).
std::optional<PairReport> measurePair(const TestSetup& setup, const PhotoSamples& first,
                                      const PhotoSamples& second, SecondTurn turn,
                                      std::string& why);

// The report's numbers for another target or reporting wavelength, from the same fits.
void reportPair(PairReport& report, const TestSetup& setup);

// The wavefront error against the target in waves of the reporting wavelength, piston, tilt and
// focus removed over the annulus measured, on a square grid `size` across over the disc as the
// first photograph shows it: row by row from the top, sample (i, j) at x = (i + 0.5) 2 / size - 1
// to the right, y = 1 - (j + 0.5) 2 / size up, in radii; NaN outside the annulus.
std::vector<double> wavefrontMap(const PairReport& report, const TestSetup& setup, int size);

} // namespace optics
