#pragma once

#include "photo/load.h"

#include <QPointF>

namespace photo {

// The mirror's disc in a photograph, in the photograph's pixels: pixel (x, y) spans x to x + 1
// and y to y + 1, y down.
struct Circle {
    QPointF centre;
    double radius = 0.0;
};

// The illuminated disc of `image`: a circle fitted to the edge where the bright bands meet the dark
// background, found wherever the disc stands out from it, whole inside the picture. The message
// names `fileName` and asks for the rim to be clicked instead.
Result<Circle> findDisc(const QImage& image, const QString& fileName);

// The circle through three points clicked on the rim; none when they lie on one line within a
// pixel.
Result<Circle> circleThrough(QPointF a, QPointF b, QPointF c);

} // namespace photo
