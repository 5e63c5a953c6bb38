#pragma once

#include "optics/fft.h"
#include "optics/ronchigram.h"

#include <functional>
#include <vector>

// The Ronchi test with diffraction, in scalar Fourier optics.
//
// What is modelled: a coherent, monochromatic point source on the axis in the grating's plane
// z = R + offset, moving with the grating as in the geometric trace. Its light reflects off the
// mirror and converges on the grating plane, the focal region of the returning beam; the pupil
// function over the mirror is P = (inside the mirror) * exp(2 pi i W / wavelength), where W is
// the optical path from the source to the mirror point and back to the grating plane's axis
// point, less that of the ray along the axis. W is taken from the same Surface and offset as the
// ray trace, so that the rays of the Fourier picture's stationary phase are exactly the traced
// rays. The field in the grating plane is the Fraunhofer transform of P (the reference sphere
// is centred on the grating plane's axis point, at distance L = R + offset, and the mirror's
// points lie within a few parts in a million of that distance from it, which makes the
// transform's kernel exp(-2 pi i (x qx + y qy) / (wavelength L)) exact to well under a
// hundredth of a wave). The grating multiplies that field by its transmission; the eye at the
// grating, focused on the mirror, sees the transform back onto the mirror, of intensity |U|^2.
//
// A source wide across the lines, a slit, is the mean of the pictures of its points, which
// shine incoherently: a point moved across the lines by t turns the returning wavefront so that
// every copy below gains the phase the grating moved by t across its lines would give it, so the
// slit's picture is the mean over the grating's positions across the slit's width.
//
// What is not: the light passes the grating once, on its way back; a source seen through the
// grating as well, polarisation and amplitude changes across the beam (obliquity, distance) are
// left out. A slit along the lines gives the same picture to first order in its length over
// R: moving the source along y tilts the wavefront along y, which every copy below shares, and
// moves the focus along the lines. Every ray through the grating is taken to reach the eye, as
// in the trace; the blur of the eye's own pupil, wavelength * L over its width, some 0.3 mm on
// the mirror, is about the step of a fine picture and left out. The grating is the ideal one of
// `Ronchigram`: clear and opaque strips of equal width.
//
// Multiplying by the grating's transmission, period p across x, adds copies of the pupil field
// moved across x by whole multiples of the shear s = wavelength * L / p, the m-th weighted by
// the grating's m-th Fourier coefficient: where a copy falls on the mirror it interferes with the
// field there. The bands are these interferences. While the shear is small against the band
// width the picture is the geometric trace's; where it is not, and within about one shear of the
// rim, where the copies fall off the mirror, it is not.
//
// Sampling. The window is N x N samples, N the smallest power of two at least twice
// `samplesAcross`; the step is h = s / j with j the largest whole number that keeps the n samples
// across the mirror within half the window (2 n <= N); a shear too short for that is one step,
// and N grows to hold the mirror. The mirror is thus between about N / 4 and N / 2 samples
// across, as many as whole steps of the shear allow in half the window: for samplesAcross =
// 200, N = 512 and the mirror 234 samples across at f/4 with 50 line pairs per inch, 247 at
// f/8 with 200 (200 mm mirrors). The grating plane is then sampled every wavelength * L / (N h) =
// j p / N, N / j samples to the period (at least about twice the diameter over the shear: over
// 25 for mirrors of f/4 to f/8 and gratings of 50 to 200 line pairs per inch), and its transmission
// on that grid is the grating's Fourier series up to the orders that move the field by less than
// half the window: all the orders that can carry light from one point of the mirror to another
// (they move it by less than a diameter), and none that the transform's wrap-around could bring
// back onto it. Every order moves the field by a whole number of samples, so the transform adds no
// interpolation: the picture at the grid points is the exact sum of the sheared copies, however
// fast the pupil's phase turns between samples. Light carried beyond the rim is exact out to N / 2
// - n samples from it.
//
// Cost. The grating varies across x only, so the transform along y and its inverse cancel: each
// row of the mirror is transformed to the grating plane and back on its own, 2 n transforms of
// length N, in 16 N^2 bytes for the field (the full two-dimensional round trip gives the same
// picture, as the tests check, at over twice the cost). One picture is about 70 million
// instructions for N = 512 and 300 million for N = 1024: 20 to 30 ms and 100 to 150 ms on
// a busy machine (bench/diffraction.cpp).
namespace optics {

// Green light, in millimetres.
constexpr double kGreenWavelength = 550e-6;

// The grating's shear, wavelength * radius / period: how far the first diffracted orders move
// the image of the mirror. Features narrower than this do not show as the ray trace draws them,
// and band ends cannot be read nearer the rim than about this.
double gratingShear(double wavelength, double radius, double period);

// The shear over the mirror's aperture radius.
double shearInRadii(const Surface& surface, double period, double wavelength = kGreenWavelength);

// The same from the test beam's F-number (radius of curvature over diameter) alone:
// 2 wavelength F / p, whatever the mirror's size.
double shearInRadiiOfBeam(double fNumber, double period, double wavelength = kGreenWavelength);

// The outermost radius, as a fraction of the aperture radius, at which band ends can still be
// read: one shear inside the rim; 0 when the shear is as wide as the aperture radius.
double outermostReadableRadius(const Surface& surface, double period,
                               double wavelength = kGreenWavelength);

// The bands' first harmonic away from the rim, over that of the traced bands' square wave, for
// a shear s and a line-pair width b on the mirror (the diameter over the line pairs across):
// cos(pi s / b). The copies moved by one shear either way meet the unmoved field with a phase
// of pi s / b besides the band's own, and only their interference with it makes the first
// harmonic. At s = b / 2 it vanishes and the bands double; beyond, bright and dark swap.
double firstHarmonicContrast(double shear, double bandWidth);

struct DiffractionSampling {
    double step = 0.0;     // millimetres between samples, across and along the grating lines
    int size = 0;          // samples across the square window, a power of two
    int shearSamples = 0;  // the shear wavelength * (R + offset) / period, in samples
    int samplesAcross = 0; // samples across the mirror's diameter
};

// The sampling described above: a window of at least twice `samplesAcross` samples, which the
// mirror fills between a half and a quarter of, across.
DiffractionSampling diffractionSampling(const Surface& surface, double period, double offset,
                                        double wavelength, int samplesAcross);

struct DiffractionOptions {
    double wavelength = kGreenWavelength;
    int samplesAcross = 200; // the window is at least twice this, the mirror a half to a quarter
    AxisBand axisBand = AxisBand::Bright;
    // The source's width across the grating's lines, in periods of the grating: 0 a point; a slit
    // is drawn as the mean of `slitPositions` pictures with the grating moved evenly across it.
    double slit = 0.0;
    int slitPositions = 5;
};

// The pupil function on the sampling's grid, row by row from the top-left corner, row and column
// size / 2 on the axis, y up: exp(2 pi i W / wavelength) inside the mirror, 0 outside.
std::vector<Complex> pupilFunction(const Surface& surface, double offset, double wavelength,
                                   const DiffractionSampling& sampling);

// The grating's transmission at the grating plane's sample columns, in the order a forward
// transform of a row leaves its frequencies: column k at k, or k - size past the middle, times
// period * shearSamples / size across the grating plane. A point u is clear when
// floor(2u/p + phi) is even, phi as in Ronchigram: the clear strip is centred on
// u/p = 1/4 - phi/2, and its Fourier coefficients are 1/2 for order 0 and
// exp(-2 pi i m centre) sin(pi m / 2) / (pi m) for order m, kept while m shearSamples is under
// half the size.
// The grating moved by `shift` periods across its lines moves the clear strip's centre with it.
std::vector<Complex> gratingTransmission(const DiffractionSampling& sampling, AxisBand axisBand,
                                         double shift = 0.0);

// The band picture with diffraction, worked out on construction. Intensity 1 is what the mirror
// would show with the grating taken away; in the geometric limit bright bands are 1 and dark
// ones 0.
class DiffractionRonchigram {
public:
    DiffractionRonchigram(const Surface& surface, double period, double offset,
                          DiffractionOptions options = {});

