/*
 * Turns the raw results of the accuracy sweeps into named numbers, short texts and tables.
 * analyse() sets the conics apart from the spheres, then passes one Analysis through a series of
 * section functions, each of which wraps it in its own Namer and adds its part. The sections
 * filter rows with small predicates, hand pointers to the kept outcomes to summarize() or
 * summarizeMatch(), and store the result under dotted names such as "edge.depth.0.05.median".
 * Set-ups are ranked by their median error under the eye's errors, and bootstrapDifference() tells
 * which of them cannot be told apart from the best.
 */
#include "analysis.h"

#include "cases.h"
#include "format.h"

#include <cmath>
#include <random>
#include <string_view>

namespace accuracy {

namespace {

// The order of these names matters: Namer::summary() pairs the name at index i with the eye's
// share at index i of Summary::eyeEach. They are bound by function calls at namespace scope, so
// caseText() has to work during static initialisation.
const QStringList& kEdgeReadings = caseText<EdgeCase>().readings;
const QStringList& kAberrationReadings = caseText<AberrationCase>().readings;
const QStringList& kDefectReadings = caseText<DefectCase>().readings;

// "0.05", "1", "-0.3": a value of the sweep as part of a name.
QString key(double value) {
    // Six significant digits without trailing zeros, so that 200.0 becomes "200" and 0.05 stays
    // "0.05". Two sweep values that agree to six digits would get the same name, and the later
    // number would replace the earlier one.
    return QString::number(value, 'g', 6);
}

// Row is any sweep row with an Outcome member `o`; `keep` sees the whole row, so it can choose by
// the case as well as by its outcome. Unreadable rows are passed on too unless `keep` drops them,
// which is how a summary can count them.
template <typename Row, typename Keep>
Summary summaryWhere(const std::vector<Row>& rows, Keep keep) {
    // Pointers rather than copies: they point into `rows`, which stays unchanged until the summary
    // is made.
    std::vector<const Outcome*> outcomes;
    for (const Row& r : rows)
        if (keep(r))
            outcomes.push_back(&r.o);
    return summarize(outcomes);
}

template <typename Row> Summary summaryOfAll(const std::vector<Row>& rows) {
    return summaryWhere(rows, [](const Row&) { return true; });
}

// The counterpart of summaryWhere() for the matched error: the same choice of rows, but summed up
// by summarizeMatch().
template <typename Row, typename Keep>
MatchSummary matchWhere(const std::vector<Row>& rows, Keep keep) {
    std::vector<const Outcome*> outcomes;
    for (const Row& r : rows)
        if (keep(r))
            outcomes.push_back(&r.o);
    return summarizeMatch(outcomes);
}

template <typename Row> MatchSummary matchOfAll(const std::vector<Row>& rows) {
    return matchWhere(rows, [](const Row&) { return true; });
}

// Estimate / truth of every readable case with the estimate multiplied by `factor(row)`.
template <typename Row, typename Factor>
Summary rescaled(const std::vector<Row>& rows, Factor factor) {
    // Works on copies, so the sweep's own rows keep their estimates for the other summaries.
    // Unreadable rows are left out here, so `factor` is called for readable rows alone and may use
    // their readings.
    std::vector<Outcome> outcomes;
    for (const Row& r : rows) {
        if (!r.o.readable)
            continue;
        Outcome o = r.o;
        o.estimate *= factor(r);
        // The eye's range was found for the estimate before scaling. It is shrunk to the new
        // estimate and the shares of the single readings are dropped, so no eye figures of the old
        // estimate are carried over.
        o.eyeLow = o.eyeHigh = o.estimate;
        o.eyeEach.clear();
        outcomes.push_back(o);
    }
    // Pointers are taken in a second pass, once the vector has stopped growing; a push_back that
    // reallocates would leave earlier ones dangling.
    std::vector<const Outcome*> pointers;
    for (const Outcome& o : outcomes)
        pointers.push_back(&o);
    return summarize(pointers);
}

// "no turn to see (634), band 1 turns back before the rim (340)", most frequent first.
QString countedList(std::vector<std::pair<QString, int>> counts, const QString& quote,
                    const QString& separator) {
    // A stable sort keeps equally frequent entries in the order they were first met, so the text
    // does not vary between runs or standard libraries. `counts` is the function's own copy, so
    // the caller's list is not reordered.
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // `quote` goes on both sides of the entry: with a quotation mark, an entry "no turn" counted
    // 634 times gives "no turn" in quotes followed by (634); with an empty `quote` it stands bare.
    QStringList parts;
    for (const auto& [what, count] : counts)
        parts << QStringLiteral("%1%2%1 (%3)").arg(quote, what).arg(count);
    // An empty list yields the word "none", so a sentence built around the text still reads.
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(separator);
}

// A linear search over a vector rather than a map, because the vector keeps the order of first
// appearance, which countedList() falls back on for equal counts. The list holds one entry for
// each different text, so it stays short where reasons repeat.
void count(std::vector<std::pair<QString, int>>& counts, const std::string& what) {
    const QString text = QString::fromStdString(what);
    auto it =
        std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == text; });
    if (it == counts.end())
        counts.push_back({text, 1});
    else
        ++it->second;
}

// Why the unreadable cases could not be read.
template <typename Row> QString problemList(const std::vector<Row>& rows) {
    std::vector<std::pair<QString, int>> counts;
    for (const Row& r : rows)
        if (!r.o.readable)
            count(counts, r.o.problem);
    return countedList(counts, QString(), QStringLiteral(", "));
}

// Why no match was found, over the readable cases where one was looked for.
QString unmatchedList(const std::vector<const Outcome*>& outcomes) {
    // Four conditions have to hold for a case to count: it was read, its truth is not zero, a
    // match was tried, and none was found. Cases for which no match was tried are therefore not
    // reported as failures.
    std::vector<std::pair<QString, int>> counts;
    for (const Outcome* o : outcomes)
        if (o->readable && o->truth != 0.0 && o->matched.tried && !o->matched.found)
            count(counts, o->matched.why);
    return countedList(counts, QStringLiteral("\""), QStringLiteral("; "));
}

