#pragma once

#include "optics/ronchigram.h"

#include <vector>

// The band pattern as a picture: the mirror seen square-on through the grating, pixel by pixel.
namespace optics {

// Where the mirror lies in a picture: the picture position of its centre and the scale. Picture
// positions are in pixels from the top-left corner, y down; the mirror's y points up.
struct PixelView {
    double centreX = 0.0;
    double centreY = 0.0;
    double pixelsPerMm = 1.0;
};

// The tone at picture position (x, y), a pixel's centre.
Tone toneAt(const Ronchigram& ronchigram, const PixelView& view, double x, double y);

// A square picture of the whole mirror, `size` pixels across at its normal size and `size` times
// `scale` image pixels across as drawn, the mirror's disc filling it. Tones row by row from the
// top-left corner, each worked out at its image pixel's centre: at scale 2 the bands are traced
// again in finer detail, not enlarged.
std::vector<Tone> traceDisc(const Ronchigram& ronchigram, int size, int scale = 1);

} // namespace optics
