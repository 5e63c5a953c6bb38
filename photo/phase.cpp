#include "photo/phase.h"

#include "optics/fft.h"
#include "photo/grey.h"
#include "photo/picture.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <numeric>
#include <queue>
#include <thread>

// How the phase is read.
//
// The disc is resampled into a square grid turned so that the grating's lines run along y, a few
// hundred samples across whatever the photograph's resolution: each sample is the brightness (a
// pixel's brightest channel, as photo/grey.h takes it) averaged over blocks about a sample wide
// and interpolated between them, so that detail finer than a sample, such as the grating's own
// lines, does not alias into false bands.
//
// Where the bands turn along the rows, the phase's slope across the lines changes sign (around
// the loops a fast mirror's bands close into with the grating outside): a row's reading rises
// both ways there, and beyond the turn it would come out turned over. Those parts are found from
// the picture itself before anything is read, where the brightness gradients over half a line
// pair point more than 45° from across the lines or no one way (inside a loop), with the gaps
// along a column closed up to a line pair and a half (a loop's middle, between its turned top and
// bottom); they are left out, and the rows are cut there. Each run of a row is then read on its
// own, in three steps.
//
// 1. A Fourier fringe method gives a first phase: the run less its mean, zero-padded, its
//    spectrum cut to the bands' lobe on the positive side (from about half the bands' usual
//    frequency to below their third harmonic, wide enough for the chirp of bowed bands) and
//    transformed back. The argument of that analytic signal, unwrapped from the run's middle
//    out, rises across it. It passes some of the bands' harmonics, whose beat ripples the phase
//    once a line pair by up to a tenth of a band where the bands are far from sinusoidal (a point
//    source's diffraction makes a strong second harmonic); and it bends near the run's ends.
// 2. The ripple is smoothed out: a parabola fitted to the phase over one and a half line pairs
//    about each sample cuts a ripple once a line pair to well under a half and leaves a phase
//    that runs as a parabola as it is.
// 3. The phase is brought to the bands themselves, ten times over: each sample's phase is
//    corrected by the phase of the bands' first harmonic over one line pair of phase about it,
//    taken against the phase itself (the brightness less its mean over that line pair, times
//    exp(-2 pi i phase), summed over the phase), and smoothed as in 2. Summed over a whole line
//    pair of phase, every harmonic of the bands and a background even or sloping give nothing
//    where the bands keep their shape, so no harmonic bends the result. The smoothing keeps the
//    correction from feeding a ripple of its own: alone, it cannot see a ripple once a line pair,
//    and it lets one grow. A window that would reach beyond the run is moved inwards, so that
//    only the run's own samples are summed and the rim bends nothing; the phase nearer the end
//    than half a line pair follows the parabola fitted inside.
//
// Diffraction adds what the sum over a line pair does not take out. Its bands are the
// interference of the mirror's image with copies of it moved across the lines by whole shears
// (the grating's orders): the first harmonic is the straight-through image against the first
// orders either way, and its phase is the traced fringe averaged over a shear either side, but
// the second harmonic is the orders against each other, up to several shears apart, and changes
// with the phase's rate wherever that changes over a line pair (across a zone, towards the rim
// of a fast mirror): its change over the window then reads as a phase of the first harmonic. So
// where the second harmonic is strong against the first (a point source's diffraction; not the
// traced bands, whose square wave has none), the correction is taken on the brightness less
// that half a line pair of phase either way, which holds the odd harmonics alone.
//
// The first harmonic's two halves, against the orders either way, differ in phase by the shear
// times the phase's rate: where the bands close to two shears a line pair they cancel, and beyond
// it the first harmonic comes back turned over, half a line pair off the traced fringe (a 300 mm
// f/3.5 paraboloid through 150 lines per inch, inside, from 0.7 of the radius out). Given the
// shear, the reading knows where: the correction is taken against the first harmonic turned
// over there; where it fades (under two fifths of its strength) the second harmonic, which does not
// turn over, joins it in twice the phase, and carries it alone below a fifth. That leaves the phase
// there known to half a line pair, and under three tenths it is left out of the map, but the run
// goes on through it.
// Step 1 does not follow bands that close up so fast, so where the first harmonic fades a run is
// read a second time from the cubic that its clear middle follows.
//
// 4. Finer than a line pair: the bands' shape (their harmonics up to the eighth, over the
//    brightness's spread over a line pair) is taken over the whole disc against the phase's rate,
//    in bins of a quarter octave, apart for each whole shear from the rim up to the fourth (where
//    the orders fall off the mirror one by one and the shape changes), by least squares, each bin
//    drawn towards all of them where its phases do not cover a line pair, and turned so that its
//    first harmonic is real (of the sign the shear gives it). Each sample's phase is then moved
//    so that the shape at its rate gives back its brightness, along the first harmonic's own
//    slope only (so that the other harmonics' misfit averages out over a line pair), the change's
//    third differences held small (detail down to a line pair follows), twice over with the shape
//    taken again. Where the bands close to more than a fifth of a line pair a shear,
//    diffraction's shape follows more than the rate, and the phase is held as step 3 left it.
//    A zone a line pair wide keeps some four fifths of its own part of the phase this way, half
//    without.
//
// On photographs of the traced bands this comes within a hundredth of a line pair (RMS) of the
// traced fringe, and within two hundredths of it on scalar-diffraction pictures beyond a shear
// from the rim (tst_phase). Runs that hold less than one and a half line pairs are not read: the
// correction needs a whole line pair inside the run, and the short rows at the top and bottom of
// the disc came out a tenth of a band wrong.
//
// The runs are then joined. Each run's phase is known up to whole line pairs; those between
// neighbouring rows are the rounded median difference over their overlap, taken only where the
// difference is nearly the same all along it. Samples where the bands' contrast fades, where the
// first harmonic is under a third of its strength (about two shears a line pair) or the phase
// rises at under a third of the bands' usual rate are left out with two more either side. Of the
// pieces the joined runs make, the largest is kept, with the pieces that runs read through the
// first harmonic's fading join to it by the whole line pairs most of those runs agree on.
//
// The transforms are the program's own (optics/fft.h), rather than Eigen's, which is among its
// unsupported modules: every length here is a power of two, and a transform planned once serves
// every run. The small least-squares fits are solved with Eigen.
namespace photo {

namespace {

using optics::Complex;

constexpr float kNotRead = std::numeric_limits<float>::quiet_NaN();

// Samples across the disc: as many as the photograph has pixels across it, within these.
constexpr int kLargestSize = 320;
constexpr int kSmallestSize = 64;
// Kept clear of the rim all round besides the margin asked for across the lines: the rim's own
// blur, in the photograph's pixels.
constexpr double kGuardPixels = 2.0;
// What the reading follows: the bands' line pairs across the diameter, and the finest, in samples
// (or the photograph's pixels, for a disc of fewer) a line pair.
constexpr double kFewestLinePairs = 2.0;
constexpr double kFinestSamples = 8.0;
constexpr double kMostLinePairs = kLargestSize / kFinestSamples;
// The bands' first harmonic over the mean brightness, and its power over the noise's in the same
// part of the spectrum, at the least.
constexpr double kLeastContrast = 0.05;
constexpr double kLeastClearness = 8.0;
// A run of a row is read where it holds at least this many line pairs.
constexpr double kShortestRun = 1.5;
// The phase is smoothed over this many line pairs.
constexpr double kSmoothing = 1.5;
// Passes of the correction against the bands' first harmonic.
constexpr int kCorrections = 10;
// Trusted where the bands' contrast is at least this share of its usual and the phase rises at
// least this share of the bands' usual rate; refused where less than this share of the disc is
// read.
constexpr double kLeastShareOfContrast = 0.3;
constexpr double kLeastShareOfRate = 0.35;
constexpr double kLeastAreaRead = 0.2;
// Where that much of the disc shows bands turned along the rows, they close into loops.
constexpr double kLoopsShare = 0.1;
// The bands are read across the rows where they turn from the grating's lines by no more than
// this, in degrees, and their direction is clear (the brightness gradients' coherence).
constexpr double kSteepestTurn = 45;
constexpr double kLeastCoherence = 0.5;
// Gaps up to this many line pairs long between turned parts of a column are closed.
constexpr double kClosedGap = 1.5;
// The diffraction's second harmonic is taken out where it is, over a run, above this share of the
// first (the traced bands' square wave has none).
constexpr double kStrongSecond = 0.15;
// The phase's rate is taken over this many line pairs either way.
constexpr double kRateSpan = 0.5;
// The first harmonic's strength against what it would be without the shear, cos(pi shear rate):
// below the first, the second harmonic joins it in the correction, and carries it alone below the
// second; below the third the phase is not trusted; at and above the fourth it is clear enough
// to start a second reading from, and above the fifth the bands' shape follows their rate.
constexpr double kFadingFirst = 0.4;
constexpr double kFadedFirst = 0.2;
constexpr double kTrustedFirst = 0.3;
constexpr double kClearFirst = 0.6;
constexpr double kShapedFirst = 0.8;
// Pieces join across the first harmonic's fading where at least this many runs read through it,
// and this share of them, agree on the whole line pairs between them.
constexpr int kFewestAcross = 3;
constexpr double kAgreeingAcross = 0.7;
// The bands' shape against their rate: harmonics, bins (of a quarter octave, from a quarter of
// the bands' usual rate up), each for every whole shear from the rim across the lines up to the
// fourth (where the orders fall off the mirror, the shape changes), and how strongly a bin is
// drawn to all of them together (a share of its samples, plus samples of its own). A bin whose
// phases' mean first or second harmonic is above this share of its samples does not cover a
// line pair.
constexpr int kShapeHarmonics = 8;
constexpr int kShapeBins = 20;
constexpr int kRimBands = 4;
constexpr int kShapeCells = kShapeBins * kRimBands;
constexpr double kLowestShapeRate = -2.0, kShapeBinWidth = 0.25; // log2 of the usual rate
constexpr double kShapeDrawShare = 0.05, kShapeDrawSamples = 100;
constexpr double kPoorCoverage = 0.5;
// Following the shape: rounds (the shape taken again), passes each, and the finest detail (a
// period in line pairs).
constexpr int kShapeRounds = 2;
constexpr int kShapePasses = 3;
constexpr double kFinestDetail = 1.0;

double xOf(int i, int size) {
    return (i + 0.5) * 2.0 / size - 1.0;
}

struct Samples {
    int size = 0;
    std::vector<float> values; // row by row, NaN outside the disc
    float at(int i, int j) const { return values[std::size_t(j) * size + i]; }
};

// The disc turned so that the grating's lines run along y, `size` samples across.
Samples sampleDisc(const QImage& image, const Circle& disc, double bands, int size) {
    const double r = disc.radius;
    const QRect square =
        QRectF(disc.centre.x() - r - 2, disc.centre.y() - r - 2, 2 * r + 4, 2 * r + 4)
            .toAlignedRect();
    const Grey grey = greyOf(image, square, size);
    Samples samples{size, std::vector<float>(std::size_t(size) * size, kNotRead)};
    if (grey.width < 2 || grey.height < 2)
        return samples;
    // As discPicture() turns it: the picture's point (x, y) from its middle, in radii, is the
    // photograph's centre + r (x cos + y sin, -x sin + y cos).
    const double turn = turnFor(bands) * std::numbers::pi / 180.0;
    const double c = std::cos(turn), s = std::sin(turn);
    for (int j = 0; j < size; ++j) {
        const double y = xOf(j, size);
        for (int i = 0; i < size; ++i) {
            const double x = xOf(i, size);
            if (x * x + y * y >= 1.0)
                continue;
            const QPointF at =
                grey.fromPhoto(disc.centre + r * QPointF(x * c + y * s, -x * s + y * c));
            const double gx = std::clamp(at.x() - 0.5, 0.0, grey.width - 1.0);
            const double gy = std::clamp(at.y() - 0.5, 0.0, grey.height - 1.0);
            const int x0 = std::min(int(gx), grey.width - 2);
            const int y0 = std::min(int(gy), grey.height - 2);
            const double fx = gx - x0, fy = gy - y0;
            const double top = grey.at(x0, y0) * (1 - fx) + grey.at(x0 + 1, y0) * fx;
            const double bottom = grey.at(x0, y0 + 1) * (1 - fx) + grey.at(x0 + 1, y0 + 1) * fx;
            samples.values[std::size_t(j) * size + i] = float(top * (1 - fy) + bottom * fy);
        }
    }
    return samples;
}

// The part of each row that is read: samples first to last, `guard` inside the rim all round and
// `margin` more across the lines.
struct Span {
    int first = 0, last = -1;
    int length() const { return last - first + 1; }
};

std::vector<Span> spansOf(int size, double margin, double guard) {
    std::vector<Span> spans(size);
    const double inner = 1.0 - guard;
    for (int j = 0; j < size; ++j) {
        const double y = xOf(j, size);
        const double half = std::sqrt(std::max(0.0, inner * inner - y * y)) - margin;
        if (half <= 0)
            continue;
        spans[j].first = int(std::ceil((1.0 - half) * size / 2.0 - 0.5));
        spans[j].last = int(std::floor((1.0 + half) * size / 2.0 - 0.5));
    }
    return spans;
}

// A run of samples in one row, read on its own.
struct Run {
    int row, first, last;
    int length() const { return last - first + 1; }
};

struct Spectrum {
    double linePairs = 0; // of the strongest bin, across the diameter
    double contrast = 0;  // the bands' first harmonic over the mean brightness
    double clearness = 0; // the bands' power over what noise puts in the same bins
};

// The rows' mean power spectrum over the middle of the disc, each row less its straight line and
// windowed by a raised cosine, normalised so that a sinusoid of amplitude A puts A² / 4 in its
// peak, and the bands' peak in it, from one line pair across the diameter up.
Spectrum spectrumOf(const Samples& samples, const std::vector<Span>& spans, int n) {
    const int size = samples.size;
    const optics::Fft forward(n, optics::FftDirection::Forward);
    std::vector<double> power(n / 2, 0.0);
    std::vector<Complex> z(n);
    double brightness = 0;
    int rows = 0;
    for (int j = 0; j < size; ++j) {
        const Span span = spans[j];
        if (std::abs(xOf(j, size)) > 0.6 || span.length() < size / 2)
            continue;
        const int m = span.length();
        double sx = 0, sv = 0, sxx = 0, sxv = 0;
        for (int i = 0; i < m; ++i) {
            const double v = samples.at(span.first + i, j);
            sx += i;
            sv += v;
            sxx += double(i) * i;
            sxv += i * v;
        }
        const double slope = (m * sxv - sx * sv) / (m * sxx - sx * sx);
        const double mean = sv / m, middle = sx / m;
        std::fill(z.begin(), z.end(), Complex());
        double windowPower = 0;
        for (int i = 0; i < m; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (i + 0.5) / m);
            z[i] = w * (samples.at(span.first + i, j) - mean - slope * (i - middle));
            windowPower += w * w;
        }
        forward(z);
        for (int k = 1; k < n / 2; ++k)
            power[k] += std::norm(z[k]) / (double(n) * windowPower);
        brightness += mean;
        ++rows;
    }
    Spectrum spectrum;
    const int lowest = std::max(1, int(std::ceil(double(n) / size)));
    if (rows == 0 || lowest >= n / 2)
        return spectrum;
    int peak = lowest;
    for (int k = lowest; k < n / 2; ++k)
        if (power[k] > power[peak])
            peak = k;
    // Most bins hold noise alone: their median is the noise's level.
    std::vector<double> sorted(power.begin() + lowest, power.end());
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double noise = std::max(sorted[sorted.size() / 2], 1e-30);
    double bandPower = 0;
    int bins = 0;
    for (int k = std::max(lowest, int(0.6 * peak)); k <= std::min(n / 2 - 1, int(1.6 * peak) + 1);
         ++k) {
        bandPower += power[k];
        ++bins;
    }
    spectrum.linePairs = double(peak) * size / n;
    spectrum.contrast =
        brightness > 0 ? 2.0 * std::sqrt(bandPower / rows) / (brightness / rows) : 0.0;
    spectrum.clearness = bandPower / (noise * bins);
    return spectrum;
}

double cosineStep(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t);
}