// What the program's cut to significant digits does to the estimates: the median and the
// smallest shown / estimate, and the share of cases that lose more than 20 % to it.
template <typename Row> std::map<QString, double> cutOf(const std::vector<Row>& rows) {
    // Zero estimates are left out because the ratio divides by them. An estimate of 0.19 shown as
    // 0.1 gives a ratio of 0.53, which is below 0.8 and so counts among the costlier ones.
    std::vector<double> ratios;
    for (const Row& r : rows)
        if (r.o.readable && r.o.estimate != 0.0)
            ratios.push_back(r.o.shown / r.o.estimate);
    std::sort(ratios.begin(), ratios.end());
    // With no ratio there is no middle or first element to read. The values returned are those of
    // a cut that changes nothing: both ratios 1 and no case costlier.
    if (ratios.empty())
        return {{QStringLiteral("median"), 1.0},
                {QStringLiteral("smallest"), 1.0},
                {QStringLiteral("costlier"), 0.0}};
    const auto costlier =
        std::count_if(ratios.begin(), ratios.end(), [](double x) { return x < 0.8; });
    // The median is the element at size / 2 of the sorted ratios, which for an even count is the
    // upper of the two middle ones: the third of four.
    return {{QStringLiteral("median"), ratios[ratios.size() / 2]},
            {QStringLiteral("smallest"), ratios.front()},
            {QStringLiteral("costlier"), double(costlier) / ratios.size()}};
}

// The word is used both in table labels and in names such as "edge.setup.grating.inside", so
// changing it also changes the names under which numbers are stored.
QString position(bool inside) {
    return inside ? QStringLiteral("inside") : QStringLiteral("outside");
}

// Exact comparison works because 2 and 3 have exact binary values. Whatever is neither of them is
// called "Severe curve", which covers the 4 of the sweep but would also cover an unexpected power.
QString shapeName(double power) {
    return power == 2.0   ? QStringLiteral("Straight")
           : power == 3.0 ? QStringLiteral("Slight curve")
                          : QStringLiteral("Severe curve");
}

// A case's error under the eye's errors, infinite where most moved readings were refused,
// capped so that two such differ by nothing.
double rankedError(const Outcome& o) {
    // Without the cap, the difference of two infinite errors in bootstrapDifference() would be
    // NaN, which would upset the sorting there. Capped, 1e6 less 1e6 is 0, and such a set-up still
    // ranks behind those with ordinary errors.
    return std::min(o.eyeMedianError, 1e6);
}

// Groups the rows by their full set-up, gives each group its median error, and sorts the groups
// that were read often enough. Each of these is then compared with the best one by resampling, so
// that a small lead is not taken for a real one.
template <typename Row> RankTable rankSetups(const std::vector<Row>& rows) {
    std::vector<QString> order;
    std::map<QString, std::vector<double>> errors;
    std::map<QString, int> cases;
    for (const Row& r : rows) {
        const Setup& s = r.c.setup;
        const QString label = QStringLiteral("grating %1, %2 line pairs, %3 lines per inch, f/%4")
                                  .arg(position(s.inside))
                                  .arg(s.linePairs)
                                  .arg(s.linesPerInch)
                                  .arg(s.focalRatio);
        // `order` remembers when a label was first met, since the maps sort by text. It settles
        // the order of the unranked set-ups and, through the stable sort below, that of ranked
        // ones with equal errors.
        if (!cases.count(label))
            order.push_back(label);
        // Counted for every row, whereas `errors` takes only readable rows with a truth other than
        // zero. The two counts together decide whether the set-up is ranked.
        ++cases[label];
        if (r.o.readable && r.o.truth != 0.0)
            errors[label].push_back(rankedError(r.o));
    }
    RankTable t;
    for (const QString& label : order) {
        // For a set-up with no usable row, the lookup creates an empty list. Its readable count is
        // then 0 against at least one case, so it ends up among the unranked.
        const std::vector<double>& e = errors[label];
        // A set-up is ranked if at least half of its cases gave an error: 3 of 6 is enough, since
        // 6 >= 6, but 2 of 5 is not, since 4 < 5. Otherwise a set-up that reads only a few easy
        // cases could come out first.
        RankedSetup ranked{label, int(e.size()), cases[label], medianByRank(e)};
        (2 * ranked.readable >= ranked.cases ? t.ranked : t.unranked).push_back(ranked);
    }
    std::stable_sort(t.ranked.begin(), t.ranked.end(),
                     [](const RankedSetup& a, const RankedSetup& b) { return a.error < b.error; });
    if (t.ranked.empty())
        return t;
    // The best set-up counts as tied with itself, so the number of tied set-ups is at least 1
    // whenever something is ranked.
    t.ranked.front().tied = true;
    const std::vector<double>& best = errors[t.ranked.front().label];
    for (std::size_t i = 1; i < t.ranked.size(); ++i) {
        RankedSetup& r = t.ranked[i];
        // The range runs from the 5 % to the 95 % point of this set-up's median error less the
        // best one's. A range of -0.02 to 0.1 reaches zero, so the two are tied; one of 0.01 to
        // 0.1 does not. Neither list is empty here, because a ranked set-up has at least one
        // usable case.
        std::tie(r.low, r.high) = bootstrapDifference(best, errors[r.label]);
        r.tied = r.low <= 0.0;
    }
    return t;
}

// The rows with each case's error under the eye's errors replaced by its error on the readings
// as taken: the ranking without the eye.
template <typename Row> std::vector<Row> withoutTheEye(std::vector<Row> rows) {
    // `rows` is a copy, so the caller's rows keep their eye errors. Overwriting eyeMedianError is
    // enough, as it is the one error rankSetups() reads: a ratio of 0.8 becomes an error of 0.2.
    // Rows without a usable truth are skipped there and need no change here.
    for (Row& row : rows)
        if (row.o.readable && row.o.truth != 0.0)
            row.o.eyeMedianError = std::abs(row.o.ratio() - 1.0);
    return rows;
}

// The analysis builds the named numbers up one summary at a time.
class Namer {
public:
    // Keeps a reference, not a copy: what is stored goes straight into the caller's Analysis,
    // which has to outlive the Namer.
    explicit Namer(Analysis& a) : a_(a) {}

    // The single gate for numbers. Infinite and NaN values are dropped without a word, so a name
    // may be absent, and code that looks one up has to allow for that. A second finite value under
    // the same name replaces the first.
    void number(const QString& name, double value) {
        if (std::isfinite(value))
            a_.numbers[name] = value;
    }

