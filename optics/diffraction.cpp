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

double shearInRadiiOfBeam(double fNumber, double period, double wavelength) {
    return 2.0 * wavelength * fNumber / period;
}

double outermostReadableRadius(const Surface& surface, double period, double wavelength) {
    return std::max(0.0, 1.0 - shearInRadii(surface, period, wavelength));
}

double firstHarmonicContrast(double shear, double bandWidth) {
    return std::cos(M_PI * shear / bandWidth);
}

DiffractionSampling diffractionSampling(const Surface& surface, double period, double offset,
                                        double wavelength, int samplesAcross) {
    if (!(period > 0.0) || !(wavelength > 0.0) || samplesAcross < 2)
        throw std::invalid_argument("diffraction needs a period, a wavelength and some samples");
    const double shear = gratingShear(wavelength, surface.radiusOfCurvature() + offset, period);
    const double diameter = surface.diameter();
    DiffractionSampling sampling;
    sampling.size = 1;
    while (sampling.size < 2 * samplesAcross)
        sampling.size *= 2;
    // The largest whole number of samples to the shear that keeps the mirror within half the
    // window; a shear shorter than that allows is one sample, and the window grows instead.
    sampling.shearSamples = int(std::floor(shear * (sampling.size / 2 - 1) / diameter));
    if (sampling.shearSamples < 1)
        sampling.shearSamples = 1;
    sampling.step = shear / sampling.shearSamples;
    sampling.samplesAcross = int(std::ceil(diameter / sampling.step)) + 1;
    while (sampling.size < 2 * sampling.samplesAcross)
        sampling.size *= 2;
    return sampling;
}

std::vector<Complex> gratingTransmission(const DiffractionSampling& sampling, AxisBand axisBand,
                                         double shift) {
    // Order m is the wave exp(2 pi i m j k / N) across the columns, so the sum over the orders
    // is an inverse transform of the coefficients placed at m j.
    const int size = sampling.size, j = sampling.shearSamples;
    const double phi = axisBand == AxisBand::Bright ? 0.5 : 1.5;
    const double centre = 0.25 - 0.5 * phi + shift;
    std::vector<Complex> columns(static_cast<std::size_t>(size));
    columns[0] = 0.5;
    for (int m = 1; 2 * m * j < size; ++m) {
        const Complex c =
            std::polar(std::sin(M_PI * m / 2.0) / (M_PI * m), -2.0 * M_PI * m * centre);
        columns[std::size_t(m * j)] = c;
        columns[std::size_t(size - m * j)] = std::conj(c);
    }
    fft(columns, FftDirection::Inverse);
    for (Complex& t : columns)
        t *= double(size);
    return columns;
}

std::vector<Complex> pupilFunction(const Surface& surface, double offset, double wavelength,
                                   const DiffractionSampling& sampling) {
    const int n = sampling.size;
    const double h = sampling.step;
    const double distance = surface.radiusOfCurvature() + offset; // L, source and grating
    const double wavenumber = 2.0 * M_PI / wavelength;
    std::vector<Complex> field(std::size_t(n) * std::size_t(n));
    for (int row = 0; row < n; ++row) {
        const double y = (n / 2 - row) * h;
        for (int column = 0; column < n; ++column) {
            const double x = (column - n / 2) * h;
            if (!surface.contains(x, y))
                continue;
            // W = 2 (rho - L), rho the distance from the grating plane's axis point to the
            // mirror point, written so that no two large numbers are subtracted.
            const double z = surface.sag(x, y);
            const double r2 = x * x + y * y;
            const double rho = std::sqrt(r2 + (distance - z) * (distance - z));
            const double path = 2.0 * (r2 - 2.0 * distance * z + z * z) / (rho + distance);
            field[std::size_t(row) * n + column] = std::polar(1.0, wavenumber * path);
        }
    }
    return field;
}

DiffractionRonchigram::DiffractionRonchigram(const Surface& surface, double period, double offset,
                                             DiffractionOptions options)
    : sampling_(
          diffractionSampling(surface, period, offset, options.wavelength, options.samplesAcross)) {
    const std::size_t n = std::size_t(sampling_.size);
    std::vector<Complex> field = pupilFunction(surface, offset, options.wavelength, sampling_);
    // A point source is one grating position; a slit the mean over positions evenly across it.
    const int positions = options.slit > 0.0 ? std::max(1, options.slitPositions) : 1;
    std::vector<std::vector<Complex>> gratings;
    for (int i = 0; i < positions; ++i)
        gratings.push_back(gratingTransmission(sampling_, options.axisBand,
                                               options.slit * ((i + 0.5) / positions - 0.5)));

    // The grating multiplies each frequency column by one value, so the transform along y and
    // its inverse cancel: each row goes to the grating plane and back on its own, and a row
    // without light keeps none.
    const Fft forward(n, FftDirection::Forward);
    const Fft inverse(n, FftDirection::Inverse);
    intensity_.assign(n * n, 0.0);
    std::vector<Complex> through(n);
    for (std::size_t row = 0; row < n; ++row) {
        const std::span<Complex> line(field.data() + row * n, n);
        bool lit = false;
        for (const Complex& value : line) {
            incident_ += std::norm(value);
            lit = lit || value != Complex(0.0);
        }
        if (!lit)
            continue;
        forward(line);
        for (const std::vector<Complex>& grating : gratings) {
            for (std::size_t k = 0; k < n; ++k) {
                const Complex t = grating[k], v = line[k];
                through[k] = Complex(t.real() * v.real() - t.imag() * v.imag(),
                                     t.real() * v.imag() + t.imag() * v.real());
            }
            inverse(through);
            for (std::size_t k = 0; k < n; ++k)
                intensity_[row * n + k] += std::norm(through[k]) / positions;
        }
    }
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

Complex fringeHarmonic(const std::vector<double>& intensity, const DiffractionRonchigram& picture,
                       const Ronchigram& traced,
                       const std::function<bool(double x, double y)>& within, int h) {
    const double a = traced.surface().apertureRadius();
    const double axisFringe = traced.axisBand() == AxisBand::Bright ? 0.0 : 0.5;
    const int n = picture.size();
    double mean = 0.0;
    std::vector<std::pair<double, double>> samples; // fringe, intensity
    for (int row = 0; row < n; ++row)
        for (int c = 0; c < n; ++c) {
            const double x = picture.columnX(c), y = picture.rowY(row);
            if (x * x + y * y >= a * a || !within(x, y))
                continue;
            const double value = intensity[std::size_t(row) * std::size_t(n) + std::size_t(c)];
            samples.emplace_back(traced.fringe(x, y) - axisFringe, value);
            mean += value;
        }
    if (samples.empty())
        return 0.0;
    mean /= double(samples.size());
    Complex sum = 0.0;
    for (const auto& [fringe, value] : samples)
        sum += (value - mean) * std::polar(1.0, -2.0 * M_PI * h * fringe);
    return sum / double(samples.size());
}

} // namespace optics