// The row's samples as cells of phase, from midway to each neighbour, the phase taken as it rises
// (where it falls back, the cells are empty), and windows over them: from `low` to `low` + a
// width in line pairs, covering the cells `from` to `to`, the end cells in part.
class Cells {
public:
    explicit Cells(const std::vector<double>& p) : low_(p.size()), high_(p.size()) {
        const std::size_t m = p.size();
        std::vector<double> rising(m);
        rising[0] = p[0];
        for (std::size_t k = 1; k < m; ++k)
            rising[k] = std::max(rising[k - 1], p[k]);
        for (std::size_t k = 0; k < m; ++k) {
            low_[k] = k > 0 ? 0.5 * (rising[k - 1] + rising[k])
                            : rising[0] - 0.5 * (rising[1] - rising[0]);
            high_[k] = k + 1 < m ? 0.5 * (rising[k] + rising[k + 1])
                                 : rising[m - 1] + 0.5 * (rising[m - 1] - rising[m - 2]);
        }
    }
    double start() const { return low_.front(); }
    double end() const { return high_.back(); }
    double width(int k) const { return high_[k] - low_[k]; }

    struct Window {
        int from = 0, to = -1;
        double low = 0;
        bool whole() const { return to >= from; }
    };
    // The window `width` line pairs wide about phase p, moved inwards where it would reach beyond
    // the row; none where the row holds fewer.
    Window about(double p, double width) const {
        if (end() - start() < width)
            return {};
        const double low = std::clamp(p - 0.5 * width, start(), end() - width);
        const auto from = std::upper_bound(high_.begin(), high_.end(), low) - high_.begin();
        const auto to = std::lower_bound(low_.begin(), low_.end(), low + width) - low_.begin() - 1;
        return {int(std::min<std::ptrdiff_t>(from, to)), int(to), low};
    }
    // The sum over a window one line pair wide of values given with their running sums over the
    // cells (`running[k]` the sum of value times cell width before cell k), the end cells counted
    // in part.
    template <typename T>
    T sum(const Window& w, const std::vector<T>& running, const std::vector<T>& value) const {
        return running[w.to + 1] - running[w.from] -
               value[w.from] * std::max(0.0, w.low - low_[w.from]) -
               value[w.to] * std::max(0.0, high_[w.to] - w.low - 1.0);
    }

private:
    std::vector<double> low_, high_;
};

