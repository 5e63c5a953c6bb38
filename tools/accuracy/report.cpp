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
    QByteArray csv = "start,depth_waves,power,focal_ratio,lines_per_inch,line_pairs,grating,"
                     "problem,good_fraction,deviation_bands,band_width,truth,estimate,shown,"
                     "eye_low,eye_high,eye_refused\n";
    for (const EdgeRow& r : rows) {
        const Outcome& o = r.o;
        const Setup& s = r.c.setup;
        csv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,")
                   .arg(fixed(r.c.start, 2), fixed(r.c.depth, 2), fixed(r.c.power, 0),
                        fixed(s.focalRatio, 0), fixed(s.linesPerInch, 0), fixed(s.linePairs, 0),
                        s.inside ? QStringLiteral("inside") : QStringLiteral("outside"),
                        QString::fromStdString(o.problem))
                   .toUtf8();
        if (o.readable)
            csv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9\n")
                       .arg(fixed(o.readings[0], 4), fixed(o.readings[1], 4),
                            fixed(o.readings[2], 4), fixed(o.truth, 4), fixed(o.estimate, 4),
                            fixed(o.shown, 4), fixed(o.eyeLow, 4), fixed(o.eyeHigh, 4))
                       .arg(o.refused)
                       .toUtf8();
        else
            csv += QStringLiteral(",,,%1,,,,,\n").arg(fixed(o.truth, 4)).toUtf8();
    }
    return csv;
}

QByteArray aberrationCsv(const std::vector<AberrationRow>& rows) {
    QByteArray csv = "conic,focal_ratio,lines_per_inch,line_pairs,grating,problem,span,"
                     "bend,truth,estimate,shown,eye_low,eye_high,eye_refused\n";
    for (const AberrationRow& r : rows) {
        const Outcome& o = r.o;
        const Setup& s = r.c.setup;
        csv += QStringLiteral("%1,%2,%3,%4,%5,%6,")
                   .arg(fixed(r.c.conic, 2), fixed(s.focalRatio, 0), fixed(s.linesPerInch, 0),
                        fixed(s.linePairs, 0),
                        s.inside ? QStringLiteral("inside") : QStringLiteral("outside"),
                        QString::fromStdString(o.problem))
                   .toUtf8();
        if (o.readable)
            csv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8\n")
                       .arg(fixed(o.readings[0], 4), fixed(o.readings[1], 4), fixed(o.truth, 4),
                            fixed(o.estimate, 4), fixed(o.shown, 4), fixed(o.eyeLow, 4),
                            fixed(o.eyeHigh, 4))
                       .arg(o.refused)
                       .toUtf8();
        else
            csv += QStringLiteral(",,%1,,,,,\n").arg(fixed(o.truth, 4)).toUtf8();
    }
    return csv;
}

