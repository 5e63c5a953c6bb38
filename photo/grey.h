#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>

#include <vector>

// The photograph as the disc and band finders see it: its brightness, averaged over square blocks
// of pixels so that the finders' work does not grow with the camera's resolution.
namespace photo {

struct Grey {
    int width = 0;
    int height = 0;
    QPoint origin;             // the photograph's pixel at the top-left corner of the first block
    int step = 1;              // photograph pixels per block, across and down
    std::vector<float> values; // row by row, 0 (black) to 1 (white)

    float at(int x, int y) const { return values[std::size_t(y) * width + x]; }
    // A point given in blocks (the first block spans 0 to 1) in the photograph's pixels.
    QPointF toPhoto(QPointF p) const { return QPointF(origin) + p * step; }
    QPointF fromPhoto(QPointF p) const { return (p - QPointF(origin)) / step; }
};

// The brightness of the part `area` of `image`, in blocks of as few pixels as keep both sides
// within `largestSide` blocks. Brightness is a pixel's brightest channel, so that light of any
// colour counts as its strength.
Grey greyOf(const QImage& image, QRect area, int largestSide);

// Smooths with a 3 × 3 box, twice: close to a Gaussian of 1.15 blocks.
void smooth(Grey& grey);

// The brightness gradient of each block (Sobel, per block) away from the border.
struct Gradients {
    std::vector<float> x, y, magnitude;
};
Gradients gradientsOf(const Grey& grey);

// The gradient magnitude above which an edge counts: well above the typical (noise) magnitude and
// above a small share of the strongest edges, and at least two grey levels.
float edgeThreshold(const std::vector<float>& magnitude);

} // namespace photo