template <typename T> std::vector<T> runningSums(const std::vector<T>& value, const Cells& cells) {
    std::vector<T> running(value.size() + 1, T());
    for (std::size_t k = 0; k < value.size(); ++k)
        running[k + 1] = running[k] + value[k] * cells.width(int(k));
    return running;
}

// Least-squares parabolas through a row's values over any run of its samples, from running sums
// of the powers of x (about the row's middle, scaled to its length), moved to the sample the
// parabola is evaluated at and scaled to the run's width, so that the normal equations stay well
// conditioned.
class Parabolas {
public:
    explicit Parabolas(const std::vector<double>& values)
        : m_(int(values.size())), middle_(0.5 * (m_ - 1)), powers_(m_ + 1), sums_(m_ + 1) {
        powers_[0].fill(0.0);
        sums_[0].fill(0.0);
        for (int k = 0; k < m_; ++k) {
            const double x = (k - middle_) / m_;
            const double power[5] = {1, x, x * x, x * x * x, x * x * x * x};
            for (int d = 0; d < 5; ++d)
                powers_[k + 1][d] = powers_[k][d] + power[d];
            for (int d = 0; d < 3; ++d)
                sums_[k + 1][d] = sums_[k][d] + power[d] * values[k];
        }
    }

    // The value at sample i of the parabola fitted over samples a to b - 1.
    double at(int i, int a, int b) const {
        static constexpr double kChoose[5][5] = {
            {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 2, 1, 0, 0}, {1, 3, 3, 1, 0}, {1, 4, 6, 4, 1}};
        const double c = (i - middle_) / m_;
        const double width = std::max({i - a, b - 1 - i, 1}) / double(m_);
        // Sums of t^d and of the values times t^d, t = (x - c) / width.
        double s[5], t[3];
        double scale = 1;
        for (int d = 0; d < 5; ++d) {
            double power = 0, value = 0, shift = 1;
            for (int r = d; r >= 0; --r) {
                power += kChoose[d][r] * shift * (powers_[b][r] - powers_[a][r]);
                if (d < 3)
                    value += kChoose[d][r] * shift * (sums_[b][r] - sums_[a][r]);
                shift *= -c;
            }
            s[d] = power * scale;
            if (d < 3)
                t[d] = value * scale;
            scale /= width;
        }
        Eigen::Matrix3d normal;
        normal << s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4];
        return normal.ldlt().solve(Eigen::Vector3d(t[0], t[1], t[2]))(0);
    }

private:
    int m_;
    double middle_;
    std::vector<std::array<double, 5>> powers_;
    std::vector<std::array<double, 3>> sums_;
};

// The phase smoothed by a parabola fitted over kSmoothing line pairs about each sample (moved
// inwards at the row's ends): a ripple once a line pair is cut to under a half, a phase that runs
// as a parabola is left as it is.
void smoothPhase(std::vector<double>& p) {
    const int m = int(p.size());
    const Cells cells(p);
    const Parabolas fits(p);
    std::vector<double> q(m);
    for (int i = 0; i < m; ++i) {
        Cells::Window w = cells.about(p[i], kSmoothing);
        if (!w.whole())
            w = {0, m - 1, 0.0};
        q[i] = w.to - w.from >= 3 ? fits.at(i, w.from, w.to + 1) : p[i];
    }
    p = q;
}

// Solves A x = b in place for a symmetric positive definite banded A given by its diagonal and
// the `band` diagonals above it, a[k][d] = A(k, k + d), by Cholesky's factoring.
template <int band>
void solveBanded(std::vector<std::array<double, band + 1>>& a, std::vector<double>& b) {
    const int m = int(b.size());
    for (int k = 0; k < m; ++k) {
        for (int j = std::max(0, k - band); j < k; ++j)
            for (int d = 0; k - j + d <= band && k + d < m; ++d)
                a[k][d] -= a[j][k - j] * a[j][k - j + d];
        const double pivot = std::sqrt(std::max(a[k][0], 1e-300));
        a[k][0] = pivot;
        for (int d = 1; d <= band && k + d < m; ++d)
            a[k][d] /= pivot;
    }
    for (int k = 0; k < m; ++k) {
        for (int j = std::max(0, k - band); j < k; ++j)
            b[k] -= a[j][k - j] * b[j];
        b[k] /= a[k][0];
    }
    for (int k = m - 1; k >= 0; --k) {
        for (int d = 1; d <= band && k + d < m; ++d)
            b[k] -= a[k][d] * b[k + d];
        b[k] /= a[k][0];
    }
}

// The phase's rate at each sample, line pairs a sample, over `span` line pairs either way.
std::vector<double> ratesOf(const std::vector<double>& p, double span) {
    const int m = int(p.size());
    const double perLinePair = (m - 1) / std::max(p[m - 1] - p[0], 1e-3);
    const int w = std::max(1, int(std::lround(span * perLinePair)));
    std::vector<double> rate(m);
    for (int i = 0; i < m; ++i) {
        const int a = std::max(0, i - w), b = std::min(m - 1, i + w);
        rate[i] = b > a ? (p[b] - p[a]) / (b - a) : 0.0;
    }
    return rate;
}

// What a row's reading gives over the whole grid, NaN where it is not read: the phase, the bands'
// first harmonic, its amplitude in brightness, and what the shear leaves of it, cos(pi shear
// rate) (1 where no shear is known; negative where it is turned over).
struct Reading {
    std::vector<float> phase, contrast, first;
};

