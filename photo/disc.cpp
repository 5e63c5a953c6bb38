#include "photo/disc.h"

#include "photo/grey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace photo {

namespace {

// The finder works on the photograph in blocks, at most this many across.
constexpr int kWorkingSide = 640;
// A rim point's edge faces the centre within this angle.
const double kFacing = std::cos(20.0 * std::numbers::pi / 180.0);
// How many of the rim's 36 ten-degree arcs must show edge points (about half with evenly spaced
// bands, a fifth where a single bright band a third of the diameter wide crosses a dark disc), and
// the longest run of arcs without any: the points must lie around the centre, not on one side.
constexpr int kArcs = 36;
constexpr int kArcsNeeded = 7;
constexpr int kLongestGap = kArcs / 2 - 1;
// Centre candidates tried, strongest first.
constexpr int kCandidates = 3;

// A point on an edge, in blocks, the unit normal towards its brighter side, and the edge's
// strength, its gradient's magnitude.
struct Edge {
    double x, y;
    double nx, ny;
    double strength;
};

// Edge points: blocks whose gradient is a local maximum across the edge and above the threshold,
// placed to a fraction of a block by a parabola through the three magnitudes across it.
std::vector<Edge> edgesOf(const Grey& grey, const Gradients& g) {
    const int w = grey.width, h = grey.height;
    const float threshold = edgeThreshold(g.magnitude);
    std::vector<Edge> edges;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            const float m = g.magnitude[i];
            if (m <= threshold)
                continue;
            // The neighbour across the edge, by the gradient's direction to the nearest 45°.
            const double angle = std::atan2(g.y[i], g.x[i]);
            const int octant = int(std::lround(angle / (std::numbers::pi / 4))) & 7;
            static constexpr std::array<int, 8> dxs{1, 1, 0, -1, -1, -1, 0, 1};
            static constexpr std::array<int, 8> dys{0, 1, 1, 1, 0, -1, -1, -1};
            const int dx = dxs[octant], dy = dys[octant];
            const float ahead = g.magnitude[std::size_t(y + dy) * w + x + dx];
            const float behind = g.magnitude[std::size_t(y - dy) * w + x - dx];
            if (m <= ahead || m < behind)
                continue;
            const double curve = behind - 2.0 * m + ahead;
            const double shift =
                curve < 0 ? std::clamp(0.5 * (behind - ahead) / curve, -0.5, 0.5) : 0.0;
            edges.push_back(
                {x + 0.5 + shift * dx, y + 0.5 + shift * dy, g.x[i] / m, g.y[i] / m, m});
        }
    return edges;
}

// Each edge point votes for the centres it may face, along its normal towards the bright side:
// the rim's points all cross at the disc's centre, the bands' edges spread their votes along
// lines. Gives the strongest peaks, a little apart, strongest first.
std::vector<QPointF> centreCandidates(const Grey& grey, const std::vector<Edge>& edges, double rMin,
                                      double rMax) {
    const int w = grey.width, h = grey.height;
    std::vector<int> votes(std::size_t(w) * h, 0);
    int* const cells = votes.data();
    for (const Edge& e : edges)
        for (double r = rMin; r <= rMax; r += 1.0) {
            const double cx = e.x + r * e.nx, cy = e.y + r * e.ny;
            if (cx < 0 || cy < 0 || cx >= w || cy >= h)
                break; // a ray that leaves the picture does not come back
            ++cells[std::size_t(cy) * w + std::size_t(cx)];
        }
    std::vector<int> summed(votes.size(), 0);
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += votes[std::size_t(y + dy) * w + x + dx];
            summed[std::size_t(y) * w + x] = sum;
        }
    std::vector<QPointF> peaks;
    const int apart = std::max(2, int(rMin / 2));
    for (int k = 0; k < kCandidates; ++k) {
        const auto best = std::max_element(summed.begin(), summed.end());
        if (*best <= 0)
            break;
        const int at = int(best - summed.begin());
        const int px = at % w, py = at / w;
        peaks.emplace_back(px + 0.5, py + 0.5);
        for (int y = std::max(0, py - apart); y <= std::min(h - 1, py + apart); ++y)
            for (int x = std::max(0, px - apart); x <= std::min(w - 1, px + apart); ++x)
                summed[std::size_t(y) * w + x] = 0;
    }
    return peaks;
}

