#pragma once

#include "core/estimates.h"
#include "estimate/bandpicture.h"
#include "optics/families.h"
#include "photo/workflow.h"

#include <QImage>
#include <QSize>

namespace estimate {

struct EstimateInfo;

// What the saved comparison shows: the traced picture of the error by hand (or the match) beside
// the tester's photograph, and under them the essential data, the readings and both results.
struct Comparison {
    const EstimateInfo& info;
    const core::Outcome& outcome;
    const optics::Match& match;
    const optics::Family& family; // the right-hand picture's
    const ReadingMarks& marks;
    double byHand = 0.0;    // waves of wavefront
    double linePairs = 0.0; // the tester's count, 0 where not given
    const photo::Workflow& photograph;
};

// The size of the comparison, in pixels.
inline constexpr QSize kComparisonSize{768, 580};

// The comparison drawn; null unless the photograph's disc and direction are known.
QImage drawComparison(const Comparison& comparison);

} // namespace estimate
