#pragma once

#include "optics/ronchigram.h"

#include <string>

// Takes the readings the three estimates ask for off a traced Ronchigram, the way the help
// screens teach a careful tester to take them: from the middles of the bands, with band 0 centred
// on the mirror's axis. Band 1 is the next band of the same tone to the right of band 0.
namespace optics {

// Where the eye stops and how small a change it still notices.
struct ReadingRules {
    // Band ends are read on the circle this fraction of the radius inside the rim: the rim itself
    // is blurred by diffraction and the band's last stretch cannot be followed into it.
    double rimMargin = 0.01;
    // The grating's shear, in millimetres (wavelength times radius over period): its first orders
    // lay copies of the mirror shifted this far across the lines, and where they do not all cover
    // the mirror the bands are lost in their light. Band ends are read no nearer the rim than
    // this, measured across the lines. 0 leaves the rim margin alone.
    double shear = 0.0;
    // A band is seen to leave its straight line once it has moved this many bands away; a smaller
    // bend or turn is not seen at all.
    double turnThreshold = 0.05;
    // The start of an edge's turn is where the band's direction at that first visible departure
    // meets its straight course (a kink is seen where it is); without this, the first visible
    // departure itself.
    bool followTurnBack = true;
    // A band counts as disturbed by a defect where it has moved this many bands.
    double disturbThreshold = 0.05;
    // The grating is set at this many positions, evenly over half a period, then nudged to and
    // fro about the best of them until a band runs across the steepest part of a defect; the
    // largest displacement seen is kept, and the bands' sweep shows the whole disturbed region.
    // At one position the grating is not nudged at all: only that picture's bands are read.
    int gratingNudges = 4;
};

// Turned edge: the good fraction p1 (r/R), band 1's deviation at its end in bands, and the band
// 0-1 width as a fraction of the diameter.
struct EdgeReading {
    bool readable = false;
    std::string problem;       // why not, when not readable
    double goodFraction = 0.0; // p1
    double deviation = 0.0;    // signed: negative when the band ends closer to band 0
    double bandWidth = 0.0;    // sig
    bool closerAtEdge() const { return deviation < 0.0; }
};

// Spherical aberration: the band 0-1 span across the centre as a fraction of the diameter, and
// band 1's bend at its end as a fraction of that span.
struct AberrationReading {
    bool readable = false;
    std::string problem;
    double span = 0.0; // sig
    double bend = 0.0; // signed: negative when the band ends closer to band 0
    bool closerAtEdge() const { return bend < 0.0; }
};

// Isolated defect: the largest displacement of a band in bands, the extent of the disturbed
// region as a fraction of the diameter, and whether the bands spread apart around it.
struct DefectReading {
    bool readable = false;
    std::string problem;
    double maxDeformation = 0.0; // in bands, positive
    double extent = 0.0;         // fraction of the diameter
    bool wider = false;
    // The band pattern folds over the defect: bands double back or close into rings, so that no
    // simple displacement can be read.
    bool folded = false;
    // Where the largest displacement was seen, in mirror millimetres, and the grating nudge
    // (fraction of a period) that showed it.
    double atX = 0.0, atY = 0.0;
    double nudge = 0.0;
};

// A square of the mirror, in millimetres, outside which the disturbed and the undisturbed
// pictures are the same.
struct Window {
    double x0 = 0.0, y0 = 0.0;
    double halfSize = 0.0;
};

// The crossing of band middle `target` (in periods) with the circle of radius r, searched from
// the bottom of the mirror (x = 0) round to the centre row on the right (y = 0); x is NaN when
// the band does not meet that circle.
struct ArcPoint {
    double x = 0.0, y = 0.0;
};
ArcPoint bandOnCircle(const optics::Ronchigram& picture, double target, double radius);

// The fringe value of band 1 (+1 or -1 period): the one that lies to the right of band 0.
double bandOneTarget(const optics::Ronchigram& picture);

// Band 1's distance from band 0 across the centre row, in millimetres; NaN if band 1 does not
// cross the centre row inside the mirror.
double bandOneSpan(const optics::Ronchigram& picture);

// Band 1's departure from its straight course on the circle of radius r, in bands (signed as
// EdgeReading::deviation); NaN where band 1 does not meet the circle.
double bandOneDeviation(const optics::Ronchigram& picture, double radius);

// The radius of the circle on which band middle `target` is read at its end: the rim margin's,
// or where the band comes nearer the rim across the lines than the shear, if that is further in.
// NaN where the band does not reach the circle of the rim margin.
double bandEndRadius(const optics::Ronchigram& picture, double target, const ReadingRules& rules);

// Band 1's departure at its end, where `rules` has it read (bandEndRadius), in bands.
double bandOneEndDeviation(const optics::Ronchigram& picture, const ReadingRules& rules);

EdgeReading readTurnedEdge(const optics::Ronchigram& picture, const ReadingRules& rules = {});
AberrationReading readAberration(const optics::Ronchigram& picture, const ReadingRules& rules = {});
// `undisturbed` is the same set-up on the surface without the defect: the course each band
// would keep, which the eye extends across the disturbed region.
DefectReading readDefect(const optics::Ronchigram& picture, const optics::Ronchigram& undisturbed,
                         const Window& window, const ReadingRules& rules = {});

} // namespace optics