// The solution of the 3 × 3 equations a x = b by Cramer's rule; none when they are singular.
std::optional<std::array<double, 3>> solved(const double a[3][3], const double b[3]) {
    const auto det = [](const double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d = det(a);
    if (std::abs(d) < 1e-12)
        return std::nullopt;
    std::array<double, 3> x;
    for (int p = 0; p < 3; ++p) {
        double m[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[r][c] = c == p ? b[r] : a[r][c];
        x[p] = det(m) / d;
    }
    return x;
}

// The centre of the circle through `points` fitted by least squares on x² + y² + d x + e y + f.
std::optional<QPointF> centreThrough(const std::vector<QPointF>& points) {
    double a[3][3] = {}, b[3] = {};
    for (const QPointF& p : points) {
        const double row[3] = {p.x(), p.y(), 1.0};
        const double z = -(p.x() * p.x() + p.y() * p.y());
        for (int i = 0; i < 3; ++i) {
            b[i] += row[i] * z;
            for (int j = 0; j < 3; ++j)
                a[i][j] += row[i] * row[j];
        }
    }
    const std::optional<std::array<double, 3>> def = solved(a, b);
    if (!def)
        return std::nullopt;
    return QPointF(-(*def)[0] / 2, -(*def)[1] / 2);
}

// The centre of the lit region's outline: the convex hull of the blocks clearly brighter than the
// background. Its corners lie on the rim wherever a bright band reaches it, and its sides bridge
// the dark bands there, so that it holds where the glass's edge bends the rim's light into dark
// and bright bands. It goes by where the blocks are, not by the edges' directions, which the bands
// crossing the rim turn by ten degrees and more: there the rim's votes spread out while the
// bands' edges, far more of them, pile theirs up elsewhere.
std::optional<QPointF> litCentre(const Grey& grey) {
    std::vector<float> sorted = grey.values;
    const auto level = [&](double share) {
        const auto at = sorted.begin() + std::ptrdiff_t(share * double(sorted.size() - 1));
        std::nth_element(sorted.begin(), at, sorted.end());
        return *at;
    };
    const float background = level(0.1), bright = level(0.99);
    if (bright - background < 0.05f)
        return std::nullopt;
    const float lit = background + 0.15f * (bright - background);
    // The lit region's ends on each row are all its hull needs.
    std::vector<QPointF> ends;
    for (int y = 0; y < grey.height; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < grey.width; ++x)
            if (grey.at(x, y) > lit) {
                first = first < 0 ? x : first;
                last = x;
            }
        if (first >= 0) {
            ends.emplace_back(first + 0.5, y + 0.5);
            ends.emplace_back(last + 0.5, y + 0.5);
        }
    }
    // The lower chain, then the upper, over the points sorted by x, then y.
    std::sort(ends.begin(), ends.end(), [](QPointF p, QPointF q) {
        return p.x() < q.x() || (p.x() == q.x() && p.y() < q.y());
    });
    const auto cross = [](QPointF o, QPointF p, QPointF q) {
        return (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
    };
    std::vector<QPointF> hull;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t start = hull.size();
        for (const QPointF& p : ends) {
            while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0)
                hull.pop_back();
            hull.push_back(p);
        }
        hull.pop_back(); // each chain's last point begins the other
        std::reverse(ends.begin(), ends.end());
    }
    if (hull.size() < 8)
        return std::nullopt;
    return centreThrough(hull);
}

bool faces(const Edge& e, double cx, double cy, double& distance) {
    const double dx = cx - e.x, dy = cy - e.y;
    distance = std::hypot(dx, dy);
    return distance > 0 && (dx * e.nx + dy * e.ny) >= kFacing * distance;
}

// The radius the strongest edges facing the centre lie at, by their summed strength: the lit
// disc's rim, rather than a fainter ring around it that the glass's bevel may show all round.
double likeliestRadius(const std::vector<Edge>& edges, QPointF centre, double rMin, double rMax) {
    std::vector<double> counts(std::size_t(rMax) + 2, 0.0);
    for (const Edge& e : edges) {
        double d;
        if (faces(e, centre.x(), centre.y(), d) && d >= rMin && d <= rMax)
            counts[std::size_t(d)] += e.strength;
    }
    double best = 0.0, radius = 0.0;
    for (std::size_t r = 1; r + 1 < counts.size(); ++r) {
        const double smoothed = counts[r - 1] + 2 * counts[r] + counts[r + 1];
        if (smoothed > best) {
            best = smoothed;
            radius = r + 0.5;
        }
    }
    return radius;
}

struct Fit {
    double cx = 0, cy = 0, r = 0;
    std::vector<const Edge*> inliers;

    double strength() const {
        double sum = 0;
        for (const Edge* e : inliers)
            sum += e->strength;
        return sum;
    }
};

std::vector<const Edge*> inliersOf(const std::vector<Edge>& edges, const Fit& fit,
                                   double tolerance) {
    std::vector<const Edge*> inliers;
    for (const Edge& e : edges) {
        double d;
        if (faces(e, fit.cx, fit.cy, d) && std::abs(d - fit.r) <= tolerance)
            inliers.push_back(&e);
    }
    return inliers;
}