// Steps 2 and 3 on the samples `first` to `last` of one row, whose phase from step 1 is in
// `phase`, for a shear of `shear` samples (0 where not known). Samples with no whole line pair
// within `reach` either way (where the phase stops rising, as at the turn of a loop) are left
// unread.
void refineRow(const float* values, float* phase, float* contrast, float* firstLeft, int first,
               int last, int reach, double shear) {
    const int m = last - first + 1;
    std::vector<double> p(m), v(m);
    for (int k = 0; k < m; ++k) {
        p[k] = phase[first + k];
        v[k] = values[first + k];
    }
    std::vector<char> good(m, 0);
    std::vector<double> amplitude(m, 0.0), left(m, 1.0);
    const auto holds = [&] {
        const Cells cells(p);
        return cells.end() - cells.start();
    };
    if (m >= 8 && holds() >= kShortestRun) {
        smoothPhase(p);
        std::vector<Cells::Window> windows(m);
        std::vector<double> background(m), odd(m), rising(m);
        std::vector<Complex> harmonic(m), second(m), c1(m), c2(m);
        bool strongSecond = false;
        double secondSign = 1;
        for (int pass = 0; pass < kCorrections; ++pass) {
            const Cells cells(p);
            for (int i = 0; i < m; ++i) {
                windows[i] = cells.about(p[i], 1.0);
                good[i] = windows[i].whole() && windows[i].to - windows[i].from <= 2 * reach;
            }
            const std::vector<double> runningV = runningSums(v, cells);
            for (int i = 0; i < m; ++i)
                background[i] = good[i] ? cells.sum(windows[i], runningV, v) : v[i];
            // The odd harmonics alone: the brightness less its mean half a line pair of phase
            // either way (or the one way there is, near an end).
            rising[0] = p[0];
            for (int k = 1; k < m; ++k)
                rising[k] = std::max(rising[k - 1], p[k]);
            const auto valueAt = [&](double target) {
                if (target <= rising[0] || target >= rising[m - 1])
                    return std::numeric_limits<double>::quiet_NaN();
                const int hi =
                    int(std::upper_bound(rising.begin(), rising.end(), target) - rising.begin());
                const int lo = hi - 1;
                const double f = (target - rising[lo]) / std::max(rising[hi] - rising[lo], 1e-12);
                return v[lo] + f * (v[hi] - v[lo]);
            };
            for (int k = 0; k < m; ++k) {
                odd[k] = v[k] - background[k];
                if (!strongSecond)
                    continue;
                const double ahead = valueAt(p[k] + 0.5), behind = valueAt(p[k] - 0.5);
                if (!std::isnan(ahead) && !std::isnan(behind))
                    odd[k] = 0.5 * (v[k] - 0.5 * (ahead + behind));
                else if ((!std::isnan(ahead) || !std::isnan(behind)) &&
                         std::abs(left[k]) < kShapedFirst)
                    odd[k] = 0.5 * (v[k] - (std::isnan(ahead) ? behind : ahead));
            }
            if (shear > 0) {
                const std::vector<double> rate = ratesOf(p, kRateSpan);
                for (int k = 0; k < m; ++k)
                    left[k] = std::cos(std::numbers::pi * shear * rate[k]);
            }
            for (int k = 0; k < m; ++k) {
                const Complex turn = std::polar(1.0, -2 * std::numbers::pi * p[k]);
                harmonic[k] = odd[k] * turn;
                second[k] = (v[k] - background[k]) * turn * turn;
            }
            const std::vector<Complex> runningH = runningSums(harmonic, cells);
            const std::vector<Complex> running2 = runningSums(second, cells);
            for (int i = 0; i < m; ++i) {
                if (!good[i])
                    continue;
                c1[i] = cells.sum(windows[i], runningH, harmonic);
                if (left[i] < 0)
                    c1[i] = -c1[i];
                c2[i] = cells.sum(windows[i], running2, second);
            }
            // Once, where the first harmonic is clear: how strong the second is against it, and
            // its sign against the first's square.
            if (pass == 0) {
                std::vector<double> ratios;
                double agree = 0;
                for (int i = 0; i < m; ++i)
                    if (good[i] && std::abs(left[i]) >= kFadingFirst && std::abs(c1[i]) > 0) {
                        ratios.push_back(std::abs(c2[i]) / std::abs(c1[i]));
                        agree += (c2[i] * std::conj(c1[i] * c1[i])).real() / std::abs(c1[i]);
                    }
                if (!ratios.empty()) {
                    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2,
                                     ratios.end());
                    strongSecond = ratios[ratios.size() / 2] > kStrongSecond;
                }
                secondSign = agree < 0 ? -1.0 : 1.0;
            }
            for (int i = 0; i < m; ++i) {
                if (!good[i])
                    continue;
                amplitude[i] = 2 * std::abs(c1[i]);
                const double firstShare = std::clamp(
                    (std::abs(left[i]) - kFadedFirst) / (kFadingFirst - kFadedFirst), 0.0, 1.0);
                if (firstShare >= 1) {
                    p[i] += std::arg(c1[i]) / (2 * std::numbers::pi);
                    continue;
                }
                // In twice the phase, where the first harmonic's sign does not show.
                const double one = std::abs(c1[i]);
                const Complex both = firstShare * (one > 0 ? c1[i] * c1[i] / one : Complex()) +
                                     (1 - firstShare) * secondSign * c2[i];
                if (std::abs(both) > 0)
                    p[i] += std::arg(both) / (4 * std::numbers::pi);
            }
            smoothPhase(p);
        }
    }
    for (int k = 0; k < m; ++k) {
        phase[first + k] = good[k] ? float(p[k]) : kNotRead;
        contrast[first + k] = good[k] ? float(amplitude[k]) : kNotRead;
        firstLeft[first + k] = float(left[k]);
    }
}

// The bands' lobe of a row's spectrum, in bins of the transform, with cosine tapers.
struct Lobe {
    double low = 0, high = 0, taper = 0;
    double pass(int k) const {
        return cosineStep((k - (low - taper)) / taper) * (1.0 - cosineStep((k - high) / taper));
    }
};

// Where the first harmonic fades along a run, step 1 did not follow its bands: the run is read
// again from the cubic that the clear part about its middle follows, continued beyond it.
void readAgainFromClearMiddle(const float* values, float* phase, float* contrast, float* firstLeft,
                              const Run& run, int reach, double shear) {
    const int m = run.length();
    const auto clear = [&](int k) {
        return !std::isnan(phase[run.first + k]) &&
               std::abs(firstLeft[run.first + k]) >= kClearFirst;
    };
    int lo = (m - 1) / 2, hi = lo;
    if (!clear(lo))
        return;
    while (lo > 0 && clear(lo - 1))
        --lo;
    while (hi + 1 < m && clear(hi + 1))
        ++hi;
    if ((lo == 0 && hi == m - 1) || hi - lo + 1 < 16)
        return;
    Eigen::Matrix4d normal = Eigen::Matrix4d::Zero();
    Eigen::Vector4d right = Eigen::Vector4d::Zero();
    const double middle = 0.5 * (m - 1);
    for (int k = lo; k <= hi; ++k) {
        const double t = (k - middle) / m;
        const Eigen::Vector4d b(1, t, t * t, t * t * t);
        normal += b * b.transpose();
        right += b * double(phase[run.first + k]);
    }
    const Eigen::Vector4d c = normal.ldlt().solve(right);
    const auto cubic = [&](int k) {
        const double t = (k - middle) / m;
        return c(0) + t * (c(1) + t * (c(2) + t * c(3)));
    };
    const double low = phase[run.first + lo], high = phase[run.first + hi];
    for (int k = 0; k < m; ++k)
        if (k < lo)
            phase[run.first + k] = float(cubic(k) - cubic(lo) + low);
        else if (k > hi)
            phase[run.first + k] = float(cubic(k) - cubic(hi) + high);
    refineRow(values, phase, contrast, firstLeft, run.first, run.last, reach, shear);
}

