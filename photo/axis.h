#pragma once

#include "optics/ronchigram.h"
#include "photo/disc.h"

#include <QImage>

#include <optional>

namespace photo {

// The tone of the band on the mirror's axis in `image`: the band through the middle of `disc`,
// along the bands running at `bands` degrees (see bands.h). The brightness across the bands, over
// a strip through the middle, is taken against the bands' own rhythm there: the axis band is
// bright where the middle lies nearer the middle of a bright band than of a dark one. None where
// the disc shows no bands clear enough to tell.
std::optional<optics::AxisBand> findAxisBand(const QImage& image, const Circle& disc, double bands);

} // namespace photo
