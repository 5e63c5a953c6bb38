#include "optics/families.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The isolated defect: a cos² hill or hollow of the entered extent at the centre, W / 2 of surface
// high. Its shape is its width, a fraction of the diameter, shown by the extent read off the
// picture against the undisturbed one.
namespace optics {

namespace {

// The isolated defect gives no band width. A band's displacement in bands hardly depends on how
// many bands there are (only as far as the grating's distance from the centre of curvature adds
// to the radius), but too few fold over the defect: unless the tester's own number is known, the
// bands are drawn at least this many line pairs across, and more where the readings ask for it.
constexpr double kDefectLinePairs = 10.0;
// Nor more than this: a picture some hundreds of pixels across shows no finer bands, and readings
// that ask for more (a displacement of many bands over a speck) draw no picture worth reading.
constexpr double kMostDefectLinePairs = 200.0;

// Line pairs across the diameter that keep a cos² defect of `extent` (a fraction of the diameter)
// displacing the bands by `bands` from folding them: its steepest change of displacement, 2 pi
// bands over the extent, stays below two thirds of the sphere's own band gradient.
double unfoldedLinePairs(double bands, double extent) {
    return std::clamp(1.5 * 2.0 * M_PI * std::abs(bands) / extent, kDefectLinePairs,
                      kMostDefectLinePairs);
}

// The square around the defect beyond which its picture is the undisturbed one.
Window defectWindow(double extent) {
    return {0.0, 0.0, extent * kDiameter / 2.0};
}

DefectReading readingsOf(const Family& family, double W) {
    return readDefect(family.picture(W), family.picture(0.0), defectWindow(family.shape()));
}

class DefectKind final : public Kind {
public:
    const core::Estimate& estimate() const override { return core::kIsolatedDefect; }
    bool takesLinePairs() const override { return true; }

    Shape shapeOf(const core::Readings& readings, double counted) const override {
        const auto [K, SpanFraction] = core::cellsOf<2>(readings);
        const Shape shape = reshaped({}, std::abs(SpanFraction));
        return {shape.value, counted > 0.0 ? counted : unfoldedLinePairs(K, shape.value)};
    }
    Shape reshaped(const Shape& shape, double value) const override {
        return {std::clamp(value, 0.001, 1.0), shape.linePairs};
    }
    Surface surface(const Setup& setup, const Shape& shape, const core::Readings&,
                    double W) const override {
        const double height = W * setup.wavelength / 2.0; // of the surface, millimetres
        Surface s(kDiameter, setup.radius());
        s.add(roundHill(kDiameter / 2.0, shape.value, height));
        return s;
    }

    double aimedReading(const core::Readings& readings) const override {
        const auto [K, SpanFraction] = core::cellsOf<2>(readings);
        const auto [wider] = core::choicesOf<1>(readings);
        return wider != 0.0 ? -std::abs(K) : std::abs(K);
    }
    double readingOf(const Family& family, double W) const override {
        const DefectReading r = readingsOf(family, W);
        if (r.folded && !family.drawnAsSeen())
            return std::numeric_limits<double>::quiet_NaN();
        if (!r.readable)
            return 0.0; // a displacement too small for the eye
        return r.wider ? -r.maxDeformation : r.maxDeformation;
    }
    double aimedShapeReading(const core::Readings& readings) const override {
        return std::abs(core::cellsOf<2>(readings)[1]);
    }
    double shapeReadingOf(const Family& family, double W) const override {
        const DefectReading r = readingsOf(family, W);
        return r.readable && (!r.folded || family.drawnAsSeen())
                   ? r.extent
                   : std::numeric_limits<double>::quiet_NaN();
    }
    // With the displacement held, a cos² defect's picture only scales with its width, and its
    // extent with it; so does the height that keeps the displacement.
    double movedShape(double value, double seen, double aimed) const override {
        return value * aimed / seen;
    }
    double movedGuess(double guess, double before, double after) const override {
        return guess * (after / before);
    }

    ReadingMarks marks(const core::Readings& readings) const override {
        ReadingMarks marks;
        // The extent is a fraction of the diameter.
        marks.circles.push_back(std::abs(core::cellsOf<2>(readings)[1]));
        return marks;
    }
    std::string bothNotGiven() const override {
        return "No error of this kind gives back both the extent and the displacement you read.";
    }
};

} // namespace

const Kind& defectKind() {
    static const DefectKind kind;
    return kind;
}

} // namespace optics
