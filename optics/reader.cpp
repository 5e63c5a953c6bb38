#include "optics/reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace optics {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kQuarterTurn = M_PI / 2.0;
// The most band middles the reader follows through one cell of its grid.
constexpr double kMostBandsInACell = 64.0;

// True when the fringe grows steadily from the centre out to `reach` along the centre row: no
// zone where the bands turn back and close into loops.
bool steadyAlongCentreRow(const optics::Ronchigram& picture, double sign, double reach) {
    const int steps = 200;
    double previous = 0.0;
    for (int i = 1; i <= steps; ++i) {
        const double value = sign * picture.fringe(reach * i / steps, 0.0);
        if (value <= previous)
            return false;
        previous = value;
    }
    return true;
}

// Band 1 on the centre row: its distance from band 0 (which the set-up centres on x = 0), found
// as the first crossing outwards from the centre, short of `reach`; NaN if there is none.
double bandOneOnCentreRow(const optics::Ronchigram& picture, double target, double reach) {
    const int steps = 400;
    double inner = 0.0;
    for (int i = 1; i <= steps; ++i) {
        const double x = reach * i / steps;
        if ((picture.fringe(x, 0.0) - target) * target >= 0.0)
            return picture.solveRow(target, 0.0, inner, x);
        inner = x;
    }
    return kNaN;
}

} // namespace

ArcPoint bandOnCircle(const optics::Ronchigram& picture, double target, double radius) {
    const auto valueAt = [&](double angle) {
        return picture.fringe(radius * std::sin(angle), -radius * std::cos(angle)) - target;
    };
    // Walk up from the bottom of the mirror to the first change of side, then halve.
    const int steps = 48;
    double lowAngle = 0.0, lowValue = valueAt(0.0);
    for (int i = 1; i <= steps; ++i) {
        const double angle = kQuarterTurn * i / steps;
        const double value = valueAt(angle);
        if ((value < 0.0) != (lowValue < 0.0)) {
            double highAngle = angle;
            for (int k = 0; k < 32; ++k) {
                const double mid = 0.5 * (lowAngle + highAngle);
                const double midValue = valueAt(mid);
                if ((midValue < 0.0) == (lowValue < 0.0)) {
                    lowAngle = mid;
                    lowValue = midValue;
                } else {
                    highAngle = mid;
                }
            }
            const double angleFound = 0.5 * (lowAngle + highAngle);
            return {radius * std::sin(angleFound), -radius * std::cos(angleFound)};
        }
        lowAngle = angle;
        lowValue = value;
    }
    return {kNaN, kNaN};
}

double bandOneTarget(const optics::Ronchigram& picture) {
    const double a = picture.surface().apertureRadius();
    return picture.fringe(0.05 * a, 0.0) > 0.0 ? 1.0 : -1.0;
}

double bandOneSpan(const optics::Ronchigram& picture) {
    return bandOneOnCentreRow(picture, bandOneTarget(picture), picture.surface().apertureRadius());
}

double bandOneEndDeviation(const optics::Ronchigram& picture, const ReadingRules& rules) {
    return bandOneDeviation(picture, bandEndRadius(picture, bandOneTarget(picture), rules));
}

double bandOneDeviation(const optics::Ronchigram& picture, double radius) {
    const double target = bandOneTarget(picture);
    const double straight = bandOneOnCentreRow(picture, target, picture.surface().apertureRadius());
    if (std::isnan(straight) || radius < straight)
        return kNaN;
    const ArcPoint p = bandOnCircle(picture, target, radius);
    return (p.x - straight) / straight;
}

double bandEndRadius(const optics::Ronchigram& picture, double target, const ReadingRules& rules) {
    const double a = picture.surface().apertureRadius();
    const double reach = a * (1.0 - rules.rimMargin);
    // How far inside the part of the mirror that every first-order copy covers a point of the
    // band on the circle of radius r lies, across the lines: negative beyond it.
    const auto inside = [&](double r) {
        const ArcPoint p = bandOnCircle(picture, target, r);
        return std::sqrt(std::max(0.0, a * a - p.y * p.y)) - std::abs(p.x) - rules.shear;
    };
    if (std::isnan(bandOnCircle(picture, target, reach).x))
        return kNaN;
    if (rules.shear <= 0.0 || inside(reach) >= 0.0)
        return reach;
    // Followed in from the rim's circle to where it is first seen whole, then halved.
    const int steps = 100;
    double outer = reach, inner = kNaN;
    for (int i = 1; i <= steps; ++i) {
        const double r = reach * (1.0 - double(i) / steps);
        const double there = inside(r);
        if (std::isnan(there))
            return kNaN; // the band leaves the circles before it is seen whole
        if (there >= 0.0) {
            inner = r;
            break;
        }
        outer = r;
    }
    if (std::isnan(inner))
        return kNaN;
    for (int k = 0; k < 40; ++k) {
        const double mid = 0.5 * (inner + outer);
        (inside(mid) >= 0.0 ? inner : outer) = mid;
    }
    return inner;
}

