#include "optics/diffraction.h"

#include "optics/fft.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace optics {

double gratingShear(double wavelength, double radius, double period) {
    return wavelength * radius / period;
}

double shearInRadii(const Surface& surface, double period, double wavelength) {
    return gratingShear(wavelength, surface.radiusOfCurvature(), period) / surface.apertureRadius();
}

double outermostReadableRadius(const Surface& surface, double period, double wavelength) {
    return std::max(0.0, 1.0 - shearInRadii(surface, period, wavelength));
}

DiffractionSampling diffractionSampling(const Surface& surface, double period, double offset,
                                        double wavelength, int samplesAcross) {
    if (!(period > 0.0) || !(wavelength > 0.0) || samplesAcross < 2)
        throw std::invalid_argument("diffraction needs a period, a wavelength and some samples");
    const double shear = gratingShear(wavelength, surface.radiusOfCurvature() + offset, period);
    const double diameter = surface.diameter();
    DiffractionSampling sampling;
    sampling.shearSamples = std::max(1, int(std::floor(shear * samplesAcross / diameter)));
    sampling.step = shear / sampling.shearSamples;
    sampling.samplesAcross = int(std::ceil(diameter / sampling.step)) + 1;
    const int needed = 2 * sampling.samplesAcross + 2 * sampling.shearSamples;
    sampling.size = 1;
    while (sampling.size < needed)
        sampling.size *= 2;
    return sampling;
}

namespace {

// The grating's transmission at the grating plane's frequency columns, in the transform's order
// (column k is k, or k - N past the middle, sample steps of j p / N across the grating plane).
// A point u is clear when floor(2u/p + phi) is even, phi as in Ronchigram: the clear strip
// centred on u/p = 1/4 - phi/2. Its Fourier coefficients are exp(-2 pi i m centre) sin(pi m/2) /
// (pi m), and 1/2 for m = 0; those of orders moving the field by half the window or more are
// left out.
std::vector<Complex> gratingColumns(int size, int shearSamples, AxisBand axisBand) {
    const double phi = axisBand == AxisBand::Bright ? 0.5 : 1.5;
    const double centre = 0.25 - 0.5 * phi;
    std::vector<Complex> coefficients; // c_m for m = 1, 2, ...; c_-m is its conjugate
    for (int m = 1; 2 * m * shearSamples < size; ++m) {
        const double magnitude = std::sin(M_PI * m / 2.0) / (M_PI * m);
        coefficients.push_back(std::polar(magnitude, -2.0 * M_PI * m * centre));
    }
    std::vector<Complex> columns(static_cast<std::size_t>(size));
    for (int k = 0; k < size; ++k) {
        // exp(2 pi i m u / p) with u / p = k j / N; the phase is reduced to whole turns exactly.
        Complex t = 0.5;
        for (std::size_t i = 0; i < coefficients.size(); ++i) {
            const long long m = static_cast<long long>(i) + 1;
            const double turns = double((m * shearSamples * k) % size) / size;
            const Complex wave = std::polar(1.0, 2.0 * M_PI * turns);
            t += coefficients[i] * wave + std::conj(coefficients[i]) * std::conj(wave);
        }
        columns[std::size_t(k)] = t;
    }
    return columns;
}

} // namespace

DiffractionRonchigram::DiffractionRonchigram(const Surface& surface, double period, double offset,
                                             DiffractionOptions options)
    : sampling_(
          diffractionSampling(surface, period, offset, options.wavelength, options.samplesAcross)) {
    const int n = sampling_.size;
    const double h = sampling_.step;
    const double distance = surface.radiusOfCurvature() + offset; // L, source and grating
    const double wavenumber = 2.0 * M_PI / options.wavelength;
    std::vector<Complex> field(std::size_t(n) * std::size_t(n));

    // The pupil: W = 2 (rho - L), rho the distance from the grating plane's axis point to the
    // mirror point, written so that no two large numbers are subtracted.
    for (int row = 0; row < n; ++row) {
        const double y = (n / 2 - row) * h;
        for (int column = 0; column < n; ++column) {
            const double x = (column - n / 2) * h;
            if (!surface.contains(x, y))
                continue;
            const double z = surface.sag(x, y);
            const double r2 = x * x + y * y;
            const double rho = std::sqrt(r2 + (distance - z) * (distance - z));
            const double path = 2.0 * (r2 - 2.0 * distance * z + z * z) / (rho + distance);
            field[std::size_t(row) * n + column] = std::polar(1.0, wavenumber * path);
            incident_ += 1.0;
        }
    }

    // To the grating plane and through the grating; its lines run along y, so each frequency
    // column is multiplied by one value.
    fft2(field, std::size_t(n), std::size_t(n), FftDirection::Forward);
    const std::vector<Complex> grating =
        gratingColumns(n, sampling_.shearSamples, options.axisBand);
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column)
            field[std::size_t(row) * n + column] *= grating[std::size_t(column)];
    fft2(field, std::size_t(n), std::size_t(n), FftDirection::Inverse);

    intensity_.resize(field.size());
    for (std::size_t i = 0; i < field.size(); ++i)
        intensity_[i] = std::norm(field[i]);
}

double DiffractionRonchigram::intensityAt(double x, double y) const {
    const int n = size();
    const double column = x / step() + n / 2;
    const double row = n / 2 - y / step();
    const int c0 = int(std::floor(column));
    const int r0 = int(std::floor(row));
    if (c0 < 0 || r0 < 0 || c0 + 1 >= n || r0 + 1 >= n)
        return 0.0;
    const double fc = column - c0, fr = row - r0;
    return (1 - fr) * ((1 - fc) * intensity(c0, r0) + fc * intensity(c0 + 1, r0)) +
           fr * ((1 - fc) * intensity(c0, r0 + 1) + fc * intensity(c0 + 1, r0 + 1));
}

} // namespace optics
