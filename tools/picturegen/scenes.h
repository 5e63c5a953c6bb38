#pragma once

#include "canvas.h"

#include <QPolygonF>

// Helpers shared by the pictures: standard test set-ups, measurements taken from the band model,
// and the recurring marks drawn over a Ronchigram.
namespace picturegen {

// The mirror most pictures show: 200 mm across, f/5, seen through a 100 line-pair-per-inch grating.
constexpr double kDiameter = 200.0;
constexpr double kAperture = kDiameter / 2.0;
constexpr double kRadius = 2000.0;
constexpr double kPeriod = 0.254;

// The offset of the standard grating that shows `linePairs` across a sphere of this radius.
double offsetFor(double linePairs, bool inside, double radius = kRadius, double period = kPeriod);

// The standard mirror with overall spherical aberration: an r⁴ term that puts the rim's centre
// of curvature `shift` millimetres beyond the vertex's, so that the rim is low, as on a
// paraboloid.
optics::Surface aberratedSphere(double shift);

// The information book's worked example of spherical aberration, whose band 1 is read for its
// bend a and span b: the standard mirror with overall spherical aberration, inside its centre of
// curvature, as its picture shows it.
optics::Ronchigram bendAmountExample();

// The x on row y where the middle of fringe `target` lies, searching outwards from the centre
// line on the side of `side` (-1 left, +1 right); NaN if it does not reach that row.
double fringeX(const optics::Ronchigram& r, double target, double y, int side);

// The lowest point (most negative y) of fringe `target` on the side `side`, a little inside the
// rim: where a band ends at the lower edge.
QPointF fringeLowerEnd(const optics::Ronchigram& r, double target, int side,
                       double rimMargin = 0.03);

// The contour of fringe `target` from row yFrom to row yTo as picture points.
QPolygonF fringeContour(const optics::Ronchigram& r, const MirrorView& view, double target,
                        int side, double yFrom, double yTo, int steps = 80);

// Draws the mirror's rim as a thin circle.
void drawRim(Canvas& c, const MirrorView& view, double aperture, int width = 1);

// A label on a white (or, in white ink, black) patch, so it reads over bands and stipple.
void boxedLabel(Canvas& c, QPointF centre, const QString& text, int pixelSize, bool bold = false);

// A Ronchigram disc in one call.
void drawDisc(Canvas& c, const optics::Ronchigram& r, QPointF centre, double radiusPx,
              const BandStyle& style = {});

} // namespace picturegen