EdgeReading readTurnedEdge(const optics::Ronchigram& picture, const ReadingRules& rules) {
    EdgeReading reading;
    const double a = picture.surface().apertureRadius();
    const double target = bandOneTarget(picture);
    const double reach = a * (1.0 - rules.rimMargin);
    const double straight = bandOneOnCentreRow(picture, target, reach);
    if (std::isnan(straight)) {
        reading.problem = "band 1 lies beyond the rim";
        return reading;
    }
    reading.bandWidth = straight / picture.surface().diameter();

    const auto deviationAt = [&](double r) {
        const ArcPoint p = bandOnCircle(picture, target, r);
        return (p.x - straight) / straight;
    };
    const double end = bandEndRadius(picture, target, rules);
    if (std::isnan(end)) {
        reading.problem = "band 1 turns back before the rim";
        return reading;
    }
    if (end <= straight) {
        reading.problem = "band 1's end is lost in the grating's diffraction";
        return reading;
    }

    // Follow band 1 outwards zone by zone, as one reads it against the zone circles, and note
    // where it first leaves its straight course.
    const int steps = 150;
    double inner = straight, turnStart = kNaN;
    for (int i = 1; i <= steps; ++i) {
        const double r = straight + (end - straight) * i / steps;
        const double deviation = deviationAt(r);
        if (std::isnan(deviation)) {
            reading.problem = "band 1 turns back before the rim";
            return reading;
        }
        if (std::isnan(turnStart) && std::abs(deviation) > rules.turnThreshold) {
            double outer = r;
            for (int k = 0; k < 30; ++k) {
                const double mid = 0.5 * (inner + outer);
                if (std::abs(deviationAt(mid)) > rules.turnThreshold)
                    outer = mid;
                else
                    inner = mid;
            }
            // Follow the band's direction there, in the picture, back to its straight course:
            // for an edge that rolls off evenly the band runs on nearly straight beyond the
            // kink, and this finds the kink.
            const double r0 = 0.5 * (inner + outer);
            turnStart = r0;
            if (rules.followTurnBack) {
                const double h = 0.002 * a;
                const ArcPoint p = bandOnCircle(picture, target, r0);
                const ArcPoint before = bandOnCircle(picture, target, r0 - h);
                const ArcPoint after = bandOnCircle(picture, target, r0 + h);
                const double dx = after.x - before.x, dy = after.y - before.y;
                if (dx != 0.0) {
                    // Where the tangent at p meets x = straight.
                    const double y = p.y + (straight - p.x) * dy / dx;
                    turnStart = std::clamp(std::hypot(straight, y), straight, r0);
                }
            }
        }
        inner = r;
    }
    if (std::isnan(turnStart)) {
        reading.problem = "no turn to see";
        return reading;
    }
    reading.goodFraction = turnStart / a;
    reading.deviation = deviationAt(end);
    reading.readable = true;
    return reading;
}

AberrationReading readAberration(const optics::Ronchigram& picture, const ReadingRules& rules) {
    AberrationReading reading;
    const double a = picture.surface().apertureRadius();
    const double target = bandOneTarget(picture);
    const double reach = a * (1.0 - rules.rimMargin);
    if (!steadyAlongCentreRow(picture, target, reach)) {
        reading.problem = "closed loops";
        return reading;
    }
    const double span = bandOneOnCentreRow(picture, target, reach);
    if (std::isnan(span)) {
        reading.problem = "band 1 lies beyond the rim";
        return reading;
    }
    const double endRadius = bandEndRadius(picture, target, rules);
    const ArcPoint end = bandOnCircle(picture, target, endRadius);
    if (std::isnan(end.x)) {
        reading.problem = "band 1 does not reach the rim";
        return reading;
    }
    reading.span = span / picture.surface().diameter();
    reading.bend = (end.x - span) / span;
    if (std::abs(reading.bend) < rules.turnThreshold) {
        reading.problem = "no bend to see";
        return reading;
    }
    reading.readable = true;
    return reading;
}

