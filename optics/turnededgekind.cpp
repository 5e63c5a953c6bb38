#include "optics/families.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The turned edge: a sphere whose edge falls from the good fraction with the chosen shape's power
// (2, 3 or 4), W of wavefront and W / 2 of surface deep at the rim. Its shape is the edge's start,
// a fraction of the radius, shown by the good fraction read off the picture; the band width read
// sets the line pairs.
namespace optics {

namespace {

class TurnedEdgeKind final : public Kind {
public:
    const core::Estimate& estimate() const override { return core::kTurnedEdge; }
    bool takesLinePairs() const override { return false; }

    Shape shapeOf(const core::Readings& readings, double) const override {
        const auto [p1, Ko, sig] = core::cellsOf<3>(readings);
        return reshaped({.linePairs = 1.0 / std::abs(sig)}, p1);
    }
    Shape reshaped(const Shape& shape, double value) const override {
        return {std::clamp(value, 0.0, 0.99), shape.linePairs};
    }
    Surface surface(const Setup& setup, const Shape& shape, const core::Readings& readings,
                    double W) const override {
        const auto [power, inwards] = core::choicesOf<2>(readings);
        const double height = W * setup.wavelength / 2.0; // of the surface, millimetres
        Surface s(kDiameter, setup.radius());
        s.add(turnedEdge(kDiameter / 2.0, shape.value, -height, power));
        return s;
    }

    double aimedReading(const core::Readings& readings) const override {
        const auto [p1, Ko, sig] = core::cellsOf<3>(readings);
        const auto [power, inwards] = core::choicesOf<2>(readings);
        return inwards != 0.0 ? -std::abs(Ko) : std::abs(Ko);
    }
    double readingOf(const Family& family, double W) const override {
        return bandOneEndDeviation(family.picture(W), family.rules());
    }
    double aimedShapeReading(const core::Readings& readings) const override {
        return core::cellsOf<3>(readings)[0];
    }
    double shapeReadingOf(const Family& family, double W) const override {
        const EdgeReading r = readTurnedEdge(family.picture(W), family.rules());
        return r.readable ? r.goodFraction : std::numeric_limits<double>::quiet_NaN();
    }
    // The start moves with the good fraction seen.
    double movedShape(double value, double seen, double aimed) const override {
        return value + aimed - seen;
    }
    double movedGuess(double guess, double, double) const override { return guess; }

    ReadingMarks marks(const core::Readings& readings) const override {
        const auto [p1, Ko, sig] = core::cellsOf<3>(readings);
        ReadingMarks marks;
        marks.circles.push_back(std::abs(p1));
        markBandOne(marks, sig, aimedReading(readings));
        return marks;
    }
    std::string bothNotGiven() const override {
        return "No error of this kind gives back both the good fraction and the turn you read.";
    }
};

} // namespace

const Kind& turnedEdgeKind() {
    static const TurnedEdgeKind kind;
    return kind;
}

} // namespace optics
