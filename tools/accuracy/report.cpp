/*
 * Turns the study's results into markdown tables, CSV files, figures and the named values that
 * fill the page. Control starts in writeStudy(), which draws the figures, writes one CSV per
 * sweep, then has pageValues() analyse the results and saves what it returns as JSON before the
 * page is written. The table builders share no state: each returns one string that ends in a line
 * feed, and lines() splits it for storage under its name. Where a case or group has nothing to
 * report, cells are mostly left blank rather than dropped, because markdown and CSV columns are
 * matched by position.
 */
#include "report.h"

#include "canvas.h"
#include "cases.h"
#include "figures.h"
#include "format.h"
#include "pagetemplate.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace accuracy {

// The column layout is spelled out in four places that have to change together: the header, the
// rule of dashes under it, the row for a group with nothing readable, and the full row. There are
// 12 columns, or 13 when `readings` is not empty.
QString summaryTable(const QString& groupHeader, const std::vector<Group>& groups,
                     const QStringList& readings) {
    const bool each = !readings.isEmpty();
    QString t = QStringLiteral("| %1 | read | median | middle 80% | within ± 20% | wrong sign | "
                               "off, waves of surface | within ± 0.3 wave | ")
                    .arg(groupHeader);
    // The names are joined with the same separator as the values in the rows below, so a reader
    // pairs them by position; eyeEach has to run in the order of `readings`.
    if (each)
        t += QStringLiteral("one reading off: %1 | ").arg(readings.join(QStringLiteral(" / ")));
    t += QStringLiteral("all readings off: worst | within ± 20% with the eye's errors | error "
                        "with the eye's errors | matched: within ± 20% |\n");
    t += QStringLiteral("|---|---:|---:|---:|---:|---:|---:|---:|") +
         (each ? QStringLiteral("---:|") : QString()) + QStringLiteral("---:|---:|---:|---:|\n");
    for (const Group& g : groups) {
        const Summary& s = g.summary;
        // With nothing readable there is no median or share to print, so the row keeps only its
        // label and count, such as 0/12, and blank cells. The optional column gets its blank too,
        // or the last four cells would shift left.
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
            // An infinite error stands for an estimate that was refused with that reading off, so
            // it is written as a word instead of a number.
            for (double e : s.eyeEach)
                parts << (std::isinf(e) ? QStringLiteral("refused") : fixed(e, 2));
            t += parts.join(QStringLiteral(" / ")) + QStringLiteral(" | ");
        }
        // The matched share carries the number of cases tried, since that can differ from the
        // number read; the cell is blank where no match was tried.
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

// These words go into the tables' set-up text and into the CSV's grating column alike, so changing
// one changes the data files as well as the page.
QString side(bool inside) {
    return inside ? QStringLiteral("inside") : QStringLiteral("outside");
}

// Gives text such as "f/8, 133 lpi, 4 line pairs, inside". It holds no pipe, so it always fills
// exactly one table cell.
QString setupText(const Setup& s) {
    return QStringLiteral("f/%1, %2 lpi, %3 line pairs, %4")
        .arg(fixed(s.focalRatio, 0), fixed(s.linesPerInch, 0), QString::number(s.linePairs),
             side(s.inside));
}

QString outcomeCells(const Outcome& o) {
    if (!o.readable)
        return QStringLiteral("%1 | %2 | | |")
            .arg(QString::fromStdString(o.problem), fixed(o.truth, 3));
    return QStringLiteral("%1 | %2 | %3 | %4")
        .arg(fixed(o.truth, 3), fixed(o.estimate, 3), fixed(o.shown, 3), fixed(o.ratio(), 2));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    // Replaces whatever the file held. It throws if the file cannot be opened or if fewer bytes
    // are accepted than were given, which ends writeStudy() at that file.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// The CSV columns every family has: the set-up's and the problem, between the case's own and the
// family's columns of the outcome; and after the readings those csvOutcome() writes.
const char* const kSetupHeader = "focal_ratio,lines_per_inch,line_pairs,grating,problem";
// These eleven names are matched by position with what csvOutcome() appends after the readings:
// the truth, five columns of the rough estimate and five of the matched error. A column added here
// needs its cell there, at the same place.
const char* const kOutcomeHeader = "truth,estimate,shown,eye_low,eye_high,eye_refused,matched,"
                                   "matched_eye_low,matched_eye_high,matched_eye_unmatched,"
                                   "no_match";

// The readings, the truth, the estimate, what the program shows and the eye's range, with
// blanks where the picture could not be read.
QStringList csvOutcome(const Outcome& o, qsizetype readings) {
    // The number of columns must not depend on the outcome, so every value that is absent still
    // adds an empty string. A readable outcome must hold at least `readings` values, as they are
    // indexed without a check.
    QStringList columns;
    for (qsizetype i = 0; i < readings; ++i)
        columns << (o.readable ? fixed(o.readings[std::size_t(i)], 4) : QString());
    columns << fixed(o.truth, 4);
    if (o.readable)
        columns << fixed(o.estimate, 4) << fixed(o.shown, 4) << fixed(o.eyeLow, 4)
                << fixed(o.eyeHigh, 4) << QString::number(o.refused);
    else
        columns << QString() << QString() << QString() << QString() << QString();
    // The matched error, the eye's range for it where that was run, and why none was found.
    const Matched& m = o.matched;
    // The four conditions differ. The eye's range needs both a match and a run of the eye's
    // errors, while the count of unmatched runs needs only the run, so it can appear beside an
    // empty match. The reason is given only where a match was tried and failed, and is quoted so
    // that a comma in it does not split the cell.
    columns << (m.found ? fixed(m.W, 4) : QString())
            << (m.found && m.eyeRun() ? fixed(m.eyeLow, 4) : QString())
            << (m.found && m.eyeRun() ? fixed(m.eyeHigh, 4) : QString())
            << (m.eyeRun() ? QString::number(m.eyeUnmatched) : QString())
            << (m.tried && !m.found ? QStringLiteral("\"%1\"").arg(QString::fromStdString(m.why))
                                    : QString());
    return columns;
}

// The full results of a family's sweep: a line per case of its own columns, the set-up's, the
// problem, the family's columns of the outcome, the readings and the outcome's.
template <typename Row> QByteArray csv(const std::vector<Row>& rows) {
    using Case = decltype(Row::c);
    // The type of the row's case selects the family's columns, so one template serves every sweep
    // whose rows have a case `c` and an outcome `o`. The photographs' rows have no `o` and go
    // through photoCsv() instead.
    const CaseText<Case>& text = caseText<Case>();
    QStringList header;
    for (const Column<Case>& column : text.columns)
        header << QLatin1String(column.header);
    header << QLatin1String(kSetupHeader);
    for (const Column<Case>& column : text.outcomeColumns)
        header << QLatin1String(column.header);
    // The reading headers come from readingColumns, but the number of reading cells comes from
    // readings.size() below. The two lists must be of equal length and in the same order, or the
    // outcome's columns slide away from their headers.
    header << text.readingColumns << QLatin1String(kOutcomeHeader);
    QByteArray bytes = header.join(QLatin1Char(',')).toUtf8() + '\n';
    for (const Row& r : rows) {
        // Cells are added in the same sequence as the headers above: the case's own columns, the
        // set-up and problem, the family's outcome columns, then the readings and the common
        // outcome.
        QStringList cells;
        for (const Column<Case>& column : text.columns)
            cells << column.cell(r.c, r.o);
        const Setup& s = r.c.setup;
        cells << fixed(s.focalRatio, 0) << fixed(s.linesPerInch, 0) << fixed(s.linePairs, 0)
              << side(s.inside) << QString::fromStdString(r.o.problem);
        for (const Column<Case>& column : text.outcomeColumns)
            cells << column.cell(r.c, r.o);
        cells << csvOutcome(r.o, text.readings.size());
        bytes += cells.join(QLatin1Char(',')).toUtf8() + '\n';
    }
    return bytes;
}

} // namespace

template <typename Case> QString referenceRow(const Case& c, const Outcome& o) {
    const CaseText<Case>& text = caseText<Case>();
    QStringList readings;
    // Each reading is written as its name and value in one cell, separated by commas. An
    // unreadable picture has no readings to index, so the list stays empty.
    if (o.readable)
        for (qsizetype i = 0; i < text.readings.size(); ++i)
            readings << QStringLiteral("%1 %2").arg(text.readings[i],
                                                    fixed(o.readings[std::size_t(i)], 3));
    return QStringLiteral("| %1 | %2 | %3 | %4 |")
        .arg(text.surface(c), setupText(c.setup), readings.join(QStringLiteral(", ")),
             outcomeCells(o));
}

template <typename Case> QString matchedRow(const Case& c, const Outcome& o) {
    // `cells` opens with its own pipe but leaves the last cell open, because the final format
    // string closes it. That is why the first two forms end in a pipe, which gives an empty last
    // cell, and the third does not. Each form therefore yields four cells. The reason for a
    // failure takes the place of the first number that is lacking: the estimate if the picture was
    // unreadable, the matched error if no match was found.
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
    return QStringLiteral("| %1 | %2 %3 |")
        .arg(caseText<Case>().surface(c), setupText(c.setup), cells);
}

// The two row templates are defined in this source file and only declared in the header, so other
// source files can link only to the instantiations listed here. A new kind of case needs its own
// pair of lines.
template QString referenceRow(const EdgeCase& c, const Outcome& o);
template QString referenceRow(const AberrationCase& c, const Outcome& o);
template QString referenceRow(const DefectCase& c, const Outcome& o);
template QString matchedRow(const EdgeCase& c, const Outcome& o);
template QString matchedRow(const AberrationCase& c, const Outcome& o);
template QString matchedRow(const DefectCase& c, const Outcome& o);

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
        // The blank row has to keep all twelve columns, as in the header.
        if (m.readable == 0) {
            t += QStringLiteral("| %1 | 0 | | | | | | | | | | |\n").arg(label);
            continue;
        }
        // Gates the cells that depend on the eye's errors. With 40 such cases and 3 levels the
        // first of them reads "40, 3 offsets"; with no levels it reads "40, as above". With no
        // cases they are all blank, so that a share of nothing is not shown as a result.
        const bool eye = m.eyeCases > 0;
        // Here `found` is a count over the group. At zero the matched median and middle 80% are
        // blank, but the share within ± 20% is still printed.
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
    // If 38 of 40 cases are read under the fixed rules and 35 of 40 under the other, the result is
    // "38/40 (35/40)". The brackets are dropped when the other rule read nothing, since its
    // figures would then describe no cases.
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
        // The matched columns are blank when the match summary has no readable case, and the last
        // one also when the eye's errors were run on none. The rough columns are filled in
        // regardless.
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

// A line per reference case, written by `row`: the edges, the conics, then the defects.
template <typename Row> QString referenceLines(const Results::References& rows, Row row) {
    QString t;
    // The three families hold rows of different types, so the helper is a generic lambda
    // instantiated once for each. The order of the calls below sets the order of the lines on the
    // page.
    const auto add = [&](const auto& family) {
        for (const auto& r : family)
            t += row(r.c, r.o) + QStringLiteral("\n");
    };
    add(rows.edges);
    add(rows.aberrations);
    add(rows.defects);
    return t;
}

// The row writer is wrapped in a generic lambda because a function template cannot itself be
// passed as an argument before its case type is known; inside the lambda the type is deduced from
// each row.
QString referenceTable(const Results::References& rows) {
    return QStringLiteral("| surface | set-up | readings | truth | estimate | shown | estimate "
                          "/ truth |\n|---|---|---|---:|---:|---:|---:|\n") +
           referenceLines(rows, [](const auto& c, const Outcome& o) { return referenceRow(c, o); });
}

QString diffractionTable(const std::vector<DiffractionCheck>& checks) {
    QString t = QStringLiteral(
        "| surface | set-up | shear (mm) | read by the rules | contrast: cos(π s / b) | "
        "contrast: diffraction | band middles apart: middle (band) | band middles apart: where "
        "ends are read (band) | band ends' contrast over the middle's |\n"
        "|---|---|---:|---|---:|---:|---:|---:|---:|\n");
    // Fading is tested before unreadability, so a case with both flags gives fading as its reason.
    // Faded bands also leave the last two cells blank, while both contrasts and the spacing at the
    // middle are still printed.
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
    return QStringLiteral("| surface | set-up | truth | estimate | matched | matched / truth |\n"
                          "|---|---|---:|---:|---:|---:|\n") +
           referenceLines(rows, [](const auto& c, const Outcome& o) { return matchedRow(c, o); });
}

// The ranked set-ups within the noise of the best and the next few after them; the rest counted.
QString rankTable(const RankTable& table) {
    constexpr std::size_t kShownAfterTied = 3;
    QString t = QStringLiteral("| rank | set-up | read | error with the eye's errors | "
                               "difference from the best, 90% interval | within the noise of "
                               "the best |\n|---:|---|---:|---:|---:|---|\n");
    // Finds the last tied set-up rather than the first untied one, because an untied set-up may
    // stand between tied ones. It stays 0 if none is tied, so the best is still shown.
    std::size_t lastTied = 0;
    for (std::size_t i = 0; i < table.ranked.size(); ++i)
        if (table.ranked[i].tied)
            lastTied = i;
    // With 20 ranked set-ups and the last tie at index 4, this is min(20, 4 + 1 + 3) = 8 rows, and
    // the 12 others are only counted. An empty ranking gives 0 rows.
    const std::size_t shown = std::min(table.ranked.size(), lastTied + 1 + kShownAfterTied);
    // The list must already run from best to worst: the position gives the rank, and the first
    // entry is labelled as the best instead of getting an interval against itself.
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
    // Everything past the cut lies after the last tie, which is what makes the wording of this row
    // true.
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
    // Splitting "a\nb\n" gives "a", "b" and an empty string, and the empty one is dropped. An
    // empty table gives an empty list.
    QStringList l = table.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.back().isEmpty())
        l.removeLast();
    return l;
}

} // namespace