    // Stores one Summary as "<name>.<field>", for instance "edge.median", and the eye's share for
    // each reading as "<name>.eye.<reading>". Callers that pass no reading names get none of the
    // latter.
    void summary(const QString& name, const Summary& s, const QStringList& readings = {}) {
        // The inverse of a median of 0 is infinite, so number() leaves "medianInverse" out;
        // readShare has its own guard against dividing by zero cases.
        const std::pair<const char*, double> fields[] = {
            {"cases", double(s.cases)},
            {"readable", double(s.readable)},
            {"unreadable", double(s.cases - s.readable)},
            {"readShare", s.cases ? double(s.readable) / s.cases : 0.0},
            {"median", s.median},
            {"medianInverse", 1.0 / s.median},
            {"low", s.low},
            {"high", s.high},
            {"medianError", s.medianError},
            {"within", s.within},
            {"wrongSign", s.wrongSign},
            {"eyeSpread", s.eyeSpread},
            {"eyeShare", s.eyeShare},
            {"shownWithin", s.shownWithin},
            {"shownMedian", s.shownMedian},
            {"eyeError", s.eyeError},
            {"wavesError", s.wavesError},
            {"withinTolerance", s.withinTolerance}};
        // With nothing read there is nothing to say beyond the counts.
        for (const auto& [field, value] : fields) {
            // A string_view compares the characters; comparing the `const char*` itself with a
            // literal would compare addresses.
            const std::string_view f = field;
            const bool count =
                f == "cases" || f == "readable" || f == "unreadable" || f == "readShare";
            if (s.readable > 0 || count)
                number(name + QLatin1Char('.') + QLatin1String(field), value);
        }
        // Stops at the shorter of the two lists. After rescaled(), which clears the shares of each
        // outcome, or with fewer names than shares, no index runs past the end.
        for (qsizetype i = 0; i < readings.size() && std::size_t(i) < s.eyeEach.size(); ++i)
            number(name + QStringLiteral(".eye.") + readings[i], s.eyeEach[std::size_t(i)]);
    }

    // Unlike summary(), it does not hold fields back when nothing was read or found; only values
    // that are not finite are missing, through number().
    void match(const QString& name, const MatchSummary& m) {
        const std::pair<const char*, double> fields[] = {
            {"readable", double(m.readable)},
            {"found", double(m.found)},
            {"roughMedian", m.roughMedian},
            {"roughWithin", m.roughWithin},
            {"median", m.median},
            {"low", m.low},
            {"high", m.high},
            {"within", m.within},
            {"withinTolerance", m.withinTolerance},
            {"roughWithinTolerance", m.roughWithinTolerance},
            {"eyeCases", double(m.eyeCases)},
            {"eyeLevels", double(m.eyeLevels)},
            {"eyeSpread", m.eyeSpread},
            {"eyeShare", m.eyeShare},
            {"roughEyeShare", m.roughEyeShare}};
        for (const auto& [field, value] : fields)
            number(name + QLatin1Char('.') + QLatin1String(field), value);
    }

    void plan(const QString& name, const EyeMatchPlan& p) {
        number(name + QStringLiteral(".every"), double(p.every));
        number(name + QStringLiteral(".levels"), double(p.levels));
        number(name + QStringLiteral(".methodEvery"), double(p.methodEvery));
    }

    // The set-up's factors, each level as "<family>.setup.<factor>.<level>", and a table of
    // them all.
    template <typename Row>
    void setup(const QString& family, const std::vector<Row>& rows, const QStringList& readings) {
        // `factors` words a level for the reader of a table, while `levels` words the same level
        // for a name. The two arrays run in parallel, so a factor added or moved in one has to be
        // added or moved in the other, and the loop's bound of 4 adjusted.
        const std::pair<QString, std::function<QString(const Row&)>> factors[] = {
            {QStringLiteral("grating"),
             [](const Row& r) { return QStringLiteral("grating ") + position(r.c.setup.inside); }},
            {QStringLiteral("pairs"),
             [](const Row& r) { return QStringLiteral("%1 line pairs").arg(r.c.setup.linePairs); }},
            {QStringLiteral("lpi"),
             [](const Row& r) {
                 return QStringLiteral("%1 lines per inch").arg(r.c.setup.linesPerInch);
             }},
            {QStringLiteral("focal"),
             [](const Row& r) { return QStringLiteral("f/%1 mirror").arg(r.c.setup.focalRatio); }}};
        const std::function<QString(const Row&)> levels[] = {
            [](const Row& r) { return position(r.c.setup.inside); },
            [](const Row& r) { return key(r.c.setup.linePairs); },
            [](const Row& r) { return key(r.c.setup.linesPerInch); },
            [](const Row& r) { return key(r.c.setup.focalRatio); }};
        SummaryTable& table = a_.summaryTables[QStringLiteral("setup.") + family];
        table.groupHeader = QStringLiteral("set-up");
        table.readings = readings;
        // Rows are grouped twice by the same property, once for each wording. A focal ratio of 8
        // appears in the table as "f/8 mirror" and in the names as "edge.setup.focal.8.median".
        // The table collects the groups of the four factors one after another.
        for (std::size_t f = 0; f < 4; ++f) {
            const std::vector<Group> labelled = groupBy<Row>(rows, factors[f].second);
            const std::vector<Group> named = groupBy<Row>(rows, levels[f]);
            table.groups.insert(table.groups.end(), labelled.begin(), labelled.end());
            for (const Group& g : named)
                summary(QStringLiteral("%1.setup.%2.%3").arg(family, factors[f].first, g.label),
                        g.summary, readings);
        }
    }

    // The full set-ups of a family ranked, as "<family>.<rank>.*" and the table
    // "<rank>.<family>".
    template <typename Row>
    void ranking(const QString& family, const std::vector<Row>& rows,
                 const QString& rank = QStringLiteral("rank")) {
        // For family "sa" and rank "rankTwice" the numbers begin with "sa.rankTwice."; the
        // different prefixes let several rankings of one family stand side by side.
        const RankTable t = rankSetups(rows);
        const QString name = family + QLatin1Char('.') + rank + QLatin1Char('.');
        int tied = 0;
        for (const RankedSetup& r : t.ranked)
            tied += r.tied;
        number(name + QStringLiteral("setups"), double(t.ranked.size()));
        number(name + QStringLiteral("unranked"), double(t.unranked.size()));
        number(name + QStringLiteral("tied"), double(tied));
        // With nothing ranked there is no first or last set-up, so the errors and the "best" text
        // are not written, while the counts above still are.
        if (!t.ranked.empty()) {
            number(name + QStringLiteral("bestError"), t.ranked.front().error);
            number(name + QStringLiteral("worstError"), t.ranked.back().error);
            a_.texts[name + QStringLiteral("best")] = t.ranked.front().label;
        }
        // The table's key has the two parts the other way round from the numbers: "rank.edge" for
        // the table, "edge.rank.tied" for a number.
        if (rank == QStringLiteral("rank")) // the others are told in words
            a_.rankTables[rank + QLatin1Char('.') + family] = t;
    }