QByteArray defectCsv(const std::vector<DefectRow>& rows) {
    QByteArray csv = "profile,height_waves,width,focal_ratio,lines_per_inch,line_pairs,grating,"
                     "problem,folded,displacement_bands,extent,truth,estimate,shown,eye_low,"
                     "eye_high,eye_refused\n";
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
        if (o.readable)
            csv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8\n")
                       .arg(fixed(o.readings[0], 4), fixed(o.readings[1], 4), fixed(o.truth, 4),
                            fixed(o.estimate, 4), fixed(o.shown, 4), fixed(o.eyeLow, 4),
                            fixed(o.eyeHigh, 4))
                       .arg(o.refused)
                       .toUtf8();
        else
            csv += QStringLiteral(",,%1,,,,,\n").arg(fixed(o.truth, 4)).toUtf8();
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

// "no turn to see: 12, band 1 turns back before the rim: 3", most frequent first.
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

template <typename Row> int unreadable(const std::vector<Row>& rows) {
    int n = 0;
    for (const Row& r : rows)
        n += !r.o.readable;
    return n;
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

QString image(const QString& file, const QString& alt) {
    return QStringLiteral("![%1](accuracy/%2)\n\n").arg(alt, file);
}

const QStringList kEdgeReadings = {QStringLiteral("p1"), QStringLiteral("Ko"),
                                   QStringLiteral("sig")};
const QStringList kAberrationReadings = {QStringLiteral("sig"), QStringLiteral("Ko")};
const QStringList kDefectReadings = {QStringLiteral("K"), QStringLiteral("extent")};

// The group with the largest share of eye-perturbed readings within ± 20 %.
const Group& bestGroup(const std::vector<Group>& groups) {
    const Group* best = &groups.front();
    for (const Group& g : groups)
        if (g.summary.readable > 0 && g.summary.eyeShare > best->summary.eyeShare)
            best = &g;
    return *best;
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

    const ReadingRules rules;
    const EyeErrors eye;

    // Summaries the text quotes.
    const Summary edgeAll = summaryOfAll(r.edges);
    const auto edgePower = [&](double power) {
        return summaryWhere(r.edges, [&](const EdgeRow& e) { return e.c.power == power; });
    };
    const Summary edge2 = edgePower(2.0), edge3 = edgePower(3.0), edge4 = edgePower(4.0);
    const Summary edge2Wide = summaryWhere(
        r.edges, [](const EdgeRow& e) { return e.c.power == 2.0 && e.c.start <= 0.9; });
    const auto idealPower = [&](double power) {
        return summaryWhere(r.idealEdges, [&](const EdgeRow& e) { return e.c.power == power; });
    };
    const Summary ideal2 = idealPower(2.0), ideal3 = idealPower(3.0), ideal4 = idealPower(4.0);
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
    double sphereLargest = 0.0;
    for (const AberrationRow& a : spheres)
        if (a.o.readable)
            sphereLargest = std::max(sphereLargest, std::abs(a.o.estimate));

    const Summary defectAll = summaryOfAll(r.defects);
    const Summary defectClean =
        summaryWhere(r.defects, [](const DefectRow& d) { return !d.o.folded; });
    const Summary defectFolded =
        summaryWhere(r.defects, [](const DefectRow& d) { return d.o.folded; });
    const Summary gaussianAll = summaryOfAll(r.gaussians);
    int foldedCount = 0;
    for (const DefectRow& d : r.defects)
        foldedCount += d.o.readable && d.o.folded;

    QString md;
    md += QStringLiteral(
        "# How far the three estimates can be trusted\n\n"
        "<!-- Written by tools/accuracy; edit the tool, not this file. -->\n\n"
        "Regenerate this page, its figures and its tables (in `docs/accuracy/`) from the "
        "repository's top folder with one command:\n\n"
        "```sh\n"
        "cmake -S . -B build && cmake --build build --target accuracy_docs\n"
        "```\n\n"
        "It builds and runs `accuracy_study docs` (`tools/accuracy/`), which takes about half a "
        "minute. Every number on this page comes from that run, and a second run writes the "
        "same bytes: `git status` afterwards shows nothing changed.\n\n"
        "The help book's Accuracy page says that users can expect better than ± 20% in simple "
        "near-spherical cases, falling off quickly as surfaces depart from spheres. This study "
        "checks that claim on surfaces whose error is known exactly: it traces the Ronchigram "
        "a tester would see, takes the readings off it the way the help screens teach, runs the "
        "program's own estimate on them and compares the result with the true error.\n\n");

    // ---------------------------------------------------------------- In short
    md += QStringLiteral("## In short\n\n");
    md += summaryTable(QStringLiteral("estimate"),
                       {{QStringLiteral("Turned edge"), edgeAll},
                        {QStringLiteral("Spherical aberration"), saAll},
                        {QStringLiteral("Isolated hill or hollow"), defectAll}},
                       {});
    md += QStringLiteral("\n(The columns are explained under *How the pictures are read*; "
                         "\"median\" is the median of estimate / truth.)\n\n");
    md += QStringLiteral(
              "- **Turned edge.** Over %1 edges the estimate is %2 of the truth, %3 within "
              "± 20%. Edges that roll off evenly (shape \"Straight\", the power law 2) come out "
              "well: %4, %5 within ± 20%, and %6 of those that start at 0.9 of the radius or "
              "further in. Curved and hooked edges (\"Slight curve\", \"Severe curve\") are "
              "underestimated: %7 and %8, because the start of a smooth turn is seen late and "
              "the steepest, last stretch of the band cannot be followed into the rim.\n")
              .arg(edgeAll.readable)
              .arg(medianText(edgeAll), percent(edgeAll.within), medianText(edge2),
                   percent(edge2.within), percent(edge2Wide.within), medianText(edge3),
                   medianText(edge4));
    md += QStringLiteral(
              "- **Spherical aberration.** Over %1 conics the estimate is %2 of the truth. It "
              "depends almost only on the number of bands: band 1 is read across the centre "
              "where the aberration has already bent it, which costs about (2 × span)², so "
              "with 3 line pairs it is %3 and with 8 it is %4. With 6 or more line pairs %5 "
              "of the cases are within ± 20%.\n")
              .arg(saAll.readable)
              .arg(medianText(saAll), medianText(sa3), medianText(sa8),
                   percent(summaryWhere(aberrations, [](const AberrationRow& a) {
                               return a.c.setup.linePairs >= 6.0;
                           }).within));
    md += QStringLiteral(
              "- **Isolated hill or hollow.** The estimate is %1 of the truth; none of the %2 "
              "readable cases is within ± 20%. Where the bands bend without folding it is "
              "%3. The formula takes the largest band displacement times the extent as if the "
              "slope were greatest at the defect's rim; a smooth hill is steepest halfway up "
              "its flank, and its estimate falls short by about a quarter even when every "
              "reading is exact.\n")
              .arg(medianText(defectAll))
              .arg(defectAll.readable)
              .arg(medianText(defectClean));
    md += QStringLiteral(
              "- **The eye.** Reading errors of %1 band on a deviation and %2 on a fraction "
              "matter as much as the method or more: moving all readings by them changes the "
              "turned edge estimate by a median %3 of the truth, the spherical aberration "
              "estimate by %4 and the defect estimate by %5; on average only %6, %7 and %8 of "
              "such perturbed readings stay within ± 20%.\n")
              .arg(fixed(eye.bands, 2), fixed(eye.fraction, 2), percent(edgeAll.eyeSpread),
                   percent(saAll.eyeSpread), percent(defectAll.eyeSpread),
                   percent(edgeAll.eyeShare), percent(saAll.eyeShare), percent(defectAll.eyeShare));
    md += QStringLiteral(
              "- **What the program shows.** The surface error is cut, not rounded, to one "
              "significant digit below one wave (0.39 shows as 0.3); as shown, %1 of the "
              "turned edges, %2 of the conics and %3 of the defects are within ± 20%, against "
              "%4, %5 and %6 before the cut.\n\n")
              .arg(percent(edgeAll.shownWithin), percent(saAll.shownWithin),
                   percent(defectAll.shownWithin), percent(edgeAll.within), percent(saAll.within),
                   percent(defectAll.within));

    // ---------------------------------------------------------------- What is compared
    md += QStringLiteral(
              "## What is compared\n\n"
              "Every surface is a %1 mm mirror tested at its centre of curvature with the light "
              "source moving with the grating, the usual amateur set-up. The estimates are given "
              "what the program's main screen asks for: the wavelength (%2 µm), the grating's "
              "period (%3, %4 or %5 line pairs per inch: %6, %7 or %8 mm), the F-number of the "
              "test beam (twice the mirror's focal ratio: an f/5 mirror is tested at F 10) and "
              "whether the grating is inside or outside the centre of curvature. The grating "
              "stands at the distance at which a sphere of the same radius shows a given number "
              "of line pairs across its diameter.\n\n")
              .arg(fixed(kDiameter, 0), fixed(kWavelength * 1000.0, 2))
              .arg(QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200"),
                   fixed(25.4 / 50.0, 3), fixed(25.4 / 100.0, 3), fixed(25.4 / 200.0, 3));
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
        "below 0 is the wrong sign. The program's formulas are used unchanged, on the readings "
        "as they are, with the turned edge's shape choice (\"Straight\", \"Slight curve\", "
        "\"Severe curve\": power 2, 3, 4) set to the true power, so that the choice of shape is "
        "not tested here: choosing one step wrong changes the estimate by the ratio of the "
        "powers (up to a factor 2).\n\n");

    // ---------------------------------------------------------------- Method
    md += QStringLiteral(
              "## How the pictures are read\n\n"
              "Each Ronchigram is traced exactly, ray by ray, with the model that draws the "
              "help pictures (`tools/picturegen/`), with a bright band centred on the axis "
              "(band 0). The readings are taken from the middles of the bands, the way the "
              "help screens teach, by a careful reader with these limits:\n\n"
              "- A band's end is read %1 of the radius inside the rim: diffraction blurs the "
              "rim, and the band's last stretch cannot be followed into it.\n"
              "- A band is seen to leave its straight course once it has moved %2 band (of the "
              "band 0 to band 1 spacing); a band counts as disturbed by a defect from %3 "
              "band.\n\n"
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
              "bright middle). The grating is nudged sideways through %4 positions over half a "
              "period so that some band runs over the steepest part of the defect; the largest "
              "displacement is the *maximum deformation*. The *extent* is the width or height, "
              "whichever is larger, of the region where band middles lie more than %3 band "
              "from their course, over the nudged pictures. \"Bands Wider\" when the most "
              "displaced band is pushed away from the middle of that region. When the defect "
              "is so curved that its own centre of curvature lies beyond the grating, the bands "
              "fold: they double back or close into small rings. Rings belong to no band and "
              "are left out of the maximum deformation; such cases are marked *folded*.\n\n"
              "Inside or outside is taken from the set-up, and the program's sign rules do the "
              "rest. A case is *unreadable* when the picture does not show what the reading "
              "needs (band 1 turns back or closes into loops before the rim, the turn or the "
              "displacement is too small to see); unreadable cases are counted but left out of "
              "the statistics.\n\n"
              "**The eye.** Each deviation or displacement is then moved by up to ± %5 band and "
              "each fraction by up to ± %6, through five evenly spaced values from minus to plus "
              "that error, in every combination (25 or 125 sets of readings per case). In the "
              "tables, *one reading off* is the median change of estimate / truth when that "
              "reading alone is off by its full error, *all readings off: worst* the median of "
              "the largest change over all the sets, and *within ± 20% with the eye's errors* "
              "the share of the sets whose estimate is still within ± 20% of the truth, "
              "averaged over the cases: roughly the chance that a reading off by up to these "
              "amounts still lands within ± 20%. *Middle 80%* runs from the 10th "
              "to the 90th percentile of estimate / truth.\n\n")
              .arg(fixed(rules.rimMargin, 2), fixed(rules.turnThreshold, 2),
                   fixed(rules.disturbThreshold, 2), QString::number(rules.gratingNudges),
                   fixed(eye.bands, 2), fixed(eye.fraction, 2));
    md += image(QStringLiteral("examples.png"),
                QStringLiteral("Three traced Ronchigrams with their readings marked"));

    // ---------------------------------------------------------------- Turned edge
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
              "\nWhere the errors come from. With the true start given and band 1's end read "
              "on the rim itself, the formula alone gives %1 for \"Straight\", %2 for "
              "\"Slight curve\" and %3 for \"Severe curve\" (100 lines per inch): the formula "
              "itself is sound for every shape. What pulls curved and hooked edges down is "
              "the reading: a smooth turn starts so gently that its start is placed late, "
              "which shrinks 1 − p1, and a hooked band's last stretch, the steepest, lies in "
              "the blurred rim. Shallow edges (0.1 wave or less) give %4; %5 of the 0.05 wave "
              "edges and %6 of the 0.1 wave edges are readable at all: their bands turn by "
              "less than the eye can see.\n\n"
              "Unreadable: %7 of %8 (%9).\n\n")
              .arg(medianText(ideal2), medianText(ideal3), medianText(ideal4),
                   medianText(edgeShallow), percent(edgeReadable(0.05)), percent(edgeReadable(0.1)))
              .arg(unreadable(r.edges))
              .arg(r.edges.size())
              .arg(problemList(r.edges));
    md += image(QStringLiteral("turned-edge-setup.png"),
                QStringLiteral("Turned edge: set-up and the eye"));
    md += summaryTable(QStringLiteral("line pairs, grating"),
                       groupBy<EdgeRow>(r.edges,
                                        [](const EdgeRow& e) {
                                            return QStringLiteral("%1, %2")
                                                .arg(e.c.setup.linePairs)
                                                .arg(position(e.c.setup.inside));
                                        }),
                       kEdgeReadings);
    md += QStringLiteral("\n");
    md += summaryTable(QStringLiteral("mirror, grating"),
                       groupBy<EdgeRow>(r.edges,
                                        [](const EdgeRow& e) {
                                            return QStringLiteral("f/%1, %2 lpi")
                                                .arg(e.c.setup.focalRatio)
                                                .arg(e.c.setup.linesPerInch);
                                        }),
                       kEdgeReadings);
    md += QStringLiteral("\n");

    // ---------------------------------------------------------------- Spherical aberration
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
    md += QStringLiteral("\n");
    md += summaryTable(QStringLiteral("mirror"),
                       groupBy<AberrationRow>(aberrations,
                                              [](const AberrationRow& a) {
                                                  return QStringLiteral("f/%1").arg(
                                                      a.c.setup.focalRatio);
                                              }),
                       kAberrationReadings);
    md += QStringLiteral("\n");
    md += summaryTable(QStringLiteral("grating"),
                       groupBy<AberrationRow>(aberrations,
                                              [](const AberrationRow& a) {
                                                  return QStringLiteral("%1 lpi").arg(
                                                      a.c.setup.linesPerInch);
                                              }),
                       kAberrationReadings);
    md += QStringLiteral(
              "\nThe error of the method hardly depends on the conic or on the focal ratio; it "
              "follows the span read, as the first-order curve in the figure shows. The eye's "
              "error grows with the number of bands (the bend to be read shrinks), with slow "
              "mirrors and with coarse gratings. On spheres the estimate is never more than "
              "%1 wave. Outside the centre of curvature a paraboloid shows closed loops until "
              "the grating is beyond the rim's centre of curvature, so fast mirrors with few "
              "bands cannot be read there.\n\nUnreadable: %2 of %3 (%4).\n\n")
              .arg(fixed(sphereLargest, 3))
              .arg(unreadable(aberrations))
              .arg(aberrations.size())
              .arg(problemList(aberrations));

    // ---------------------------------------------------------------- Defects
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
                                              return d.o.readable && d.o.folded
                                                         ? QStringLiteral("fold")
                                                         : QStringLiteral("bend without folding");
                                          }),
                       kDefectReadings);
    md += QStringLiteral("\n");
    md += summaryTable(QStringLiteral("line pairs, grating"),
                       groupBy<DefectRow>(r.defects,
                                          [](const DefectRow& d) {
                                              return QStringLiteral("%1, %2")
                                                  .arg(d.c.setup.linePairs)
                                                  .arg(position(d.c.setup.inside));
                                          }),
                       kDefectReadings);
    md += QStringLiteral("\n");
    md += summaryTable(QStringLiteral("mirror, grating"),
                       groupBy<DefectRow>(r.defects,
                                          [](const DefectRow& d) {
                                              return QStringLiteral("f/%1, %2 lpi")
                                                  .arg(d.c.setup.focalRatio)
                                                  .arg(d.c.setup.linesPerInch);
                                          }),
                       kDefectReadings);
    md +=
        QStringLiteral(
            "\nThe bands fold in %1 of the %2 readable cases, mostly narrow or high defects; "
            "there the estimate is %3 and %4 have the wrong sign, against %5 where the "
            "bands only bend. A Gaussian bump (%6 cases, 100 lines per inch, f/5) gives %7: "
            "the answer depends on the defect's profile, which the reading cannot see.\n\n")
            .arg(foldedCount)
            .arg(defectAll.readable)
            .arg(medianText(defectFolded), percent(defectFolded.wrongSign), medianText(defectClean))
            .arg(gaussianAll.readable)
            .arg(medianText(gaussianAll));
    md += summaryTable(
        QStringLiteral("Gaussian, 1/e width"),
        groupBy<DefectRow>(r.gaussians, [](const DefectRow& d) { return fixed(d.c.width, 2); }),
        kDefectReadings);
    md += QStringLiteral("\nUnreadable: %1 of %2 (%3).\n\n")
              .arg(unreadable(r.defects))
              .arg(r.defects.size())
              .arg(problemList(r.defects));

    // ---------------------------------------------------------------- Against truth
    md += QStringLiteral("## Estimate against truth\n\n");
    md += image(QStringLiteral("estimate-against-truth.png"),
                QStringLiteral("Estimate against truth for every readable case"));

    // ---------------------------------------------------------------- Best set-up
    const auto edgeSetups = groupBy<EdgeRow>(r.edges, [](const EdgeRow& e) {
        return QStringLiteral("%1 line pairs %2, %3 lpi")
            .arg(e.c.setup.linePairs)
            .arg(position(e.c.setup.inside))
            .arg(e.c.setup.linesPerInch);
    });
    const auto saSetups = groupBy<AberrationRow>(aberrations, [](const AberrationRow& a) {
        return QStringLiteral("%1 line pairs %2, %3 lpi")
            .arg(a.c.setup.linePairs)
            .arg(position(a.c.setup.inside))
            .arg(a.c.setup.linesPerInch);
    });
    const auto defectSetups = groupBy<DefectRow>(r.defects, [](const DefectRow& d) {
        return QStringLiteral("%1 line pairs %2, %3 lpi")
            .arg(d.c.setup.linePairs)
            .arg(position(d.c.setup.inside))
            .arg(d.c.setup.linesPerInch);
    });
    md += QStringLiteral(
              "## Which set-up gives the best estimates\n\n"
              "Judged by the share of eye-perturbed readings within ± 20%, which weighs the "
              "method and the eye together, the best set-up of those tried is:\n\n"
              "- turned edge: %1 (%2 within; the method alone %3);\n"
              "- spherical aberration: %4 (%5 within; the method alone %6);\n"
              "- isolated defect: %7 (%8 within; the method alone %9).\n\n"
              "The full tables by set-up are in the CSV files next to the figures.\n\n")
              .arg(bestGroup(edgeSetups).label, percent(bestGroup(edgeSetups).summary.eyeShare),
                   percent(bestGroup(edgeSetups).summary.within), bestGroup(saSetups).label,
                   percent(bestGroup(saSetups).summary.eyeShare),
                   percent(bestGroup(saSetups).summary.within), bestGroup(defectSetups).label,
                   percent(bestGroup(defectSetups).summary.eyeShare),
                   percent(bestGroup(defectSetups).summary.within));

    // ---------------------------------------------------------------- Reading rules
    md += QStringLiteral("## How much depends on the reading rules\n\n"
                         "The same surfaces read under other rules (turned edges at 100 lines "
                         "per inch and 4 line pairs, spherical aberration at 100 lines per "
                         "inch, defects at 100 lines per inch and 10 line pairs):\n\n");
    std::vector<Group> variants;
    for (const Variant& v : r.variants)
        variants.push_back({v.family + QStringLiteral(": ") + v.rule, v.summary});
    md += summaryTable(QStringLiteral("rule"), variants, {});
    md += QStringLiteral("\n");

    // ---------------------------------------------------------------- Reference rows
    md += QStringLiteral("## Reference cases\n\n"
                         "These rows are run again by the tests (`tests/tst_accuracy.cpp`), "
                         "which must find them here unchanged.\n\n"
                         "| surface | set-up | readings | truth | estimate | shown | estimate "
                         "/ truth |\n|---|---|---|---:|---:|---:|---:|\n");
    for (const EdgeCase& c : referenceEdges())
        md += referenceRow(c, run(c)) + QStringLiteral("\n");
    for (const AberrationCase& c : referenceAberrations())
        md += referenceRow(c, run(c)) + QStringLiteral("\n");
    for (const DefectCase& c : referenceDefects())
        md += referenceRow(c, run(c)) + QStringLiteral("\n");
    md += QStringLiteral("\n");

    writeFile(docs.filePath(QStringLiteral("accuracy.md")), md.toUtf8());
}

} // namespace accuracy