// Reads the runs first, first + stride, ..., two at a time as the real and imaginary parts of one
// transform.
void readRuns(const Samples& samples, const std::vector<Run>& runs, int n, const Lobe& lobe,
              int reach, double shear, Reading& out, int first, int stride) {
    const int size = samples.size;
    const optics::Fft forward(n, optics::FftDirection::Forward);
    const optics::Fft inverse(n, optics::FftDirection::Inverse);
    std::vector<double> analytic(n);
    for (int k = 0; k < n; ++k)
        analytic[k] = k < n / 2 ? lobe.pass(k) : 0.0;
    std::vector<Complex> z(n), signal[2] = {std::vector<Complex>(n), std::vector<Complex>(n)};
    for (std::size_t r = 2 * std::size_t(first); r < runs.size(); r += 2 * std::size_t(stride)) {
        const Run* pair[2] = {&runs[r], r + 1 < runs.size() ? &runs[r + 1] : nullptr};
        std::fill(z.begin(), z.end(), Complex());
        for (int h = 0; h < 2; ++h) {
            if (!pair[h])
                continue;
            const Run& run = *pair[h];
            double mean = 0;
            for (int i = run.first; i <= run.last; ++i)
                mean += samples.at(i, run.row);
            mean /= run.length();
            for (int i = run.first; i <= run.last; ++i) {
                const double v = samples.at(i, run.row) - mean;
                z[i - run.first] += h == 0 ? Complex(v, 0) : Complex(0, v);
            }
        }
        forward(z);
        // The two runs' spectra apart, each cut to the lobe.
        for (int k = 0; k < n; ++k) {
            const Complex zk = z[k], zc = std::conj(z[(n - k) % n]);
            signal[0][k] = 0.5 * (zk + zc) * analytic[k];
            signal[1][k] = Complex(0, -0.5) * (zk - zc) * analytic[k];
        }
        for (int h = 0; h < 2; ++h) {
            if (!pair[h])
                continue;
            const Run& run = *pair[h];
            inverse(signal[h]);
            float* phase = out.phase.data() + std::size_t(run.row) * size;
            // Unwrapped from the middle out, each way.
            const int middle = (run.first + run.last) / 2;
            for (const int step : {1, -1}) {
                double previous = std::arg(signal[h][middle - run.first]) / (2 * std::numbers::pi);
                for (int i = middle; i >= run.first && i <= run.last; i += step) {
                    const double wrapped =
                        std::arg(signal[h][i - run.first]) / (2 * std::numbers::pi);
                    const double turned = wrapped - previous;
                    previous += turned - std::round(turned);
                    phase[i] = float(previous);
                }
            }
            const float* values = samples.values.data() + std::size_t(run.row) * size;
            float* contrast = out.contrast.data() + std::size_t(run.row) * size;
            float* firstLeft = out.first.data() + std::size_t(run.row) * size;
            refineRow(values, phase, contrast, firstLeft, run.first, run.last, reach, shear);
            if (shear > 0)
                readAgainFromClearMiddle(values, phase, contrast, firstLeft, run, reach, shear);
        }
    }
}

// The bands' shape against their phase's rate: in each bin of the rate, the normal equations of
// the brightness (less its mean over a line pair, over its spread there) against cos and sin of h
// times the phase, and the shape fitted to them, turned so that its first harmonic is real.
class Shape {
public:
    explicit Shape(double usualRate)
        : usualRate_(usualRate),
          normal_(kShapeCells, Eigen::MatrixXd::Zero(2 * kShapeHarmonics, 2 * kShapeHarmonics)),
          right_(kShapeCells, Eigen::VectorXd::Zero(2 * kShapeHarmonics)), counts_(kShapeCells, 0),
          cover_(kShapeCells, {Complex(), Complex()}) {}

    // The first bin of the rim's band `rim` shears from it (from one, the rim margin, on).
    static int bandOf(double rim) {
        return std::clamp(int(std::floor(rim)) - 1, 0, kRimBands - 1) * kShapeBins;
    }

    double binOf(double rate) const {
        return std::clamp((std::log2(std::max(rate, 1e-9) / usualRate_) - kLowestShapeRate) /
                              kShapeBinWidth,
                          0.0, kShapeBins - 1.0);
    }
    double rateOf(int bin) const {
        return usualRate_ * std::exp2(kLowestShapeRate + bin * kShapeBinWidth);
    }
    void add(double rate, double rim, double phase, double value) {
        if (!std::isfinite(rate) || !std::isfinite(value))
            return;
        const int bin = bandOf(rim) + int(std::lround(binOf(rate)));
        Eigen::VectorXd basis(2 * kShapeHarmonics);
        const Complex turn = std::polar(1.0, 2 * std::numbers::pi * phase);
        Complex t = 1;
        for (int h = 0; h < kShapeHarmonics; ++h) {
            t *= turn;
            basis(2 * h) = t.real();
            basis(2 * h + 1) = -t.imag();
        }
        normal_[bin].selfadjointView<Eigen::Lower>().rankUpdate(basis);
        right_[bin] += value * basis;
        counts_[bin] += 1;
        cover_[bin][0] += turn;
        cover_[bin][1] += turn * turn;
    }
    void add(const Shape& other) {
        for (int b = 0; b < kShapeCells; ++b) {
            normal_[b] += other.normal_[b];
            right_[b] += other.right_[b];
            counts_[b] += other.counts_[b];
            cover_[b][0] += other.cover_[b][0];
            cover_[b][1] += other.cover_[b][1];
        }
    }

    // The fit: Re(c e^{i a}) = cr cos a - ci sin a. `shear` in samples gives the first
    // harmonic's sign.
    void fit(double shear) {
        const int n = 2 * kShapeHarmonics;
        c_.assign(std::size_t(kShapeCells) * kShapeHarmonics, Complex());
        fitted_.assign(kShapeCells, 0);
        Eigen::MatrixXd all = Eigen::MatrixXd::Zero(n, n);
        Eigen::VectorXd allRight = Eigen::VectorXd::Zero(n);
        double total = 0;
        for (int b = 0; b < kShapeCells; ++b) {
            all += normal_[b];
            allRight += right_[b];
            total += counts_[b];
        }
        if (total <= 0)
            return;
        const Eigen::MatrixXd identity = Eigen::MatrixXd::Identity(n, n);
        const Eigen::VectorXd whole =
            (Eigen::MatrixXd(all.selfadjointView<Eigen::Lower>()) + 1e-6 * total * identity)
                .ldlt()
                .solve(allRight);
        for (int b = 0; b < kShapeCells; ++b) {
            const double count = counts_[b];
            if (count <= 0 || std::abs(cover_[b][0]) > kPoorCoverage * count ||
                std::abs(cover_[b][1]) > kPoorCoverage * count)
                continue;
            const double draw = kShapeDrawShare * count + kShapeDrawSamples;
            const Eigen::VectorXd x =
                (Eigen::MatrixXd(normal_[b].selfadjointView<Eigen::Lower>()) + draw * identity)
                    .ldlt()
                    .solve(right_[b] + draw * whole);
            const double sign =
                std::cos(std::numbers::pi * shear * rateOf(b % kShapeBins)) < 0 ? -1.0 : 1.0;
            const Complex first = sign * Complex(x(0), x(1));
            const Complex gauge = std::abs(first) > 0 ? std::conj(first) / std::abs(first) : 1.0;
            Complex t = 1;
            for (int h = 0; h < kShapeHarmonics; ++h) {
                t *= gauge;
                c_[std::size_t(b) * kShapeHarmonics + h] = Complex(x(2 * h), x(2 * h + 1)) * t;
            }
            fitted_[b] = 1;
        }
    }

    // The harmonics 1 to kShapeHarmonics at `rate`, `rim` shears from the rim, between the two
    // bins about it; none where the nearer one (or either, between) was not fitted.
    bool at(double rate, double rim, Complex* out) const {
        if (!std::isfinite(rate) || fitted_.empty())
            return false;
        const double b = binOf(rate);
        const int band = bandOf(rim);
        const int lo = band + int(std::floor(b)),
                  hi = band + std::min(int(std::floor(b)) + 1, kShapeBins - 1);
        const double f = b - std::floor(b);
        double wLo;
        if (fitted_[lo] && fitted_[hi])
            wLo = 1 - f;
        else if (fitted_[lo] && f < 0.5)
            wLo = 1;
        else if (fitted_[hi] && f >= 0.5)
            wLo = 0;
        else
            return false;
        for (int h = 0; h < kShapeHarmonics; ++h)
            out[h] = wLo * c_[std::size_t(lo) * kShapeHarmonics + h] +
                     (1 - wLo) * c_[std::size_t(hi) * kShapeHarmonics + h];
        return true;
    }

private:
    double usualRate_;
    std::vector<Eigen::MatrixXd> normal_;
    std::vector<Eigen::VectorXd> right_;
    std::vector<double> counts_;
    std::vector<std::array<Complex, 2>> cover_;
    std::vector<Complex> c_;
    std::vector<char> fitted_;
};

// A run's samples as step 4 takes them: brightness, phase (carried over those not read), how far
// from the rim across the lines (shears), whether read, and whether held at step 3's phase (where
// the first harmonic is under kShapedFirst).
struct RunSamples {
    std::vector<double> value, phase, rim;
    std::vector<char> read, held;
};