    void table(const QString& name, const QString& groupHeader, std::vector<Group> groups,
               const QStringList& readings) {
        a_.summaryTables[name] = {groupHeader, std::move(groups), readings};
    }

private:
    Analysis& a_;
};

// The set-up, the reader's rules and the eye's errors.
void readerNumbers(Analysis& a) {
    Namer n(a);
    // Default-constructed, so what is reported are the default values of the rules and of the
    // eye's errors.
    const ReadingRules rules;
    const EyeErrors eye;
    n.number(QStringLiteral("mirror.diameter"), kDiameter);
    n.number(QStringLiteral("wavelength.um"), kWavelength * 1000.0);
    // An inch is 25.4 mm, so the periods come out in millimetres: 0.508 for 50 lines per inch,
    // 0.254 for 100 and 0.127 for 200.
    for (double lpi : {50.0, 100.0, 200.0})
        n.number(QStringLiteral("grating.%1.period").arg(lpi), 25.4 / lpi);
    // The braces fill the focal ratio first and the lines per inch second, and leave the other
    // members at their defaults. The first entry is stored as "shear.f4.lpi50". Reordering the
    // members of Setup would change these values.
    for (const Setup& s : {Setup{4.0, 50.0}, Setup{8.0, 200.0}, Setup{10.0, 200.0}})
        n.number(QStringLiteral("shear.f%1.lpi%2").arg(s.focalRatio).arg(s.linesPerInch),
                 s.shear());
    n.number(QStringLiteral("rules.rimMargin"), rules.rimMargin);
    n.number(QStringLiteral("rules.turnThreshold"), rules.turnThreshold);
    n.number(QStringLiteral("rules.gratingNudges"), rules.gratingNudges);
    n.number(QStringLiteral("rules.disturbThreshold"), rules.disturbThreshold);
    n.number(QStringLiteral("eye.bands"), eye.bands);
    n.number(QStringLiteral("eye.fraction"), eye.fraction);
}

// Turned edges.
void edgeNumbers(const Results& r, Analysis& a) {
    Namer n(a);
    n.summary(QStringLiteral("edge"), summaryOfAll(r.edges), kEdgeReadings);
    for (double power : {2.0, 3.0, 4.0}) {
        const QString shape = power == 2.0   ? QStringLiteral("straight")
                              : power == 3.0 ? QStringLiteral("slight")
                                             : QStringLiteral("severe");
        // Captured by value, and compared exactly: the sweep holds the very same 2, 3 and 4. The
        // one predicate serves the summary, the ideal edges, the rows entered as "Straight" and
        // the matches, so they speak of the same powers.
        const auto ofPower = [=](const EdgeRow& e) { return e.c.power == power; };
        n.summary(QStringLiteral("edge.") + shape, summaryWhere(r.edges, ofPower), kEdgeReadings);
        n.summary(QStringLiteral("edge.ideal.") + shape, summaryWhere(r.idealEdges, ofPower),
                  kEdgeReadings);
        // Entered as "Straight": the estimate grows by the true power over 2.
        std::vector<EdgeRow> rows;
        for (const EdgeRow& e : r.edges)
            if (ofPower(e))
                rows.push_back(e);
        // The factor is 1 for power 2, 1.5 for power 3 and 2 for power 4, so the straight edge's
        // estimates stay as they were. No reading names are passed below, since rescaled() has
        // dropped the shares they would label.
        const Summary straight = rescaled(rows, [](const EdgeRow& e) { return e.c.power / 2.0; });
        n.summary(QStringLiteral("edge.enteredStraight.") + shape, straight);
        a.enteredStraight.push_back({shapeName(power), straight});
        n.match(QStringLiteral("matched.edge.") + shape, matchWhere(r.edges, ofPower));
    }
    // The literals have to be the same doubles as the sweep's, because they are compared with ==.
    // A depth that the sweep does not contain would not fail: its summary would cover no rows and
    // leave little but the counts.
    for (double depth : {0.05, 0.1, 0.25, 0.5, 1.0})
        n.summary(QStringLiteral("edge.depth.") + key(depth),
                  summaryWhere(r.edges, [=](const EdgeRow& e) { return e.c.depth == depth; }),
                  kEdgeReadings);
    for (double start : {0.7, 0.8, 0.9, 0.95})
        n.summary(QStringLiteral("edge.start.") + key(start),
                  summaryWhere(r.edges, [=](const EdgeRow& e) { return e.c.start == start; }),
                  kEdgeReadings);
    n.summary(QStringLiteral("edge.shallow"),
              summaryWhere(r.edges, [](const EdgeRow& e) { return e.c.depth <= 0.1; }),
              kEdgeReadings);
    n.table(QStringLiteral("edge.shape"), QStringLiteral("shape, start"),
            groupBy<EdgeRow>(r.edges,
                             [](const EdgeRow& e) {
                                 return QStringLiteral("%1, %2").arg(shapeName(e.c.power),
                                                                     fixed(e.c.start, 2));
                             }),
            kEdgeReadings);
    n.table(QStringLiteral("edge.depth"), QStringLiteral("depth (waves)"),
            groupBy<EdgeRow>(r.edges, [](const EdgeRow& e) { return fixed(e.c.depth, 2); }),
            kEdgeReadings);
    a.texts[QStringLiteral("edge.problems")] = problemList(r.edges);
}

