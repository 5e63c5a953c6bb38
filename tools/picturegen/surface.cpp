/*
 * Models a mirror as a conic of revolution plus a list of small height errors, and gives its
 * height and slope at a point. Surface computes the conic part in closed form and adds the sum of
 * its errors. A round error supplies a radial profile and its derivative, which the common base
 * turns into a height and an x, y slope; the two are coded separately and must be changed
 * together. The factory functions scale zone positions and widths from fractions of the aperture
 * radius to lengths, but take heights as they are.
 */
#include "surface.h"

#include <cmath>
#include <stdexcept>

namespace ronchi {

namespace {

// A height error that depends only on the distance rho from its centre (x0, y0).
class RoundError : public HeightError {
public:
    RoundError(double x0, double y0) : m_x0(x0), m_y0(y0) {}

    double height(double x, double y) const override {
        return profile(std::hypot(x - m_x0, y - m_y0));
    }

    Slope slope(double x, double y) const override {
        const double dx = x - m_x0;
        const double dy = y - m_y0;
        const double rho = std::hypot(dx, dy);
        // The centre has no radial direction and would divide 0 by 0; a profile that is smooth
        // there has zero slope anyway.
        if (rho == 0.0)
            return {};
        const double radial = profileSlope(rho);
        // The radial slope is split by direction: dx = 3, dy = 4 gives 0.6 and 0.8 of it.
        return {radial * dx / rho, radial * dy / rho};
    }

protected:
    virtual double profile(double rho) const = 0;
    virtual double profileSlope(double rho) const = 0;

private:
    double m_x0;
    double m_y0;
};

// Zero up to the start, then a fall that reaches the full depth at start + width. With start 80,
// width 20 and power 3, r = 90 is half way and has fallen by 1/8 of the depth. The test on r also
// keeps a negative base out of pow, which gives NaN for a fractional power.
class TurnedEdge : public RoundError {
public:
    TurnedEdge(double start, double width, double depth, double power)
        : RoundError(0.0, 0.0), m_start(start), m_width(width), m_depth(depth), m_power(power) {}

protected:
    double profile(double r) const override {
        return r <= m_start ? 0.0 : -m_depth * std::pow((r - m_start) / m_width, m_power);
    }
    double profileSlope(double r) const override {
        return r <= m_start
                   ? 0.0
                   : -m_depth * m_power * std::pow((r - m_start) / m_width, m_power - 1) / m_width;
    }

private:
    double m_start, m_width, m_depth, m_power;
};

// A parabolic hollow for positive depth: -depth at the centre, -0.75 depth half way out, 0 at the
// junction. The slope jumps there from 2 * depth / junction to 0, so the surface has a kink.
class CentralSphere : public RoundError {
public:
    CentralSphere(double junction, double depth)
        : RoundError(0.0, 0.0), m_junction(junction), m_depth(depth) {}

protected:
    double profile(double r) const override {
        return r >= m_junction ? 0.0 : -m_depth * (1.0 - (r * r) / (m_junction * m_junction));
    }
    double profileSlope(double r) const override {
        return r >= m_junction ? 0.0 : 2.0 * m_depth * r / (m_junction * m_junction);
    }

private:
    double m_junction, m_depth;
};

// A cos² hump whose phase runs from -π/2 to π/2 across the zone, so height and slope both fade to
// zero at its ends. Half way from crest to end the height is half. Without the range test the hump
// would repeat across the mirror.
class RaisedZone : public RoundError {
public:
    RaisedZone(double centre, double halfWidth, double height)
        : RoundError(0.0, 0.0), m_centre(centre), m_halfWidth(halfWidth), m_height(height) {}

protected:
    double profile(double r) const override {
        const double c = std::cos(phase(r));
        return std::abs(r - m_centre) >= m_halfWidth ? 0.0 : m_height * c * c;
    }
    double profileSlope(double r) const override {
        if (std::abs(r - m_centre) >= m_halfWidth)
            return 0.0;
        return -m_height * std::sin(2.0 * phase(r)) * M_PI / (2.0 * m_halfWidth);
    }

private:
    double phase(double r) const { return M_PI * (r - m_centre) / (2.0 * m_halfWidth); }
    double m_centre, m_halfWidth, m_height;
};

// Falls to 1/e, about 0.37 of the height, at one radius from its centre and has no cut-off, so it
// adds a little everywhere.
class GaussianBump : public RoundError {
public:
    GaussianBump(double x0, double y0, double radius, double height)
        : RoundError(x0, y0), m_radius(radius), m_height(height) {}

protected:
    double profile(double rho) const override {
        return m_height * std::exp(-(rho * rho) / (m_radius * m_radius));
    }
    double profileSlope(double rho) const override {
        return -2.0 * rho / (m_radius * m_radius) * profile(rho);
    }

private:
    double m_radius, m_height;
};

class Quartic : public RoundError {
public:
    Quartic(double a, double edgeHeight) : RoundError(0.0, 0.0), m_a(a), m_edge(edgeHeight) {}

protected:
    double profile(double r) const override { return m_edge * std::pow(r / m_a, 4); }
    double profileSlope(double r) const override {
        return 4.0 * m_edge * std::pow(r / m_a, 3) / m_a;
    }

private:
    double m_a, m_edge;
};

} // namespace

Surface::Surface(double diameter, double radiusOfCurvature, double conic)
    : m_diameter(diameter), m_radius(radiusOfCurvature), m_conic(conic) {
    if (diameter <= 0.0 || radiusOfCurvature <= 0.0)
        throw std::invalid_argument("mirror diameter and radius must be positive");
}

bool Surface::contains(double x, double y) const {
    return x * x + y * y <= apertureRadius() * apertureRadius();
}

// The pointer must not be null, for the sums call through it unchecked. Returning the surface lets
// calls be chained.
Surface& Surface::add(std::shared_ptr<const HeightError> error) {
    m_errors.push_back(std::move(error));
    return *this;
}

double Surface::sag(double x, double y) const {
    // This form has no division by 1 + K, so a paraboloid (K = -1) needs no special case: it gives
    // r² / 2R, or 4.17 mm for r = 100 and R = 1200. The root needs (1 + K) r² no larger than R²,
    // else the result is NaN.
    const double r2 = x * x + y * y;
    const double conicSag =
        r2 / (m_radius * (1.0 + std::sqrt(1.0 - (1.0 + m_conic) * r2 / (m_radius * m_radius))));
    return conicSag + error(x, y);
}

Slope Surface::sagSlope(double x, double y) const {
    // d(sag)/dr = r / sqrt(R² - (1 + K) r²), split into its x and y parts.
    const double r2 = x * x + y * y;
    // The factor r is left out here and comes back through x and y below, so the centre needs no
    // division by r.
    const double perRadius = 1.0 / std::sqrt(m_radius * m_radius - (1.0 + m_conic) * r2);
    const Slope e = errorSlope(x, y);
    return {x * perRadius + e.dx, y * perRadius + e.dy};
}

double Surface::error(double x, double y) const {
    double sum = 0.0;
    for (const auto& e : m_errors)
        sum += e->height(x, y);
    return sum;
}

Slope Surface::errorSlope(double x, double y) const {
    Slope sum;
    for (const auto& e : m_errors) {
        const Slope s = e->slope(x, y);
        sum.dx += s.dx;
        sum.dy += s.dy;
    }
    return sum;
}

std::shared_ptr<const HeightError> turnedEdge(double a, double start, double depth, double power) {
    return std::make_shared<TurnedEdge>(start * a, (1.0 - start) * a, depth, power);
}

std::shared_ptr<const HeightError> centralSphere(double a, double junction, double depth) {
    return std::make_shared<CentralSphere>(junction * a, depth);
}

std::shared_ptr<const HeightError> raisedZone(double a, double centre, double halfWidth,
                                              double height) {
    return std::make_shared<RaisedZone>(centre * a, halfWidth * a, height);
}

std::shared_ptr<const HeightError> bump(double a, double x0, double y0, double radius,
                                        double height) {
    return std::make_shared<GaussianBump>(x0 * a, y0 * a, radius * a, height);
}

std::shared_ptr<const HeightError> sphericalAberration(double a, double edgeHeight) {
    return std::make_shared<Quartic>(a, edgeHeight);
}

} // namespace ronchi
