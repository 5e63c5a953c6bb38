#include "report.h"

#include "canvas.h"
#include "figures.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <stdexcept>

namespace accuracy {

QString fixed(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && text.count(QLatin1Char('0')) == text.size() - 2)
        text.remove(0, 1); // "-0.000"
    return text;
}

// The readings, the truth, the estimate, what the program shows and the eye's range, with
// blanks where the picture could not be read.
QByteArray outcomeColumns(const Outcome& o, int readings) {
    QStringList columns;
    for (int i = 0; i < readings; ++i)
        columns << (o.readable ? fixed(o.readings[i], 4) : QString());
    columns << fixed(o.truth, 4);
    if (o.readable)
        columns << fixed(o.estimate, 4) << fixed(o.shown, 4) << fixed(o.eyeLow, 4)
                << fixed(o.eyeHigh, 4) << QString::number(o.refused);
    else
        columns << QString() << QString() << QString() << QString() << QString();
    // The matched error, the eye's range for it where that was run, and why none was found.
    const Matched& m = o.matched;
    columns << (m.found ? fixed(m.W, 4) : QString())
            << (m.found && m.eyeRun() ? fixed(m.eyeLow, 4) : QString())
            << (m.found && m.eyeRun() ? fixed(m.eyeHigh, 4) : QString())
            << (m.eyeRun() ? QString::number(m.eyeUnmatched) : QString())
            << (m.tried && !m.found ? QStringLiteral("\"%1\"").arg(QString::fromStdString(m.why))
                                    : QString());
    return columns.join(QLatin1Char(',')).toUtf8() + '\n';
}

// The CSV header of the columns outcomeColumns() writes after the readings.
const char* const kOutcomeHeader = "truth,estimate,shown,eye_low,eye_high,eye_refused,matched,"
                                   "matched_eye_low,matched_eye_high,matched_eye_unmatched,"
                                   "no_match\n";

QString percent(double share) {
    return QString::number(std::lround(100.0 * share)) + QStringLiteral("%");
}

QString summaryTable(const QString& groupHeader, const std::vector<Group>& groups,
                     const QStringList& readings) {
    const bool each = !readings.isEmpty();
    QString t = QStringLiteral("| %1 | read | median | middle 80% | within ± 20% | wrong sign | ")
                    .arg(groupHeader);
    if (each)
        t += QStringLiteral("one reading off: %1 | ").arg(readings.join(QStringLiteral(" / ")));
    t += QStringLiteral("all readings off: worst | within ± 20% with the eye's errors |\n");
    t += QStringLiteral("|---|---:|---:|---:|---:|---:|") +
         (each ? QStringLiteral("---:|") : QString()) + QStringLiteral("---:|---:|\n");
    for (const Group& g : groups) {
        const Summary& s = g.summary;
        if (s.readable == 0) {
            t += QStringLiteral("| %1 | 0/%2 | | | | |%3 | |\n")
                     .arg(g.label)
                     .arg(s.cases)
                     .arg(each ? QStringLiteral(" |") : QString());
            continue;
        }
        t += QStringLiteral("| %1 | %2/%3 | %4 | %5 to %6 | %7 | %8 | ")
                 .arg(g.label)
                 .arg(s.readable)
                 .arg(s.cases)
                 .arg(fixed(s.median, 2), fixed(s.low, 2), fixed(s.high, 2), percent(s.within),
                      percent(s.wrongSign));
        if (each) {
            QStringList parts;
            for (double e : s.eyeEach)
                parts << (std::isinf(e) ? QStringLiteral("refused") : fixed(e, 2));
            t += parts.join(QStringLiteral(" / ")) + QStringLiteral(" | ");
        }
        t += QStringLiteral("%1 | %2 |\n").arg(fixed(s.eyeSpread, 2), percent(s.eyeShare));
    }
    return t;
}

