#pragma once

#include "study.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

// What the page says about the study's results: the summaries it quotes, under the names the
// page's template uses, and the groups of its tables. The report (report.h) only formats them.
namespace accuracy {

// The summary of one group of cases, in the order the groups are first met.
struct Group {
    QString label;
    Summary summary;
};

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

// A table of summaries; `readings` names the estimate's readings, for the eye's effect of each
// (none: no such column).
struct SummaryTable {
    QString groupHeader;
    std::vector<Group> groups;
    QStringList readings;
};

// A table of matched errors beside the rough estimates.
struct MatchTable {
    QString groupHeader;
    std::vector<std::pair<QString, MatchSummary>> groups;
};

struct Analysis {
    // A summary publishes each of its fields as "<name>.<field>": cases, readable, unreadable,
    // readShare, median, low, high, medianError, within, wrongSign, eyeSpread, eyeWithin,
    // eyeShare, shownWithin, shownMedian and eye.<reading>; a matched summary its own.
    std::map<QString, double> numbers;
    std::map<QString, QString> texts;
    std::map<QString, SummaryTable> summaryTables;
    std::map<QString, MatchTable> matchTables;
    // Every edge entered as "Straight", by its true shape; and the closing note's headline rows.
    std::vector<Group> enteredStraight, headline;
};

Analysis analyse(const Results& results);

} // namespace accuracy