// Spherical aberration.
void aberrationNumbers(const Results& r, const std::vector<AberrationRow>& aberrations,
                       Analysis& a) {
    Namer n(a);
    // Taken from the full results, since `aberrations` holds the conics only. A sphere's truth is
    // zero, so there is no ratio of estimate to truth to sum up; what is reported is how many of
    // them were read at all.
    std::vector<AberrationRow> spheres;
    for (const AberrationRow& row : r.aberrations)
        if (row.c.conic == 0.0)
            spheres.push_back(row);
    n.summary(QStringLiteral("sa"), summaryOfAll(aberrations), kAberrationReadings);
    n.summary(QStringLiteral("sa.many"),
              summaryWhere(aberrations,
                           [](const AberrationRow& a) { return a.c.setup.linePairs >= 6.0; }),
              kAberrationReadings);
    // The first-order shortfall (2 sig)² put back.
    n.summary(QStringLiteral("sa.corrected"), rescaled(aberrations, [](const AberrationRow& a) {
                  // The first reading is `sig`. The estimate falls short by the share (2 sig)², so
                  // it is divided by what is left: for sig = 0.1 that is 1 - 0.04 = 0.96, a factor
                  // of about 1.042. The factor grows without limit as sig nears 0.5.
                  const double sig = a.o.readings[0];
                  return 1.0 / (1.0 - 4.0 * sig * sig);
              }));
    int spheresSeen = 0;
    for (const AberrationRow& s : spheres)
        spheresSeen += s.o.readable;
    n.number(QStringLiteral("sa.spheres.cases"), double(spheres.size()));
    n.number(QStringLiteral("sa.spheres.seen"), spheresSeen);
    // The spread of the median over conics and over focal ratios, at one number of bands, so
    // that which cases can be read does not mix in.
    const auto medianRange = [&](const QString& name, const std::vector<Group>& groups) {
        // Starting from infinities lets the first readable group set both ends. If no group is
        // readable they stay infinite, and number() stores neither name.
        double low = INFINITY, high = -INFINITY;
        for (const Group& g : groups) {
            if (g.summary.readable == 0)
                continue;
            low = std::min(low, g.summary.median);
            high = std::max(high, g.summary.median);
        }
        n.number(name + QStringLiteral(".low"), low);
        n.number(name + QStringLiteral(".high"), high);
    };
    // Only rows with 6 line pairs are labelled with their conic; the others return an empty label.
    // The same choice is made for the focal ratios below.
    medianRange(QStringLiteral("sa.byConic"),
                groupBy<AberrationRow>(aberrations, [](const AberrationRow& a) {
                    return a.c.setup.linePairs == 6.0 ? fixed(a.c.conic, 2) : QString();
                }));
    medianRange(QStringLiteral("sa.byFocalRatio"),
                groupBy<AberrationRow>(aberrations, [](const AberrationRow& a) {
                    return a.c.setup.linePairs == 6.0 ? QString::number(a.c.setup.focalRatio)
                                                      : QString();
                }));
    n.table(QStringLiteral("sa.pairs"), QStringLiteral("line pairs, grating"),
            groupBy<AberrationRow>(aberrations,
                                   [](const AberrationRow& a) {
                                       return QStringLiteral("%1, %2")
                                           .arg(a.c.setup.linePairs)
                                           .arg(position(a.c.setup.inside));
                                   }),
            kAberrationReadings);
    // Two decimals make the label, so conics that differ only beyond them would share a row.
    n.table(QStringLiteral("sa.conic"), QStringLiteral("conic"),
            groupBy<AberrationRow>(aberrations,
                                   [](const AberrationRow& a) { return fixed(a.c.conic, 2); }),
            kAberrationReadings);
    a.texts[QStringLiteral("sa.problems")] = problemList(aberrations);
}

// Isolated hills and hollows, and the Gaussian bumps.
void defectNumbers(const Results& r, Analysis& a) {
    Namer n(a);
    n.summary(QStringLiteral("defect"), summaryOfAll(r.defects), kDefectReadings);
    // The split goes by `folded` alone and does not ask whether the row was read, so an unreadable
    // case counts on the side its flag puts it.
    n.summary(QStringLiteral("defect.bend"),
              summaryWhere(r.defects, [](const DefectRow& d) { return !d.o.folded; }),
              kDefectReadings);
    n.summary(QStringLiteral("defect.fold"),
              summaryWhere(r.defects, [](const DefectRow& d) { return d.o.folded; }),
              kDefectReadings);
    // Width and height are limited together; the height is taken without its sign, so hollows of
    // -0.25 are kept along with hills of 0.25.
    n.summary(QStringLiteral("defect.wideBend"),
              summaryWhere(r.defects,
                           [](const DefectRow& d) {
                               return !d.o.folded && d.c.width >= 0.2 &&
                                      std::abs(d.c.height) >= 0.25;
                           }),
              kDefectReadings);
    // The variant is found by how its rule's text begins, so rewording "true width" where the
    // variants are made would make these numbers disappear. If several variants began so, the last
    // would overwrite the others' values.
    for (const Variant& v : r.variants)
        if (v.rule.startsWith(QStringLiteral("true width")))
            n.summary(QStringLiteral("defect.givenWidth"), v.summary);
    int foldedCount = 0;
    for (const DefectRow& d : r.defects)
        foldedCount += d.o.readable && d.o.folded;
    n.number(QStringLiteral("defect.foldedCount"), foldedCount);
    // The share of the readable defects whose bands fold, by set-up and by size.
    const auto foldedShare = [&](const QString& name, auto keep) {
        // Unreadable rows count neither above nor below the line: 12 readable defects of which 3
        // fold give 0.25. With no readable row the share is set to 0, so the name exists even
        // then.
        int readable = 0, folded = 0;
        for (const DefectRow& d : r.defects) {
            if (d.o.readable && keep(d)) {
                ++readable;
                folded += d.o.folded;
            }
        }
        n.number(name, readable ? double(folded) / readable : 0.0);
    };
    for (double pairs : {6.0, 10.0, 15.0, 20.0})
        foldedShare(QStringLiteral("defect.folded.pairs.") + key(pairs),
                    [=](const DefectRow& d) { return d.c.setup.linePairs == pairs; });
    for (double lpi : {50.0, 100.0, 200.0})
        foldedShare(QStringLiteral("defect.folded.lpi.") + key(lpi),
                    [=](const DefectRow& d) { return d.c.setup.linesPerInch == lpi; });
    for (double width : {0.05, 0.1, 0.2, 0.3})
        foldedShare(QStringLiteral("defect.folded.width.") + key(width),
                    [=](const DefectRow& d) { return d.c.width == width; });
    // Compared without the sign, so a hill and a hollow of the same size go into one share.
    for (double height : {0.05, 0.1, 0.25, 0.5, 1.0})
        foldedShare(QStringLiteral("defect.folded.height.") + key(height),
                    [=](const DefectRow& d) { return std::abs(d.c.height) == height; });
    n.summary(QStringLiteral("gaussian"), summaryOfAll(r.gaussians), kDefectReadings);
    n.table(QStringLiteral("defect.size"), QStringLiteral("width, height"),
            groupBy<DefectRow>(r.defects,
                               [](const DefectRow& d) {
                                   return QStringLiteral("%1, %2").arg(
                                       fixed(d.c.width, 2), fixed(std::abs(d.c.height), 2));
                               }),
            kDefectReadings);
    n.table(QStringLiteral("defect.bands"), QStringLiteral("bands"),
            groupBy<DefectRow>(r.defects,
                               [](const DefectRow& d) {
                                   // Asked first, so that a case without a reading gets a group of
                                   // its own instead of being shown as a fold or a bend.
                                   if (!d.o.readable)
                                       return QStringLiteral("(unreadable)");
                                   return d.o.folded ? QStringLiteral("fold")
                                                     : QStringLiteral("bend without folding");
                               }),
            kDefectReadings);
    n.table(QStringLiteral("gaussian.width"), QStringLiteral("Gaussian, 1/e width"),
            groupBy<DefectRow>(r.gaussians, [](const DefectRow& d) { return fixed(d.c.width, 2); }),
            kDefectReadings);
    a.texts[QStringLiteral("defect.problems")] = problemList(r.defects);
}

