/*
 * Describes a mirror face as a conic plus a list of small height errors, and gives its height and
 * slope at a point. The error shapes here are round: each supplies a radial profile and its
 * derivative, and RoundError turns these into a height and an x, y slope about a centre. The
 * factory functions scale fractions of the aperture radius to millimetres and hand back shared,
 * constant errors, which Surface::add collects. Surface then sums them, with the conic for the
 * full sag or without it for the error alone.
 */
#include "optics/surface.h"

#include <cmath>
#include <stdexcept>

namespace optics {

namespace {

// A height error that depends only on the distance rho from its centre (x0, y0).
class RoundError : public HeightError {
public:
    RoundError(double x0, double y0) : x0_(x0), y0_(y0) {}

    // x - 0 is x and the slope's parts are the radial slope times dx / rho and dy / rho, so a
    // centre on an axis mirrors exactly across it.
    Mirrors mirrors() const override { return {x0_ == 0.0, y0_ == 0.0}; }

    double height(double x, double y) const override { return profile(distance(x - x0_, y - y0_)); }

    Slope slope(double x, double y) const override {
        const double dx = x - x0_;
        const double dy = y - y0_;
        return slopeAt(dx, dy, distance(dx, dy));
    }

    // Finds rho once for both results, saving a square root per point. It uses the same helpers as
    // height() and slope(), so the values match theirs exactly.
    void heightAndSlope(double x, double y, double& height, Slope& slope) const override {
        const double dx = x - x0_;
        const double dy = y - y0_;
        const double rho = distance(dx, dy);
        height = profile(rho);
        slope = slopeAt(dx, dy, rho);
    }

protected:
    // A shape fills in these two. profileSlope must be the exact derivative of profile with
    // respect to rho, since traced rays follow the slope and nothing checks one against the other.
    virtual double profile(double rho) const = 0;
    virtual double profileSlope(double rho) const = 0;

private:
    // Mirror coordinates are millimetres, far from where hypot's guard against overflow matters.
    static double distance(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

    Slope slopeAt(double dx, double dy, double rho) const {
        // The direction dx / rho is 0 / 0 at the centre, so the slope there is taken as flat.
        if (rho == 0.0)
            return {};
        const double radial = profileSlope(rho);
        return {radial * dx / rho, radial * dy / rho};
    }

    double x0_;
    double y0_;
};

// Zero out to start_, then falling as a power of the fraction t of the way across width_. With
// start_ 80, width_ 20 and power 2, r = 90 gives t = 0.5, a height of -0.25 depth and a slope of
// -0.05 depth per millimetre.
class TurnedEdge : public RoundError {
public:
    TurnedEdge(double start, double width, double depth, double power)
        : RoundError(0.0, 0.0), start_(start), width_(width), depth_(depth), power_(power) {}

protected:
    double profile(double r) const override {
        return r <= start_ ? 0.0 : -depth_ * power((r - start_) / width_, power_);
    }
    double profileSlope(double r) const override {
        return r <= start_ ? 0.0
                           : -depth_ * power_ * power((r - start_) / width_, power_ - 1) / width_;
    }

private:
    // The shapes' whole powers by multiplication, a good deal quicker than std::pow.
    static double power(double t, double n) {
        // A whole power_ leaves power_ - 1 whole too, so the slope takes this quick path as well.
        // Power 0 gives 1 and a fractional power such as 2.5 falls through to std::pow.
        if (n == std::floor(n) && n >= 0 && n <= 8) {
            double product = 1.0;
            for (int i = 0; i < int(n); ++i)
                product *= t;
            return product;
        }
        return std::pow(t, n);
    }

