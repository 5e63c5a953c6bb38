#pragma once

#include "photo/disc.h"

namespace photo {

// The bands' direction is an angle in degrees, 0 to 180 (not included), of a line along the bands
// from the photograph's x axis turning towards its y axis: clockwise on screen, as y points down.
// In the traced picture the grating's lines run along y, and so do the bands: 90°.
inline constexpr double kTracedBands = 90.0;

// The bands' direction inside `disc`, from the orientation of the brightness gradient across
// their edges. None when the disc shows no clear bands (it is evenly lit, or its bands run every
// way); the message names `fileName` and asks for two clicks along a band instead.
Result<double> findBands(const QImage& image, const Circle& disc, const QString& fileName);

// The direction of the line through two points clicked along one band; none when they are less
// than a pixel apart.
Result<double> bandsThrough(QPointF a, QPointF b);

} // namespace photo
