#pragma once

#include "pagevalues.h"

#include <QString>

// A claim of the page, stated over its named numbers:
//
//   {edge.slight.median} < 0.8
//   0.8 <= {edge.ideal.straight.median} <= 1.2
//   {sa.pairs.6.eyeShare} == max({sa.pairs.3.eyeShare}, {sa.pairs.6.eyeShare})
//   {defect.fold.wrongSign} == 0
//   {edge.setup.pairs.3.eyeShare} == max({edge.setup.pairs.*.eyeShare})
//
// Comparisons (<, <=, >, >=, ==, !=) may be chained and must all hold. Their sides are sums,
// differences, products and quotients of numbers, named numbers in braces, min(...), max(...)
// and abs(...); among the values of min() and max(), a name with "*" stands for every number
// it matches, "*" matching any part of a name. A named text in braces may be compared with a
// quoted text by == or !=.
namespace accuracy {

struct ClaimCheck {
    bool holds = false;
    QString error;  // why the claim cannot be checked, or empty
    QString values; // "edge.slight.median = 0.64, ..." for the names it uses
};

ClaimCheck checkClaim(const QString& expression, const PageValues& values);

} // namespace accuracy
