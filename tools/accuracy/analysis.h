#pragma once

#include "study.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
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

// Set-ups ranked by the error under the eye's errors, lower first. Each is compared with the best
// by bootstrap: the cases of both resampled, the 90 % interval of the difference of their figures;
// where it holds zero the two are within the noise of each other. A set-up with fewer than half
// its cases readable is not ranked.
struct RankedSetup {
    QString label;
    int readable = 0, cases = 0;
    double error = 0.0;
    double low = 0.0, high = 0.0; // the interval of its difference from the best
    bool tied = false;            // within the noise of the best (the best itself too)
};
struct RankTable {
    std::vector<RankedSetup> ranked;
    std::vector<RankedSetup> unranked;
};

// The 90 % bootstrap interval of median(b) - median(a): each resampled with replacement,
// `resamples` times, from a generator seeded with `seed`.
std::pair<double, double> bootstrapDifference(const std::vector<double>& a,
                                              const std::vector<double>& b, int resamples = 2000,
                                              unsigned seed = 1);

// A row of the closing note's headline table: one stratum of a family, or a kind of surface
// outside the families; the rough estimate under the rules as fixed and under the help's other
// rule where the family has one, and the matched error.
struct HeadlineRow {
    QString label;
    Summary rough;
    std::optional<Summary> other;
    MatchSummary matched;
};

struct Analysis {
    // A summary publishes each of its fields as "<name>.<field>": cases, readable, unreadable,
    // readShare, median, low, high, medianError, within, wrongSign, eyeSpread,
    // eyeShare, shownWithin, shownMedian and eye.<reading>; a matched summary its own.
    std::map<QString, double> numbers;
    std::map<QString, QString> texts;
    std::map<QString, SummaryTable> summaryTables;
    std::map<QString, MatchTable> matchTables;
    std::map<QString, RankTable> rankTables;
    // Every edge entered as "Straight", by its true shape; and the closing note's headline rows.
    std::vector<Group> enteredStraight;
    std::vector<HeadlineRow> headline;
};

Analysis analyse(const Results& results);

} // namespace accuracy
