#pragma once

#include "chain.h"

#include <QString>
#include <QStringList>

#include <vector>

// What the study writes of each family's cases, so that its CSV files and the page's rows are
// laid out once for all three: each family's own columns, its readings' names and its surface
// in words.
namespace accuracy {

// One column of a CSV file that a family adds: its header, and a case's cell in it.
template <typename Case> struct Column {
    const char* header;
    QString (*cell)(const Case& c, const Outcome& o);
};

template <typename Case> struct CaseText {
    // The case's own columns, before the set-up's, and the family's columns of the outcome,
    // after the problem.
    std::vector<Column<Case>> columns;
    std::vector<Column<Case>> outcomeColumns;
    // The readings in the order the estimate screen asks for them: their symbols there, and
    // their columns in the CSV files.
    QStringList readings;
    QStringList readingColumns;
    // The surface, as the page's rows name it.
    QString (*surface)(const Case& c);
};

template <typename Case> const CaseText<Case>& caseText();
template <> const CaseText<EdgeCase>& caseText<EdgeCase>();
template <> const CaseText<AberrationCase>& caseText<AberrationCase>();
template <> const CaseText<DefectCase>& caseText<DefectCase>();

} // namespace accuracy