RunSamples runSamples(const Samples& samples, const Reading& rows, const Run& run,
                      double shearRadii) {
    const int m = run.length(), size = samples.size;
    RunSamples r{std::vector<double>(m), std::vector<double>(m), std::vector<double>(m),
                 std::vector<char>(m), std::vector<char>(m)};
    const double y = xOf(run.row, size);
    const double half = std::sqrt(std::max(0.0, 1 - y * y));
    const float* phase = rows.phase.data() + std::size_t(run.row) * size;
    const float* first = rows.first.data() + std::size_t(run.row) * size;
    int firstRead = -1;
    for (int k = 0; k < m; ++k) {
        const int i = run.first + k;
        r.value[k] = samples.at(i, run.row);
        r.read[k] = std::isfinite(phase[i]);
        if (r.read[k] && firstRead < 0)
            firstRead = k;
        r.phase[k] = r.read[k] ? phase[i] : k > 0 ? r.phase[k - 1] : 0.0;
        r.rim[k] = (half - std::abs(xOf(i, size))) / shearRadii;
        r.held[k] = std::abs(first[i]) < kShapedFirst;
    }
    for (int k = 0; k < firstRead; ++k)
        r.phase[k] = r.phase[firstRead];
    return r;
}

// The brightness's mean and spread over a line pair of phase about each sample, and the phase's
// rate; `whole` where the line pair lies inside the run.
struct Local {
    std::vector<double> background, spread, rate;
    std::vector<char> whole;
};

Local localOf(const std::vector<double>& v, const std::vector<double>& p) {
    const int m = int(p.size());
    const Cells cells(p);
    Local local{std::vector<double>(m), std::vector<double>(m), ratesOf(p, kRateSpan / 2),
                std::vector<char>(m)};
    std::vector<Cells::Window> windows(m);
    for (int i = 0; i < m; ++i) {
        windows[i] = cells.about(p[i], 1.0);
        local.whole[i] = windows[i].whole();
    }
    const std::vector<double> runningV = runningSums(v, cells);
    for (int i = 0; i < m; ++i)
        local.background[i] = local.whole[i] ? cells.sum(windows[i], runningV, v) : v[i];
    std::vector<double> square(m);
    for (int k = 0; k < m; ++k)
        square[k] = (v[k] - local.background[k]) * (v[k] - local.background[k]);
    const std::vector<double> runningS = runningSums(square, cells);
    for (int i = 0; i < m; ++i)
        local.spread[i] = local.whole[i]
                              ? std::sqrt(std::max(cells.sum(windows[i], runningS, square), 0.0))
                              : 0.0;
    return local;
}

void addToShape(Shape& shape, const RunSamples& r) {
    const Local local = localOf(r.value, r.phase);
    for (std::size_t k = 0; k < r.phase.size(); ++k)
        if (r.read[k] && !r.held[k] && local.whole[k] && local.spread[k] > 0 && local.rate[k] > 0)
            shape.add(local.rate[k], r.rim[k], r.phase[k],
                      (r.value[k] - local.background[k]) / local.spread[k]);
}

// Step 4 on one run: each pass moves the phase by the least squares of the brightness's misfit
// along the first harmonic's slope, its change from step 3's phase smooth in its third
// differences, held where `held` says.
void followShape(const Shape& shape, RunSamples& r) {
    const int m = int(r.phase.size());
    const std::vector<double> before = r.phase;
    std::vector<Complex> harmonics(kShapeHarmonics);
    std::vector<double> misfit(m), slope(m), held(m);
    std::vector<std::array<double, 4>> a(m);
    std::vector<double> b(m);
    for (int pass = 0; pass < kShapePasses; ++pass) {
        const Local local = localOf(r.value, r.phase);
        double slopes = 0;
        int counted = 0;
        for (int i = 0; i < m; ++i) {
            misfit[i] = slope[i] = 0;
            held[i] = r.held[i] ? 1.0 : 0.0;
            if (!r.read[i] || !local.whole[i] || local.rate[i] <= 0 ||
                !shape.at(local.rate[i], r.rim[i], harmonics.data())) {
                held[i] = 1;
                continue;
            }
            const Complex turn = std::polar(1.0, 2 * std::numbers::pi * r.phase[i]);
            Complex t = 1;
            double model = 0;
            for (int h = 0; h < kShapeHarmonics; ++h) {
                t *= turn;
                model += (harmonics[h] * t).real();
            }
            misfit[i] = r.value[i] - local.background[i] - local.spread[i] * model;
            slope[i] = -2 * std::numbers::pi * local.spread[i] * (harmonics[0] * turn).imag();
            slopes += slope[i] * slope[i];
            ++counted;
        }
        if (counted < 8)
            return;
        const double typical = slopes / counted;
        const double perLinePair = (m - 1) / std::max(r.phase[m - 1] - r.phase[0], 1e-3);
        const double smoothness =
            typical * std::pow(kFinestDetail * perLinePair / (2 * std::numbers::pi), 6);
        for (int i = 0; i < m; ++i) {
            const double free = 1 - held[i];
            a[i] = {free * slope[i] * slope[i] + (1e-6 + 100 * held[i]) * typical, 0, 0, 0};
            b[i] = free * slope[i] * misfit[i] + 100 * held[i] * typical * (before[i] - r.phase[i]);
        }
        static constexpr double kThird[4] = {-1, 3, -3, 1};
        for (int k = 0; k + 3 < m; ++k) {
            double d = 0;
            for (int j = 0; j < 4; ++j)
                d += kThird[j] * (r.phase[k + j] - before[k + j]);
            for (int j = 0; j < 4; ++j) {
                b[k + j] -= smoothness * kThird[j] * d;
                for (int l = j; l < 4; ++l)
                    a[k + j][l - j] += smoothness * kThird[j] * kThird[l];
            }
        }
        solveBanded<3>(a, b);
        for (int i = 0; i < m; ++i)
            r.phase[i] += std::clamp(b[i], -0.1, 0.1);
    }
}

template <typename Work> void shareRows(const Work& work) {
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work, t, threads);
    work(0, threads);
    for (std::thread& helper : helpers)
        helper.join();
}

// Where the bands turn away from the grating's lines by more than kSteepestTurn, or run no one
// way: from the brightness gradient's structure over about half a line pair about each sample,
// the gradient taken only between samples inside the read part of the disc, so that the rim's
// own edge does not count. Where the phase's slope across the lines changes sign, as around
// the loops of a fast mirror's bands with the grating outside, the bands run along the rows and
// a row's reading cannot tell which way it rises.
std::vector<char> turnedBands(const Samples& samples, const std::vector<Span>& spans,
                              double linePairs) {
    const int size = samples.size;
    const std::size_t count = samples.values.size();
    const auto inside = [&](int i, int j) {
        return j >= 0 && j < size && i >= spans[j].first && i <= spans[j].last;
    };
    // The structure's sums: gx², gx gy, gy², and how many gradients went into them.
    std::vector<std::array<double, 4>> sums(count, {0, 0, 0, 0});
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            if (!inside(i - 1, j) || !inside(i + 1, j) || !inside(i, j - 1) || !inside(i, j + 1))
                continue;
            const double gx = 0.5 * (samples.at(i + 1, j) - samples.at(i - 1, j));
            const double gy = 0.5 * (samples.at(i, j + 1) - samples.at(i, j - 1));
            sums[std::size_t(j) * size + i] = {gx * gx, gx * gy, gy * gy, 1};
        }
    // Box sums over half a line pair, along the rows and then the columns.
    const int half = std::max(1, int(std::lround(0.25 * size / linePairs)));
    const auto boxAlong = [&](bool rows) {
        std::vector<std::array<double, 4>> out(count, {0, 0, 0, 0});
        for (int line = 0; line < size; ++line) {
            std::vector<std::array<double, 4>> running(size + 1, {0, 0, 0, 0});
            for (int k = 0; k < size; ++k) {
                const auto& v =
                    rows ? sums[std::size_t(line) * size + k] : sums[std::size_t(k) * size + line];
                for (int c = 0; c < 4; ++c)
                    running[k + 1][c] = running[k][c] + v[c];
            }
            for (int k = 0; k < size; ++k) {
                const int a = std::max(0, k - half), b = std::min(size, k + half + 1);
                auto& o =
                    rows ? out[std::size_t(line) * size + k] : out[std::size_t(k) * size + line];
                for (int c = 0; c < 4; ++c)
                    o[c] = running[b][c] - running[a][c];
            }
        }
        sums = out;
    };
    boxAlong(true);
    boxAlong(false);
    const double steep = std::tan(kSteepestTurn * std::numbers::pi / 180.0);
    std::vector<char> turned(count, 0);
    for (std::size_t k = 0; k < count; ++k) {
        const auto& [xx, xy, yy, n] = sums[k];
        if (n < 1)
            continue;
        // The gradient's main direction, at angle a from x: tan(2a) = 2 xy / (xx - yy); the
        // bands run across it. How strongly the gradients agree on it: 1 all alike, 0 every way.
        const double coherence = xx + yy > 0 ? std::hypot(xx - yy, 2 * xy) / (xx + yy) : 0.0;
        const double angle = 0.5 * std::atan2(2 * xy, xx - yy);
        turned[k] = coherence < kLeastCoherence || std::abs(std::tan(angle)) > steep;
    }
    // Closed along the columns over a line pair: where the turned parts above and below a loop's
    // middle come that near, the loop between them is left out too.
    const int close = int(std::lround(kClosedGap * size / linePairs));
    {
        std::vector<char> closed = turned;
        for (int i = 0; i < size; ++i) {
            int last = -1;
            for (int j = 0; j < size; ++j) {
                if (!turned[std::size_t(j) * size + i])
                    continue;
                if (last >= 0 && j - last <= close)
                    for (int g = last + 1; g < j; ++g)
                        closed[std::size_t(g) * size + i] = 1;
                last = j;
            }
        }
        turned = closed;
    }
    return turned;
}

