#pragma once

#include "photo/disc.h"

#include <QImage>

namespace photo {

// The disc of `image` as the traced picture shows its mirror: turned so that bands running at
// `bands` degrees (see bands.h) run along y, and scaled so that the disc fills a square `size`
// picture pixels across, drawn at `scale` image pixels to the picture pixel (its device pixel
// ratio), as estimate::bandImage draws the traced one. Outside the disc it is transparent. The
// image itself is left as it is.
QImage discPicture(const QImage& image, const Circle& disc, double bands, int size, int scale = 1);

// The turn, in degrees clockwise on screen, that brings bands at `bands` degrees along y: the
// smaller of the two, from -90 (not included) to 90.
double turnFor(double bands);

} // namespace photo
