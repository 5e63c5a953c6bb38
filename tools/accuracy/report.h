#pragma once

#include "study.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Formatting shared by the write-up and the reference rows.
namespace accuracy {

// Fixed-point text that never shows "-0.000".
QString fixed(double value, int decimals);
QString percent(double share);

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

// A markdown table of summaries, one row per group, in the order the groups are first met.
struct Group {
    QString label;
    Summary summary;
};
// `readings` names the estimate's readings, for the eye's effect of each.
QString summaryTable(const QString& groupHeader, const std::vector<Group>& groups,
                     const QStringList& readings);

template <typename Row>
std::vector<Group> groupBy(const std::vector<Row>& rows,
                           const std::function<QString(const Row&)>& label) {
    std::vector<QString> order;
    std::vector<std::vector<const Outcome*>> members;
    for (const Row& r : rows) {
        const QString l = label(r);
        if (l.isEmpty())
            continue;
        auto it = std::find(order.begin(), order.end(), l);
        if (it == order.end()) {
            order.push_back(l);
            members.emplace_back();
            it = order.end() - 1;
        }
        members[std::size_t(it - order.begin())].push_back(&r.o);
    }
    std::vector<Group> groups;
    for (std::size_t i = 0; i < order.size(); ++i)
        groups.push_back({order[i], summarize(members[i])});
    return groups;
}

} // namespace accuracy