// The three families side by side: the short table, the set-up, the program's cut and the reading
// rules.
void familyNumbers(const Results& r, const std::vector<AberrationRow>& aberrations, Analysis& a) {
    Namer n(a);
    // The reading names are left empty, so this table carries no list of readings.
    n.table(QStringLiteral("short"), QStringLiteral("estimate"),
            {{QStringLiteral("Turned edge"), summaryOfAll(r.edges)},
             {QStringLiteral("Spherical aberration"), summaryOfAll(aberrations)},
             {QStringLiteral("Isolated hill or hollow"), summaryOfAll(r.defects)}},
            {});
    n.setup(QStringLiteral("edge"), r.edges, kEdgeReadings);
    n.setup(QStringLiteral("sa"), aberrations, kAberrationReadings);
    n.setup(QStringLiteral("defect"), r.defects, kDefectReadings);
    n.ranking(QStringLiteral("edge"), r.edges);
    n.ranking(QStringLiteral("sa"), aberrations);
    n.ranking(QStringLiteral("defect"), r.defects);
    // The same without the eye's errors (the readings as taken) and with twice them.
    const QString none = QStringLiteral("rankNone"), twice = QStringLiteral("rankTwice");
    n.ranking(QStringLiteral("edge"), withoutTheEye(r.edges), none);
    n.ranking(QStringLiteral("sa"), withoutTheEye(aberrations), none);
    n.ranking(QStringLiteral("defect"), withoutTheEye(r.defects), none);
    // The sweep with twice the eye's errors holds spheres too. They are taken out as analyse()
    // does for the ordinary sweep, so that both rankings rest on the same kind of surface.
    std::vector<AberrationRow> conicsTwice;
    for (const AberrationRow& row : r.aberrationsEyeTwice)
        if (row.c.conic != 0.0)
            conicsTwice.push_back(row);
    n.ranking(QStringLiteral("edge"), r.edgesEyeTwice, twice);
    n.ranking(QStringLiteral("sa"), conicsTwice, twice);
    n.ranking(QStringLiteral("defect"), r.defectsEyeTwice, twice);
    // How many families keep their first set-up without the eye's errors and with twice them.
    int sameFirst = 0;
    // Compares texts such as "edge.rank.best" and "edge.rankNone.best", so the nine rankings above
    // have to be made first. Each pair of family and other ranking counts for itself: three
    // families with two rankings give a number from 0 to 6.
    for (const char* family : {"edge", "sa", "defect"})
        for (const char* other : {"rankNone", "rankTwice"})
            sameFirst += a.texts[QLatin1String(family) + QStringLiteral(".rank.best")] ==
                         a.texts[QLatin1String(family) + QLatin1Char('.') + QLatin1String(other) +
                                 QStringLiteral(".best")];
    n.number(QStringLiteral("rank.sameFirst"), sameFirst);
    n.summary(QStringLiteral("edge.eyeTwice"), summaryOfAll(r.edgesEyeTwice), kEdgeReadings);
    n.summary(QStringLiteral("sa.eyeTwice"), summaryOfAll(conicsTwice), kAberrationReadings);
    n.summary(QStringLiteral("defect.eyeTwice"), summaryOfAll(r.defectsEyeTwice), kDefectReadings);
    // Each family's three figures are stored under names such as "edge.cut.median".
    for (const auto& [family, cut] : {std::pair{QStringLiteral("edge"), cutOf(r.edges)},
                                      std::pair{QStringLiteral("sa"), cutOf(aberrations)},
                                      std::pair{QStringLiteral("defect"), cutOf(r.defects)}})
        for (const auto& [field, value] : cut)
            n.number(QStringLiteral("%1.cut.%2").arg(family, field), value);
    std::vector<Group> variants;
    for (const Variant& v : r.variants)
        variants.push_back({v.family + QStringLiteral(": ") + v.rule, v.summary});
    n.table(QStringLiteral("rules"), QStringLiteral("rule"), variants, {});
}