// Least squares on the points' distances from the circle (Gauss-Newton).
void fitCircle(Fit& fit) {
    for (int iteration = 0; iteration < 10; ++iteration) {
        double a[3][3] = {}, b[3] = {};
        for (const Edge* e : fit.inliers) {
            const double dx = e->x - fit.cx, dy = e->y - fit.cy;
            const double d = std::hypot(dx, dy);
            if (d == 0)
                continue;
            const double j[3] = {-dx / d, -dy / d, -1.0};
            const double residual = d - fit.r;
            for (int p = 0; p < 3; ++p) {
                b[p] -= j[p] * residual;
                for (int q = 0; q < 3; ++q)
                    a[p][q] += j[p] * j[q];
            }
        }
        const std::optional<std::array<double, 3>> solution = solved(a, b);
        if (!solution)
            return;
        const std::array<double, 3>& step = *solution;
        fit.cx += step[0];
        fit.cy += step[1];
        fit.r += step[2];
        if (std::abs(step[0]) + std::abs(step[1]) + std::abs(step[2]) < 1e-4)
            return;
    }
}

// Whether the fit's points cover enough of the rim's arcs, all around it.
bool aroundTheRim(const Fit& fit) {
    std::array<bool, kArcs> covered{};
    for (const Edge* e : fit.inliers) {
        const double angle = std::atan2(e->y - fit.cy, e->x - fit.cx) + std::numbers::pi;
        covered[std::min(kArcs - 1, int(angle / (2 * std::numbers::pi) * kArcs))] = true;
    }
    if (std::count(covered.begin(), covered.end(), true) < kArcsNeeded)
        return false;
    int gap = 0, longest = 0;
    for (int arc = 0; arc < 2 * kArcs; ++arc) { // twice round, for a gap across the start
        gap = covered[arc % kArcs] ? 0 : gap + 1;
        longest = std::max(longest, gap);
    }
    return longest <= kLongestGap;
}

} // namespace

Result<Circle> findDisc(const QImage& image, const QString& fileName) {
    const Result<Circle> notFound{
        std::nullopt, QStringLiteral("No mirror's disc was found in %1: mark it by clicking three "
                                     "points on its rim.")
                          .arg(fileName)};
    Grey grey = greyOf(image, image.rect(), kWorkingSide);
    if (grey.width < 8 || grey.height < 8)
        return notFound;
    smooth(grey);
    const std::vector<Edge> edges = edgesOf(grey, gradientsOf(grey));
    const double shorter = std::min(grey.width, grey.height);
    const double rMin = std::max(4.0, 0.04 * shorter);
    const double rMax = shorter / 2.0 + 2.0;

    std::vector<QPointF> candidates = centreCandidates(grey, edges, rMin, rMax);
    if (const std::optional<QPointF> lit = litCentre(grey))
        candidates.push_back(*lit);
    std::optional<Fit> best;
    for (const QPointF& centre : candidates) {
        Fit fit{centre.x(), centre.y(), likeliestRadius(edges, centre, rMin, rMax), {}};
        if (fit.r <= 0)
            continue;
        for (const double share : {0.04, 0.015, 0.015}) {
            fit.inliers = inliersOf(edges, fit, std::max(1.5, share * fit.r));
            fitCircle(fit);
        }
        fit.inliers = inliersOf(edges, fit, std::max(1.5, 0.015 * fit.r));
        const double margin = 0.02 * fit.r;
        const bool inside = fit.cx - fit.r >= -margin && fit.cy - fit.r >= -margin &&
                            fit.cx + fit.r <= grey.width + margin &&
                            fit.cy + fit.r <= grey.height + margin;
        const double rim = 2 * std::numbers::pi * fit.r;
        if (inside && fit.r >= rMin && double(fit.inliers.size()) >= std::max(24.0, 0.1 * rim) &&
            aroundTheRim(fit) && (!best || fit.strength() > best->strength()))
            best = std::move(fit);
    }
    if (!best)
        return notFound;
    return {Circle{grey.toPhoto({best->cx, best->cy}), best->r * grey.step}, {}};
}

Result<Circle> circleThrough(QPointF a, QPointF b, QPointF c) {
    const QPointF ab = b - a, ac = c - a, bc = c - b;
    const double cross = ab.x() * ac.y() - ab.y() * ac.x();
    const double longest = std::sqrt(std::max(
        {QPointF::dotProduct(ab, ab), QPointF::dotProduct(ac, ac), QPointF::dotProduct(bc, bc)}));
    // Twice the triangle's area over its longest side is its smallest height.
    if (longest == 0 || std::abs(cross) / longest < 1.0)
        return {std::nullopt, QStringLiteral("The three points lie on one line: click three "
                                             "points spread around the mirror's rim.")};
    const double ab2 = QPointF::dotProduct(ab, ab), ac2 = QPointF::dotProduct(ac, ac);
    const QPointF offset((ac.y() * ab2 - ab.y() * ac2) / (2 * cross),
                         (ab.x() * ac2 - ac.x() * ab2) / (2 * cross));
    return {Circle{a + offset, std::hypot(offset.x(), offset.y())}, {}};
}

} // namespace photo