namespace {

// The fringe over a square of the mirror, sampled on a grid; cells outside the mirror are left
// out. Rows go up the mirror (increasing y), columns to the right.
class FringeGrid {
public:
    FringeGrid(const optics::Ronchigram& picture, const Window& window, int size)
        : size_(size), x0_(window.x0 - window.halfSize), y0_(window.y0 - window.halfSize),
          step_(2.0 * window.halfSize / (size - 1)), values_(std::size_t(size) * size),
          inside_(values_.size()) {
        for (int j = 0; j < size; ++j) {
            for (int i = 0; i < size; ++i) {
                const std::size_t k = index(i, j);
                inside_[k] = picture.surface().contains(x(i), y(j));
                values_[k] = inside_[k] ? picture.fringe(x(i), y(j)) : 0.0;
            }
        }
    }

    int size() const { return size_; }
    double x(double i) const { return x0_ + i * step_; }
    double y(double j) const { return y0_ + j * step_; }
    double value(int i, int j) const { return values_[index(i, j)]; }
    bool inside(int i, int j) const { return inside_[index(i, j)]; }
    bool cellInside(int i, int j) const {
        return i >= 0 && j >= 0 && i + 1 < size_ && j + 1 < size_ && inside(i, j) &&
               inside(i + 1, j) && inside(i, j + 1) && inside(i + 1, j + 1);
    }

private:
    std::size_t index(int i, int j) const { return std::size_t(j) * size_ + i; }
    int size_;
    double x0_, y0_, step_;
    std::vector<double> values_;
    std::vector<char> inside_;
};

struct Point {
    double x, y;
};

// Edges of a grid cell, and the corners (di, dj) at either end of each.
enum Edge { kBottom, kRight, kTop, kLeft };
constexpr int kEdgeCorners[4][2][2] = {
    {{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{0, 1}, {1, 1}}, {{0, 0}, {0, 1}}};

// Follows the line where the fringe equals `level` from the cell (i, j), entered through
// `entry`, cell to cell (marching squares), until it leaves the grid or the mirror. The points
// are the line's crossings with the cell edges.
std::vector<Point> followLine(const FringeGrid& grid, double level, int i, int j, Edge entry,
                              std::vector<char>* bottomEdgesReached) {
    std::vector<Point> line;
    const auto above = [&](int ci, int cj) { return grid.value(ci, cj) > level; };
    const auto crosses = [&](int ci, int cj, int edge) {
        const auto& c = kEdgeCorners[edge];
        return above(ci + c[0][0], cj + c[0][1]) != above(ci + c[1][0], cj + c[1][1]);
    };
    const auto crossing = [&](int ci, int cj, int edge) {
        const auto& c = kEdgeCorners[edge];
        const double v0 = grid.value(ci + c[0][0], cj + c[0][1]);
        const double v1 = grid.value(ci + c[1][0], cj + c[1][1]);
        const double t = (level - v0) / (v1 - v0);
        return Point{grid.x(ci + c[0][0] + t * (c[1][0] - c[0][0])),
                     grid.y(cj + c[0][1] + t * (c[1][1] - c[0][1]))};
    };
    line.push_back(crossing(i, j, entry));
    const int limit = 8 * grid.size() * grid.size();
    for (int steps = 0; steps < limit && grid.cellInside(i, j); ++steps) {
        int exit = -1;
        const bool saddle = crosses(i, j, kBottom) && crosses(i, j, kRight) &&
                            crosses(i, j, kTop) && crosses(i, j, kLeft);
        if (saddle) {
            // Which pair of opposite corners the middle of the cell sides with decides how the
            // two line pieces through the cell pair up.
            const double middle = 0.25 * (grid.value(i, j) + grid.value(i + 1, j) +
                                          grid.value(i, j + 1) + grid.value(i + 1, j + 1));
            const bool withBottomLeft = (middle > level) == above(i, j);
            static constexpr int kPairCutCorners[4] = {kRight, kBottom, kLeft, kTop};
            static constexpr int kPairOther[4] = {kLeft, kTop, kRight, kBottom};
            exit = withBottomLeft ? kPairCutCorners[entry] : kPairOther[entry];
        } else {
            for (int edge = 0; edge < 4; ++edge)
                if (edge != entry && crosses(i, j, edge))
                    exit = edge;
        }
        if (exit < 0)
            break;
        line.push_back(crossing(i, j, exit));
        switch (exit) {
        case kBottom:
            if (j == 0 && bottomEdgesReached)
                (*bottomEdgesReached)[i] = 1;
            --j, entry = kTop;
            break;
        case kRight:
            ++i, entry = kLeft;
            break;
        case kTop:
            ++j, entry = kBottom;
            break;
        case kLeft:
            --i, entry = kRight;
            break;
        }
    }
    return line;
}

// The x where the undisturbed picture's fringe equals `target` on row y, from a guess: the
// undisturbed bands are nearly straight and evenly spaced, so steps along the known slope of
// the fringe converge at once.
double undisturbedX(const optics::Ronchigram& undisturbed, double target, double y, double x,
                    double fringeSlope) {
    for (int i = 0; i < 8; ++i) {
        const double step = (undisturbed.fringe(x, y) - target) / fringeSlope;
        x -= step;
        if (std::abs(step * fringeSlope) < 1e-9)
            break;
    }
    return x;
}

// A point of a band middle and how far, in bands, it lies from that band's undisturbed course.
struct Shifted {
    Point at;
    double reference;
    double shift;
};

} // namespace

DefectReading readDefect(const optics::Ronchigram& picture, const optics::Ronchigram& undisturbed,
                         const Window& window, const ReadingRules& rules) {
    DefectReading reading;
    const double diameter = picture.surface().diameter();
    // One band (bright middle to bright middle) where the bands are undisturbed.
    const double band = std::abs(bandOneOnCentreRow(undisturbed, bandOneTarget(undisturbed),
                                                    undisturbed.surface().apertureRadius()));
    if (std::isnan(band)) {
        reading.problem = "band 1 lies beyond the rim";
        return reading;
    }
    // Periods per millimetre across the undisturbed bands, signed.
    const double fringeSlope =
        (undisturbed.fringe(band, 0.0) - undisturbed.fringe(-band, 0.0)) / (2.0 * band);
    const auto shifted = [&](Point p, double target) {
        const double reference = undisturbedX(undisturbed, target, p.y, p.x, fringeSlope);
        return Shifted{p, reference, (p.x - reference) / band};
    };

    const FringeGrid grid(picture, window, 121);
    const int n = grid.size();
    for (int j = 0; j < n && !reading.folded; ++j)
        for (int i = 0; i + 1 < n; ++i)
            if (grid.inside(i, j) && grid.inside(i + 1, j) &&
                (grid.value(i + 1, j) - grid.value(i, j)) * fringeSlope < 0.0)
                reading.folded = true;

    // The point of largest displacement on the band middles that the grating at `nudge` shows,
    // or on band middle `only` alone (m of its level m / 2 + nudge) when one is given. Each band
    // middle is followed from where it enters the square, undisturbed, at the top (and, if it did
    // not come through, at the bottom): closed rings that the defect makes belong to no band and
    // move none. `found`, where given, is set to the m of the band middle where it lies.
    const auto largestOnBands = [&](double nudge, const int* only, int* found) {
        Shifted largest{{0.0, 0.0}, 0.0, 0.0};
        std::vector<char> bottomReached(std::size_t(n), 0);
        for (int pass = 0; pass < 2; ++pass) {
            const int j = pass == 0 ? n - 1 : 0;
            for (int i = 0; i + 1 < n; ++i) {
                if (!grid.inside(i, j) || !grid.inside(i + 1, j) || (pass == 1 && bottomReached[i]))
                    continue;
                // Band middles lie on every half period; a nudge of the grating moves them all.
                const double v0 = 2.0 * (grid.value(i, j) - nudge);
                const double v1 = 2.0 * (grid.value(i + 1, j) - nudge);
                // A cell that many band middles cross shows none of them to an eye; and past
                // 2^53 a step of one would not move m at all.
                if (!(std::abs(v1 - v0) < kMostBandsInACell))
                    continue;
                for (double m = std::ceil(std::min(v0, v1)); m < std::max(v0, v1); m += 1.0) {
                    if (only && int(m) != *only)
                        continue;
                    const double level = m / 2.0 + nudge;
                    const std::vector<Point> line =
                        pass == 0 ? followLine(grid, level, i, n - 2, kTop, &bottomReached)
                                  : followLine(grid, level, i, 0, kBottom, nullptr);
                    for (const Point& p : line) {
                        const Shifted s = shifted(p, level);
                        if (std::abs(s.shift) > std::abs(largest.shift)) {
                            largest = s;
                            if (found)
                                *found = int(m);
                        }
                    }
                }
            }
        }
        return largest;
    };

    // The grating is first set at a few positions over half a period, then nudged to and fro
    // about the best of them until the band that moves most runs over the defect's steepest
    // part: the eye keeps the largest displacement it sees.
    const int nudges = std::max(1, rules.gratingNudges);
    Shifted best{{0.0, 0.0}, 0.0, 0.0};
    int bestBand = 0;
    for (int k = 0; k < nudges; ++k) {
        const double nudge = 0.5 * k / nudges;
        int band = 0;
        const Shifted s = largestOnBands(nudge, nullptr, &band);
        if (k == 0 || std::abs(s.shift) > std::abs(best.shift)) {
            best = s;
            bestBand = band;
            reading.nudge = nudge;
        }
    }
    if (nudges > 1 && best.shift != 0.0) {
        const double golden = 0.5 * (std::sqrt(5.0) - 1.0);
        double low = reading.nudge - 0.5 / nudges, high = reading.nudge + 0.5 / nudges;
        const auto along = [&](double nudge) {
            const Shifted s = largestOnBands(nudge, &bestBand, nullptr);
            if (std::abs(s.shift) > std::abs(best.shift)) {
                best = s;
                reading.nudge = nudge;
            }
            return std::abs(s.shift);
        };
        double left = high - golden * (high - low), right = low + golden * (high - low);
        double leftValue = along(left), rightValue = along(right);
        for (int step = 0; step < 24; ++step) {
            if (leftValue >= rightValue) {
                high = right, right = left, rightValue = leftValue;
                left = high - golden * (high - low);
                leftValue = along(left);
            } else {
                low = left, left = right, leftValue = rightValue;
                right = low + golden * (high - low);
                rightValue = along(right);
            }
        }
    }
    const double bestShift = std::abs(best.shift);
    if (bestShift < rules.disturbThreshold) {
        reading.problem = "no displacement to see";
        return reading;
    }

    // The disturbed region: wherever a band middle, rings included, lies further from an
    // undisturbed course than the eye notices. Nudged to and fro, the grating sweeps band
    // middles over every point of the square: the one through a point is the middle at its own
    // fringe, displaced from its course by the difference between the undisturbed fringe there
    // and its own, over the fringe's change across a band. So the region is read off that
    // displacement at every point of the grid, its edge placed between neighbours where the
    // displacement passes the threshold, and not only where some band happens to pass. Without
    // the nudges, only the band middles of the one picture show it.
    double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    const auto include = [&](double x, double y) {
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
    };
    if (nudges > 1) {
        std::vector<double> over(std::size_t(n) * n, -1.0); // |shift| - threshold; -1 outside
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                if (grid.inside(i, j))
                    over[std::size_t(j) * n + i] =
                        std::abs((undisturbed.fringe(grid.x(i), grid.y(j)) - grid.value(i, j)) /
                                 (fringeSlope * band)) -
                        rules.disturbThreshold;
        const auto overAt = [&](int i, int j) { return over[std::size_t(j) * n + i]; };
        // Along rows and along columns: the disturbed points, and the threshold's crossings
        // between neighbours, placed in proportion.
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                if (!grid.inside(i, j))
                    continue;
                const double here = overAt(i, j);
                if (here > 0.0)
                    include(grid.x(i), grid.y(j));
                if (i + 1 < n && grid.inside(i + 1, j) && (here > 0.0) != (overAt(i + 1, j) > 0.0))
                    include(grid.x(i + here / (here - overAt(i + 1, j))), grid.y(j));
                if (j + 1 < n && grid.inside(i, j + 1) && (here > 0.0) != (overAt(i, j + 1) > 0.0))
                    include(grid.x(i), grid.y(j + here / (here - overAt(i, j + 1))));
            }
        }
    } else {
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i + 1 < n; ++i) {
                if (!grid.inside(i, j) || !grid.inside(i + 1, j))
                    continue;
                const double v0 = 2.0 * grid.value(i, j), v1 = 2.0 * grid.value(i + 1, j);
                for (double m = std::ceil(std::min(v0, v1)); m < std::max(v0, v1); m += 1.0) {
                    const double t = (m - v0) / (v1 - v0);
                    const Shifted s = shifted({grid.x(i + t), grid.y(j)}, m / 2.0);
                    if (std::abs(s.shift) > rules.disturbThreshold)
                        include(s.at.x, s.at.y);
                }
            }
        }
    }
    const double centreX = 0.5 * (left + right);
    reading.maxDeformation = bestShift;
    reading.extent = std::max(right - left, top - bottom) / diameter;
    // Bands spread apart when the band is pushed away from the middle of the disturbed region,
    // as seen where it has moved most: a band pushed far enough can start from across the middle,
    // where the bands fold.
    reading.wider = best.shift * (best.at.x - centreX) > 0.0;
    reading.atX = best.at.x;
    reading.atY = best.at.y;
    reading.readable = true;
    return reading;
}

} // namespace optics
