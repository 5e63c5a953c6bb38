#pragma once

#include "core/estimates.h"
#include "optics/reader.h"
#include "optics/surface.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// What an estimate assumes of the mirror: a family of surfaces with one free amplitude, the wave
// error W in waves of wavefront (positive: a high surface), and a shape besides, both taken from
// the readings. A kind says everything the check window, the match and the accuracy study need
// of its family; each estimate has one, and nothing tells the estimates apart but their kinds.
namespace optics {

// Every traced mirror is this wide, in millimetres; the pattern does not depend on it.
constexpr double kDiameter = 200.0;

// The test as the essential data and the readings set it up.
struct Setup {
    double wavelength = 0.55e-3; // millimetres
    double period = 0.254;       // grating line-pair spacing, millimetres
    double fNumber = 10.0;       // of the test beam, radius of curvature over diameter
    bool inside = true;
    double linePairs = 4.0; // across the diameter of the sphere

    double radius() const { return fNumber * kDiameter; }
    // Where the grating stands from the centre of curvature: negative inside.
    double offset() const;
    // How the tester's eye reads this set-up's pictures: band ends no nearer the rim than the
    // grating's shear.
    ReadingRules rules() const;
};

// What the tester read, to be drawn over a picture. Positions are fractions of the mirror's
// radius, x to the right of the centre.
struct ReadingMarks {
    // Circles around the centre: the good fraction, the defect's extent.
    std::vector<double> circles;
    // Band 1's straight course (a line across the mirror at this x) and where the readings put
    // its ends at the rim, on the same band further out or nearer band 0.
    std::optional<double> straightCourse;
    std::optional<double> bandEnd;
    // The grating's shear as a fraction of the radius: band ends are read no nearer the rim
    // than this across the lines.
    double shear = 0.0;
};

// Band 1 marked where the readings put it: `bandWidth` is the reference band width, a fraction
// of the diameter, and `deviation` how far its ends lie beyond the straight course, in bands.
void markBandOne(ReadingMarks& marks, double bandWidth, double deviation);

// A family's shape besides its amplitude, and the line pairs its pictures are drawn with.
struct Shape {
    double value = 0.0;
    double linePairs = 4.0; // across the diameter of the sphere
};

class Family;

class Kind {
public:
    virtual ~Kind() = default;

    // The estimate whose readings the kind takes.
    virtual const core::Estimate& estimate() const = 0;
    // Whether the tester's own count of line pairs across the mirror draws the pictures as seen;
    // a kind that reads the band width off its readings has no use for it.
    virtual bool takesLinePairs() const = 0;

    // The shape as the tester read it; `counted` is the tester's count of line pairs where given
    // and taken (0 where not).
    virtual Shape shapeOf(const core::Readings& readings, double counted) const = 0;
    // `shape` with its value moved to `value`, held to what the family can take.
    virtual Shape reshaped(const Shape& shape, double value) const = 0;
    // The mirror of the error W, in waves of wavefront, with the shape.
    virtual Surface surface(const Setup& setup, const Shape& shape, const core::Readings& readings,
                            double W) const = 0;

    // The reading a match aims at, signed as the readings' choices say, and the same reading
    // taken off the family's picture of W; NaN where the picture cannot be read so.
    virtual double aimedReading(const core::Readings& readings) const = 0;
    virtual double readingOf(const Family& family, double W) const = 0;
    // The reading that shows the shape, from the readings and off the picture of W.
    virtual double aimedShapeReading(const core::Readings& readings) const = 0;
    virtual double shapeReadingOf(const Family& family, double W) const = 0;
    // The shape's value that should give back the aimed shape reading, from one whose picture
    // gave `seen`; and the amplitude to look from once the shape has moved from `before` to
    // `after`, for a kind whose reading scales with its shape.
    virtual double movedShape(double value, double seen, double aimed) const = 0;
    virtual double movedGuess(double guess, double before, double after) const = 0;

    // Where the readings put things on the mirror, the grating's shear left to the set-up.
    virtual ReadingMarks marks(const core::Readings& readings) const = 0;
    // Why no error of the kind is matched where the amplitude found gives back the aimed reading
    // but not the shape's, in words for the tester.
    virtual std::string bothNotGiven() const = 0;
};

// The three kinds, one for each estimate.
const Kind& turnedEdgeKind();
const Kind& aberrationKind();
const Kind& defectKind();

} // namespace optics
