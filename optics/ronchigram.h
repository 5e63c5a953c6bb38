#pragma once

#include "optics/surface.h"

// The Ronchi test as the program models it. Geometric rays are traced exactly from a point source
// that moves with the grating near the mirror's centre of curvature; a point of the mirror is
// bright or dark by where its reflected ray crosses the grating's line pairs. Diffraction is left
// out: the model holds while the bands are much wider than the grating's shear (wavelength times
// radius over period), and it draws neither the soft band edges nor the fine fringes along the rim
// that a real grating shows. optics/diffraction.h draws those; the reader keeps band ends a shear
// from the rim across the lines, where they are lost in them.
namespace optics {

// Where the ray from mirror point (x, y) meets the grating plane z = R + offset, measured across
// the grating lines (along x). The light source moves with the grating; offset < 0 is inside the
// centre of curvature, offset > 0 outside.
double crossingFirstOrder(const Surface& surface, double offset, double x, double y);
double crossingExact(const Surface& surface, double offset, double x, double y);
// The same with the source at `sourceOffset` from the centre of curvature and the grating at
// `gratingOffset`: a fixed source stays at the centre of curvature (0) while the grating moves.
double crossingExact(const Surface& surface, double sourceOffset, double gratingOffset, double x,
                     double y);

// Where the ray meets the grating plane both across the lines (x) and along them (y): the same
// trace from the point's height and slope, for a fit that turns the lines about the mirror.
struct Crossing {
    double x = 0.0;
    double y = 0.0;
};
Crossing crossingOfRay(double radiusOfCurvature, double sourceOffset, double gratingOffset,
                       double x, double y, double z, Slope slope);

// Line pairs across the diameter of a sphere: N = 2|d| D / (p R).
double linePairsAcross(double diameter, double radius, double period, double offset);

// The offset, inside (negative) or outside (positive), that shows a sphere of this size with
// `linePairs` line pairs across its diameter.
double offsetForLinePairs(const Surface& surface, double period, double linePairs, bool inside);

enum class Trace { FirstOrder, Exact };
enum class AxisBand { Bright, Dark };
enum class Tone : unsigned char { Outside, Bright, Dark };

// The band pattern of a surface seen through a grating of line-pair period `period`.
//
// A point is bright when floor(2u/p + phi) is even. phi = 1/2 puts the middle of a bright band on
// the axis (AxisBand::Bright) and phi = 3/2 the middle of a dark band.
class Ronchigram {
public:
    Ronchigram(Surface surface, double period, double offset, AxisBand axisBand = AxisBand::Bright,
               Trace trace = Trace::Exact);

    const Surface& surface() const { return surface_; }
    double period() const { return period_; }
    double offset() const { return offset_; }
    AxisBand axisBand() const { return axisBand_; }
    // The same test with `axisBand` on the axis: the grating's lines moved across by half a
    // period, as a tester's grating may stand.
    Ronchigram withAxisBand(AxisBand axisBand) const {
        Ronchigram moved = *this;
        moved.axisBand_ = axisBand;
        return moved;
    }

    // The grating crossing in periods, u / p. Whole numbers are the middles of the bands of the
    // kind that lies on the axis, half numbers the middles of the other kind.
    double fringe(double x, double y) const;

    // Counts half periods from the axis: stripe k is centred on fringe k / 2, so even stripes
    // share the tone of the axis band.
    int stripe(double x, double y) const;

    Tone tone(double x, double y) const;
    // The tone of a point inside the mirror whose fringe is known: tone(x, y) is
    // toneOfFringe(fringe(x, y)) there.
    Tone toneOfFringe(double fringe) const;

    // The x in [xFrom, xTo] on the row y where the fringe equals `target`, found by bisection;
    // NaN when the fringe does not pass through the target between the two ends.
    double solveRow(double target, double y, double xFrom, double xTo) const;

private:
    Surface surface_;
    double period_;
    double offset_;
    AxisBand axisBand_;
    Trace trace_;
};

} // namespace optics
