#include "photo/bands.h"

#include "photo/grey.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace photo {

namespace {

// The disc is looked at in blocks, at most this many across its diameter.
constexpr int kWorkingDiameter = 256;
// Inside this share of the radius, clear of the rim's own edge.
constexpr double kInner = 0.85;
// How well the edges agree on one direction (1 all alike, 0 every way alike), at the least.
constexpr double kCoherence = 0.5;
// Edges inside the disc: gradients above this share of the one at this rank among them, and
// at least two grey levels.
constexpr double kStrongRank = 0.95;
constexpr double kShareOfStrong = 0.3;
constexpr float kLeastEdge = 2.0f / 255.0f;

double degreesIn0To180(double radians) {
    const double degrees = std::fmod(radians * 180.0 / std::numbers::pi, 180.0);
    return degrees < 0 ? degrees + 180.0 : degrees;
}

} // namespace

Result<double> findBands(const QImage& image, const Circle& disc, const QString& fileName) {
    const Result<double> notFound{
        std::nullopt, QStringLiteral("No direction of the bands was found in %1: mark it by "
                                     "clicking two points along one band.")
                          .arg(fileName)};
    const QRect square = QRectF(disc.centre.x() - disc.radius, disc.centre.y() - disc.radius,
                                2 * disc.radius, 2 * disc.radius)
                             .toAlignedRect();
    Grey grey = greyOf(image, square, kWorkingDiameter);
    if (grey.width < 8 || grey.height < 8)
        return notFound;
    smooth(grey);
    const Gradients g = gradientsOf(grey);
    const QPointF centre = grey.fromPhoto(disc.centre);
    const double inner = kInner * disc.radius / grey.step;
    const auto within = [&](int x, int y) {
        return std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) <= inner;
    };
    // Edges as the disc finder counts them, or, where bands fill the disc so that its typical
    // gradient is a band's, a share of the strong gradients inside the disc.
    std::vector<float> inside;
    for (int y = 1; y + 1 < grey.height; ++y)
        for (int x = 1; x + 1 < grey.width; ++x)
            if (within(x, y))
                inside.push_back(g.magnitude[std::size_t(y) * grey.width + x]);
    float threshold = edgeThreshold(g.magnitude);
    if (!inside.empty()) {
        const auto strong =
            inside.begin() + std::ptrdiff_t(kStrongRank * double(inside.size() - 1));
        std::nth_element(inside.begin(), strong, inside.end());
        threshold = std::max(std::min(threshold, float(kShareOfStrong) * *strong), kLeastEdge);
    }

    // The structure tensor of the band edges: the sums of gx², gx gy and gy². Its main axis is
    // the direction across the bands, whatever the sign of each edge.
    double xx = 0, xy = 0, yy = 0;
    int edgeBlocks = 0;
    for (int y = 1; y + 1 < grey.height; ++y)
        for (int x = 1; x + 1 < grey.width; ++x) {
            const std::size_t i = std::size_t(y) * grey.width + x;
            if (g.magnitude[i] <= threshold || !within(x, y))
                continue;
            xx += double(g.x[i]) * g.x[i];
            xy += double(g.x[i]) * g.y[i];
            yy += double(g.y[i]) * g.y[i];
            ++edgeBlocks;
        }
    // Band edges a diameter long at the least, and agreeing on their direction.
    const double coherence = xx + yy > 0 ? std::hypot(xx - yy, 2 * xy) / (xx + yy) : 0.0;
    if (edgeBlocks < inner * 2 || coherence < kCoherence)
        return notFound;
    const double across = 0.5 * std::atan2(2 * xy, xx - yy);
    return {degreesIn0To180(across + std::numbers::pi / 2), {}};
}

Result<double> bandsThrough(QPointF a, QPointF b) {
    const QPointF along = b - a;
    if (std::hypot(along.x(), along.y()) < 1.0)
        return {std::nullopt, QStringLiteral("The two points are less than a pixel apart: click "
                                             "two points along one band, far apart.")};
    return {degreesIn0To180(std::atan2(along.y(), along.x())), {}};
}

} // namespace photo