// Two segments of neighbouring rows that overlap, and the whole line pairs to add to the second's
// phase to continue the first's.
struct Link {
    int from, to, overlap, shift;
    bool operator<(const Link& other) const { return overlap < other.overlap; }
};

float median(std::vector<float>& values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

Result<PhaseMap> readPhase(const QImage& image, const Circle& disc, double bands, double shear,
                           const QString& fileName) {
    const auto refused = [](const QString& why) { return Result<PhaseMap>{std::nullopt, why}; };
    // The whole disc must lie in the frame, to a pixel or a hundredth of its radius.
    const double slack = std::max(1.0, 0.01 * disc.radius);
    if (disc.radius <= 0 || disc.centre.x() - disc.radius < -slack ||
        disc.centre.y() - disc.radius < -slack ||
        disc.centre.x() + disc.radius > image.width() + slack ||
        disc.centre.y() + disc.radius > image.height() + slack)
        return refused(QStringLiteral("The mirror's disc in %1 reaches beyond the edge of the "
                                      "photograph, so its bands cannot be read across it: take "
                                      "the photograph with the whole mirror in the frame, or "
                                      "mark the rim again where it is.")
                           .arg(fileName));

    const int size = std::clamp(2 * int(std::lround(disc.radius)), kSmallestSize, kLargestSize);
    const Samples samples = sampleDisc(image, disc, bands, size);

    const double guard = std::max(kGuardPixels / disc.radius, 1.0 / size);
    shear = std::max(shear, 0.0);
    const std::vector<Span> spans = spansOf(size, shear, guard);
    const double shearSamples = shear * size / 2;
    int n = 1;
    while (n < 3 * size / 2)
        n *= 2;

    const Spectrum spectrum = spectrumOf(samples, spans, n);
    if (spectrum.contrast < kLeastContrast || spectrum.clearness < kLeastClearness)
        return refused(QStringLiteral("The disc in %1 shows no bands clear enough to read: they "
                                      "are missing or too faint against the photograph's noise. "
                                      "See that the grating stands in the returning light, "
                                      "darken the room, put the light close behind the grating, "
                                      "and focus the camera on the mirror.")
                           .arg(fileName));
    const double linePairs = spectrum.linePairs;
    const double pixelsPerSample = 2 * disc.radius / size;
    if (linePairs < kFewestLinePairs)
        return refused(QStringLiteral("Only about %2 line pairs cross the disc in %1, too few to "
                                      "read: move the grating farther from the centre of "
                                      "curvature until 3 to 10 cross it.")
                           .arg(fileName)
                           .arg(linePairs, 0, 'f', 1));
    if (linePairs > size / kFinestSamples && pixelsPerSample <= 1.0)
        return refused(QStringLiteral("The bands in %1 are too fine to read: about %2 line pairs "
                                      "cross the disc, %3 pixels each, and the reading needs %4 "
                                      "or more. Move the grating nearer to the centre of "
                                      "curvature, or take the photograph with the mirror larger "
                                      "in the frame.")
                           .arg(fileName)
                           .arg(linePairs, 0, 'f', 0)
                           .arg(2 * disc.radius / linePairs, 0, 'f', 1)
                           .arg(kFinestSamples, 0, 'f', 0));
    if (linePairs > size / kFinestSamples)
        return refused(QStringLiteral("About %2 line pairs cross the disc in %1, more than the %3 "
                                      "the reading follows: move the grating nearer to the "
                                      "centre of curvature until 3 to 10 cross it.")
                           .arg(fileName)
                           .arg(linePairs, 0, 'f', 0)
                           .arg(kMostLinePairs, 0, 'f', 0));

    // Step 1's lobe: from well below the bands' usual frequency to below its third harmonic.
    const double peak = linePairs * n / size;
    const Lobe lobe{0.45 * peak, std::min(2.4 * peak, 0.45 * n), 0.2 * peak};
    // No whole line pair within two and a half usual ones either way: the phase has stopped
    // rising across the lines.
    const int reach = int(std::ceil(2.5 * size / linePairs));
    // The rows split where the bands turn along them, each part read on its own, so that what
    // lies beyond a turn does not bend the phase before it.
    const std::vector<char> turned = turnedBands(samples, spans, linePairs);
    std::vector<Run> runs;
    for (int j = 0; j < size; ++j) {
        const char* row = turned.data() + std::size_t(j) * size;
        for (int i = spans[j].first; i <= spans[j].last;) {
            if (row[i]) {
                ++i;
                continue;
            }
            int last = i;
            while (last + 1 <= spans[j].last && !row[last + 1])
                ++last;
            if (last - i + 1 >= 8)
                runs.push_back({j, i, last});
            i = last + 1;
        }
    }
    Reading rows{std::vector<float>(samples.values.size(), kNotRead),
                 std::vector<float>(samples.values.size(), kNotRead),
                 std::vector<float>(samples.values.size(), 1.0f)};
    shareRows([&](int first, int stride) {
        readRuns(samples, runs, n, lobe, reach, shearSamples, rows, first, stride);
    });
    // Step 4, the shape taken over the whole disc each round.
    for (int round = 0; round < kShapeRounds; ++round) {
        const double shearRadii = std::max(shear, 1.0 / size);
        const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
        std::vector<Shape> parts(threads, Shape(linePairs / size));
        shareRows([&](int first, int stride) {
            for (std::size_t r = first; r < runs.size(); r += stride)
                addToShape(parts[first], runSamples(samples, rows, runs[r], shearRadii));
        });
        Shape shape(linePairs / size);
        for (const Shape& part : parts)
            shape.add(part);
        shape.fit(shearSamples);
        shareRows([&](int first, int stride) {
            for (std::size_t r = first; r < runs.size(); r += stride) {
                RunSamples run = runSamples(samples, rows, runs[r], shearRadii);
                followShape(shape, run);
                float* phase = rows.phase.data() + std::size_t(runs[r].row) * size;
                for (int k = 0; k < runs[r].length(); ++k)
                    if (run.read[k])
                        phase[runs[r].first + k] = float(run.phase[k]);
            }
        });
    }

    const auto inside = std::count_if(samples.values.begin(), samples.values.end(),
                                      [](float v) { return !std::isnan(v); });
    const auto turnedShare = double(std::count(turned.begin(), turned.end(), char(1))) /
                             double(std::max<qsizetype>(inside, 1));
    // Too little of the disc followed: where the bands turn along the rows over much of it, they
    // close into loops; elsewhere too few rows hold enough of them.
    // Where the bands are closer than about two diffraction shears a line pair, diffraction
    // washes out their first harmonic.
    std::size_t fadedSamples = 0;
    for (const Run& run : runs)
        for (int i = run.first; i <= run.last; ++i)
            fadedSamples += std::abs(rows.first[std::size_t(run.row) * size + i]) < kTrustedFirst;
    const double fadedShare = double(fadedSamples) / double(std::max<qsizetype>(inside, 1));
    const auto followedOnly = [&](double share) {
        const QString where = std::lround(100 * share) > 0
                                  ? QStringLiteral("could be followed over only %1% of the disc")
                                        .arg(std::lround(100 * share))
                                  : QStringLiteral("could not be followed anywhere on the disc");
        QString why;
        if (turnedShare >= kLoopsShare)
            why = QStringLiteral("The bands in %1 %2: where they close into loops, which way they "
                                 "run cannot be told. Move the grating inside the centre of "
                                 "curvature, where they do not close.");
        else if (fadedShare >= kLoopsShare)
            why = QStringLiteral("The bands in %1 %2: they lie so close that the grating's "
                                 "diffraction washes them out. Take a coarser grating, or move it "
                                 "nearer to the centre of curvature so that fewer line pairs "
                                 "cross the disc.");
        else
            why = QStringLiteral("The bands in %1 %2: too few of them cross it. Move the grating "
                                 "farther from the centre of curvature until 3 to 10 line pairs "
                                 "cross it.");
        return refused(why.arg(fileName, where));
    };
    std::vector<float> contrasts;
    for (const float c : rows.contrast)
        if (!std::isnan(c))
            contrasts.push_back(c);
    if (contrasts.empty())
        return followedOnly(0.0);
    // What is trusted: the bands' contrast at a good share of its usual, the phase rising across
    // the lines at a good share of the bands' usual rate; what is not, and two samples either
    // side along the row, is left out.
    const float usualContrast = median(contrasts);
    const double usualRate = linePairs / size;
    std::vector<char> trusted(samples.values.size(), 0);
    for (const Run& run : runs) {
        const float* phase = rows.phase.data() + std::size_t(run.row) * size;
        const float* contrast = rows.contrast.data() + std::size_t(run.row) * size;
        char* row = trusted.data() + std::size_t(run.row) * size;
        std::fill(row + run.first, row + run.last + 1, 1);
        for (int i = run.first; i <= run.last; ++i) {
            const int left = std::max(run.first, i - 2), right = std::min(run.last, i + 2);
            const double rate = (phase[right] - phase[left]) / (right - left);
            if (contrast[i] >= kLeastShareOfContrast * usualContrast &&
                rate >= kLeastShareOfRate * usualRate &&
                std::abs(rows.first[std::size_t(run.row) * size + i]) >= kTrustedFirst)
                continue;
            for (int d = std::max(run.first, i - 2); d <= std::min(run.last, i + 2); ++d)
                row[d] = 0;
        }
    }
    // The trusted runs of samples, the segments that are joined.
    std::vector<Run> segments;
    std::vector<std::vector<int>> segmentsOfRow(size);
    for (int j = 0; j < size; ++j) {
        const char* row = trusted.data() + std::size_t(j) * size;
        for (int i = 0; i < size;) {
            if (!row[i]) {
                ++i;
                continue;
            }
            int last = i;
            while (last + 1 < size && row[last + 1])
                ++last;
            if (last - i + 1 >= 4) {
                segmentsOfRow[j].push_back(int(segments.size()));
                segments.push_back({j, i, last});
            }
            i = last + 1;
        }
    }

    // Neighbouring rows' segments joined where their phases differ by nearly the same all along
    // the overlap (they do not where one of them is read the other way round).
    std::vector<std::vector<Link>> links(segments.size());
    for (int j = 0; j + 1 < size; ++j)
        for (const int sa : segmentsOfRow[j])
            for (const int sb : segmentsOfRow[j + 1]) {
                const Run& a = segments[sa];
                const Run& b = segments[sb];
                const int from = std::max(a.first, b.first), to = std::min(a.last, b.last);
                if (to - from + 1 < 3)
                    continue;
                std::vector<float> differences;
                for (int i = from; i <= to; ++i)
                    differences.push_back(rows.phase[std::size_t(j + 1) * size + i] -
                                          rows.phase[std::size_t(j) * size + i]);
                const float middle = median(differences);
                float spread = 0;
                for (const float d : differences)
                    spread = std::max(spread, std::abs(d - middle));
                if (spread > 0.2f)
                    continue;
                const int shift = -int(std::lround(middle));
                links[sa].push_back({sa, sb, to - from + 1, shift});
                links[sb].push_back({sb, sa, to - from + 1, -shift});
            }

    // Pieces of joined segments, each grown from its longest segment along the longest overlaps
    // first; the largest is kept, with those joined to it across the first harmonic's fading.
    std::vector<int> piece(segments.size(), -1), shift(segments.size(), 0);
    std::vector<int> order(segments.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return segments[a].length() > segments[b].length(); });
    int pieces = 0, largest = -1, largestSamples = 0;
    for (const int seed : order) {
        if (piece[seed] >= 0)
            continue;
        const int id = pieces++;
        int samplesIn = segments[seed].length();
        piece[seed] = id;
        std::priority_queue<Link> queue;
        for (const Link& l : links[seed])
            queue.push(l);
        while (!queue.empty()) {
            const Link l = queue.top();
            queue.pop();
            if (piece[l.to] >= 0)
                continue;
            piece[l.to] = id;
            shift[l.to] = shift[l.from] + l.shift;
            samplesIn += segments[l.to].length();
            for (const Link& next : links[l.to])
                queue.push(next);
        }
        if (samplesIn > largestSamples) {
            largestSamples = samplesIn;
            largest = id;
        }
    }
    // Pairs of one run's segments either side of a gap where the first harmonic mostly faded.
    std::vector<std::array<int, 2>> across;
    for (const Run& run : runs) {
        int previous = -1;
        for (const int sg : segmentsOfRow[run.row]) {
            const Run& seg = segments[sg];
            if (seg.first < run.first || seg.last > run.last)
                continue;
            if (previous >= 0) {
                int fading = 0;
                for (int i = segments[previous].last + 1; i < seg.first; ++i)
                    fading += std::abs(rows.first[std::size_t(run.row) * size + i]) < kFadingFirst;
                if (2 * fading >= seg.first - segments[previous].last - 1)
                    across.push_back({previous, sg});
            }
            previous = sg;
        }
    }
    std::vector<int> pieceSamples(pieces, 0);
    for (std::size_t s = 0; s < segments.size(); ++s)
        pieceSamples[piece[s]] += segments[s].length();
    for (bool joined = !across.empty(); joined;) {
        joined = false;
        // For each other piece, the shifts the runs through the fading propose for it.
        std::map<int, std::map<int, int>> proposed;
        for (const auto& [a, b] : across)
            if (piece[a] == largest && piece[b] != largest)
                ++proposed[piece[b]][shift[a] - shift[b]];
            else if (piece[b] == largest && piece[a] != largest)
                ++proposed[piece[a]][shift[b] - shift[a]];
        for (const auto& [other, shifts] : proposed) {
            int runsThrough = 0, agreeing = 0, agreed = 0;
            for (const auto& [proposal, count] : shifts) {
                runsThrough += count;
                if (count > agreeing)
                    agreeing = count, agreed = proposal;
            }
            if (agreeing < kFewestAcross || agreeing < kAgreeingAcross * runsThrough)
                continue;
            for (std::size_t s = 0; s < segments.size(); ++s)
                if (piece[s] == other) {
                    piece[s] = largest;
                    shift[s] += agreed;
                }
            pieceSamples[largest] += pieceSamples[other];
            pieceSamples[other] = 0;
            joined = true;
        }
    }
    largestSamples = pieceSamples[largest];

    PhaseMap map;
    map.size = size;
    map.fringe.assign(samples.values.size(), kNotRead);
    double side[2] = {0, 0}; // how far out the middle rows are read, left and right
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (piece[s] != largest)
            continue;
        const Run& seg = segments[s];
        for (int i = seg.first; i <= seg.last; ++i)
            map.fringe[std::size_t(seg.row) * size + i] =
                rows.phase[std::size_t(seg.row) * size + i] + float(shift[s]);
        if (seg.row == size / 2 - 1 || seg.row == size / 2) {
            side[0] = std::max(side[0], 1.0 / size - xOf(seg.first, size));
            side[1] = std::max(side[1], xOf(seg.last, size) + 1.0 / size);
        }
    }
    map.measuredRadius = std::max(side[0], side[1]);
    map.areaRead = inside > 0 ? double(largestSamples) / double(inside) : 0.0;
    if (map.areaRead < kLeastAreaRead)
        return followedOnly(map.areaRead);
    return {std::move(map), {}};
}

} // namespace photo