namespace {

QString setupText(const Setup& s) {
    return QStringLiteral("f/%1, %2 lpi, %3 line pairs, %4")
        .arg(fixed(s.focalRatio, 0), fixed(s.linesPerInch, 0), QString::number(s.linePairs),
             s.inside ? QStringLiteral("inside") : QStringLiteral("outside"));
}

QString outcomeCells(const Outcome& o) {
    if (!o.readable)
        return QStringLiteral("%1 | %2 | | |")
            .arg(QString::fromStdString(o.problem), fixed(o.truth, 3));
    return QStringLiteral("%1 | %2 | %3 | %4")
        .arg(fixed(o.truth, 3), fixed(o.estimate, 3), fixed(o.shown, 3), fixed(o.ratio(), 2));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray edgeCsv(const std::vector<EdgeRow>& rows) {
    QByteArray csv = "start,depth_waves,power,entered_power,focal_ratio,lines_per_inch,line_pairs,"
                     "grating,problem,good_fraction,deviation_bands,band_width,";
    csv += kOutcomeHeader;
    for (const EdgeRow& r : rows) {
        const Outcome& o = r.o;
        const Setup& s = r.c.setup;
        csv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,")
                   .arg(fixed(r.c.start, 2), fixed(r.c.depth, 2), fixed(r.c.power, 1),
                        fixed(r.c.enteredPower(), 0), fixed(s.focalRatio, 0),
                        fixed(s.linesPerInch, 0), fixed(s.linePairs, 0),
                        s.inside ? QStringLiteral("inside") : QStringLiteral("outside"),
                        QString::fromStdString(o.problem))
                   .toUtf8();
        csv += outcomeColumns(o, 3);
    }
    return csv;
}

QByteArray aberrationCsv(const std::vector<AberrationRow>& rows) {
    QByteArray csv = "conic,r6_share,focal_ratio,lines_per_inch,line_pairs,grating,problem,span,"
                     "bend,";
    csv += kOutcomeHeader;
    for (const AberrationRow& r : rows) {
        const Outcome& o = r.o;
        const Setup& s = r.c.setup;
        csv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,")
                   .arg(fixed(r.c.conic, 2), fixed(r.c.sixth, 2), fixed(s.focalRatio, 0),
                        fixed(s.linesPerInch, 0), fixed(s.linePairs, 0),
                        s.inside ? QStringLiteral("inside") : QStringLiteral("outside"),
                        QString::fromStdString(o.problem))
                   .toUtf8();
        csv += outcomeColumns(o, 2);
    }
    return csv;
}

QByteArray defectCsv(const std::vector<DefectRow>& rows) {
    QByteArray csv = "profile,height_waves,width,focal_ratio,lines_per_inch,line_pairs,grating,"
                     "problem,folded,displacement_bands,extent,";
    csv += kOutcomeHeader;
    for (const DefectRow& r : rows) {
        const Outcome& o = r.o;
        const Setup& s = r.c.setup;
        csv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,")
                   .arg(r.c.profile == Profile::Cosine ? QStringLiteral("cos2")
                                                       : QStringLiteral("gaussian"),
                        fixed(r.c.height, 2), fixed(r.c.width, 2), fixed(s.focalRatio, 0),
                        fixed(s.linesPerInch, 0), fixed(s.linePairs, 0),
                        s.inside ? QStringLiteral("inside") : QStringLiteral("outside"),
                        QString::fromStdString(o.problem), o.folded ? "yes" : "no")
                   .toUtf8();
        csv += outcomeColumns(o, 2);
    }
    return csv;
}

} // namespace

std::vector<EdgeCase> referenceEdges() {
    return {{0.8, 0.5, 2.0, Setup{4.0, 100.0, 4.0, true}},
            {0.9, 0.25, 3.0, Setup{8.0, 50.0, 6.0, false}}};
}

std::vector<AberrationCase> referenceAberrations() {
    return {{-1.0, Setup{5.0, 100.0, 4.0, true}}, {-0.5, Setup{8.0, 200.0, 6.0, false}}};
}

std::vector<DefectCase> referenceDefects() {
    return {{Profile::Cosine, 0.5, 0.3, Setup{4.0, 100.0, 10.0, true}},
            {Profile::Cosine, -0.25, 0.2, Setup{8.0, 200.0, 15.0, false}}};
}

QString referenceRow(const EdgeCase& c, const Outcome& o) {
    const QString readings = o.readable ? QStringLiteral("p1 %1, Ko %2, sig %3")
                                              .arg(fixed(o.readings[0], 3), fixed(o.readings[1], 3),
                                                   fixed(o.readings[2], 3))
                                        : QString();
    return QStringLiteral("| turned edge from %1, %2 wave deep, power %3 | %4 | %5 | %6 |")
        .arg(fixed(c.start, 2), fixed(c.depth, 2), fixed(c.power, 0), setupText(c.setup), readings,
             outcomeCells(o));
}

QString referenceRow(const AberrationCase& c, const Outcome& o) {
    const QString readings =
        o.readable
            ? QStringLiteral("sig %1, Ko %2").arg(fixed(o.readings[0], 3), fixed(o.readings[1], 3))
            : QString();
    return QStringLiteral("| conic %1 | %2 | %3 | %4 |")
        .arg(fixed(c.conic, 2), setupText(c.setup), readings, outcomeCells(o));
}

namespace {

QString surfaceText(const EdgeCase& c) {
    QString text = QStringLiteral("turned edge from %1, %2 wave deep, power %3")
                       .arg(fixed(c.start, 2), fixed(c.depth, 2), QString::number(c.power, 'g', 3));
    if (c.enteredPower() != c.power)
        text += QStringLiteral(", entered as %1").arg(fixed(c.enteredPower(), 0));
    return text;
}

QString surfaceText(const AberrationCase& c) {
    QString text = QStringLiteral("conic %1").arg(fixed(c.conic, 2));
    if (c.sixth != 0.0)
        text += QStringLiteral(" with r⁶ %1 of its departure").arg(fixed(c.sixth, 2));
    return text;
}

QString surfaceText(const DefectCase& c) {
    return QStringLiteral("%1 %2 %3 wave, %4 of the diameter wide")
        .arg(c.profile == Profile::Cosine ? QStringLiteral("cos²") : QStringLiteral("Gaussian"),
             c.height > 0 ? QStringLiteral("hill") : QStringLiteral("hollow"),
             fixed(std::abs(c.height), 2), fixed(c.width, 2));
}

template <typename Case> QString matchedRowOf(const Case& c, const Outcome& o) {
    QString cells;
    if (!o.readable)
        cells = QStringLiteral("| %1 | %2 | |")
                    .arg(fixed(o.truth, 3), QString::fromStdString(o.problem));
    else if (!o.matched.found)
        cells = QStringLiteral("| %1 | %2 | %3 |")
                    .arg(fixed(o.truth, 3), fixed(o.estimate, 3),
                         QString::fromStdString(o.matched.why));
    else
        cells = QStringLiteral("| %1 | %2 | %3 | %4")
                    .arg(fixed(o.truth, 3), fixed(o.estimate, 3), fixed(o.matched.W, 3),
                         fixed(o.matched.W / o.truth, 2));
    return QStringLiteral("| %1 | %2 %3 |").arg(surfaceText(c), setupText(c.setup), cells);
}

} // namespace

QString matchedRow(const EdgeCase& c, const Outcome& o) {
    return matchedRowOf(c, o);
}
QString matchedRow(const AberrationCase& c, const Outcome& o) {
    return matchedRowOf(c, o);
}
QString matchedRow(const DefectCase& c, const Outcome& o) {
    return matchedRowOf(c, o);
}

std::vector<EdgeCase> referenceMatchedEdges() {
    return {{0.8, 0.5, 4.0, Setup{4.0, 100.0, 4.0, true}},
            {0.8, 0.5, 5.0, Setup{6.0, 100.0, 6.0, true}, chosenPower(5.0)}};
}

std::vector<AberrationCase> referenceMatchedAberrations() {
    return {{-1.0, Setup{5.0, 100.0, 4.0, true}}, {-1.0, Setup{6.0, 100.0, 6.0, true}, 0.3}};
}

std::vector<DefectCase> referenceMatchedDefects() {
    return {{Profile::Cosine, 0.5, 0.3, Setup{4.0, 100.0, 10.0, true}},
            {Profile::Gaussian, 0.25, 0.1, Setup{5.0, 100.0, 10.0, true}}};
}

QString referenceRow(const DefectCase& c, const Outcome& o) {
    const QString readings = o.readable ? QStringLiteral("K %1, extent %2")
                                              .arg(fixed(o.readings[0], 3), fixed(o.readings[1], 3))
                                        : QString();
    return QStringLiteral("| cos² %1 %2 wave, %3 of the diameter wide | %4 | %5 | %6 |")
        .arg(c.height > 0 ? QStringLiteral("hill") : QStringLiteral("hollow"),
             fixed(std::abs(c.height), 2), fixed(c.width, 2), setupText(c.setup), readings,
             outcomeCells(o));
}

namespace {

template <typename Row, typename Keep>
Summary summaryWhere(const std::vector<Row>& rows, Keep keep) {
    std::vector<const Outcome*> outcomes;
    for (const Row& r : rows)
        if (keep(r))
            outcomes.push_back(&r.o);
    return summarize(outcomes);
}

template <typename Row> Summary summaryOfAll(const std::vector<Row>& rows) {
    return summaryWhere(rows, [](const Row&) { return true; });
}

// "no turn to see (634), band 1 turns back before the rim (340)", most frequent first.
template <typename Row> QString problemList(const std::vector<Row>& rows) {
    std::vector<std::pair<QString, int>> counts;
    for (const Row& r : rows) {
        if (r.o.readable)
            continue;
        const QString problem = QString::fromStdString(r.o.problem);
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& c) { return c.first == problem; });
        if (it == counts.end())
            counts.push_back({problem, 1});
        else
            ++it->second;
    }
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList parts;
    for (const auto& [problem, count] : counts)
        parts << QStringLiteral("%1 (%2)").arg(problem).arg(count);
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

template <typename Row> QString unreadableText(const std::vector<Row>& rows) {
    int n = 0;
    for (const Row& r : rows)
        n += !r.o.readable;
    return QStringLiteral("Unreadable: %1 of %2: %3.\n\n")
        .arg(n)
        .arg(rows.size())
        .arg(problemList(rows));
}

QString position(bool inside) {
    return inside ? QStringLiteral("inside") : QStringLiteral("outside");
}

QString shapeName(double power) {
    return power == 2.0   ? QStringLiteral("Straight")
           : power == 3.0 ? QStringLiteral("Slight curve")
                          : QStringLiteral("Severe curve");
}

// "0.66 (middle 80%: 0.40 to 0.98)"
QString medianText(const Summary& s) {
    return QStringLiteral("%1 (middle 80%: %2 to %3)")
        .arg(fixed(s.median, 2), fixed(s.low, 2), fixed(s.high, 2));
}

// "0.64, middle 80% 0.44 to 0.73", for use inside parentheses.
QString medianPlain(const Summary& s) {
    return QStringLiteral("%1, middle 80% %2 to %3")
        .arg(fixed(s.median, 2), fixed(s.low, 2), fixed(s.high, 2));
}

QString image(const QString& file, const QString& alt) {
    return QStringLiteral("![%1](accuracy/%2)\n\n").arg(alt, file);
}

const QStringList kEdgeReadings = {QStringLiteral("p1"), QStringLiteral("Ko"),
                                   QStringLiteral("sig")};
const QStringList kAberrationReadings = {QStringLiteral("sig"), QStringLiteral("Ko")};
const QStringList kDefectReadings = {QStringLiteral("K"), QStringLiteral("extent")};

// The groups of one factor of the set-up, and the one with the largest share of readings
// within ± 20 % with the eye's errors.
struct Factor {
    QString name;
    std::vector<Group> levels;

    const Group& best() const {
        const Group* b = &levels.front();
        for (const Group& g : levels)
            if (g.summary.eyeShare > b->summary.eyeShare)
                b = &g;
        return *b;
    }
};

template <typename Row> std::vector<Factor> setupFactors(const std::vector<Row>& rows) {
    return {
        {QStringLiteral("grating"), groupBy<Row>(rows,
                                                 [](const Row& r) {
                                                     return QStringLiteral("grating ") +
                                                            position(r.c.setup.inside);
                                                 })},
        {QStringLiteral("line pairs"),
         groupBy<Row>(rows,
                      [](const Row& r) {
                          return QStringLiteral("%1 line pairs").arg(r.c.setup.linePairs);
                      })},
        {QStringLiteral("lines per inch"),
         groupBy<Row>(rows,
                      [](const Row& r) {
                          return QStringLiteral("%1 lines per inch").arg(r.c.setup.linesPerInch);
                      })},
        {QStringLiteral("mirror"), groupBy<Row>(rows, [](const Row& r) {
             return QStringLiteral("f/%1 mirror").arg(r.c.setup.focalRatio);
         })}};
}

QString factorTable(const std::vector<Factor>& factors, const QStringList& readings) {
    std::vector<Group> rows;
    for (const Factor& f : factors)
        rows.insert(rows.end(), f.levels.begin(), f.levels.end());
    return summaryTable(QStringLiteral("set-up"), rows, readings);
}

// "grating inside (31% against 18% outside)" for each factor.
QString bestLevels(const std::vector<Factor>& factors) {
    QStringList parts;
    for (const Factor& f : factors) {
        const Group& best = f.best();
        const Group* worst = &f.levels.front();
        for (const Group& g : f.levels)
            if (g.summary.eyeShare < worst->summary.eyeShare)
                worst = &g;
        parts << QStringLiteral("%1 (%2, against %3 with %4)")
                     .arg(best.label, percent(best.summary.eyeShare),
                          percent(worst->summary.eyeShare), worst->label);
    }
    return parts.join(QStringLiteral("; "));
}

// Estimate / truth of every readable case with the estimate multiplied by `factor(row)`.
template <typename Row, typename Factor>
Summary rescaled(const std::vector<Row>& rows, Factor factor) {
    std::vector<Outcome> outcomes;
    for (const Row& r : rows) {
        if (!r.o.readable)
            continue;
        Outcome o = r.o;
        o.estimate *= factor(r);
        o.eyeLow = o.eyeHigh = o.estimate;
        o.eyeEach.clear();
        outcomes.push_back(o);
    }
    std::vector<const Outcome*> pointers;
    for (const Outcome& o : outcomes)
        pointers.push_back(&o);
    return summarize(pointers);
}

// What the program's cut to significant digits does to the estimates: the median and the
// smallest shown / estimate.
struct Cut {
    double median = 1.0, smallest = 1.0;
    double costlier = 0.0; // share of cases that lose more than 20 % to the cut
};

template <typename Row> Cut cutOf(const std::vector<Row>& rows) {
    std::vector<double> ratios;
    for (const Row& r : rows)
        if (r.o.readable && r.o.estimate != 0.0)
            ratios.push_back(r.o.shown / r.o.estimate);
    std::sort(ratios.begin(), ratios.end());
    Cut c;
    if (ratios.empty())
        return c;
    c.median = ratios[ratios.size() / 2];
    c.smallest = ratios.front();
    c.costlier =
        double(std::count_if(ratios.begin(), ratios.end(), [](double x) { return x < 0.8; })) /
        ratios.size();
    return c;
}

// The matched error of each group beside the rough estimate.
QString matchTable(const QString& groupHeader,
                   const std::vector<std::pair<QString, MatchSummary>>& groups) {
    QString t = QStringLiteral(
                    "| %1 | read | matched | rough: median | rough: within ± 20% | matched: "
                    "median | matched: middle 80% | matched: within ± 20% | eye's errors run "
                    "on | rough: within ± 20% with the eye's errors | matched: within ± 20% with "
                    "the eye's errors | matched: all readings off, worst |\n")
                    .arg(groupHeader);
    t += QStringLiteral("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const auto& [label, m] : groups) {
        if (m.readable == 0) {
            t += QStringLiteral("| %1 | 0 | | | | | | | | | | |\n").arg(label);
            continue;
        }
        const bool eye = m.eyeCases > 0;
        t += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | ")
                 .arg(label)
                 .arg(m.readable)
                 .arg(m.found)
                 .arg(fixed(m.roughMedian, 2), percent(m.roughWithin),
                      m.found ? fixed(m.median, 2) : QString(),
                      m.found ? QStringLiteral("%1 to %2").arg(fixed(m.low, 2), fixed(m.high, 2))
                              : QString(),
                      percent(m.within),
                      eye ? (m.eyeLevels > 0
                                 ? QStringLiteral("%1, %2 offsets").arg(m.eyeCases).arg(m.eyeLevels)
                                 : QStringLiteral("%1, as above").arg(m.eyeCases))
                          : QString());
        t += QStringLiteral("%1 | %2 | %3 |\n")
                 .arg(eye ? percent(m.roughEyeShare) : QString(),
                      eye ? percent(m.eyeShare) : QString(),
                      eye && m.found ? fixed(m.eyeSpread, 2) : QString());
    }
    return t;
}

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

// Why no match was found, most frequent first, over readable cases of several sweeps.
void countUnmatched(std::vector<std::pair<QString, int>>& counts, const Outcome& o) {
    if (!o.readable || o.truth == 0.0 || !o.matched.tried || o.matched.found)
        return;
    const QString why = QString::fromStdString(o.matched.why);
    auto it =
        std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == why; });
    if (it == counts.end())
        counts.push_back({why, 1});
    else
        ++it->second;
}

