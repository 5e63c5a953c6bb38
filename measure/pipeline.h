#pragma once

#include "core/measuresetup.h"
#include "optics/measure.h"
#include "optics/wavefront.h"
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

// What came of two photographs, the second with the grating (or the mirror) turned a quarter
// turn: each photograph's disc, bands and phase (their own reports left out), and the whole
// surface's report, or why there is none.
struct PairResult {
    PhotoResult first, second;
    optics::SecondTurn turn = optics::SecondTurn::Grating;
    QString why; // in words, naming the photograph at fault where one is
    std::optional<optics::PairReport> report;

    bool measured() const { return report.has_value(); }
    // Both names, as the report heads its block.
    QString names() const { return first.name + QStringLiteral(" + ") + second.name; }
};

// The two discs registered to each other, centre to centre and radius to radius, and the bands'
// directions checked: a quarter turn apart with the grating turned, the same with the mirror
// turned, within this many degrees; the discs' radii within this share of each other.
inline constexpr double kPairTurnTolerance = 10.0;
inline constexpr double kPairScaleTolerance = 0.05;
// Why the pair cannot be measured together, in words; empty where it can.
QString pairMismatch(const PhotoResult& first, const PhotoResult& second, optics::SecondTurn turn);

// Measures the mirror from both photographs (see PairResult); the set-up is one core::check()
// accepts, the same for both (the grating turned in its own plane, at the same distance).
PairResult measurePair(const core::MeasureSetup& setup, const QImage& first,
                       const QString& firstName, const QImage& second, const QString& secondName,
                       optics::SecondTurn turn);
PairResult measurePairFiles(const core::MeasureSetup& setup, const QString& firstPath,
                            const QString& secondPath, optics::SecondTurn turn);

} // namespace measure