    double start_, width_, depth_, power_;
};

// Falls from full height at the centre through half of it at half_ / 2 to nothing at half_. The
// slope also reaches zero there, so the hill meets the flat without a kink.
class CosineHill : public RoundError {
public:
    CosineHill(double halfWidth, double height)
        : RoundError(0.0, 0.0), half_(halfWidth), height_(height) {}

protected:
    double profile(double r) const override {
        if (r >= half_)
            return 0.0;
        const double c = std::cos(M_PI * r / (2.0 * half_));
        return height_ * c * c;
    }
    double profileSlope(double r) const override {
        return r >= half_ ? 0.0 : -height_ * std::sin(M_PI * r / half_) * M_PI / (2.0 * half_);
    }

private:
    double half_, height_;
};

// A parabola in r stands for the deeper sphere. The height is continuous at the junction, but the
// slope drops from 2 * depth_ / junction_ just inside to zero.
class CentralSphere : public RoundError {
public:
    CentralSphere(double junction, double depth)
        : RoundError(0.0, 0.0), junction_(junction), depth_(depth) {}

protected:
    double profile(double r) const override {
        return r >= junction_ ? 0.0 : -depth_ * (1.0 - (r * r) / (junction_ * junction_));
    }
    double profileSlope(double r) const override {
        return r >= junction_ ? 0.0 : 2.0 * depth_ * r / (junction_ * junction_);
    }

private:
    double junction_, depth_;
};

// The phase runs from -pi/2 to pi/2 across the zone, so height and slope both vanish at its
// borders. With centre 70 and half width 10, r = 75 has phase pi/4 and half the full height.
class RaisedZone : public RoundError {
public:
    RaisedZone(double centre, double halfWidth, double height)
        : RoundError(0.0, 0.0), centre_(centre), halfWidth_(halfWidth), height_(height) {}

protected:
    double profile(double r) const override {
        const double c = std::cos(phase(r));
        return std::abs(r - centre_) >= halfWidth_ ? 0.0 : height_ * c * c;
    }
    double profileSlope(double r) const override {
        if (std::abs(r - centre_) >= halfWidth_)
            return 0.0;
        return -height_ * std::sin(2.0 * phase(r)) * M_PI / (2.0 * halfWidth_);
    }

private:
    double phase(double r) const { return M_PI * (r - centre_) / (2.0 * halfWidth_); }
    double centre_, halfWidth_, height_;
};

// Has no cut-off: the height is 1/e of the peak at rho = radius_ and fades beyond without reaching
// an edge. Only this shape takes a centre off the axis, which costs it a mirror image.
class GaussianBump : public RoundError {
public:
    GaussianBump(double x0, double y0, double radius, double height)
        : RoundError(x0, y0), radius_(radius), height_(height) {}

protected:
    double profile(double rho) const override {
        return height_ * std::exp(-(rho * rho) / (radius_ * radius_));
    }
    double profileSlope(double rho) const override {
        return -2.0 * rho / (radius_ * radius_) * profile(rho);
    }

private:
    double radius_, height_;
};

// A Gaussian in the distance from the rim: the edge rolled off smoothly over a band of the
// mirror's width, flat on the rim itself.
class GaussianRollOff : public RoundError {
public:
    GaussianRollOff(double a, double width, double depth)
        : RoundError(0.0, 0.0), a_(a), width_(width), depth_(depth) {}

protected:
    double profile(double r) const override {
        const double t = (a_ - r) / width_;
        return -depth_ * std::exp(-t * t);
    }
    // The derivative of -t² along r is +2t / width_, because t shrinks towards the rim. It is zero
    // at r = a_, where the roll-off is flat.
    double profileSlope(double r) const override {
        const double t = (a_ - r) / width_;
        return 2.0 * t / width_ * profile(r);
    }

private:
    double a_, width_, depth_;
};

// Half way out the height is 1/16 of edge_, while the slope is 1/8 of its value at the rim.
class Quartic : public RoundError {
public:
    Quartic(double a, double edgeHeight) : RoundError(0.0, 0.0), a_(a), edge_(edgeHeight) {}

protected:
    double profile(double r) const override { return edge_ * std::pow(r / a_, 4); }
    double profileSlope(double r) const override { return 4.0 * edge_ * std::pow(r / a_, 3) / a_; }

private:
    double a_, edge_;
};

class EvenPolynomial : public RoundError {
public:
    EvenPolynomial(double a, std::vector<double> terms)
        : RoundError(0.0, 0.0), a_(a), terms_(std::move(terms)) {}

protected:
    // Horner's rule in rho², times rho⁴; the slope from the same sums.
    double profile(double r) const override {
        const double q = (r / a_) * (r / a_);
        double sum = 0.0;
        // Runs from the highest term down. Terms {c0, c1} give (c1 * q + c0) * q², which is c0
        // rho⁴ + c1 rho⁶; an empty list gives zero.
        for (auto term = terms_.rbegin(); term != terms_.rend(); ++term)
            sum = sum * q + *term;
        return sum * q * q;
    }
    double profileSlope(double r) const override {
        const double rho = r / a_, q = rho * rho;
        double sum = 0.0;
        // The index is unsigned, so it is tested before it is lowered and the loop ends after term
        // 0. Each factor 4 + 2i is the term's power brought down by differentiating, and the last
        // division by a_ turns a slope per rho into one per millimetre.
        for (std::size_t i = terms_.size(); i-- > 0;)
            sum = sum * q + double(4 + 2 * i) * terms_[i];
        return sum * q * rho / a_;
    }

private:
    double a_;
    std::vector<double> terms_;
};

} // namespace

Surface::Surface(double diameter, double radiusOfCurvature, double conic)
    : diameter_(diameter), radius_(radiusOfCurvature), conic_(conic) {
    if (diameter <= 0.0 || radiusOfCurvature <= 0.0)
        throw std::invalid_argument("mirror diameter and radius must be positive");
}

bool Surface::contains(double x, double y) const {
    // Compares squares, which needs no root; a point exactly on the rim counts as inside.
    return x * x + y * y <= apertureRadius() * apertureRadius();
}

// The pointer must not be null, as the sums below call through it unchecked. Copies of a Surface
// share their error objects, which is harmless to either because those are constant.
Surface& Surface::add(std::shared_ptr<const HeightError> error) {
    errors_.push_back(std::move(error));
    return *this;
}

Mirrors Surface::mirrors() const {
    // Starts from the conic's own symmetry, and an error can only take an image away; a single
    // off-axis bump is enough.
    Mirrors all{true, true};
    for (const auto& e : errors_) {
        const Mirrors one = e->mirrors();
        all.leftRight = all.leftRight && one.leftRight;
        all.topBottom = all.topBottom && one.topBottom;
    }
    return all;
}

double Surface::sag(double x, double y) const {
    double z;
    Slope slope;
    sagAndSlope(x, y, z, slope);
    return z;
}

void Surface::sagAndSlope(double x, double y, double& sag, Slope& slope) const {
    // The conic's sag r² / (R (1 + sqrt(1 - (1 + K) r² / R²))) and its slope
    // r / sqrt(R² - (1 + K) r²), split into x and y parts, share one root.
    const double r2 = x * x + y * y;
    // (1 + K) r² must stay below R² for this root to be real and not zero. For a paraboloid, K =
    // -1, it is simply R, giving a sag of r² / (2R).
    const double root = std::sqrt(radius_ * radius_ - (1.0 + conic_) * r2);
    // Adding the root to R, rather than subtracting it, keeps the digits of a small sag and needs
    // no division by 1 + K, which is zero for a paraboloid.
    const double conicSag = r2 / (radius_ + root);
    const double perRadius = 1.0 / root;
    // Summed in the order error() and errorSlope() sum them, so the values are theirs.
    double height = 0.0;
    Slope errorSlope;
    for (const auto& e : errors_) {
        double h;
        Slope s;
        e->heightAndSlope(x, y, h, s);
        height += h;
        errorSlope.dx += s.dx;
        errorSlope.dy += s.dy;
    }
    sag = conicSag + height;
    slope = {x * perRadius + errorSlope.dx, y * perRadius + errorSlope.dy};
}

Slope Surface::sagSlope(double x, double y) const {
    double z;
    Slope slope;
    sagAndSlope(x, y, z, slope);
    return slope;
}

// Leaves the conic out; only the added errors count, and with none the result is zero.
double Surface::error(double x, double y) const {
    double sum = 0.0;
    for (const auto& e : errors_)
        sum += e->height(x, y);
    return sum;
}

Slope Surface::errorSlope(double x, double y) const {
    Slope sum;
    for (const auto& e : errors_) {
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

std::shared_ptr<const HeightError> gaussianRollOff(double a, double width, double depth) {
    return std::make_shared<GaussianRollOff>(a, width * a, depth);
}

std::shared_ptr<const HeightError> roundHill(double a, double width, double height) {
    return std::make_shared<CosineHill>(width * a, height);
}

std::shared_ptr<const HeightError> sphericalAberration(double a, double edgeHeight) {
    return std::make_shared<Quartic>(a, edgeHeight);
}

std::shared_ptr<const HeightError> evenPolynomial(double a, std::vector<double> terms) {
    return std::make_shared<EvenPolynomial>(a, std::move(terms));
}

} // namespace optics
