#pragma once

#include "core/measuresetup.h"
#include "optics/measure.h"
#include "photo/disc.h"
#include "photo/phase.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

// A mirror measured from a photograph of its Ronchigram, from the file to the numbers: the
// photograph opened, its disc and bands' direction found, the band phase read, the surface fitted
// and reported. The command-line tool and the measurement window both go this way.
namespace measure {

// What came of one photograph: the report, or why there is none.
struct PhotoResult {
    QString name; // the file's name alone, as messages give it
    QString why;  // in words, where the mirror could not be measured
    std::optional<photo::Circle> disc;
    double bands = 0.0; // their direction, as photo/bands.h counts it
    photo::PhaseMap phase;
    std::optional<optics::MirrorReport> report;

    bool measured() const { return report.has_value(); }
};

// The margin left out from the rim across the grating's lines, in radii of the disc: one
// diffraction shear, the test wavelength times the radius of curvature over the grating's period,
// within which a real grating's bands are distorted.
double rimMargin(const core::MeasureSetup& setup);

// The band phase as samples for the fit: at most about `most`, evenly spread over what was read.
std::vector<optics::PhaseSample> samplesOf(const photo::PhaseMap& phase, int most = 2500);

// Measures the mirror in the photograph at `path`, or in `image` named `name`; the set-up is one
// core::check() accepts. The disc and the bands' direction are looked for where not given.
PhotoResult measureFile(const core::MeasureSetup& setup, const QString& path);
PhotoResult measureImage(const core::MeasureSetup& setup, const QImage& image, const QString& name,
                         const std::optional<photo::Circle>& disc = std::nullopt,
                         std::optional<double> bands = std::nullopt);

} // namespace measure