QString unmatchedText(std::vector<std::pair<QString, int>> counts) {
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList parts;
    for (const auto& [why, count] : counts)
        parts << QStringLiteral("\"%1\" (%2)").arg(why).arg(count);
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral("; "));
}

QString planText(const QString& family, const EyeMatchPlan& plan) {
    const QString part = plan.every == 1
                             ? QStringLiteral("every case")
                             : QStringLiteral("every %1th case of the sweep").arg(plan.every);
    QString text =
        QStringLiteral("%1: %2, %3 offsets per reading").arg(family, part).arg(plan.levels);
    if (plan.methodEvery == 2)
        text += QStringLiteral(" (the readings alone matched on every other case)");
    return text;
}

} // namespace

void writeStudy(const Results& r, const QString& docsFolder) {
    const QDir docs(docsFolder);
    const QString folder = docs.filePath(QStringLiteral("accuracy"));
    QDir().mkpath(folder);
    const QDir out(folder);

    picturegen::savePng(examplesFigure(), out.filePath(QStringLiteral("examples.png")));
    picturegen::savePng(edgeFigure(r), out.filePath(QStringLiteral("turned-edge.png")));
    picturegen::savePng(edgeSetupFigure(r), out.filePath(QStringLiteral("turned-edge-setup.png")));
    picturegen::savePng(aberrationFigure(r), out.filePath(QStringLiteral("aberration.png")));
    picturegen::savePng(defectFigure(r), out.filePath(QStringLiteral("defect.png")));
    picturegen::savePng(estimateAgainstTruthFigure(r),
                        out.filePath(QStringLiteral("estimate-against-truth.png")));
    writeFile(out.filePath(QStringLiteral("turned-edge.csv")), edgeCsv(r.edges));
    writeFile(out.filePath(QStringLiteral("aberration.csv")), aberrationCsv(r.aberrations));
    writeFile(out.filePath(QStringLiteral("defect.csv")), defectCsv(r.defects));
    writeFile(out.filePath(QStringLiteral("defect-gaussian.csv")), defectCsv(r.gaussians));
    writeFile(out.filePath(QStringLiteral("turned-edge-other-powers.csv")), edgeCsv(r.otherEdges));
    writeFile(out.filePath(QStringLiteral("aberration-r6.csv")), aberrationCsv(r.otherAberrations));

    const ReadingRules rules;
    const EyeErrors eye;

    // ------------------------------------------------------------ the numbers the text quotes
    const Summary edgeAll = summaryOfAll(r.edges);
    const auto edgePower = [&](const std::vector<EdgeRow>& rows, double power) {
        return summaryWhere(rows, [&](const EdgeRow& e) { return e.c.power == power; });
    };
    const Summary edge2 = edgePower(r.edges, 2.0), edge3 = edgePower(r.edges, 3.0),
                  edge4 = edgePower(r.edges, 4.0);
    const Summary edge2Wide = summaryWhere(
        r.edges, [](const EdgeRow& e) { return e.c.power == 2.0 && e.c.start <= 0.9; });
    const Summary ideal2 = edgePower(r.idealEdges, 2.0), ideal3 = edgePower(r.idealEdges, 3.0),
                  ideal4 = edgePower(r.idealEdges, 4.0);
    // Every edge entered as "Straight": the estimate grows by the true power over 2.
    std::vector<Summary> straight;
    for (double power : {2.0, 3.0, 4.0}) {
        std::vector<EdgeRow> rows;
        for (const EdgeRow& e : r.edges)
            if (e.c.power == power)
                rows.push_back(e);
        straight.push_back(rescaled(rows, [](const EdgeRow& e) { return e.c.power / 2.0; }));
    }
    const auto edgeDepth = [&](double depth) {
        return summaryWhere(r.edges, [&](const EdgeRow& e) { return e.c.depth == depth; });
    };
    const Summary edgeShallow =
        summaryWhere(r.edges, [](const EdgeRow& e) { return e.c.depth <= 0.1; });
    const auto edgeReadable = [&](double depth) {
        int n = 0, readable = 0;
        for (const EdgeRow& e : r.edges) {
            if (e.c.depth == depth) {
                ++n;
                readable += e.o.readable;
            }
        }
        return double(readable) / n;
    };

    std::vector<AberrationRow> aberrations, spheres;
    for (const AberrationRow& a : r.aberrations)
        (a.c.conic == 0.0 ? spheres : aberrations).push_back(a);
    const Summary saAll = summaryOfAll(aberrations);
    const auto saPairs = [&](double n) {
        return summaryWhere(aberrations,
                            [&](const AberrationRow& a) { return a.c.setup.linePairs == n; });
    };
    const Summary sa3 = saPairs(3.0), sa4 = saPairs(4.0), sa6 = saPairs(6.0), sa8 = saPairs(8.0);
    const Summary saMany = summaryWhere(
        aberrations, [](const AberrationRow& a) { return a.c.setup.linePairs >= 6.0; });
    // The first-order shortfall (2 sig)² put back.
    const Summary saCorrected = rescaled(aberrations, [](const AberrationRow& a) {
        const double sig = a.o.readings[0];
        return 1.0 / (1.0 - 4.0 * sig * sig);
    });
    int spheresSeen = 0;
    for (const AberrationRow& a : spheres)
        spheresSeen += a.o.readable;

    const Summary defectAll = summaryOfAll(r.defects);
    const Summary defectClean =
        summaryWhere(r.defects, [](const DefectRow& d) { return !d.o.folded; });
    const Summary defectFolded =
        summaryWhere(r.defects, [](const DefectRow& d) { return d.o.folded; });
    const Summary defectWide = summaryWhere(r.defects, [](const DefectRow& d) {
        return !d.o.folded && d.c.width >= 0.2 && std::abs(d.c.height) >= 0.25;
    });
    const Summary gaussianAll = summaryOfAll(r.gaussians);
    int foldedCount = 0;
    for (const DefectRow& d : r.defects)
        foldedCount += d.o.readable && d.o.folded;
    const Variant* givenWidth = nullptr;
    for (const Variant& v : r.variants)
        if (v.rule.startsWith(QStringLiteral("true width")))
            givenWidth = &v;

    // The spread of the median over conics and over focal ratios.
    const auto medianRange = [](const std::vector<Group>& groups) {
        double low = INFINITY, high = -INFINITY;
        for (const Group& g : groups) {
            if (g.summary.readable == 0)
                continue;
            low = std::min(low, g.summary.median);
            high = std::max(high, g.summary.median);
        }
        return QStringLiteral("%1 to %2").arg(fixed(low, 2), fixed(high, 2));
    };
    // Compared at one number of bands, so that which cases can be read does not mix in.
    const QString saByConic =
        medianRange(groupBy<AberrationRow>(aberrations, [](const AberrationRow& a) {
            return a.c.setup.linePairs == 6.0 ? fixed(a.c.conic, 2) : QString();
        }));
    const QString saByFocalRatio =
        medianRange(groupBy<AberrationRow>(aberrations, [](const AberrationRow& a) {
            return a.c.setup.linePairs == 6.0 ? QString::number(a.c.setup.focalRatio) : QString();
        }));
    const auto foldedShare = [&](auto keep) {
        int n = 0, folded = 0;
        for (const DefectRow& d : r.defects) {
            if (d.o.readable && keep(d)) {
                ++n;
                folded += d.o.folded;
            }
        }
        return n ? double(folded) / n : 0.0;
    };

    const std::vector<Factor> edgeFactors = setupFactors(r.edges);
    const std::vector<Factor> saFactors = setupFactors(aberrations);
    const std::vector<Factor> defectFactors = setupFactors(r.defects);
    const Cut edgeCut = cutOf(r.edges), saCut = cutOf(aberrations), defectCut = cutOf(r.defects);

    // The matched error, inside the families and outside them.
    const auto matchedPower = [&](const std::vector<EdgeRow>& rows, double power) {
        return matchWhere(rows, [&](const EdgeRow& e) { return e.c.power == power; });
    };
    const MatchSummary mEdge2 = matchedPower(r.edges, 2.0), mEdge3 = matchedPower(r.edges, 3.0),
                       mEdge4 = matchedPower(r.edges, 4.0);
    const MatchSummary mEdge = matchOfAll(r.edges), mSa = matchOfAll(aberrations),
                       mDefect = matchOfAll(r.defects);
    const MatchSummary mSa3 =
        matchWhere(aberrations, [](const AberrationRow& a) { return a.c.setup.linePairs == 3.0; });
    const MatchSummary mDefectClean =
        matchWhere(r.defects, [](const DefectRow& d) { return !d.o.folded; });
    const MatchSummary mDefectFolded =
        matchWhere(r.defects, [](const DefectRow& d) { return d.o.folded; });
    std::vector<const Outcome*> insideAll, outsideAll;
    for (const EdgeRow& e : r.edges)
        insideAll.push_back(&e.o);
    for (const AberrationRow& a : aberrations)
        insideAll.push_back(&a.o);
    for (const DefectRow& d : r.defects)
        insideAll.push_back(&d.o);
    for (const EdgeRow& e : r.otherEdges)
        outsideAll.push_back(&e.o);
    for (const DefectRow& d : r.gaussians)
        outsideAll.push_back(&d.o);
    for (const AberrationRow& a : r.otherAberrations)
        outsideAll.push_back(&a.o);
    const MatchSummary mInside = summarizeMatch(insideAll), mOutside = summarizeMatch(outsideAll);
    const MatchSummary mOtherEdge = matchOfAll(r.otherEdges), mGaussian = matchOfAll(r.gaussians),
                       mSixth = matchOfAll(r.otherAberrations);
    const auto otherPower = [&](double power) {
        return std::pair{QStringLiteral("power %1, entered as \"%2\"")
                             .arg(QString::number(power, 'g', 3), shapeName(chosenPower(power))),
                         matchedPower(r.otherEdges, power)};
    };
    const auto sixthShare = [&](double sixth) {
        return matchWhere(r.otherAberrations,
                          [=](const AberrationRow& a) { return a.c.sixth == sixth; });
    };
    std::vector<std::pair<QString, int>> unmatchedInside, unmatchedOutside;
    for (const Outcome* o : insideAll)
        countUnmatched(unmatchedInside, *o);
    for (const Outcome* o : outsideAll)
        countUnmatched(unmatchedOutside, *o);
    const MatchPlans plans = matchPlans();

    QString md;
    md += QStringLiteral(
        "# How far the three estimates can be trusted\n\n"
        "<!-- Written by tools/accuracy; change the tool and run it again rather than editing "
        "this file. -->\n\n"
        "Regenerate this page, its figures and its tables (in `docs/accuracy/`) from the "
        "repository's top folder with one command:\n\n"
        "```sh\n"
        "cmake -S . -B build && cmake --build build --target accuracy_docs\n"
        "```\n\n"
        "It builds and runs `accuracy_study docs` (from `tools/accuracy/`), which takes about "
        "seven minutes on a free core, most of it finding the matched errors. Every number on this "
        "page "
        "comes from that run, and a second run "
        "writes the same bytes: `git status` afterwards shows nothing changed.\n\n"
        "The help book's Accuracy page says that users can expect better than ± 20% in simple "
        "near-spherical cases, falling off quickly as surfaces depart from spheres. This study "
        "checks that claim on surfaces whose error is known exactly: it traces the Ronchigram "
        "a tester would see, takes the readings off it the way the help screens teach, runs the "
        "program's own estimate on them and compares the result with the true error.\n\n");

    // ------------------------------------------------------------ In short
    md += QStringLiteral("## In short\n\n");
    md += summaryTable(QStringLiteral("estimate"),
                       {{QStringLiteral("Turned edge"), edgeAll},
                        {QStringLiteral("Spherical aberration"), saAll},
                        {QStringLiteral("Isolated hill or hollow"), defectAll}},
                       {});
    md += QStringLiteral(
        "\n*Median* and *middle 80%* are of estimate / truth (1 is exact); *read* counts the "
        "cases whose picture could be read at all. The last two columns add the eye's errors; "
        "all columns are explained under [How the pictures are read](#how-the-pictures-are-read)."
        "\n\n");
    md += QStringLiteral(
              "- **Turned edge.** Edges that roll off evenly (\"Straight\") are estimated well: "
              "%1, %2 within ± 20%. Curved and hooked edges are underestimated: %3 for "
              "\"Slight curve\" and %4 for \"Severe curve\". The formula itself is right for "
              "all three (%5, %6 and %7 when the true start is given and the band end is read "
              "on the rim); the loss comes from the reading.\n")
              .arg(medianText(edge2), percent(edge2.within), medianText(edge3), medianText(edge4),
                   fixed(ideal2.median, 2), fixed(ideal3.median, 2), fixed(ideal4.median, 2));
    md += QStringLiteral(
              "- **Spherical aberration.** The estimate is %1, and depends almost only on the "
              "number of bands: %2 with 3 line pairs, %3 with 8. With 6 or more line pairs "
              "%4 of the cases are within ± 20%; with 3 or 4, %5 and %6.\n")
              .arg(medianText(saAll), fixed(sa3.median, 2), fixed(sa8.median, 2),
                   percent(saMany.within), percent(sa3.within), percent(sa4.within));
    md += QStringLiteral(
              "- **Isolated hill or hollow.** The estimate is %1; %2 of the %3 readable cases "
              "are within ± 20%. Where the bands only bend it is %4; where the defect is narrow "
              "or high enough to fold the bands into rings it is %5, %6.\n")
              .arg(medianText(defectAll), percent(defectAll.within))
              .arg(defectAll.readable)
              .arg(medianText(defectClean), medianText(defectFolded),
                   defectFolded.wrongSign > 0.0
                       ? QStringLiteral("and %1 of those have the wrong sign")
                             .arg(percent(defectFolded.wrongSign))
                       : QStringLiteral("none of them with the wrong sign"));
    md += QStringLiteral(
              "- **The eye.** Readings off by up to %1 band on a deviation and %2 on a fraction "
              "move the estimate at worst by a median %3 of the truth for the turned edge, %4 "
              "for spherical aberration and %5 for a defect, against the method's own median "
              "errors of %6, %7 and %8. With such errors %9 of the turned edge readings land "
              "within ± 20%, %10 of the spherical aberration readings and %11 of the defect "
              "readings.\n")
              .arg(fixed(eye.bands, 2), fixed(eye.fraction, 2), percent(edgeAll.eyeSpread),
                   percent(saAll.eyeSpread), percent(defectAll.eyeSpread),
                   percent(edgeAll.medianError), percent(saAll.medianError),
                   percent(defectAll.medianError), percent(edgeAll.eyeShare))
              .arg(percent(saAll.eyeShare), percent(defectAll.eyeShare));
    md += QStringLiteral(
              "- **What the program shows.** Below one wave the program cuts the surface error "
              "to one significant digit, without rounding: 0.39 shows as 0.3. That cut alone "
              "costs more than 20% in %1 of the turned edges, %2 of the conics and %3 of the "
              "defects.\n")
              .arg(percent(edgeCut.costlier), percent(saCut.costlier), percent(defectCut.costlier));
    md += QStringLiteral(
              "- **The matched error.** The error whose own traced picture, read the same way, "
              "gives back the readings is within ± 20% of the truth in %1 of the readable "
              "turned edges, %2 of the conics and %3 of the defects, against %4, %5 and %6 for "
              "the rough estimates: %7 of all the readable surfaces of the estimates' families "
              "and %8 of those outside them (other edge powers, a Gaussian bump, an r⁶ term). "
              "With the eye's errors it is %9 and %10. See [The matched error](#the-matched-"
              "error).\n\n")
              .arg(percent(mEdge.within), percent(mSa.within), percent(mDefect.within),
                   percent(edgeAll.within), percent(saAll.within), percent(defectAll.within),
                   percent(mInside.within), percent(mOutside.within), percent(mInside.eyeShare))
              .arg(percent(mOutside.eyeShare));

    // ------------------------------------------------------------ Advice
    md += QStringLiteral("## What this means at the mirror\n\n");
    md +=
        QStringLiteral(
            "1. **Trust a turned edge estimate when the band ends run off in a straight "
            "slant** (\"Straight\"). Then it is typically %1 off the truth, provided band 1's "
            "deviation is read well: that one reading, off by %2 band, moves the result by a "
            "median %3 of the truth. Photograph the Ronchigram and measure it.\n"
            "2. **Take curved and hooked edges as worse than the program says**, by about "
            "%4 times for \"Slight curve\" and %5 times for \"Severe curve\" (the estimates "
            "come out at %6 and %7 of the truth). In this study, entering \"Straight\" "
            "whatever the shape gave %8, %9 and %10 for the three shapes: the late start and "
            "the lost last stretch of the band happen to cancel the shape's factor. That is a "
            "property of these readings, not a rule; comparing the estimates from the three "
            "shapes, as the help suggests, shows the spread.\n")
            .arg(percent(edge2.medianError), fixed(eye.bands, 2),
                 percent(edge2.eyeEach.size() > 1 ? edge2.eyeEach[1] : 0.0),
                 fixed(1.0 / edge3.median, 1), fixed(1.0 / edge4.median, 1), fixed(edge3.median, 2),
                 fixed(edge4.median, 2), fixed(straight[0].median, 2), fixed(straight[1].median, 2))
            .arg(fixed(straight[2].median, 2));
    const Group& saBestPairs = saFactors[1].best();
    md += QStringLiteral(
              "3. **For overall spherical aberration use about %1.** With 3 or 4 line pairs "
              "the estimate is %2 and %3 of the truth, because band 1 is read across the centre "
              "where the aberration has already bent it; with 6 it is %4 and with 8 %5. More "
              "bands make the bend smaller and the eye's share larger: readings off as assumed "
              "here move the result at worst by a median %6 with 3 line pairs, %7 with 6 and "
              "%8 with 8. Fast mirrors and fine gratings make the bend larger and easier to "
              "read.\n")
              .arg(saBestPairs.label, fixed(sa3.median, 2), fixed(sa4.median, 2),
                   fixed(sa6.median, 2), fixed(sa8.median, 2), percent(sa3.eyeSpread),
                   percent(sa6.eyeSpread), percent(sa8.eyeSpread));
    const auto withPairs = [](double n) {
        return [n](const DefectRow& d) { return d.c.setup.linePairs == n; };
    };
    md +=
        QStringLiteral(
            "4. **Take an isolated hill or hollow as higher or deeper than the estimate**, "
            "by about %1 times when the bands bend cleanly (the estimate comes out at %2). "
            "If the defect shows as small rings, spots or doubled bands rather than bent "
            "bands, the estimate means little: it can be ten times too small%3. More bands "
            "make folding rarer: it happens in %4 of the readable cases with 6 line pairs and "
            "%5 with 20.\n")
            .arg(fixed(1.0 / defectClean.median, 1), medianPlain(defectClean),
                 defectFolded.wrongSign > 0.0 ? QStringLiteral(" and sometimes has the wrong sign")
                                              : QString(),
                 percent(foldedShare(withPairs(6.0))), percent(foldedShare(withPairs(20.0))));
    if (edgeAll.wrongSign == 0.0 && saAll.wrongSign == 0.0)
        md += QStringLiteral(
                  "5. **The direction choices were never wrong** for turned edges and spherical "
                  "aberration (no wrong sign in %1 and %2 readable cases): the help's rules for "
                  "\"Closer at edge\" and \"Wider at edge\" with Inside and Outside work.\n")
                  .arg(edgeAll.readable)
                  .arg(saAll.readable);
    else
        md += QStringLiteral("5. **The direction choices** gave the wrong sign in %1 of the "
                             "turned edges and %2 of the conics.\n")
                  .arg(percent(edgeAll.wrongSign), percent(saAll.wrongSign));
    md += QStringLiteral(
              "6. **Small errors are hard to see.** Only %1 of the edges 0.05 wave deep could "
              "be read at all, and edges of 0.1 wave or less come out at %2. Estimates get "
              "better as figuring proceeds in waves, not in per cent.\n")
              .arg(percent(edgeReadable(0.05)), medianText(edgeShallow));
    const auto bestSetup = [](const std::vector<Factor>& factors) {
        QStringList labels;
        for (const Factor& f : factors)
            labels << f.best().label;
        return labels.join(QStringLiteral(", "));
    };
    md += QStringLiteral("7. **Set-up.** The best of those tried, counting the eye: for a turned "
                         "edge, %1; for spherical aberration, %2; for an isolated defect, %3 (see "
                         "[Which set-up gives the best estimates]"
                         "(#which-set-up-gives-the-best-estimates)).\n\n")
              .arg(bestSetup(setupFactors(r.edges)), bestSetup(setupFactors(aberrations)),
                   bestSetup(setupFactors(r.defects)));

    // ------------------------------------------------------------ What is compared
    md += QStringLiteral(
              "## What is compared\n\n"
              "Every surface is a %1 mm mirror tested at its centre of curvature with the light "
              "source moving with the grating, the usual amateur set-up. The estimates are given "
              "what the program's main screen asks for: the wavelength (%2 µm), the grating's "
              "period (50, 100 or 200 line pairs per inch: %3, %4 or %5 mm), the F-number of the "
              "test beam (twice the mirror's focal ratio: an f/5 mirror is tested at F 10) and "
              "whether the grating is inside or outside the centre of curvature. The grating "
              "stands where a sphere of the same radius shows a given number of line pairs "
              "across its diameter.\n\n")
              .arg(fixed(kDiameter, 0), fixed(kWavelength * 1000.0, 2), fixed(25.4 / 50.0, 3),
                   fixed(25.4 / 100.0, 3), fixed(25.4 / 200.0, 3));
    md += QStringLiteral(
        "All errors are in waves of the wavefront, twice the error of the surface; positive "
        "means a high surface, as in the program. The truth for each estimate:\n\n"
        "- **Turned edge** (`TurnedEdgeVisual`): a sphere whose edge falls by a depth δ at the "
        "rim, starting at r0, as δ ((r − r0) / (a − r0))^n with n = 2, 3 or 4. The truth is "
        "twice the edge's departure at the rim from the sphere that fits the good zone: −2δ. "
        "Swept: start 0.7, 0.8, 0.9 and 0.95 of the radius; depth 0.05, 0.1, 0.25, 0.5 and "
        "1 wave of surface; n = 2, 3, 4; f/4 and f/8; 3, 4, 6 and 8 line pairs.\n"
        "- **Spherical aberration** (`LSAVisual`): a conic of constant K (0 sphere, −1 "
        "paraboloid). The truth is twice the rim's departure from the sphere that fits the "
        "centre, the sphere of the vertex radius: about K a⁴ / (4 R³), computed exactly; a "
        "paraboloid is low at the rim against that sphere, so its truth is negative. Swept: K "
        "from 0 to −1.5 in steps of 0.25; f/3, f/4, f/5, f/6, f/8 and f/10; 3, 4, 6 and 8 "
        "line pairs.\n"
        "- **Isolated hill or hollow** (`RonchiLocal`): a round hill (or hollow) of height h "
        "at the centre of a sphere, h cos²(π r / W) out to r = W/2 and flat beyond, so that its "
        "width W is plain. The truth is twice its height: 2h. Swept: h from 0.05 to 1 wave of "
        "surface, both signs; W 0.05, 0.1, 0.2 and 0.3 of the diameter; f/4 and f/8; 6, 10, 15 "
        "and 20 line pairs (the help's defect pictures show a dozen to twenty bands). A smaller "
        "set with a Gaussian bump (1/e diameter W) shows how much the shape matters.\n\n"
        "Each is swept with the grating inside and outside and with all three gratings. The "
        "result is judged by **estimate / truth**: 1 is exact, 0.8 to 1.2 is within ± 20%, "
        "below 0 is the wrong sign. The program's formulas are used unchanged on the readings "
        "as they come, with the turned edge's shape choice (\"Straight\", \"Slight curve\", "
        "\"Severe curve\": power 2, 3, 4) set to the true power, so that the choice of shape is "
        "not tested here: one step off changes the estimate by the ratio of the powers, two "
        "steps by a factor 2.\n\n");

    // ------------------------------------------------------------ Method
    md += QStringLiteral(
              "## How the pictures are read\n\n"
              "Each Ronchigram is traced exactly, ray by ray, with the model that draws the "
              "help pictures (`optics/`), with a bright band centred on the axis "
              "(band 0). The readings are taken from the middles of the bands, the way the "
              "help screens teach, by a careful reader with these limits:\n\n"
              "- A band's end is read %1 of the radius inside the rim: diffraction blurs the "
              "rim, and the band's last stretch cannot be followed into it.\n"
              "- A band is seen to bend, turn or move once it has moved %2 band (of the band 0 "
              "to band 1 spacing); less is not seen.\n\n"
              "**Turned edge.** Band 1 is followed outwards circle by circle, as against the "
              "help's zone circles. The *good fraction* is where it first leaves its straight "
              "course by %2 band, followed back along the band's direction there to the "
              "straight course, so that a kink is placed where it is. The *deviation* is how "
              "far the band's end lies from its straight course, divided by the band 0 to "
              "band 1 spacing; the *reference band width* is that spacing, on the centre row, "
              "divided by the diameter. \"Closer at edge\" when the end lies nearer band 0.\n\n"
              "**Spherical aberration.** The *span* is band 0 to band 1 across the centre "
              "divided by the diameter; the *bend* is how far band 1's end lies from its "
              "position on the centre row, divided by the span. \"Closer at edge\" when the "
              "end lies nearer band 0.\n\n"
              "**Isolated hill or hollow.** Every band middle, bright and dark, is followed "
              "across the defect as the eye follows a band, and its displacement from the "
              "course it keeps outside the defect is measured in bands (bright middle to "
              "bright middle). The grating is set at %3 positions over half a period, then "
              "nudged to and fro about the best of them until the band that moves most runs "
              "over the steepest part of the defect; that largest displacement is the *maximum "
              "deformation*. As the grating moves, the band middles sweep over the whole "
              "defect, so the disturbed region is wherever a band middle, as it passes, lies "
              "more than %4 band from its course; its edge is placed between neighbouring "
              "points of the traced grid where the displacement crosses %4 band, not only where "
              "some band happens to pass. The *extent* is that region's width or height, "
              "whichever is larger. \"Bands Wider\" when the most displaced band is pushed "
              "away from the middle of that region where it is seen. When the defect is so "
              "curved that its own centre of curvature lies beyond the grating, the bands "
              "*fold*: they double back or close into small rings. Rings belong to no band and "
              "are left out of the maximum deformation; they count in the disturbed region.\n\n"
              "Inside or outside is taken from the set-up, and the program's sign rules do the "
              "rest. A case is *unreadable* when the picture does not show what the reading "
              "needs: band 1 turns back or closes into loops before the rim, or the turn, bend "
              "or displacement is too small to see. Unreadable cases are counted but left out "
              "of the statistics.\n\n")
              .arg(fixed(rules.rimMargin, 2), fixed(rules.turnThreshold, 2),
                   QString::number(rules.gratingNudges), fixed(rules.disturbThreshold, 2));
    md += QStringLiteral(
              "**The eye.** Each deviation or displacement is then moved by up to ± %1 band and "
              "each fraction by up to ± %2, through five evenly spaced values from minus to plus "
              "that error, in every combination (25 or 125 sets of readings per case). In the "
              "tables, *one reading off* is the median change of estimate / truth when that "
              "reading alone is off by its full error, *all readings off: worst* the median of "
              "the largest change over all the sets, and *within ± 20% with the eye's errors* "
              "the share of the sets whose estimate is still within ± 20% of the truth, "
              "averaged over the cases: roughly the chance that readings off by up to these "
              "amounts still land within ± 20%. *Middle 80%* runs from the 10th to the 90th "
              "percentile of estimate / truth.\n\n")
              .arg(fixed(eye.bands, 2), fixed(eye.fraction, 2));
    md += image(QStringLiteral("examples.png"),
                QStringLiteral("Three traced Ronchigrams with their readings marked"));

    // ------------------------------------------------------------ Turned edge
    md += QStringLiteral("## Turned edge\n\n");
    md += image(QStringLiteral("turned-edge.png"),
                QStringLiteral("Turned edge: estimate / truth against depth"));
    md += summaryTable(QStringLiteral("shape, start"),
                       groupBy<EdgeRow>(r.edges,
                                        [](const EdgeRow& e) {
                                            return QStringLiteral("%1, %2").arg(
                                                shapeName(e.c.power), fixed(e.c.start, 2));
                                        }),
                       kEdgeReadings);
    md += QStringLiteral("\n");
    md += summaryTable(
        QStringLiteral("depth (waves)"),
        groupBy<EdgeRow>(r.edges, [](const EdgeRow& e) { return fixed(e.c.depth, 2); }),
        kEdgeReadings);
    md += QStringLiteral(
              "\n**Where the error comes from.** With the true start given and band 1's end "
              "read on the rim itself (100 lines per inch), the formula gives %1 for "
              "\"Straight\", %2 for \"Slight curve\" and %3 for \"Severe curve\": it is sound "
              "for every shape. What pulls curved and hooked edges down is the reading. A "
              "smooth turn starts so gently that its start is placed late, which shrinks "
              "1 − p1; and a hooked band's steepest stretch lies in the last %7 of the radius, "
              "which is not read. The narrowest edges (from 0.95 of the radius) lose "
              "most to both. Shallow edges (0.1 wave or less) give %4; only %5 of the 0.05 "
              "wave edges and %6 of the 0.1 wave edges can be read at all.\n\n")
              .arg(medianText(ideal2), medianText(ideal3), medianText(ideal4),
                   medianText(edgeShallow), percent(edgeReadable(0.05)), percent(edgeReadable(0.1)),
                   fixed(rules.rimMargin, 2));
    md += QStringLiteral("Entering \"Straight\" whatever the true shape would give:\n\n"
                         "| true shape | median | middle 80% | within ± 20% |\n"
                         "|---|---:|---:|---:|\n");
    for (int k = 0; k < 3; ++k)
        md += QStringLiteral("| %1 | %2 | %3 to %4 | %5 |\n")
                  .arg(shapeName(2.0 + k), fixed(straight[k].median, 2), fixed(straight[k].low, 2),
                       fixed(straight[k].high, 2), percent(straight[k].within));
    md += QStringLiteral("\n") + unreadableText(r.edges);
    md += image(QStringLiteral("turned-edge-setup.png"),
                QStringLiteral("Turned edge: set-up and the eye"));

    // ------------------------------------------------------------ Spherical aberration
    md += QStringLiteral("## Spherical aberration\n\n");
    md += image(QStringLiteral("aberration.png"), QStringLiteral("Spherical aberration"));
    md += summaryTable(QStringLiteral("line pairs, grating"),
                       groupBy<AberrationRow>(aberrations,
                                              [](const AberrationRow& a) {
                                                  return QStringLiteral("%1, %2")
                                                      .arg(a.c.setup.linePairs)
                                                      .arg(position(a.c.setup.inside));
                                              }),
                       kAberrationReadings);
    md += QStringLiteral("\n");
    md += summaryTable(QStringLiteral("conic"),
                       groupBy<AberrationRow>(
                           aberrations, [](const AberrationRow& a) { return fixed(a.c.conic, 2); }),
                       kAberrationReadings);
    md += QStringLiteral(
              "\nThe method's error hardly depends on the conic or the focal ratio; it follows "
              "the span read, as the first-order curve in the figure shows: band 1 is read on "
              "the centre row, where the aberration has already moved it by (2 × span)² of "
              "what it does at the rim. Dividing the estimate by 1 − (2 × span)² would give "
              "%1, %2 within ± 20%. %3 Outside the centre of curvature a paraboloid shows closed "
              "loops until the "
              "grating is beyond the rim's centre of curvature, so fast mirrors with few bands "
              "cannot be read there.\n\n")
              .arg(medianText(saCorrected), percent(saCorrected.within),
                   spheresSeen == 0
                       ? QStringLiteral("None of the %1 spheres shows a bend that the eye could "
                                        "see.")
                             .arg(spheres.size())
                       : QStringLiteral("%1 of the %2 spheres show a bend that the eye could see.")
                             .arg(spheresSeen)
                             .arg(spheres.size()));
    md += unreadableText(aberrations);

    // ------------------------------------------------------------ Defects
    md += QStringLiteral("## Isolated hill or hollow\n\n");
    md += image(QStringLiteral("defect.png"), QStringLiteral("Isolated hill or hollow"));
    md += summaryTable(QStringLiteral("width, height"),
                       groupBy<DefectRow>(r.defects,
                                          [](const DefectRow& d) {
                                              return QStringLiteral("%1, %2").arg(
                                                  fixed(d.c.width, 2),
                                                  fixed(std::abs(d.c.height), 2));
                                          }),
                       kDefectReadings);
    md += QStringLiteral("\n");
    md += summaryTable(QStringLiteral("bands"),
                       groupBy<DefectRow>(r.defects,
                                          [](const DefectRow& d) {
                                              if (!d.o.readable)
                                                  return QStringLiteral("(unreadable)");
                                              return d.o.folded
                                                         ? QStringLiteral("fold")
                                                         : QStringLiteral("bend without folding");
                                          }),
                       kDefectReadings);
    md += QStringLiteral(
              "\nThe formula takes the largest displacement times the extent as if the slope "
              "were greatest at the defect's edge. A smooth hill is steepest halfway up its "
              "flank, so with the true width entered as the extent the estimate is still %1 at "
              "10 line pairs and 100 lines per inch; for the cos² profile it cannot exceed about "
              "π/4 = 0.79. Wide defects of a quarter wave or more whose bands only bend come "
              "out at %2. The bands fold in %3 of the %4 readable cases, mostly narrow or high "
              "defects: there the estimate is %5, %6. A Gaussian bump "
              "(%7 cases, 100 lines per inch, f/5) gives %8: the answer also depends on the "
              "defect's profile, which the picture does not show.\n\n")
              .arg(givenWidth ? medianText(givenWidth->summary) : QString(), medianText(defectWide))
              .arg(foldedCount)
              .arg(defectAll.readable)
              .arg(medianText(defectFolded), defectFolded.wrongSign > 0.0
                                                 ? QStringLiteral("and %1 have the wrong sign")
                                                       .arg(percent(defectFolded.wrongSign))
                                                 : QStringLiteral("none with the wrong sign"))
              .arg(gaussianAll.readable)
              .arg(medianText(gaussianAll));
    md += summaryTable(
        QStringLiteral("Gaussian, 1/e width"),
        groupBy<DefectRow>(r.gaussians, [](const DefectRow& d) { return fixed(d.c.width, 2); }),
        kDefectReadings);
    md += QStringLiteral("\n") + unreadableText(r.defects);

    // ------------------------------------------------------------ Against truth
    md += QStringLiteral("## Estimate against truth\n\n");
    md += image(QStringLiteral("estimate-against-truth.png"),
                QStringLiteral("Estimate against truth for every readable case"));

    // ------------------------------------------------------------ Matched
    md += QStringLiteral(
        "## The matched error\n\n"
        "The program can also look for the error of an estimate's own family whose "
        "traced picture, read as the help teaches, gives back the tester's readings: a "
        "turned edge from the good fraction with the chosen shape's power, the conic whose "
        "departure at the rim is the error, a cos² hill or hollow of the entered extent. "
        "The search starts from the rough estimate and also moves the family's shape "
        "(the edge's start, the defect's width, the number of bands) until the picture "
        "gives back the good fraction, the extent or the band width as well. Here it is "
        "given the very readings the rough estimate was given, so the two columns compare "
        "the methods alone; the eye's errors are then added as for the rough estimate.\n\n"
        "For a defect it is also given the number of line pairs across the mirror, which the "
        "tester sees but the defect's screen does not ask for, and draws the defect's pictures "
        "with them, as the tester saw them, rings and all. The bands' displacement hardly "
        "depends on how many there are while they only bend, but where they fold the rings can "
        "hide the steepest part of the defect: what is left to read then grows more slowly "
        "than the error, and the same reading can come from very different errors. Where it "
        "grows less than half as fast as the error (as fast as it does where the bands only "
        "bend), the search gives no match and says why, and the case counts as outside "
        "± 20%. Without the number of line pairs the search draws a defect with enough bands "
        "not to fold; it cannot then tell such readings from those of a smaller defect.\n\n"
        "**Inside the families**, where the surface is one the search can draw:\n\n");
    md += matchTable(QStringLiteral("surfaces"),
                     {{QStringLiteral("Turned edge, \"Straight\""), mEdge2},
                      {QStringLiteral("Turned edge, \"Slight curve\""), mEdge3},
                      {QStringLiteral("Turned edge, \"Severe curve\""), mEdge4},
                      {QStringLiteral("Spherical aberration"), mSa},
                      {QStringLiteral("Spherical aberration, 3 line pairs"), mSa3},
                      {QStringLiteral("Isolated defect, bands bend"), mDefectClean},
                      {QStringLiteral("Isolated defect, bands fold"), mDefectFolded},
                      {QStringLiteral("all three families"), mInside}});
    md += QStringLiteral(
              "\n**Outside the families**, where it cannot: turned edges of power 1.5, 2.5 and "
              "5 (%1 cases; f/4, f/6 and f/8, 100 lines per inch, 4, 6 and 8 line pairs, inside "
              "and outside, starts 0.7 to 0.9, depths 0.1 to 1 wave), entered with the shape a "
              "tester would pick from the help's three pictures: \"Straight\" for 1.5, whose "
              "band end kinks at the start and then runs nearly straight; \"Slight curve\" for "
              "2.5, whose band end curves, closer in form to that picture than to a straight "
              "slant; \"Severe curve\" for 5, which hooks. The Gaussian bumps of the defect "
              "section, read as a cos² defect (%2 cases). Conics of −0.5 and −1 with an r⁶ "
              "term adding or taking away 30% of their departure at the rim, read as spherical "
              "aberration (%3 cases, the same set-ups as the edges). The truth is defined as "
              "for the families: the edge's depth, the bump's height, the rim's departure from "
              "the vertex sphere. Every case, with its matched error, is in the CSV files "
              "(`turned-edge-other-powers.csv`, `aberration-r6.csv` and the families' own).\n\n")
              .arg(r.otherEdges.size())
              .arg(r.gaussians.size())
              .arg(r.otherAberrations.size());
    md += matchTable(QStringLiteral("surfaces"),
                     {otherPower(1.5),
                      otherPower(2.5),
                      otherPower(5.0),
                      {QStringLiteral("Gaussian hill or hollow as a cos² defect"), mGaussian},
                      {QStringLiteral("conic with r⁶ adding 30%"), sixthShare(0.3)},
                      {QStringLiteral("conic with r⁶ taking 30%"), sixthShare(-0.3)},
                      {QStringLiteral("all outside"), mOutside}});
    md += QStringLiteral(
              "\n*Read* counts the readable cases that were matched, *matched* those where a "
              "match was found; a case with no match counts as outside ± 20%. The rough "
              "estimate's columns are on the same cases. *Middle 80%* is of matched / truth. "
              "A match traces and reads some dozens of pictures (a few milliseconds for a "
              "conic, some tens for an edge, a few hundred for a defect), so the eye's errors "
              "were run for the match on part of the cases only, with the rough estimate "
              "recomputed on the very same moved readings for the two *with the eye's errors* "
              "columns: %1. Three offsets per reading are the "
              "two ends of the eye's error and no error.\n\n")
              .arg(QStringList{planText(QStringLiteral("turned edges"), plans.edges),
                               planText(QStringLiteral("conics"), plans.aberrations),
                               planText(QStringLiteral("defects"), plans.defects),
                               planText(QStringLiteral("Gaussian bumps"), plans.gaussians),
                               planText(QStringLiteral("other edge powers"), plans.otherEdges),
                               planText(QStringLiteral("conics with r⁶"), plans.otherAberrations)}
                       .join(QStringLiteral("; ")));
    md += QStringLiteral(
              "**Against the goals** of within ± 20% in 90% of the readable cases inside the "
              "families and 70% outside them, method alone: %1 inside (turned edges %2, "
              "spherical aberration %3, defects %4, where the rough estimates reach %5, %6 and "
              "%7) and %8 outside (other edge powers %9, Gaussian bumps %10, r⁶ terms %11). "
              "With the eye's errors the matched error lands within ± 20% in %12 of the moved "
              "readings inside and %13 outside, against %14 and %15 for the rough estimate on "
              "the same readings.\n\n")
              .arg(percent(mInside.within), percent(mEdge.within), percent(mSa.within),
                   percent(mDefect.within), percent(edgeAll.within), percent(saAll.within),
                   percent(defectAll.within), percent(mOutside.within), percent(mOtherEdge.within))
              .arg(percent(mGaussian.within), percent(mSixth.within), percent(mInside.eyeShare),
                   percent(mOutside.eyeShare), percent(mInside.roughEyeShare),
                   percent(mOutside.roughEyeShare));
    md += QStringLiteral(
              "Inside the families this is close to a closed loop: the reader that took the "
              "readings off the true surface's picture also reads the pictures the search "
              "draws, so what is left is the search's own precision and the family's shape "
              "standing in for the true one (a defect's extent for its width, the good "
              "fraction for the edge's start, the reference band width for the grating's "
              "place). It shows that the search gives back what it should, not that a real eye "
              "reads as this reader does. Outside the families the picture the search draws "
              "can only resemble the true one, and the error it finds is the family's error "
              "that reads the same.\n\n"
              "No match was found inside the families for: %1. Outside them: %2.\n\n")
              .arg(unmatchedText(unmatchedInside), unmatchedText(unmatchedOutside));

    // ------------------------------------------------------------ Set-up
    md += QStringLiteral(
        "## Which set-up gives the best estimates\n\n"
        "Each factor of the set-up over all the other factors; the best is judged by the last "
        "column, which weighs the method and the eye together.\n\n");
    md += QStringLiteral("**Turned edge.** Best: %1.\n\n").arg(bestLevels(edgeFactors));
    md += factorTable(edgeFactors, kEdgeReadings);
    md += QStringLiteral(
        "\nOutside the centre of curvature a turned-down edge flares; with few bands band 1 "
        "turns back before the rim and cannot be read, which is why fewer edges are read "
        "outside.\n");
    md += QStringLiteral("\n**Spherical aberration.** Best: %1.\n\n").arg(bestLevels(saFactors));
    md += factorTable(saFactors, kAberrationReadings);
    md += QStringLiteral("\n**Isolated hill or hollow.** Best: %1.\n\n")
              .arg(bestLevels(defectFactors));
    md += factorTable(defectFactors, kDefectReadings);
    md += QStringLiteral(
              "\nFine gratings make the bends and deviations larger in bands, which the eye "
              "reads more surely, but they also fold the bands of small defects sooner: the bands "
              "fold in %1 of the readable defects at 50 lines per inch and %2 at 200.\n\n")
              .arg(percent(foldedShare(
                       [](const DefectRow& d) { return d.c.setup.linesPerInch == 50.0; })),
                   percent(foldedShare(
                       [](const DefectRow& d) { return d.c.setup.linesPerInch == 200.0; })));

    // ------------------------------------------------------------ Display
    md += QStringLiteral(
              "## What the program shows\n\n"
              "The program shows the surface error cut to two significant digits from one "
              "wave up and to one below it, never rounded, and the wavefront error as twice "
              "that. The cut makes the shown value a median %1, %2 and %3 of the computed one "
              "(turned edge, spherical aberration, defect), and as little as %4, %5 and %6 of "
              "it. Shown values are within ± 20% of the truth in %7, %8 and %9 of the cases, "
              "against %10, %11 and %12 before the cut.\n\n")
              .arg(fixed(edgeCut.median, 2), fixed(saCut.median, 2), fixed(defectCut.median, 2),
                   fixed(edgeCut.smallest, 2), fixed(saCut.smallest, 2),
                   fixed(defectCut.smallest, 2), percent(edgeAll.shownWithin),
                   percent(saAll.shownWithin), percent(defectAll.shownWithin))
              .arg(percent(edgeAll.within), percent(saAll.within), percent(defectAll.within));

    // ------------------------------------------------------------ Reading rules
    md += QStringLiteral("## How much depends on the reading rules\n\n"
                         "The same surfaces read under other rules (turned edges at 100 lines "
                         "per inch and 4 line pairs, spherical aberration at 100 lines per "
                         "inch, defects at 100 lines per inch and 10 line pairs):\n\n");
    std::vector<Group> variants;
    for (const Variant& v : r.variants)
        variants.push_back({v.family + QStringLiteral(": ") + v.rule, v.summary});
    md += summaryTable(QStringLiteral("rule"), variants, {});
    md += QStringLiteral("\n");

    // ------------------------------------------------------------ Reference rows
    md += QStringLiteral("## Reference cases\n\n"
                         "These rows are run again by the tests "
                         "(`tools/accuracy/tests/tst_accuracy.cpp`), which must find them here "
                         "unchanged.\n\n"
                         "| surface | set-up | readings | truth | estimate | shown | estimate "
                         "/ truth |\n|---|---|---|---:|---:|---:|---:|\n");
    for (const EdgeCase& c : referenceEdges())
        md += referenceRow(c, run(c)) + QStringLiteral("\n");
    for (const AberrationCase& c : referenceAberrations())
        md += referenceRow(c, run(c)) + QStringLiteral("\n");
    for (const DefectCase& c : referenceDefects())
        md += referenceRow(c, run(c)) + QStringLiteral("\n");
    md += QStringLiteral("\nThe matched error of a few cases, inside the families and outside "
                         "them, run again the same way:\n\n"
                         "| surface | set-up | truth | estimate | matched | matched / truth |\n"
                         "|---|---|---:|---:|---:|---:|\n");
    const Matching methodAlone{.method = true};
    for (const EdgeCase& c : referenceMatchedEdges())
        md += matchedRow(c, run(c, {}, {}, {}, methodAlone)) + QStringLiteral("\n");
    for (const AberrationCase& c : referenceMatchedAberrations())
        md += matchedRow(c, run(c, {}, {}, {}, methodAlone)) + QStringLiteral("\n");
    for (const DefectCase& c : referenceMatchedDefects())
        md += matchedRow(c, run(c, {}, {}, {}, methodAlone)) + QStringLiteral("\n");
    md += QStringLiteral("\n");

    // ------------------------------------------------------------ Closing note
    md += QStringLiteral("## Closing note\n\n**Headline numbers.**\n\n"
                         "| estimate | method: median | method: within ± 20% | eye: worst "
                         "change (median) | with the eye: within ± 20% |\n"
                         "|---|---:|---:|---:|---:|\n");
    const auto headline = [](const QString& name, const Summary& s) {
        return QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
            .arg(name, fixed(s.median, 2), percent(s.within), fixed(s.eyeSpread, 2),
                 percent(s.eyeShare));
    };
    md += headline(QStringLiteral("Turned edge, \"Straight\""), edge2);
    md += headline(QStringLiteral("Turned edge, \"Slight curve\""), edge3);
    md += headline(QStringLiteral("Turned edge, \"Severe curve\""), edge4);
    md += headline(QStringLiteral("Spherical aberration, 3 line pairs"), sa3);
    md += headline(QStringLiteral("Spherical aberration, 6 or more"), saMany);
    md += headline(QStringLiteral("Isolated defect, bands bend"), defectClean);
    md += headline(QStringLiteral("Isolated defect, bands fold"), defectFolded);
    md += QStringLiteral(
              "\n**The help book's Accuracy page** keeps its points; this is where the study "
              "agrees and where it does not.\n\n"
              "- *Better than ± 20% in simple near-spherical cases.* The method meets it for "
              "turned edges that roll off evenly (%1 within) and for spherical aberration read "
              "with 6 or more line pairs (%2). It does not for curved or hooked edges (%3 and "
              "%4 within), for spherical aberration with 3 or 4 line pairs (%5 and %6), or for "
              "isolated defects (%7 within). Once the eye's errors assumed here are added, no "
              "family reaches it more than about %8 of the time.\n"
              "- *Falling off quickly as surfaces depart from spheres.* Not seen where it "
              "could be tested: the spherical aberration estimate keeps its share of the "
              "truth from a conic of −0.25 to −1.5 (median %9 by conic, at 6 line pairs). "
              "Turned edges and defects were studied on spheres only.\n"
              "- *The best results come with near spheres with small residual errors.* In "
              "waves, yes; in per cent, no: only %15 of the turned edges 0.05 wave deep can be "
              "read at all, and they come out at %16 of the truth against %17 for edges 1 wave "
              "deep.\n"
              "- *Errors of the eye are not worth refining because other errors exist "
              "anyway.* Here the eye's worst change (median %10 for turned edges, %11 for "
              "spherical aberration) is larger than the method's own error (%12 and %13); a "
              "measured photograph is worth it.\n"
              "- *Projection errors appear with deeper surfaces.* Not seen in the spherical "
              "aberration estimate from f/3 to f/10 (median %14 by focal ratio, at 6 line "
              "pairs).\n\n")
              .arg(percent(edge2.within), percent(saMany.within), percent(edge3.within),
                   percent(edge4.within), percent(sa3.within), percent(sa4.within),
                   percent(defectAll.within),
                   percent(std::max({edge2.eyeShare, saMany.eyeShare, defectClean.eyeShare})))
              .arg(saByConic, percent(edgeAll.eyeSpread), percent(saAll.eyeSpread),
                   percent(edgeAll.medianError), percent(saAll.medianError), saByFocalRatio)
              .arg(percent(edgeReadable(0.05)), fixed(edgeDepth(0.05).median, 2),
                   fixed(edgeDepth(1.0).median, 2));
    md += QStringLiteral(
              "**Possible improvements, not made here.** Dividing the spherical aberration "
              "estimate by 1 − (2 × sig)² would bring it to %1 (%2 within ± 20%). The turned "
              "edge help could say that curved and hooked edges are underestimated, and the "
              "isolated defect help that rings and spots cannot be read. The cut to one "
              "significant digit below one wave can halve a shown value (0.19 shows as 0.1); "
              "rounding, or a second digit, would keep the display's own error far smaller."
              "\n\n")
              .arg(medianPlain(saCorrected), percent(saCorrected.within));
    md += QStringLiteral(
              "**What is doubtful in the method.**\n\n"
              "- The pictures are geometric. Diffraction (a pupil shear of λR/p, several "
              "millimetres here) is represented only by not reading the last %1 of the radius; "
              "results for the narrowest edges depend on that choice (see the reading rules "
              "table).\n"
              "- The reader is a model of a careful eye: the %2 band threshold, following a "
              "turn back to its start, nudging the grating over a defect and reading the "
              "extent from the disturbed region are choices, each shown against its "
              "alternatives above. A real tester may read a kink later or a defect wider.\n"
              "- The shape of a turned edge is entered as the true power; a tester who picks "
              "the wrong shape changes the estimate by up to a factor 2.\n"
              "- The eye's errors are fixed amounts (± %3 band, ± %4) spread evenly; real "
              "errors are neither fixed nor even, and grow for faint bends.\n"
              "- Only one mirror diameter (%5 mm), defects at the centre only, and turned "
              "edges and defects on spheres only; no astigmatism, no zones, no turned edge on "
              "a paraboloid.\n"
              "- The matched error inside the families is nearly a closed loop (see The "
              "matched error): it is only as good as the reader is a model of the tester's "
              "eye. Outside them it was tried on three kinds of surface only.\n"
              "- A defect's match is given the number of line pairs across the mirror, which "
              "the program's check window does not ask for. Where the bands fold, the limit "
              "below which the match is refused (the displacement growing half as fast as the "
              "error) is a choice: a lower one would match more folded defects, each more "
              "at the mercy of the eye's errors.\n"
              "- The truths are the definitions above. Spherical aberration against the "
              "vertex sphere is not the correction against the best-fitting sphere that "
              "opticians often quote; a defect's truth is its height, whatever its profile.\n")
              .arg(fixed(rules.rimMargin, 2), fixed(rules.turnThreshold, 2), fixed(eye.bands, 2),
                   fixed(eye.fraction, 2), fixed(kDiameter, 0));

    writeFile(docs.filePath(QStringLiteral("accuracy.md")), md.toUtf8());
}

} // namespace accuracy
