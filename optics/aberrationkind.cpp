#include "optics/families.h"

#include <algorithm>
#include <cmath>

// Spherical aberration: the conic whose departure at the rim from its vertex sphere is W / 2 of
// surface. Its shape is the number of line pairs across the sphere, shown by band 1's span.
namespace optics {

namespace {

// The conic constant whose sag at the rim lies `departure` above the vertex sphere's.
double conicForRimDeparture(double a, double R, double departure) {
    const double sphere = a * a / (R * (1.0 + std::sqrt(1.0 - a * a / (R * R))));
    const double q = a * a / (R * (sphere + departure)) - 1.0;
    return (1.0 - q * q) * R * R / (a * a) - 1.0;
}

class AberrationKind final : public Kind {
public:
    const core::Estimate& estimate() const override { return core::kSphericalAberration; }
    bool takesLinePairs() const override { return false; }

    Shape shapeOf(const core::Readings& readings, double) const override {
        const double linePairs = 1.0 / std::abs(core::cellsOf<2>(readings)[0]);
        return {linePairs, linePairs}; // as read: only a moved shape is held to half a line pair
    }
    Shape reshaped(const Shape&, double value) const override {
        const double linePairs = std::max(value, 0.5);
        return {linePairs, linePairs};
    }
    Surface surface(const Setup& setup, const Shape&, const core::Readings&,
                    double W) const override {
        const double height = W * setup.wavelength / 2.0; // of the surface, millimetres
        return Surface(kDiameter, setup.radius(),
                       conicForRimDeparture(kDiameter / 2.0, setup.radius(), height));
    }

    double aimedReading(const core::Readings& readings) const override {
        const auto [sig, Ko] = core::cellsOf<2>(readings);
        const auto [inwards] = core::choicesOf<1>(readings);
        return inwards != 0.0 ? -std::abs(Ko) : std::abs(Ko);
    }
    double readingOf(const Family& family, double W) const override {
        return bandOneEndDeviation(family.picture(W), family.rules());
    }
    double aimedShapeReading(const core::Readings& readings) const override {
        return std::abs(core::cellsOf<2>(readings)[0]);
    }
    double shapeReadingOf(const Family& family, double W) const override {
        return bandOneSpan(family.picture(W)) / kDiameter;
    }
    // The span goes as one over the line pairs.
    double movedShape(double value, double seen, double aimed) const override {
        return value * seen / aimed;
    }
    double movedGuess(double guess, double, double) const override { return guess; }

    ReadingMarks marks(const core::Readings& readings) const override {
        ReadingMarks marks;
        markBandOne(marks, core::cellsOf<2>(readings)[0], aimedReading(readings));
        return marks;
    }
    std::string bothNotGiven() const override {
        return "No error of this kind gives back both the span and the bend you read: band 1 "
               "ends so near the rim that the grating's diffraction hides what is left of its "
               "bend. More bands, with the grating further from the centre of curvature, bring "
               "band 1 in from the rim.";
    }
};

} // namespace

const Kind& aberrationKind() {
    static const AberrationKind kind;
    return kind;
}

} // namespace optics
