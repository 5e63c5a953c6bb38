/*
 * Turns a mirror's shape into the bands seen through a grating. A mirror point is traced, exactly
 * or to first order, to where its ray crosses the grating plane; that crossing over the period is
 * the fringe, and the fringe's stripe number gives the tone. Tone, stripe and row search all go
 * through fringe(), so they agree on where a band lies. A Ronchigram holds its own Surface, so
 * errors added later to the caller's do not reach it.
 */
#include "optics/ronchigram.h"

#include <cmath>
#include <limits>

namespace optics {

// Adds three small effects: the grating's offset, the conic's departure from a sphere and the
// errors' slope. With R 2000, offset -5 and x 100 the first gives +0.5 mm.
double crossingFirstOrder(const Surface& surface, double offset, double x, double y) {
    const double R = surface.radiusOfCurvature();
    const double r2 = x * x + y * y;
    return -(2.0 * offset / R) * x - (surface.conic() * r2 / (R * R)) * x -
           2.0 * R * surface.errorSlope(x, y).dx;
}

double crossingExact(const Surface& surface, double offset, double x, double y) {
    return crossingExact(surface, offset, offset, x, y);
}

double crossingExact(const Surface& surface, double sourceOffset, double gratingOffset, double x,
                     double y) {
    double z;
    Slope slope;
    surface.sagAndSlope(x, y, z, slope);
    return crossingOfRay(surface.radiusOfCurvature(), sourceOffset, gratingOffset, x, y, z, slope)
        .x;
}

Crossing crossingOfRay(double radiusOfCurvature, double sourceOffset, double gratingOffset,
                       double x, double y, double z, Slope slope) {
    const double source = radiusOfCurvature + sourceOffset;
    const double plane = radiusOfCurvature + gratingOffset;
    // The incoming ray from the source on the axis to the mirror point, reflected about the
    // normal (-dz/dx, -dy/dx, 1), to the grating plane. Neither needs normalising: only the
    // reflected ray's direction counts, and the normal's length is divided out once.
    const double ix = x, iy = y, iz = z - source;
    const double nx = -slope.dx, ny = -slope.dy;
    // Taking this multiple of the normal off the incoming ray reverses its part along the normal,
    // which is the reflection.
    const double across = 2.0 * (ix * nx + iy * ny + iz) / (nx * nx + ny * ny + 1.0);
    const double vx = ix - across * nx, vy = iy - across * ny;
    const double vz = iz - across;
    const double t = (plane - z) / vz;
    return {x + t * vx, y + t * vy};
}

double linePairsAcross(double diameter, double radius, double period, double offset) {
    return 2.0 * std::abs(offset) * diameter / (period * radius);
}

// Inverts linePairsAcross, so conic and errors do not count. Four line pairs at period 0.25,
// radius 2000 and diameter 200 need 4 * 0.25 * 2000 / 400 = 5 mm.
double offsetForLinePairs(const Surface& surface, double period, double linePairs, bool inside) {
    const double distance =
        linePairs * period * surface.radiusOfCurvature() / (2.0 * surface.diameter());
    return inside ? -distance : distance;
}

Ronchigram::Ronchigram(Surface surface, double period, double offset, AxisBand axisBand,
                       Trace trace)
    : surface_(std::move(surface)), period_(period), offset_(offset), axisBand_(axisBand),
      trace_(trace) {}

double Ronchigram::fringe(double x, double y) const {
    const double u = trace_ == Trace::Exact ? crossingExact(surface_, offset_, x, y)
                                            : crossingFirstOrder(surface_, offset_, x, y);
    return u / period_;
}

namespace {

// Adding a half centres stripe 0 on fringe 0, from -0.25 up to but not including 0.25. A plain
// cast instead of floor would put fringe -0.3 in stripe 0, not -1.
int stripeOf(double fringe) {
    return static_cast<int>(std::floor(2.0 * fringe + 0.5));
}

} // namespace

int Ronchigram::stripe(double x, double y) const {
    return stripeOf(fringe(x, y));
}

Tone Ronchigram::toneOfFringe(double fringe) const {
    const bool axisTone = stripeOf(fringe) % 2 == 0;
    const bool bright = axisTone == (axisBand_ == AxisBand::Bright);
    return bright ? Tone::Bright : Tone::Dark;
}

Tone Ronchigram::tone(double x, double y) const {
    if (!surface_.contains(x, y))
        return Tone::Outside;
    return toneOfFringe(fringe(x, y));
}

double Ronchigram::solveRow(double target, double y, double xFrom, double xTo) const {
    double lowValue = fringe(xFrom, y) - target;
    const double highValue = fringe(xTo, y) - target;
    if (lowValue * highValue > 0.0)
        return std::numeric_limits<double>::quiet_NaN();
    // Sixty halvings bring a 200 mm row below 1e-15 mm, so no tolerance test is needed.
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (xFrom + xTo);
        const double midValue = fringe(mid, y) - target;
        if ((midValue < 0.0) == (lowValue < 0.0)) {
            xFrom = mid;
            lowValue = midValue;
        } else {
            xTo = mid;
        }
    }
    return 0.5 * (xFrom + xTo);
}

} // namespace optics