    const DiffractionSampling& sampling() const { return sampling_; }
    int size() const { return sampling_.size; }
    double step() const { return sampling_.step; }
    // The shear in this picture, wavelength * (R + offset) / period: shearSamples steps.
    double shear() const { return sampling_.shearSamples * sampling_.step; }

    // Mirror coordinates of a column and a row: row 0 at the top, y up, the mirror's centre at
    // column and row size / 2.
    double columnX(int column) const { return (column - size() / 2) * step(); }
    double rowY(int row) const { return (size() / 2 - row) * step(); }

    // The intensity at a grid point; the window reaches beyond the mirror, where light the
    // grating diffracts sideways shows too.
    double intensity(int column, int row) const {
        return intensity_[std::size_t(row) * std::size_t(size()) + std::size_t(column)];
    }
    // Row by row from the top-left corner.
    const std::vector<double>& intensities() const { return intensity_; }
    // Between grid points, interpolated linearly along both axes; 0 beyond the window.
    double intensityAt(double x, double y) const;

    // The light reaching the grating: the sum of |P|^2 over the grid, the same units as the
    // sum of intensities() (which is the light the grating lets through).
    double incidentLight() const { return incident_; }

private:
    DiffractionSampling sampling_;
    std::vector<double> intensity_;
    double incident_ = 0.0;
};

// The h-th harmonic of `intensity`, given on the picture's grid, against the traced fringe, over
// the grid points inside the mirror where `within(x, y)` holds: the mean of (intensity - its
// mean) exp(-2 pi i h fringe). The traced square wave of bright bands centred on whole fringes,
// 1 bright and 0 dark, has a first harmonic of 1 / pi; a phase of 2 pi t means the bands lie t of
// a band beyond the traced ones. 0 where no point is within.
Complex fringeHarmonic(const std::vector<double>& intensity, const DiffractionRonchigram& picture,
                       const Ronchigram& traced,
                       const std::function<bool(double x, double y)>& within, int h = 1);

} // namespace optics
