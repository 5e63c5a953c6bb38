#include "photo/axis.h"

#include "photo/grey.h"
#include "photo/picture.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

// How the axis band's tone is told.
//
// The disc is looked at in blocks (photo/grey.h). The blocks of a strip through its middle along
// the bands, kAlong of the radius either side, are gathered by their place across the bands into
// a profile a block apart, reaching kAcross of the radius either way, clear of the rim. Averaged
// along the bands it keeps them and loses the noise; so near the middle the bands bow little,
// even on a fast paraboloid's picture.
//
// Less its straight line (light falling across the disc), the profile's strongest rhythm over its
// length is the bands' line pair, or twice it where diffraction has made their second harmonic the
// stronger. The bands' first harmonic about the middle, over a line pair either way, then tells
// the tone: the profile runs as +cos about the middle of a bright band and as -cos about that of a
// dark one. The mirror's symmetry makes the axis band even about the middle, so that the cosine's
// part alone decides, whatever the shape of the band edges (sharp as traced, soft and ringing with
// diffraction) and whatever a sloping background adds; a middle a little off the mirror's centre
// only moves within the band.
namespace photo {

namespace {

// The disc is looked at in blocks, at most this many across its diameter.
constexpr int kWorkingDiameter = 256;
// The strip through the middle, in radii: its half width along the bands, and how far it reaches
// across them.
constexpr double kAlong = 0.3;
constexpr double kAcross = 0.9;
// The bands looked for: from one line pair across the diameter to one every four blocks.
constexpr double kFewestLinePairs = 1.0;
constexpr double kFewestBlocks = 4.0;
// The rhythms tried, each this share above the last.
constexpr double kRhythmStep = 1.01;
// Half the strongest rhythm is looked for from this share of it to this, and taken where its
// power is at least this share of the strongest's.
constexpr double kHalfFrom = 0.45, kHalfTo = 0.55;
constexpr double kHalfShare = 0.1;
// The bands' first harmonic about the middle over the mean brightness there, at the least.
constexpr double kLeastContrast = 0.05;

// Brightness a block apart across the bands, from x = first to first + (size - 1) * step radii
// from the middle; a place no block fell into has none.
struct Profile {
    double first = 0, step = 0;
    std::vector<double> value;
    std::vector<char> has;

    std::size_t size() const { return value.size(); }
    double x(std::size_t k) const { return first + double(k) * step; }
};

Profile profileThroughMiddle(const QImage& image, const Circle& disc, double bands) {
    const QRect square = QRectF(disc.centre.x() - disc.radius, disc.centre.y() - disc.radius,
                                2 * disc.radius, 2 * disc.radius)
                             .toAlignedRect();
    const Grey grey = greyOf(image, square, kWorkingDiameter);
    const double radius = disc.radius / grey.step; // in blocks
    Profile profile;
    if (grey.width == 0 || grey.height == 0 || radius < 8)
        return profile;
    const QPointF centre = grey.fromPhoto(disc.centre);
    // Turned as discPicture() turns the disc: x across the bands, y along them.
    const double turn = turnFor(bands) * std::numbers::pi / 180.0;
    const double c = std::cos(turn), s = std::sin(turn);
    const int bins = int(std::ceil(2 * kAcross * radius));
    profile.step = 2 * kAcross / bins;
    profile.first = -kAcross + 0.5 * profile.step;
    std::vector<double> sums(bins, 0.0);
    std::vector<int> counts(bins, 0);
    for (int by = 0; by < grey.height; ++by)
        for (int bx = 0; bx < grey.width; ++bx) {
            const double vx = (bx + 0.5 - centre.x()) / radius;
            const double vy = (by + 0.5 - centre.y()) / radius;
            const double x = vx * c - vy * s, y = vx * s + vy * c;
            if (std::abs(y) > kAlong || std::abs(x) >= kAcross)
                continue;
            const int bin = std::min(bins - 1, int((x + kAcross) / profile.step));
            sums[bin] += grey.at(bx, by);
            ++counts[bin];
        }
    for (int k = 0; k < bins; ++k) {
        profile.value.push_back(counts[k] > 0 ? sums[k] / counts[k] : 0.0);
        profile.has.push_back(counts[k] > 0);
    }
    return profile;
}

// `value` at the profile's places under a raised cosine `half` radii either way of the middle,
// less its mean there: each place's weight times its value less the mean, and the weights' sum.
struct Windowed {
    std::vector<double> weighted;
    double weight = 0;
};

Windowed windowed(const Profile& profile, const std::vector<double>& value, double half) {
    std::vector<double> w(profile.size(), 0.0);
    Windowed out{std::vector<double>(profile.size(), 0.0), 0.0};
    double mean = 0;
    for (std::size_t k = 0; k < profile.size(); ++k) {
        const double x = profile.x(k);
        if (profile.has[k] && std::abs(x) < half)
            w[k] = 0.5 + 0.5 * std::cos(std::numbers::pi * x / half);
        out.weight += w[k];
        mean += w[k] * value[k];
    }
    if (out.weight <= 0)
        return out;
    mean /= out.weight;
    for (std::size_t k = 0; k < profile.size(); ++k)
        out.weighted[k] = w[k] * (value[k] - mean);
    return out;
}

// Its harmonic at `rhythm` periods a radius: the sum of the weighted values times
// exp(-2 pi i rhythm x).
std::complex<double> harmonic(const Profile& profile, const Windowed& windowed, double rhythm) {
    // The places are evenly spaced: each turn of the phasor is the last one's times the same.
    std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi * rhythm * profile.first);
    const std::complex<double> by = std::polar(1.0, -2 * std::numbers::pi * rhythm * profile.step);
    std::complex<double> sum;
    for (std::size_t k = 0; k < profile.size(); ++k, turn *= by)
        sum += windowed.weighted[k] * turn;
    return sum;
}

// The strongest harmonic at rhythms from `from` to `to`.
struct Peak {
    double rhythm = 0, power = 0;
};

Peak strongestBetween(const Profile& profile, const Windowed& windowed, double from, double to) {
    Peak peak;
    for (double r = from; r <= to; r *= kRhythmStep) {
        const double power = std::norm(harmonic(profile, windowed, r));
        if (power > peak.power)
            peak = {r, power};
    }
    return peak;
}

} // namespace

