#pragma once

#include "photo/disc.h"

#include <QImage>
#include <QString>

#include <vector>

namespace photo {

// The bands' phase over the mirror's disc, read off the photograph: the grating crossing in
// periods (optics::Ronchigram::fringe's unit) up to a sign and a constant, on a square grid over
// the disc turned so that the grating's lines run along y, as discPicture() turns it.
struct PhaseMap {
    int size = 0;              // samples across the disc's diameter
    std::vector<float> fringe; // row by row (y down), NaN where not read
    // Sample (i, j) lies at x = (i + 0.5) * 2 / size - 1, y = (j + 0.5) * 2 / size - 1, in radii
    // of the disc, x across the grating's lines.
    double measuredRadius = 0; // the share of the radius read, across the lines (see below)
    double areaRead = 0;       // the share of the disc's area read

    float at(int i, int j) const { return fringe[std::size_t(j) * std::size_t(size) + i]; }
    double x(int i) const { return (i + 0.5) * 2.0 / size - 1.0; }
    double y(int j) const { return (j + 0.5) * 2.0 / size - 1.0; }
};

// `shear` is the grating's diffraction shear across the lines (wavelength times radius of
// curvature over the line pair), in radii: that much is left out from the rim across the lines,
// and where the bands close to under two shears a line pair, their first harmonic fades and
// comes back turned over, which the reading takes into account (0: no diffraction is looked for).
// A message in words (naming `fileName`, saying why and what to change at the tester) where the
// bands cannot be read: unresolved, too few or too many, too little contrast, the disc cut by the
// frame. Where the phase's slope across the lines changes sign (the bands close into loops) the
// parts about the turn are left out, and so is the phase where the first harmonic fades; of the
// parts the reading can join up only the largest is given; where that is less than a fifth of
// the disc, it too is refused. Left out as well: two of the photograph's pixels inside the rim
// all round, and rows that hold less than one and a half line pairs. `measuredRadius` is how far
// out from the centre the middle rows are read, on the side they reach farther. The disc is read
// at no more than 320 samples across, whatever the photograph's size.
Result<PhaseMap> readPhase(const QImage& image, const Circle& disc, double bands, double shear,
                           const QString& fileName);

} // namespace photo
