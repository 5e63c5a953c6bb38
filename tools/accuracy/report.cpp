#include "report.h"

#include "canvas.h"
#include "figures.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace accuracy {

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

QString summaryTable(const QString& groupHeader, const std::vector<Group>& groups,
                     const QStringList& readings) {
    const bool each = !readings.isEmpty();
    QString t = QStringLiteral("| %1 | read | median | middle 80% | within ± 20% | wrong sign | "
                               "off, waves of surface | within ± 0.3 wave | ")
                    .arg(groupHeader);
    if (each)
        t += QStringLiteral("one reading off: %1 | ").arg(readings.join(QStringLiteral(" / ")));
    t += QStringLiteral("all readings off: worst | within ± 20% with the eye's errors | error "
                        "with the eye's errors | matched: within ± 20% |\n");
    t += QStringLiteral("|---|---:|---:|---:|---:|---:|---:|---:|") +
         (each ? QStringLiteral("---:|") : QString()) + QStringLiteral("---:|---:|---:|---:|\n");
    for (const Group& g : groups) {
        const Summary& s = g.summary;
        if (s.readable == 0) {
            t += QStringLiteral("| %1 | 0/%2 | | | | | | |%3 | | | |\n")
                     .arg(g.label)
                     .arg(s.cases)
                     .arg(each ? QStringLiteral(" |") : QString());
            continue;
        }
        t += QStringLiteral("| %1 | %2/%3 | %4 | %5 to %6 | %7 | %8 | %9 | %10 | ")
                 .arg(g.label)
                 .arg(s.readable)
                 .arg(s.cases)
                 .arg(fixed(s.median, 2), fixed(s.low, 2), fixed(s.high, 2), percent(s.within),
                      percent(s.wrongSign), fixed(s.wavesError, 2), percent(s.withinTolerance));
        if (each) {
            QStringList parts;
            for (double e : s.eyeEach)
                parts << (std::isinf(e) ? QStringLiteral("refused") : fixed(e, 2));
            t += parts.join(QStringLiteral(" / ")) + QStringLiteral(" | ");
        }
        t += QStringLiteral("%1 | %2 | %3 | %4 |\n")
                 .arg(fixed(s.eyeSpread, 2), percent(s.eyeShare), fixed(s.eyeError, 2),
                      s.matchedTried > 0 ? QStringLiteral("%1 of %2")
                                               .arg(percent(s.matchedWithin))
                                               .arg(s.matchedTried)
                                         : QString());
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

// The matched error of each group beside the rough estimate.
QString matchTable(const MatchTable& table) {
    QString t = QStringLiteral(
                    "| %1 | read | matched | rough: median | rough: within ± 20% | matched: "
                    "median | matched: middle 80% | matched: within ± 20% | eye's errors run "
                    "on | rough: within ± 20% with the eye's errors | matched: within ± 20% with "
                    "the eye's errors | matched: all readings off, worst |\n")
                    .arg(table.groupHeader);
    t += QStringLiteral("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const auto& [label, m] : table.groups) {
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

// Every edge entered as "Straight", by its true shape.
QString enteredStraightTable(const std::vector<Group>& groups) {
    QString t = QStringLiteral("| true shape | median | middle 80% | within ± 20% |\n"
                               "|---|---:|---:|---:|\n");
    for (const Group& g : groups)
        t += QStringLiteral("| %1 | %2 | %3 to %4 | %5 |\n")
                 .arg(g.label, fixed(g.summary.median, 2), fixed(g.summary.low, 2),
                      fixed(g.summary.high, 2), percent(g.summary.within));
    return t;
}

// A figure of the rough estimate under the rules as fixed, and under the help's other rule in
// brackets where there is one.
QString underBothRules(const HeadlineRow& row, const std::function<QString(const Summary&)>& f) {
    return row.other && row.other->readable > 0
               ? QStringLiteral("%1 (%2)").arg(f(row.rough), f(*row.other))
               : f(row.rough);
}

QString headlineTable(const std::vector<HeadlineRow>& rows) {
    QString t = QStringLiteral(
        "| surfaces | read | rough: median | rough: within ± 20% | rough: within ± 0.3 wave | "
        "rough: error with the eye's errors | matched: within ± 20% | matched: within ± 0.3 "
        "wave | matched: within ± 20% with the eye's errors |\n"
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const HeadlineRow& row : rows) {
        const MatchSummary& m = row.matched;
        t +=
            QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |\n")
                .arg(row.label,
                     underBothRules(row,
                                    [](const Summary& s) {
                                        return QStringLiteral("%1/%2").arg(s.readable).arg(s.cases);
                                    }),
                     underBothRules(row, [](const Summary& s) { return fixed(s.median, 2); }),
                     underBothRules(row, [](const Summary& s) { return percent(s.within); }),
                     underBothRules(row,
                                    [](const Summary& s) { return percent(s.withinTolerance); }),
                     underBothRules(row, [](const Summary& s) { return fixed(s.eyeError, 2); }),
                     m.readable ? percent(m.within) : QString(),
                     m.readable ? percent(m.withinTolerance) : QString(),
                     m.eyeCases ? percent(m.eyeShare) : QString());
    }
    return t;
}

QString referenceTable(const Results::References& rows) {
    QString t =
        QStringLiteral("| surface | set-up | readings | truth | estimate | shown | estimate "
                       "/ truth |\n|---|---|---|---:|---:|---:|---:|\n");
    for (const EdgeRow& row : rows.edges)
        t += referenceRow(row.c, row.o) + QStringLiteral("\n");
    for (const AberrationRow& row : rows.aberrations)
        t += referenceRow(row.c, row.o) + QStringLiteral("\n");
    for (const DefectRow& row : rows.defects)
        t += referenceRow(row.c, row.o) + QStringLiteral("\n");
    return t;
}

QString diffractionTable(const std::vector<DiffractionCheck>& checks) {
    QString t = QStringLiteral(
        "| surface | set-up | shear (mm) | read by the rules | contrast: cos(π s / b) | "
        "contrast: diffraction | band middles apart: middle (band) | band middles apart: where "
        "ends are read (band) | band ends' contrast over the middle's |\n"
        "|---|---|---:|---|---:|---:|---:|---:|---:|\n");
    for (const DiffractionCheck& d : checks)
        t += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |\n")
                 .arg(d.family, setupText(d.setup), fixed(d.shear, 1),
                      d.faded        ? QStringLiteral("no: bands fade")
                      : d.unreadable ? QStringLiteral("no")
                                     : QStringLiteral("yes"),
                      fixed(d.predicted, 2), fixed(d.contrast, 2), fixed(d.middleApart, 2),
                      d.faded ? QString() : fixed(d.apart, 2),
                      d.faded ? QString() : fixed(d.endContrast, 2));
    return t;
}

QString referenceMatchedTable(const Results::References& rows) {
    QString t =
        QStringLiteral("| surface | set-up | truth | estimate | matched | matched / truth |\n"
                       "|---|---|---:|---:|---:|---:|\n");
    for (const EdgeRow& row : rows.edges)
        t += matchedRow(row.c, row.o) + QStringLiteral("\n");
    for (const AberrationRow& row : rows.aberrations)
        t += matchedRow(row.c, row.o) + QStringLiteral("\n");
    for (const DefectRow& row : rows.defects)
        t += matchedRow(row.c, row.o) + QStringLiteral("\n");
    return t;
}

// The ranked set-ups within the noise of the best and the next few after them; the rest counted.
QString rankTable(const RankTable& table) {
    constexpr std::size_t kShownAfterTied = 3;
    QString t = QStringLiteral("| rank | set-up | read | error with the eye's errors | "
                               "difference from the best, 90% interval | within the noise of "
                               "the best |\n|---:|---|---:|---:|---:|---|\n");
    std::size_t lastTied = 0;
    for (std::size_t i = 0; i < table.ranked.size(); ++i)
        if (table.ranked[i].tied)
            lastTied = i;
    const std::size_t shown = std::min(table.ranked.size(), lastTied + 1 + kShownAfterTied);
    for (std::size_t i = 0; i < shown; ++i) {
        const RankedSetup& r = table.ranked[i];
        t += QStringLiteral("| %1 | %2 | %3/%4 | %5 | %6 | %7 |\n")
                 .arg(i + 1)
                 .arg(r.label)
                 .arg(r.readable)
                 .arg(r.cases)
                 .arg(fixed(r.error, 2),
                      i == 0 ? QStringLiteral("best")
                             : QStringLiteral("%1 to %2").arg(fixed(r.low, 2), fixed(r.high, 2)),
                      r.tied ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    if (shown < table.ranked.size())
        t += QStringLiteral("| | %1 more set-ups, none within the noise of the best | | | | |\n")
                 .arg(table.ranked.size() - shown);
    if (!table.unranked.empty())
        t += QStringLiteral("| | %1 set-ups with fewer than half their cases readable, not "
                            "ranked | | | | |\n")
                 .arg(table.unranked.size());
    return t;
}

// A table's lines, without the line feed that ends the last.
QStringList lines(const QString& table) {
    QStringList l = table.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.back().isEmpty())
        l.removeLast();
    return l;
}

} // namespace

PageValues pageValues(const Results& r) {
    const Analysis a = analyse(r);
    PageValues values;
    values.numbers = a.numbers;
    values.texts = a.texts;
    for (const auto& [name, table] : a.summaryTables)
        values.tables[name] = lines(summaryTable(table.groupHeader, table.groups, table.readings));
    for (const auto& [name, table] : a.matchTables)
        values.tables[name] = lines(matchTable(table));
    for (const auto& [name, table] : a.rankTables)
        values.tables[name] = lines(rankTable(table));
    values.tables[QStringLiteral("edge.enteredStraight")] =
        lines(enteredStraightTable(a.enteredStraight));
    values.tables[QStringLiteral("headline")] = lines(headlineTable(a.headline));
    values.tables[QStringLiteral("diffraction")] = lines(diffractionTable(r.diffraction));
    values.tables[QStringLiteral("reference")] = lines(referenceTable(r.reference));
    values.tables[QStringLiteral("reference.matched")] =
        lines(referenceMatchedTable(r.referenceMatched));
    for (const char* figure : {"examples", "turned-edge", "turned-edge-setup", "aberration",
                               "defect", "estimate-against-truth"})
        values.figures[QLatin1String(figure)] = QStringLiteral("accuracy/%1.png").arg(figure);
    return values;
}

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

    writeFile(docs.filePath(QLatin1String(kPageNumbers)), toJson(pageValues(r)));
    writePage(docsFolder);
}

} // namespace accuracy