// The matched error, inside the families and outside them.
void matchedNumbers(const Results& r, const std::vector<AberrationRow>& aberrations, Analysis& a) {
    Namer n(a);
    // Worked out once, because most of these are used both for the named numbers and for a row of
    // a table below, which then cannot disagree.
    const MatchSummary mEdge = matchOfAll(r.edges), mSa = matchOfAll(aberrations),
                       mSa3 = matchWhere(
                           aberrations,
                           [](const AberrationRow&a) { return a.c.setup.linePairs == 3.0; }),
                       mDefect = matchOfAll(r.defects),
                       mBend = matchWhere(r.defects, [](const DefectRow&d) { return !d.o.folded; }),
                       mFold = matchWhere(r.defects, [](const DefectRow&d) { return d.o.folded; });
    // The families have different row types, so matchWhere() cannot take them together; their
    // outcomes have one type and can be pooled. The pooled figures are those of the single cases,
    // not a mean of the families' medians, so a family with more cases weighs more.
    std::vector<const Outcome*> inside, outside;
    for (const EdgeRow& e : r.edges)
        inside.push_back(&e.o);
    for (const AberrationRow& row : aberrations)
        inside.push_back(&row.o);
    for (const DefectRow& d : r.defects)
        inside.push_back(&d.o);
    for (const EdgeRow& e : r.otherEdges)
        outside.push_back(&e.o);
    for (const DefectRow& d : r.gaussians)
        outside.push_back(&d.o);
    for (const AberrationRow& row : r.otherAberrations)
        outside.push_back(&row.o);
    const MatchSummary mInside = summarizeMatch(inside), mOutside = summarizeMatch(outside),
                       mGaussian = matchOfAll(r.gaussians);
    n.match(QStringLiteral("matched.edge"), mEdge);
    n.match(QStringLiteral("matched.sa"), mSa);
    n.match(QStringLiteral("matched.defect"), mDefect);
    n.match(QStringLiteral("matched.inside"), mInside);
    n.match(QStringLiteral("matched.outside"), mOutside);
    n.match(QStringLiteral("matched.otherEdge"), matchOfAll(r.otherEdges));
    n.match(QStringLiteral("matched.gaussian"), mGaussian);
    n.match(QStringLiteral("matched.sixth"), matchOfAll(r.otherAberrations));
    n.summary(QStringLiteral("otherEdge"), summaryOfAll(r.otherEdges), kEdgeReadings);
    n.summary(QStringLiteral("sixth"), summaryOfAll(r.otherAberrations), kAberrationReadings);
    a.texts[QStringLiteral("matched.inside.unmatched")] = unmatchedList(inside);
    a.texts[QStringLiteral("matched.outside.unmatched")] = unmatchedList(outside);
    a.matchTables[QStringLiteral("matched.inside")] = {
        QStringLiteral("surfaces"),
        {{QStringLiteral("Turned edge, \"Straight\""),
          matchWhere(r.edges, [](const EdgeRow& e) { return e.c.power == 2.0; })},
         {QStringLiteral("Turned edge, \"Slight curve\""),
          matchWhere(r.edges, [](const EdgeRow& e) { return e.c.power == 3.0; })},
         {QStringLiteral("Turned edge, \"Severe curve\""),
          matchWhere(r.edges, [](const EdgeRow& e) { return e.c.power == 4.0; })},
         {QStringLiteral("Spherical aberration"), mSa},
         {QStringLiteral("Spherical aberration, 3 line pairs"), mSa3},
         {QStringLiteral("Isolated defect, bands bend"), mBend},
         {QStringLiteral("Isolated defect, bands fold"), mFold},
         {QStringLiteral("all three families"), mInside}}};
    MatchTable& outsideTable = a.matchTables[QStringLiteral("matched.outside")];
    outsideTable.groupHeader = QStringLiteral("surfaces");
    // These powers are none of the three that can be entered, so the label names both the true
    // power and the shape that chosenPower() picks for it.
    for (double power : {1.5, 2.5, 5.0})
        outsideTable.groups.push_back(
            {QStringLiteral("power %1, entered as \"%2\"")
                 .arg(QString::number(power, 'g', 3), shapeName(chosenPower(power))),
             matchWhere(r.otherEdges, [=](const EdgeRow& e) { return e.c.power == power; })});
    outsideTable.groups.push_back(
        {QStringLiteral("Gaussian hill or hollow as a cos² defect"), mGaussian});
    // The sign selects the wording and the exact value selects the rows. The percent sign at the
    // end of the label is not followed by a digit, so arg() leaves it alone.
    for (double sixth : {0.3, -0.3})
        outsideTable.groups.push_back(
            {QStringLiteral("conic with r⁶ %1 30%")
                 .arg(sixth > 0.0 ? QStringLiteral("adding") : QStringLiteral("taking")),
             matchWhere(r.otherAberrations,
                        [=](const AberrationRow& a) { return a.c.sixth == sixth; })});
    outsideTable.groups.push_back({QStringLiteral("all outside"), mOutside});
    const MatchPlans plans = matchPlans();
    n.plan(QStringLiteral("plan.edges"), plans.edges);
    n.plan(QStringLiteral("plan.aberrations"), plans.aberrations);
    n.plan(QStringLiteral("plan.defects"), plans.defects);
    n.plan(QStringLiteral("plan.gaussians"), plans.gaussians);
    n.plan(QStringLiteral("plan.otherEdges"), plans.otherEdges);
    n.plan(QStringLiteral("plan.otherAberrations"), plans.otherAberrations);
}

// How many of a sweep's cases the grating's diffraction hides.
template <typename Row> int hiddenByDiffraction(const std::vector<Row>& rows) {
    // Recognised by the lower-case word "diffraction" in the problem's text. Rewording that
    // message without the word would bring the count to 0 without any error.
    int hidden = 0;
    for (const Row& row : rows)
        hidden += row.o.problem.find("diffraction") != std::string::npos;
    return hidden;
}

// The diffraction check against the reading rules' account of diffraction.
void diffractionNumbers(const Results& r, const std::vector<AberrationRow>& aberrations,
                        Analysis& a) {
    Namer n(a);
    n.number(QStringLiteral("edge.hidden"), hiddenByDiffraction(r.edges));
    n.number(QStringLiteral("sa.hidden"), hiddenByDiffraction(aberrations));
    n.number(QStringLiteral("defect.hidden"), hiddenByDiffraction(r.defects));
    // `faded` counts over all the checks, `read` over those that neither faded nor were
    // unreadable, and `endsSeen` over a part of `read`. The two doubles hold the largest deviation
    // met, not a mean, and stay 0 when there is nothing to compare.
    int faded = 0, read = 0, endsSeen = 0, fadeAgrees = 0;
    double contrastOff = 0.0, apart = 0.0;
    for (const DiffractionCheck& d : r.diffraction) {
        faded += d.faded;
        // The magnitude: where bright and dark swap the contrast is that of the swapped bands.
        contrastOff = std::max(contrastOff, std::abs(d.contrast - std::abs(d.predicted)));
        // Agreement means that exactly one of the two is true: the bands faded and the rule says
        // they do not hold, or they did not fade and the rule says they do.
        fadeAgrees += d.faded != d.bandsHold();
        // Where the bands have faded, their distance and their ends are not compared, although the
        // contrast above has been.
        if (d.faded)
            continue;
        apart = std::max(apart, d.apart);
        if (!d.unreadable) {
            ++read;
            endsSeen += d.endContrast >= 0.5;
        }
    }
    n.number(QStringLiteral("diffraction.cases"), double(r.diffraction.size()));
    n.number(QStringLiteral("diffraction.faded"), faded);
    n.number(QStringLiteral("diffraction.fadeAgrees"), fadeAgrees);
    n.number(QStringLiteral("diffraction.contrastOff"), contrastOff);
    n.number(QStringLiteral("diffraction.apart"), apart);
    n.number(QStringLiteral("diffraction.read"), read);
    n.number(QStringLiteral("diffraction.endsSeen"), endsSeen);
}

