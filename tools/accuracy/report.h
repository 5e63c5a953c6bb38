#pragma once

#include "analysis.h"
#include "pagetemplate.h"
#include "study.h"

#include <QString>
#include <QStringList>

#include <vector>

// Formatting shared by the write-up and the reference rows.
namespace accuracy {

// The reference cases whose matched error the study prints, one line each, so that a test can
// run the same match on them and find the same line: a "Severe curve" edge, where the rough
// estimate is furthest off, and an edge of power 5; a paraboloid, and one with an r⁶ term; a
// cos² hill, and a Gaussian one.
std::vector<EdgeCase> referenceMatchedEdges();
std::vector<AberrationCase> referenceMatchedAberrations();
std::vector<DefectCase> referenceMatchedDefects();
QString matchedRow(const EdgeCase& c, const Outcome& o);
QString matchedRow(const AberrationCase& c, const Outcome& o);
QString matchedRow(const DefectCase& c, const Outcome& o);

// A markdown table of summaries, one row per group; `readings` names the estimate's readings,
// for the eye's effect of each.
QString summaryTable(const QString& groupHeader, const std::vector<Group>& groups,
                     const QStringList& readings);

// Everything the page's template names: the analysis's numbers and texts, the tables formatted
// and the figures' paths.
PageValues pageValues(const Results& results);

} // namespace accuracy