PageValues pageValues(const Results& r) {
    // The analysis is run once and then read for the numbers, the texts and most of the tables.
    // The diffraction and reference tables are formatted straight from the results.
    const Analysis a = analyse(r);
    PageValues values;
    // These two assignments replace the whole collections, so they have to come before
    // publishPhotos() adds the photographs' entries to the same object.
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
    publishPhotos(r.photos, r.photoCalibration, values);
    // Each name maps to a path relative to the docs folder, so "defect" becomes
    // "accuracy/defect.png". The names must match the PNG files that writeStudy() saves; a figure
    // added there is unknown to the page until it is listed here.
    for (const char* figure : {"examples", "turned-edge", "turned-edge-setup", "aberration",
                               "defect", "estimate-against-truth"})
        values.figures[QLatin1String(figure)] = QStringLiteral("accuracy/%1.png").arg(figure);
    return values;
}

// If writing a CSV file throws, the files before it are already replaced, while the saved numbers
// and the page remain those of the previous run.
void writeStudy(const Results& r, const QString& docsFolder) {
    const QDir docs(docsFolder);
    const QString folder = docs.filePath(QStringLiteral("accuracy"));
    // Creates missing parent folders too, and succeeds when the folder is already there, so the
    // study can be run again over its earlier output.
    QDir().mkpath(folder);
    const QDir out(folder);

    picturegen::savePng(examplesFigure(), out.filePath(QStringLiteral("examples.png")));
    picturegen::savePng(edgeFigure(r), out.filePath(QStringLiteral("turned-edge.png")));
    picturegen::savePng(edgeSetupFigure(r), out.filePath(QStringLiteral("turned-edge-setup.png")));
    picturegen::savePng(aberrationFigure(r), out.filePath(QStringLiteral("aberration.png")));
    picturegen::savePng(defectFigure(r), out.filePath(QStringLiteral("defect.png")));
    picturegen::savePng(estimateAgainstTruthFigure(r),
                        out.filePath(QStringLiteral("estimate-against-truth.png")));
    // One template writes these six sweeps, taking each one's columns from its row type, so sweeps
    // of the same kind of case share the same header.
    writeFile(out.filePath(QStringLiteral("turned-edge.csv")), csv(r.edges));
    writeFile(out.filePath(QStringLiteral("aberration.csv")), csv(r.aberrations));
    writeFile(out.filePath(QStringLiteral("defect.csv")), csv(r.defects));
    writeFile(out.filePath(QStringLiteral("defect-gaussian.csv")), csv(r.gaussians));
    writeFile(out.filePath(QStringLiteral("turned-edge-other-powers.csv")), csv(r.otherEdges));
    writeFile(out.filePath(QStringLiteral("aberration-r6.csv")), csv(r.otherAberrations));
    writeFile(out.filePath(QStringLiteral("photographs.csv")), photoCsv(r.photos));
    writeFile(out.filePath(QStringLiteral("photographs-calibration.csv")),
              photoCsv(r.photoCalibration));

    // This has to precede writePage(), which is given only the folder and takes the numbers from
    // the saved file. The page can later be written again from that file without running the
    // study.
    writeFile(docs.filePath(QLatin1String(kPageNumbers)), toJson(pageValues(r)));
    writePage(docsFolder);
}

} // namespace accuracy
