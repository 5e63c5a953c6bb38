#pragma once

#include "measure/pipeline.h"

#include <QImage>

// The measurement's pictures, all of the disc as the band phase was read (turned so that the
// grating's lines run up and down), square, `size` picture pixels across and drawn at `scale`
// image pixels to the picture pixel.
namespace measure {

struct MeasurePictures {
    QImage photograph; // the photograph, the parts of the disc not read shaded
    QImage fitted;     // the bands the fitted surface shows, traced
    QImage difference; // the band phase read less the fitted one, in colour; see differenceRange
    QImage nulled;     // the photograph's bands against the target: a perfect mirror's straight
    // The difference's colours run from blue at -differenceRange to red at +differenceRange,
    // in line pairs.
    double differenceRange = 0.0;
};

// The four pictures of a photograph measured; none where it was not.
MeasurePictures drawPictures(const QImage& image, const PhotoResult& result,
                             const core::MeasureSetup& setup, int size, int scale = 1);

// The nulled picture alone, for another target.
QImage nulledPicture(const QImage& image, const PhotoResult& result,
                     const core::MeasureSetup& setup, int size, int scale = 1);

// The colour the difference picture gives a difference of `share` of its range, -1 to 1.
QColor differenceColour(double share);

} // namespace measure
