#pragma once

#include "analysis.h"
#include "pagevalues.h"
#include "study.h"

#include <QString>
#include <QStringList>

#include <vector>

// The study's write-up: its tables, the reference rows, the numbers the page names and the
// files it writes.
namespace accuracy {

// A reference case's line on the page (study.h), for an edge, a conic or a defect: its row in
// full, with its readings, and its matched error beside the rough estimate.
template <typename Case> QString referenceRow(const Case& c, const Outcome& o);
template <typename Case> QString matchedRow(const Case& c, const Outcome& o);

// A markdown table of summaries, one row per group; `readings` names the estimate's readings,
// for the eye's effect of each.
QString summaryTable(const QString& groupHeader, const std::vector<Group>& groups,
                     const QStringList& readings);

// Everything the page's template names: the analysis's numbers and texts, the tables formatted
// and the figures' paths.
PageValues pageValues(const Results& results);

// Writes the figures and CSV files into `docsFolder`'s accuracy/ folder, the numbers the page
// names into accuracy-numbers.json, and accuracy.md from its template accuracy.md.in.
void writeStudy(const Results& results, const QString& docsFolder);

} // namespace accuracy
