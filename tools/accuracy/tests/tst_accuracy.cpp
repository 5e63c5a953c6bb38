// The accuracy study's reader on traced pictures whose answer is known, and the whole chain
// (trace, read, estimate) against the rows the study publishes.

#include "analysis.h"
#include "chain.h"
#include "report.h"
#include "study.h"

#include <QFile>
#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(accuracy::Setup)

using namespace accuracy;

namespace {

// The crossing of band 1 with the grating plane to first order: u = -(2d/R) x - (K r²/R²) x.
// Band 1 on the centre row solves x (c - k x²) = 1 period, at radius r on its end it is
// 1 period / (c - k r²), with c = -2d/R and k = K/R², both taken in band 1's direction.
struct FirstOrderBand {
    double span, end;
};

FirstOrderBand firstOrderBandOne(const Setup& setup, double conic, double endRadius) {
    const double R = setup.radius(), d = setup.offset(), p = setup.period();
    const double sign = d < 0.0 ? 1.0 : -1.0; // band 1 at x > 0 has u = +p inside, -p outside
    const double c = sign * (-2.0 * d / R), k = sign * conic / (R * R);
    double low = 0.0, high = kDiameter / 2.0;
    for (int i = 0; i < 80; ++i) {
        const double mid = 0.5 * (low + high);
        (mid * (c - k * mid * mid) < p ? low : high) = mid;
    }
    return {0.5 * (low + high), p / (c - k * endRadius * endRadius)};
}

QString studyText() {
    QFile file(QStringLiteral(KESTROVA_ACCURACY_DOC));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

class AccuracyTest : public QObject {
    Q_OBJECT
private slots:
    void sphereShowsStraightBands_data();
    void sphereShowsStraightBands();
    void paraboloidBendFollowsFirstOrder_data();
    void paraboloidBendFollowsFirstOrder();
    void turnedEdgeStartIsFound_data();
    void turnedEdgeStartIsFound();
    void defectDisplacementFollowsSlope_data();
    void defectDisplacementFollowsSlope();
    void sixthPowerTermIsItsShareOfTheTruth_data();
    void sixthPowerTermIsItsShareOfTheTruth();
    void diffractionHidesWhatTheShearCovers_data();
    void diffractionHidesWhatTheShearCovers();
    void bootstrapTellsADifferenceFromNoise();
    void wholeChainReproducesPublishedRows_data();
    void wholeChainReproducesPublishedRows();
    void matchedErrorReproducesPublishedRows_data();
    void matchedErrorReproducesPublishedRows();
};

void AccuracyTest::sphereShowsStraightBands_data() {
    QTest::addColumn<double>("focalRatio");
    QTest::addColumn<double>("linesPerInch");
    QTest::addColumn<double>("linePairs");
    QTest::addColumn<bool>("inside");
    QTest::newRow("f/3, fine grating, 8 line pairs, inside") << 3.0 << 200.0 << 8.0 << true;
    QTest::newRow("f/5, 4 line pairs, outside") << 5.0 << 100.0 << 4.0 << false;
    QTest::newRow("f/8, coarse grating, 3 line pairs, inside") << 8.0 << 50.0 << 3.0 << true;
    QTest::newRow("f/10, 20 line pairs, outside") << 10.0 << 100.0 << 20.0 << false;
}

void AccuracyTest::sphereShowsStraightBands() {
    QFETCH(double, focalRatio);
    QFETCH(double, linesPerInch);
    QFETCH(double, linePairs);
    QFETCH(bool, inside);
    const Setup setup{focalRatio, linesPerInch, linePairs, inside};
    const optics::Surface sphere(kDiameter, setup.radius());
    const optics::Ronchigram picture = pictureOf(sphere, setup);
    const double a = sphere.apertureRadius();

    // Band 0 to band 1 is one line pair: the diameter over the number of line pairs.
    QCOMPARE_LT(std::abs(bandOneSpan(picture) * linePairs / kDiameter - 1.0), 0.005);
    // Band 1 keeps its course out to the rim.
    for (double r : {0.6, 0.8, 0.9, 0.99}) {
        if (r * a > bandOneSpan(picture))
            QCOMPARE_LT(std::abs(bandOneDeviation(picture, r * a)), 0.005);
    }
    // So none of the three readers finds anything to read.
    QCOMPARE(readTurnedEdge(picture).problem, std::string("no turn to see"));
    QCOMPARE(readAberration(picture).problem, std::string("no bend to see"));
    const DefectReading defect = readDefect(picture, picture, Window{0.0, 0.0, 0.3 * a});
    QCOMPARE(defect.problem, std::string("no displacement to see"));
    QVERIFY(!defect.folded);
}

void AccuracyTest::paraboloidBendFollowsFirstOrder_data() {
    QTest::addColumn<double>("focalRatio");
    QTest::addColumn<double>("linePairs");
    QTest::addColumn<bool>("inside");
    QTest::newRow("f/4, 4 line pairs, inside") << 4.0 << 4.0 << true;
    QTest::newRow("f/6, 6 line pairs, inside") << 6.0 << 6.0 << true;
    QTest::newRow("f/8, 3 line pairs, inside") << 8.0 << 3.0 << true;
    // Outside, only beyond the rim's centre of curvature do the bands reach the rim.
    QTest::newRow("f/6, 6 line pairs, outside") << 6.0 << 6.0 << false;
    QTest::newRow("f/8, 4 line pairs, outside") << 8.0 << 4.0 << false;
}

void AccuracyTest::paraboloidBendFollowsFirstOrder() {
    QFETCH(double, focalRatio);
    QFETCH(double, linePairs);
    QFETCH(bool, inside);
    const AberrationCase paraboloid{-1.0, Setup{focalRatio, 100.0, linePairs, inside}};
    const ReadingRules rules;
    const AberrationReading r = readAberration(pictureOf(surfaceOf(paraboloid), paraboloid.setup));
    QVERIFY2(r.readable, r.problem.c_str());

    const FirstOrderBand band =
        firstOrderBandOne(paraboloid.setup, -1.0, (1.0 - rules.rimMargin) * kDiameter / 2.0);
    QCOMPARE_LT(std::abs(r.span - band.span / kDiameter), 0.002);
    QCOMPARE_LT(std::abs(r.bend - (band.end - band.span) / band.span), 0.01);
    // Inside the bands close up towards the rim like a barrel; outside they open out.
    QCOMPARE(r.closerAtEdge(), inside);
}

void AccuracyTest::turnedEdgeStartIsFound_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("power");
    QTest::addColumn<bool>("inside");
    // The reading may lie up to 0.02 of the radius before the true start, and this far after.
    QTest::addColumn<double>("tolerance");
    // An edge that rolls off evenly kinks its bands where it starts.
    QTest::newRow("straight from 0.7, inside") << 0.7 << 2.0 << true << 0.02;
    QTest::newRow("straight from 0.8, inside") << 0.8 << 2.0 << true << 0.02;
    QTest::newRow("straight from 0.9, outside") << 0.9 << 2.0 << false << 0.02;
    // A hooked edge starts so gently that its start is seen late.
    QTest::newRow("hooked from 0.8, inside") << 0.8 << 4.0 << true << 0.1;
}

void AccuracyTest::turnedEdgeStartIsFound() {
    QFETCH(double, start);
    QFETCH(double, power);
    QFETCH(bool, inside);
    QFETCH(double, tolerance);
    const EdgeCase edge{start, 0.5, power, Setup{4.0, 100.0, 4.0, inside}};
    const EdgeReading r = readTurnedEdge(pictureOf(surfaceOf(edge), edge.setup));
    QVERIFY2(r.readable, r.problem.c_str());
    QCOMPARE_GT(r.goodFraction, start - 0.02);
    QCOMPARE_LT(r.goodFraction, start + tolerance);
    // A turned-down edge hooks its bands in when the grating is inside, flares them outside.
    QCOMPARE(r.closerAtEdge(), inside);
    QCOMPARE_LT(std::abs(r.bandWidth - 0.25), 0.002);
}

void AccuracyTest::defectDisplacementFollowsSlope_data() {
    QTest::addColumn<double>("height"); // waves of surface, negative for a hollow
    QTest::addColumn<bool>("inside");
    QTest::addColumn<bool>("wider");
    // As the help's isolated defect shape screen says.
    QTest::newRow("hill inside: bands narrower") << 0.25 << true << false;
    QTest::newRow("hill outside: bands wider") << 0.25 << false << true;
    QTest::newRow("hollow inside: bands wider") << -0.25 << true << true;
    QTest::newRow("hollow outside: bands narrower") << -0.25 << false << false;
}

void AccuracyTest::defectDisplacementFollowsSlope() {
    QFETCH(double, height);
    QFETCH(bool, inside);
    QFETCH(bool, wider);
    const DefectCase defect{Profile::Cosine, height, 0.3, Setup{5.0, 100.0, 10.0, inside}};
    const optics::Surface sphere(kDiameter, defect.setup.radius());
    const DefectReading r = readDefect(pictureOf(surfaceOf(defect), defect.setup),
                                       pictureOf(sphere, defect.setup), windowOf(defect));
    QVERIFY2(r.readable, r.problem.c_str());
    QVERIFY(!r.folded);
    QCOMPARE(r.wider, wider);
    // A slope s moves a band by 2 R s / p bands; a cos² hill is steepest at pi h / W.
    const double width = defect.width * kDiameter;
    const double slope = M_PI * std::abs(height) * kWavelength / width;
    const double expected = 2.0 * defect.setup.radius() * slope / defect.setup.period();
    QCOMPARE_LT(std::abs(r.maxDeformation / expected - 1.0), 0.05);
    // The disturbed region lies within the defect and covers most of it.
    QCOMPARE_GT(r.extent, 0.6 * defect.width);
    QCOMPARE_LE(r.extent, defect.width);
}

void AccuracyTest::sixthPowerTermIsItsShareOfTheTruth_data() {
    QTest::addColumn<double>("conic");
    QTest::addColumn<double>("sixth");
    QTest::newRow("paraboloid, r⁶ adding 30%") << -1.0 << 0.3;
    QTest::newRow("conic -0.5, r⁶ taking 30%") << -0.5 << -0.3;
}

void AccuracyTest::sixthPowerTermIsItsShareOfTheTruth() {
    QFETCH(double, conic);
    QFETCH(double, sixth);
    const Setup setup{6.0, 100.0, 6.0, true};
    const AberrationCase plain{conic, setup}, withSixth{conic, setup, sixth};
    QCOMPARE_LT(std::abs(trueError(withSixth) / trueError(plain) - (1.0 + sixth)), 1e-12);

    // The added height error is the share of the conic's rim departure at the rim, grows as r⁶
    // inside it, and its slope is the height's own.
    const optics::Surface s = surfaceOf(withSixth);
    const double a = kDiameter / 2.0;
    const double atRim = trueError(plain) * kWavelength / 2.0 * sixth;
    QCOMPARE_LT(std::abs(s.error(a, 0.0) / atRim - 1.0), 1e-9);
    QCOMPARE_LT(std::abs(s.error(0.0, 0.5 * a) / atRim - std::pow(0.5, 6)), 1e-9);
    const double x = 0.6 * a, y = -0.5 * a, h = 1e-4;
    const optics::Slope slope = s.errorSlope(x, y);
    const double dx = (s.error(x + h, y) - s.error(x - h, y)) / (2.0 * h);
    const double dy = (s.error(x, y + h) - s.error(x, y - h)) / (2.0 * h);
    QCOMPARE_LT(std::abs(slope.dx - dx), 1e-6 * std::abs(dx) + 1e-15);
    QCOMPARE_LT(std::abs(slope.dy - dy), 1e-6 * std::abs(dy) + 1e-15);
}

void AccuracyTest::diffractionHidesWhatTheShearCovers_data() {
    QTest::addColumn<int>("family");     // 0 edge, 1 conic, 2 defect
    QTest::addColumn<double>("feature"); // an edge's start, a defect's width
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("firstEdition"); // fixed rim margin, diffraction not judged
    QTest::addColumn<QString>("problem");   // what makes it unreadable, or empty
    // Shears on the 200 mm mirror: f/4 100 lpi 3.5 mm, f/8 100 lpi 6.9 mm, f/8 200 lpi 13.9 mm.
    const QString narrow = QStringLiteral("narrower than the grating's diffraction shear");
    const QString fade = QStringLiteral("the bands fade under the grating's diffraction");
    QTest::newRow("5 mm turned zone, 3.5 mm shear: read")
        << 0 << 0.95 << Setup{4.0, 100.0, 4.0, true} << false << QString();
    QTest::newRow("5 mm turned zone, 6.9 mm shear: hidden")
        << 0 << 0.95 << Setup{8.0, 100.0, 4.0, true} << false << narrow;
    QTest::newRow("the same read by the first edition's rule")
        << 0 << 0.95 << Setup{8.0, 100.0, 4.0, true} << true << QString();
    QTest::newRow("conic, shear a fifth of a 67 mm band: read")
        << 1 << 0.0 << Setup{8.0, 200.0, 3.0, true} << false << QString();
    QTest::newRow("conic, shear over half a 25 mm band: faded")
        << 1 << 0.0 << Setup{8.0, 200.0, 8.0, true} << false << fade;
    QTest::newRow("10 mm defect, 13.9 mm shear: hidden")
        << 2 << 0.05 << Setup{8.0, 200.0, 3.0, true} << false << narrow;
    QTest::newRow("40 mm defect, 13.9 mm shear: read")
        << 2 << 0.2 << Setup{8.0, 200.0, 3.0, true} << false << QString();
}

void AccuracyTest::diffractionHidesWhatTheShearCovers() {
    QFETCH(int, family);
    QFETCH(double, feature);
    QFETCH(Setup, setup);
    QFETCH(bool, firstEdition);
    QFETCH(QString, problem);
    std::optional<ReadingRules> rules;
    if (firstEdition)
        rules = ReadingRules{};
    const Outcome o = family == 0   ? run(EdgeCase{feature, 0.5, 2.0, setup}, rules)
                      : family == 1 ? run(AberrationCase{-1.0, setup}, rules)
                                    : run(DefectCase{Profile::Cosine, 0.5, feature, setup}, rules);
    if (problem.isEmpty()) {
        QVERIFY2(o.readable, o.problem.c_str());
    } else {
        QVERIFY(!o.readable);
        QVERIFY2(QString::fromStdString(o.problem).contains(problem), o.problem.c_str());
    }
}

void AccuracyTest::bootstrapTellsADifferenceFromNoise() {
    // Two samples of the same spread: one shifted by far more than its noise, one by nothing.
    std::vector<double> a, same, shifted;
    for (int i = 0; i < 40; ++i) {
        const double x = 0.2 + 0.1 * std::sin(1.7 * i);
        a.push_back(x);
        same.push_back(0.2 + 0.1 * std::sin(1.7 * i + 0.3));
        shifted.push_back(x + 0.3);
    }
    const auto [sameLow, sameHigh] = bootstrapDifference(a, same);
    QVERIFY(sameLow <= 0.0 && 0.0 <= sameHigh);
    const auto [low, high] = bootstrapDifference(a, shifted);
    QVERIFY2(low > 0.2 && high < 0.4, qPrintable(QStringLiteral("%1 to %2").arg(low).arg(high)));
    // Seeded: the same samples give the same interval.
    QCOMPARE(bootstrapDifference(a, shifted), std::make_pair(low, high));
}

void AccuracyTest::wholeChainReproducesPublishedRows_data() {
    QTest::addColumn<QString>("row");
    // The study's reference cases, run here again from the surface up.
    const EdgeCase edges[] = {{0.8, 0.5, 2.0, Setup{4.0, 100.0, 4.0, true}},
                              {0.9, 0.25, 3.0, Setup{8.0, 50.0, 6.0, false}}};
    const AberrationCase conics[] = {{-1.0, Setup{5.0, 100.0, 4.0, true}},
                                     {-0.5, Setup{8.0, 200.0, 6.0, false}}};
    const DefectCase defects[] = {{Profile::Cosine, 0.5, 0.3, Setup{4.0, 100.0, 10.0, true}},
                                  {Profile::Cosine, -0.25, 0.2, Setup{8.0, 200.0, 15.0, false}}};
    for (const EdgeCase& c : edges)
        QTest::newRow("turned edge") << referenceRow(c, run(c));
    for (const AberrationCase& c : conics)
        QTest::newRow("spherical aberration") << referenceRow(c, run(c));
    for (const DefectCase& c : defects)
        QTest::newRow("isolated defect") << referenceRow(c, run(c));
}

void AccuracyTest::wholeChainReproducesPublishedRows() {
    QFETCH(QString, row);
    static const QString text = studyText();
    QVERIFY2(!text.isEmpty(), "cannot read the published study");
    QVERIFY2(text.contains(QLatin1Char('\n') + row + QLatin1Char('\n')),
             qPrintable(QStringLiteral("not published: ") + row));
}

void AccuracyTest::matchedErrorReproducesPublishedRows_data() {
    QTest::addColumn<QString>("row");
    // Inside the families and outside them, the matched error found again from the surface up.
    const Matching methodAlone{.method = true};
    const EdgeCase edges[] = {{0.8, 0.5, 4.0, Setup{4.0, 100.0, 4.0, true}},
                              {0.8, 0.5, 5.0, Setup{6.0, 100.0, 6.0, true}, 4.0}};
    const AberrationCase conics[] = {{-1.0, Setup{5.0, 100.0, 4.0, true}},
                                     {-1.0, Setup{6.0, 100.0, 6.0, true}, 0.3}};
    const DefectCase defects[] = {{Profile::Cosine, 0.5, 0.3, Setup{4.0, 100.0, 10.0, true}},
                                  {Profile::Gaussian, 0.25, 0.1, Setup{5.0, 100.0, 10.0, true}}};
    for (const EdgeCase& c : edges)
        QTest::newRow("turned edge") << matchedRow(c, run(c, {}, {}, {}, methodAlone));
    for (const AberrationCase& c : conics)
        QTest::newRow("spherical aberration") << matchedRow(c, run(c, {}, {}, {}, methodAlone));
    for (const DefectCase& c : defects)
        QTest::newRow("isolated defect") << matchedRow(c, run(c, {}, {}, {}, methodAlone));
}

void AccuracyTest::matchedErrorReproducesPublishedRows() {
    QFETCH(QString, row);
    static const QString text = studyText();
    QVERIFY2(!text.isEmpty(), "cannot read the published study");
    QVERIFY2(text.contains(QLatin1Char('\n') + row + QLatin1Char('\n')),
             qPrintable(QStringLiteral("not published: ") + row));
}

QTEST_GUILESS_MAIN(AccuracyTest)
#include "tst_accuracy.moc"