// The closing note's headline rows, and the families under the help's other reading rules.
void closingNumbers(const Results& r, const std::vector<AberrationRow>& aberrations, Analysis& a) {
    Namer n(a);
    // Indexed together with the power 2 + i: "straight" is 2, "slight" 3 and "severe" 4. The order
    // also fixes that byPower[0] is the straight edge, which the last number of this function
    // relies on.
    const char* const shapes[] = {"straight", "slight", "severe"};
    std::vector<Summary> byPower;
    for (int i = 0; i < 3; ++i) {
        const double power = 2.0 + i;
        const auto ofPower = [=](const EdgeRow& e) { return e.c.power == power; };
        byPower.push_back(summaryWhere(r.edges, ofPower));
        const Summary other = summaryWhere(r.edgesFirstDeparture, ofPower);
        n.summary(QStringLiteral("edge.firstDeparture.") + QLatin1String(shapes[i]), other,
                  kEdgeReadings);
        // A headline row holds a label, the summary under the usual rule, the one under the other
        // rule, and the matched error. Rows without another rule pass std::nullopt in its place.
        a.headline.push_back({QStringLiteral("Turned edge, \"%1\"").arg(shapeName(power)),
                              byPower.back(), other, matchWhere(r.edges, ofPower)});
    }
    n.summary(QStringLiteral("edge.firstDeparture"), summaryOfAll(r.edgesFirstDeparture),
              kEdgeReadings);
    // The two predicates part the conics at 6 line pairs without gap or overlap. The labels below
    // spell out 3 or 4 and 6 or 8, so they have to be changed by hand if the sweep's numbers
    // change.
    const auto few = [](const AberrationRow& a) { return a.c.setup.linePairs < 6.0; };
    const auto many = [](const AberrationRow& a) { return a.c.setup.linePairs >= 6.0; };
    const Summary saMany = summaryWhere(aberrations, many);
    n.summary(QStringLiteral("sa.few"), summaryWhere(aberrations, few), kAberrationReadings);
    a.headline.push_back({QStringLiteral("Spherical aberration, 3 or 4 line pairs"),
                          summaryWhere(aberrations, few), std::nullopt,
                          matchWhere(aberrations, few)});
    a.headline.push_back({QStringLiteral("Spherical aberration, 6 or 8 line pairs"), saMany,
                          std::nullopt, matchWhere(aberrations, many)});
    // Applied to both lists of defects, each by the flag of its own rows, so the two summaries in
    // a headline row need not cover the same surfaces.
    const auto bends = [](const DefectRow& d) { return !d.o.folded; };
    const auto folds = [](const DefectRow& d) { return d.o.folded; };
    const Summary bend = summaryWhere(r.defects, bends);
    const Summary otherBend = summaryWhere(r.defectsAsItStands, bends);
    const Summary otherFold = summaryWhere(r.defectsAsItStands, folds);
    n.summary(QStringLiteral("defect.asItStands"), summaryOfAll(r.defectsAsItStands),
              kDefectReadings);
    n.summary(QStringLiteral("defect.asItStands.bend"), otherBend, kDefectReadings);
    n.summary(QStringLiteral("defect.asItStands.fold"), otherFold, kDefectReadings);
    a.headline.push_back({QStringLiteral("Isolated defect, bands bend"), bend, otherBend,
                          matchWhere(r.defects, bends)});
    a.headline.push_back({QStringLiteral("Isolated defect, bands fold"),
                          summaryWhere(r.defects, folds), otherFold, matchWhere(r.defects, folds)});
    a.headline.push_back({QStringLiteral("Outside: turned edge of power 1.5, 2.5 or 5"),
                          summaryOfAll(r.otherEdges), std::nullopt, matchOfAll(r.otherEdges)});
    a.headline.push_back({QStringLiteral("Outside: Gaussian bump"), summaryOfAll(r.gaussians),
                          std::nullopt, matchOfAll(r.gaussians)});
    a.headline.push_back({QStringLiteral("Outside: conic with an r⁶ term"),
                          summaryOfAll(r.otherAberrations), std::nullopt,
                          matchOfAll(r.otherAberrations)});
    // The largest eyeShare among three groups: the straight edge, the conics with 6 or more line
    // pairs, and the defects whose bands bend.
    n.number(QStringLiteral("headline.bestEyeShare"),
             std::max({byPower[0].eyeShare, saMany.eyeShare, bend.eyeShare}));
}

} // namespace

// Draws new samples from both lists, with replacement and at their own sizes, and takes the median
// of `b` less that of `a` each time. Returned are the 5 % and 95 % points of these differences, so
// a range wholly above zero says that `b` has the larger median. If `a` held only 0.1 and `b` only
// 0.3, every difference would be 0.2.
std::pair<double, double> bootstrapDifference(const std::vector<double>& a,
                                              const std::vector<double>& b, int resamples,
                                              unsigned seed) {
    // Without this check an empty list would lead to a remainder by zero below. The result is NaN
    // for both ends, and a comparison such as `low <= 0.0` is then false.
    if (a.empty() || b.empty())
        return {NAN, NAN};
    // The generator's own output, taken modulo the count, is the same on every platform; a
    // standard distribution's is not.
    std::mt19937 rng(seed);
    // `rng` is captured by reference, so each call goes on where the last one stopped; a copy
    // would draw the same picks again and again.
    const auto resampledMedian = [&](const std::vector<double>& v) {
        std::vector<double> r(v.size());
        for (double& x : r)
            x = v[rng() % v.size()];
        return medianByRank(std::move(r));
    };
    std::vector<double> differences;
    // `resamples` must not be negative, since the cast would turn it into a huge size.
    differences.reserve(std::size_t(resamples));
    for (int i = 0; i < resamples; ++i) {
        // Drawn in a statement of its own, because C++ does not fix which operand of the
        // subtraction is evaluated first. In one expression the two medians could take their
        // numbers from the generator in either order, and the result would depend on the compiler.
        const double ma = resampledMedian(a);
        differences.push_back(resampledMedian(b) - ma);
    }
    std::sort(differences.begin(), differences.end());
    return {quantile(differences, 0.05), quantile(differences, 0.95)};
}

Analysis analyse(const Results& r) {
    // The conics apart from the spheres, whose truth is zero.
    std::vector<AberrationRow> aberrations;
    // Sections that need the conics get this list; aberrationNumbers() also goes back to `r` for
    // the spheres. The rows are copied and outlive the section calls, so pointers taken into the
    // list during them stay valid.
    for (const AberrationRow& row : r.aberrations)
        if (row.c.conic != 0.0)
            aberrations.push_back(row);
    Analysis a;
    // No section reads what another has stored, so their order does not affect the values.
    readerNumbers(a);
    edgeNumbers(r, a);
    aberrationNumbers(r, aberrations, a);
    defectNumbers(r, a);
    familyNumbers(r, aberrations, a);
    matchedNumbers(r, aberrations, a);
    closingNumbers(r, aberrations, a);
    diffractionNumbers(r, aberrations, a);
    return a;
}

} // namespace accuracy
