#include "optics/kind.h"

#include "optics/diffraction.h"
#include "optics/ronchigram.h"

#include <cmath>

namespace optics {

double Setup::offset() const {
    return offsetForLinePairs(Surface(kDiameter, radius()), period, linePairs, inside);
}

ReadingRules Setup::rules() const {
    ReadingRules rules;
    rules.shear = gratingShear(wavelength, radius(), period);
    return rules;
}

void markBandOne(ReadingMarks& marks, double bandWidth, double deviation) {
    // Band 1 runs twice the band width from the centre in radii, and its ends lie `deviation`
    // band widths beyond.
    marks.straightCourse = 2.0 * std::abs(bandWidth);
    marks.bandEnd = 2.0 * std::abs(bandWidth) * (1.0 + deviation);
}

} // namespace optics
