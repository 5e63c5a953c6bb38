#pragma once

#include "core/estimates.h"
#include "optics/kind.h"
#include "optics/reader.h"
#include "optics/ronchigram.h"

#include <optional>
#include <string>

// The surface each estimate describes, and the error of that kind whose traced picture, read as
// the help teaches, gives back a tester's readings.
//
// The essential data fix the test (F-number, grating spacing, inside or outside), the reference
// band width fixes the number of bands and so the grating's distance, and the mirror's size drops
// out of the pattern. Each estimate's kind (kind.h) assumes one family of surfaces with one free
// amplitude, the wave error W in waves of wavefront (positive: a high surface), and a shape.
namespace optics {

// One estimate's family for the readings of a calculation: the set-up, and the surface and its
// traced picture for any wave error.
class Family {
public:
    // `linePairs` is the number of line pairs the tester sees across the mirror, where known
    // (0 where not). The turned edge and spherical aberration read it off band 1 anyway; an
    // isolated defect's pictures are then drawn with it, as the tester saw them, bands folded
    // into rings and all. Without it a defect is drawn with enough bands not to fold.
    // `rules` are how the tester's eye took the readings, and how the family's pictures are read
    // to give them back; by default the set-up's own (Setup::rules()).
    Family(const Kind& kind, const core::EssentialData& essential, const core::Readings& readings,
           double linePairs = 0.0, std::optional<ReadingRules> rules = std::nullopt);

    const Kind& kind() const { return *kind_; }
    const core::Readings& readings() const { return readings_; }
    const Setup& setup() const { return setup_; }
    const ReadingRules& rules() const { return rules_; }
    Surface surface(double W) const;
    Ronchigram picture(double W) const;

    // The reading a match aims at, from the tester's readings: the turned edge's deviation at the
    // rim and the spherical aberration's bend, in bands of band 1 against its straight course,
    // the defect's largest displacement in bands; negative where band 1 turns towards band 0 or
    // the bands spread around the defect.
    double aimedReading() const { return kind_->aimedReading(readings_); }
    // The same reading taken off the picture of the wave error W; NaN where it cannot be taken
    // (band 1 beyond the rim; bands folded into rings, unless the pictures are drawn as the tester
    // saw them).
    double readingOf(double W) const { return kind_->readingOf(*this, W); }

    // The family's shape besides its amplitude, as its kind says, and the reading that shows it.
    // A shape is first what the tester read; the reader then sees it a little differently, and
    // match() moves it until the reading comes back.
    double shape() const { return shape_.value; }
    void setShape(double shape);
    double aimedShapeReading() const { return kind_->aimedShapeReading(readings_); }
    double shapeReadingOf(double W) const { return kind_->shapeReadingOf(*this, W); }
    // How closely the search gives back the shape reading.
    double shapeResolution() const;
    // True when the pictures are drawn with the line pairs the tester saw.
    bool drawnAsSeen() const { return asSeen_; }
    // What the readings put on the mirror, with the set-up's grating shear.
    ReadingMarks marks() const;

private:
    const Kind* kind_; // a copy of a family stays of the same kind
    core::Readings readings_;
    Setup setup_;
    ReadingRules rules_;
    Shape shape_;
    bool asSeen_ = false;
};

// The outcome of a search for the error that gives back the readings.
struct Match {
    bool found = false;
    double W = 0.0;     // waves of wavefront
    double shape = 0.0; // the family's shape that gives back the readings (Family::shape)
    std::string why;    // when none is found, in words for the tester
};

// The wave error of the estimate's family whose traced picture, read as the help teaches, gives
// back the readings: the turned edge's deviation at the rim, the spherical aberration's bend,
// the defect's largest displacement. `roughW` is the estimate's own answer, whose sign says on
// which side to look. `linePairs`, where known, is the number of line pairs the tester sees
// across the mirror (see Family): with it a defect whose bands fold into rings is matched on the
// tester's own picture, or refused where the rings hide how far the bands move.
Match match(const Kind& kind, const core::EssentialData& essential, const core::Readings& readings,
            double roughW, double linePairs = 0.0,
            std::optional<ReadingRules> rules = std::nullopt);
// The same from the family of the readings, as it was made for them.
Match match(Family family, double roughW);

} // namespace optics