std::optional<optics::AxisBand> findAxisBand(const QImage& image, const Circle& disc,
                                             double bands) {
    if (!(disc.radius > 0))
        return std::nullopt;
    const Profile profile = profileThroughMiddle(image, disc, bands);
    const std::size_t n = profile.size();
    if (n < 16)
        return std::nullopt;
    // Less its straight line, fitted by least squares.
    double count = 0, sx = 0, sv = 0, sxx = 0, sxv = 0;
    for (std::size_t k = 0; k < n; ++k)
        if (profile.has[k]) {
            const double x = profile.x(k), v = profile.value[k];
            count += 1;
            sx += x;
            sv += v;
            sxx += x * x;
            sxv += x * v;
        }
    const double slope = (count * sxv - sx * sv) / (count * sxx - sx * sx);
    const double level = (sv - slope * sx) / count; // the line's value at the middle
    std::vector<double> flat(n);
    for (std::size_t k = 0; k < n; ++k)
        flat[k] = profile.value[k] - level - slope * profile.x(k);

    // The strongest rhythm over the whole profile, in line pairs a radius. Diffraction weakens
    // the bands' first harmonic as the grating's shear nears half a line pair
    // (optics::firstHarmonicContrast), until their second is the stronger: where half the rhythm
    // found holds a good share of its power, that is the bands' own.
    const Windowed whole = windowed(profile, flat, kAcross);
    const Peak strongest = strongestBetween(profile, whole, kFewestLinePairs / 2,
                                            1.0 / (profile.step * kFewestBlocks));
    if (!(strongest.power > 0))
        return std::nullopt;
    const Peak half = strongestBetween(profile, whole,
                                       std::max(kHalfFrom * strongest.rhythm, kFewestLinePairs / 2),
                                       kHalfTo * strongest.rhythm);
    const double rhythm =
        half.power >= kHalfShare * strongest.power ? half.rhythm : strongest.rhythm;

    // About the middle, over a line pair either way as far as the strip reaches, against the
    // brightness there.
    const Windowed middle = windowed(profile, flat, std::min(1.0 / rhythm, kAcross));
    const std::complex<double> h = harmonic(profile, middle, rhythm);
    if (!(level > 0) || !(middle.weight > 0) ||
        2 * std::abs(h) / middle.weight < kLeastContrast * level)
        return std::nullopt;
    return h.real() > 0 ? optics::AxisBand::Bright : optics::AxisBand::Dark;
}

} // namespace photo
