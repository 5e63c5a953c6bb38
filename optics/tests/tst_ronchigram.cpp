// The band model: how many bands a sphere shows, where a paraboloid nulls, which way each conic
// bows the bands, how far the first-order ray formula may be trusted, which way each surface
// defect moves the bands, and what a paraboloid with a turned edge shows inside and outside;
// where the eye reads a band's end when the grating's shear hides the rim.

#include "optics/bands.h"
#include "optics/reader.h"
#include "optics/ronchigram.h"

#include <QtTest>

#include <cmath>

using namespace optics;

namespace {

constexpr double kInchPeriod100 = 0.254; // 100 line pairs per inch

// Tone changes along the diameter on the x axis.
int edgesAlongDiameter(const Ronchigram& r) {
    const double a = r.surface().apertureRadius();
    const int samples = 20000;
    int edges = 0;
    Tone previous = r.tone(-a, 0.0);
    for (int i = 1; i <= samples; ++i) {
        const Tone tone = r.tone(-a + 2.0 * a * i / samples, 0.0);
        edges += tone != previous;
        previous = tone;
    }
    return edges;
}

// Distance from the centre line of the middle of band 1 (the next band of the axis tone) on row
// y, on the right-hand side; infinity if the band has left the mirror on that row.
double bandOneDistance(const Ronchigram& r, double y) {
    const double a = r.surface().apertureRadius();
    const double towards = r.fringe(0.05 * a, 0.0) > 0.0 ? 1.0 : -1.0;
    const double x = r.solveRow(towards, y, 0.0, std::sqrt(a * a - y * y));
    return std::isnan(x) ? std::numeric_limits<double>::infinity() : x;
}

Surface withError(std::shared_ptr<const HeightError> error, double conic = 0.0) {
    Surface s(200.0, 2400.0, conic);
    if (error)
        s.add(std::move(error));
    return s;
}

} // namespace

class TestRonchigram : public QObject {
    Q_OBJECT

private slots:
    void sphereShowsTwoOffsetDiameterOverPeriodRadiusLinePairs_data();
    void sphereShowsTwoOffsetDiameterOverPeriodRadiusLinePairs();
    void axisBandChoosesTheToneOnTheAxis();
    void paraboloidNullsTheZoneWhoseCentreTheGratingIsAt_data();
    void paraboloidNullsTheZoneWhoseCentreTheGratingIsAt();
    void conicsBowTheBandsByTheSignOfTheirConstant();
    void firstOrderFormulaAgreesWithTheExactTrace_data();
    void firstOrderFormulaAgreesWithTheExactTrace();
    void defectMovesBandsInItsDirection_data();
    void defectMovesBandsInItsDirection();
    void paraboloidWithTurnedEdgeHooksInsideFlaresAndLoopsOutside_data();
    void paraboloidWithTurnedEdgeHooksInsideFlaresAndLoopsOutside();
    void discPictureIsThePixelsTracedOneByOne_data();
    void discPictureIsThePixelsTracedOneByOne();
    void bandEndsStayAShearFromTheRimAcrossTheLines_data();
    void bandEndsStayAShearFromTheRimAcrossTheLines();
};

void TestRonchigram::sphereShowsTwoOffsetDiameterOverPeriodRadiusLinePairs_data() {
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("period");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("linePairs");
    // 200 mm f/6 at 100 line pairs per inch, 6 mm outside: about 3.9 line pairs.
    QTest::newRow("200 f/6 outside 6") << 200.0 << 2400.0 << kInchPeriod100 << 6.0 << 3.937;
    QTest::newRow("200 f/6 inside 6") << 200.0 << 2400.0 << kInchPeriod100 << -6.0 << 3.937;
    QTest::newRow("150 f/8 inside 10 fine") << 150.0 << 2400.0 << 0.127 << -10.0 << 9.843;
    QTest::newRow("300 f/4 outside 2 coarse") << 300.0 << 2400.0 << 0.508 << 2.0 << 0.984;
}

void TestRonchigram::sphereShowsTwoOffsetDiameterOverPeriodRadiusLinePairs() {
    QFETCH(double, diameter);
    QFETCH(double, radius);
    QFETCH(double, period);
    QFETCH(double, offset);
    QFETCH(double, linePairs);

    QCOMPARE_LT(std::abs(linePairsAcross(diameter, radius, period, offset) - linePairs), 0.001);
    const Surface sphere(diameter, radius);
    QCOMPARE_LT(std::abs(offsetForLinePairs(sphere, period, linePairs, offset < 0) - offset), 0.01);

    for (Trace trace : {Trace::FirstOrder, Trace::Exact}) {
        const Ronchigram r(sphere, period, offset, AxisBand::Bright, trace);
        const double a = sphere.apertureRadius();
        // Across the diameter the grating crossing sweeps N periods: two band edges per period.
        QCOMPARE_LT(std::abs(std::abs(r.fringe(a, 0) - r.fringe(-a, 0)) - linePairs), 0.01);
        QCOMPARE_LE(std::abs(edgesAlongDiameter(r) - 2.0 * linePairs), 1.0);
        // A sphere's bands are straight: the same crossing on every row.
        QCOMPARE_LT(std::abs(r.fringe(0.5 * a, 0.8 * a) - r.fringe(0.5 * a, 0.0)), 0.02);
    }
}

void TestRonchigram::axisBandChoosesTheToneOnTheAxis() {
    const Surface sphere(200.0, 2400.0);
    const double offset = -6.0, a = 100.0;
    const Ronchigram bright(sphere, kInchPeriod100, offset, AxisBand::Bright);
    const Ronchigram dark(sphere, kInchPeriod100, offset, AxisBand::Dark);
    QCOMPARE(bright.tone(0.0, 50.0), Tone::Bright);
    QCOMPARE(dark.tone(0.0, 50.0), Tone::Dark);
    // Half a period of crossing further on, the tones have swapped.
    const double halfBand = bright.solveRow(0.5, 0.0, 0.0, a);
    QCOMPARE(bright.tone(halfBand, 0.0), Tone::Dark);
    QCOMPARE(dark.tone(halfBand, 0.0), Tone::Bright);
    QCOMPARE(bright.tone(0.8 * a, 0.8 * a), Tone::Outside);
}

void TestRonchigram::paraboloidNullsTheZoneWhoseCentreTheGratingIsAt_data() {
    QTest::addColumn<double>("offsetOverEdgeShift"); // d / (a² / 2R)
    QTest::addColumn<bool>("nulled");
    QTest::newRow("inside") << -0.5 << false;
    QTest::newRow("at the paraxial centre, just beyond") << 0.05 << true;
    QTest::newRow("a quarter of the way to the rim's centre") << 0.25 << true;
    QTest::newRow("three quarters of the way") << 0.75 << true;
    QTest::newRow("beyond the rim's centre") << 1.3 << false;
}

void TestRonchigram::paraboloidNullsTheZoneWhoseCentreTheGratingIsAt() {
    QFETCH(double, offsetOverEdgeShift);
    QFETCH(bool, nulled);
    // 200 mm f/4: the rim's centre of curvature lies a²/2R = 3.125 mm beyond the vertex's.
    const Surface paraboloid(200.0, 1600.0, -1.0);
    const double a = 100.0, R = 1600.0;
    const double offset = offsetOverEdgeShift * a * a / (2.0 * R);
    const Ronchigram r(paraboloid, kInchPeriod100, offset);

    // Along the x axis the crossing returns to zero on the zone of radius sqrt(2Rd), and only
    // there; the bands around that zone close into loops.
    const double zero = r.solveRow(0.0, 0.0, 0.02 * a, a);
    if (!nulled) {
        QVERIFY(std::isnan(zero));
        return;
    }
    QVERIFY(!std::isnan(zero));
    QCOMPARE_LT(std::abs(zero - std::sqrt(2.0 * R * offset)) / a, 0.01);
    // The same zone nulls on every diameter: the crossing vanishes on it at 45 degrees too.
    const double diagonal = zero / std::sqrt(2.0);
    QCOMPARE_LT(std::abs(r.fringe(diagonal, diagonal)), 0.01);
}

void TestRonchigram::conicsBowTheBandsByTheSignOfTheirConstant() {
    // Inside, about four line pairs across a 200 mm f/6 mirror. A paraboloid's band 1 lies nearer
    // the centre line towards the rim than across the middle: the bands bow outwards. A prolate
    // ellipsoid (-1 < K < 0) bows them the same way, less; a hyperboloid (K < -1) more; an oblate
    // ellipsoid (K > 0) the other way, and the sphere not at all.
    const double a = 100.0;
    const double conics[] = {-2.0, -1.0, -0.5, 0.0, 0.5};
    double previous = 0.0;
    for (double conic : conics) {
        const Ronchigram r(withError(nullptr, conic), kInchPeriod100, -6.1);
        const double bow = bandOneDistance(r, 0.8 * a) / bandOneDistance(r, 0.0);
        if (conic < 0.0)
            QCOMPARE_LT(bow, 0.98);
        else if (conic > 0.0)
            QCOMPARE_GT(bow, 1.02);
        else
            QCOMPARE_LT(std::abs(bow - 1.0), 0.005);
        QCOMPARE_GT(bow, previous);
        previous = bow;
    }
}

void TestRonchigram::firstOrderFormulaAgreesWithTheExactTrace_data() {
    QTest::addColumn<double>("conic");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("error"); // 0 none, 1 turned edge, 2 hill, 3 off-centre crater
    for (double offset : {-4.0, -1.0, 2.5, 4.0}) {
        const QByteArray d = QByteArray::number(offset);
        QTest::newRow("sphere " + d) << 0.0 << offset << 0;
        QTest::newRow("paraboloid " + d) << -1.0 << offset << 0;
        QTest::newRow("sphere with turned edge " + d) << 0.0 << offset << 1;
        QTest::newRow("sphere with hill " + d) << 0.0 << offset << 2;
        QTest::newRow("paraboloid with crater " + d) << -1.0 << offset << 3;
    }
}

void TestRonchigram::firstOrderFormulaAgreesWithTheExactTrace() {
    QFETCH(double, conic);
    QFETCH(double, offset);
    QFETCH(int, error);
    // 200 mm f/6, errors of a fraction of a micron.
    const double a = 100.0;
    std::shared_ptr<const HeightError> errors[] = {nullptr, turnedEdge(a, 0.8, 4e-4, 2.0),
                                                   bump(a, 0.0, 0.0, 0.3, 2e-4),
                                                   bump(a, -0.4, 0.3, 0.1, -3e-4)};
    const Surface surface = withError(errors[error], conic);

    double worst = 0.0, largest = 0.0;
    for (double x = -a; x <= a; x += a / 20.0) {
        for (double y = -a; y <= a; y += a / 20.0) {
            if (!surface.contains(x, y))
                continue;
            const double exact = crossingExact(surface, offset, x, y);
            worst = std::max(worst, std::abs(crossingFirstOrder(surface, offset, x, y) - exact));
            largest = std::max(largest, std::abs(exact));
        }
    }
    QCOMPARE_LT(worst, 0.001);
    // The comparison means something: the crossings themselves are far larger than that.
    QCOMPARE_GT(largest, 0.05);
}

void TestRonchigram::defectMovesBandsInItsDirection_data() {
    QTest::addColumn<int>("defect"); // 0 turned-down edge, 1 turned-up edge, 2 hill, 3 crater
    QTest::addColumn<bool>("inside");
    QTest::addColumn<bool>("closer"); // band 1 nearer the centre line where the defect is
    QTest::newRow("turned-down edge inside hooks in") << 0 << true << true;
    QTest::newRow("turned-down edge outside flares") << 0 << false << false;
    QTest::newRow("turned-up edge inside flares") << 1 << true << false;
    QTest::newRow("turned-up edge outside hooks in") << 1 << false << true;
    QTest::newRow("hill inside narrows") << 2 << true << true;
    QTest::newRow("hill outside bulges") << 2 << false << false;
    QTest::newRow("crater inside widens") << 3 << true << false;
    QTest::newRow("crater outside narrows") << 3 << false << true;
}

void TestRonchigram::defectMovesBandsInItsDirection() {
    QFETCH(int, defect);
    QFETCH(bool, inside);
    QFETCH(bool, closer);
    const double a = 100.0;
    // Edges: from 80% of the radius; hills and craters: in the middle, a third of the radius wide.
    std::shared_ptr<const HeightError> errors[] = {
        turnedEdge(a, 0.8, 2.5e-4, 2.0), turnedEdge(a, 0.8, -2.5e-4, 2.0),
        bump(a, 0.0, 0.0, 0.35, 1.5e-4), bump(a, 0.0, 0.0, 0.35, -1.5e-4)};
    const Surface surface = withError(errors[defect]);
    // 6.7 line pairs: band 1 runs about 0.3 of the radius from the centre line.
    const double offset = offsetForLinePairs(surface, kInchPeriod100, 6.7, inside);
    const Ronchigram r(surface, kInchPeriod100, offset);

    const bool atEdge = defect <= 1;
    const double clearRow = atEdge ? 0.0 : 0.75 * a;  // where the surface is a plain sphere
    const double defectRow = atEdge ? -0.9 * a : 0.0; // where the defect acts on band 1
    const double ratio = bandOneDistance(r, defectRow) / bandOneDistance(r, clearRow);
    if (closer)
        QCOMPARE_LT(ratio, 0.95);
    else
        QCOMPARE_GT(ratio, 1.05);
}

void TestRonchigram::paraboloidWithTurnedEdgeHooksInsideFlaresAndLoopsOutside_data() {
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("outside");
    // The mirror of the turned-edge help pictures: 200 mm, R = 1200 mm, its zones' centres of
    // curvature spread over a²/2R = 4.2 mm beyond the vertex's.
    QTest::newRow("inside every zone's centre") << -2.0 << false;
    QTest::newRow("beyond the rim's centre") << 8.0 << true;
}

void TestRonchigram::paraboloidWithTurnedEdgeHooksInsideFlaresAndLoopsOutside() {
    QFETCH(double, offset);
    QFETCH(bool, outside);
    const double a = 100.0;
    const Surface perfect(200.0, 1200.0, -1.0);
    Surface edged = perfect;
    edged.add(turnedEdge(a, 0.8, 1.25e-3, 3.0));
    const Ronchigram plain(perfect, kInchPeriod100, offset);
    const Ronchigram turned(edged, kInchPeriod100, offset);

    // Along the horizontal diameter the crossing inside grows all the way to the rim, so no band
    // closes; outside it peaks short of the rim and falls back by more than a band, so the bands
    // around the peak close into nested loops.
    double previous = 0.0, peak = 0.0;
    bool growing = true;
    for (int i = 1; i <= 400; ++i) {
        const double crossing = std::abs(turned.fringe(a * i / 400, 0.0));
        growing = growing && crossing > previous;
        peak = std::max(peak, crossing);
        previous = crossing;
    }
    QCOMPARE(growing, !outside);
    if (outside)
        QCOMPARE_GT(peak - previous, 1.0);

    // Low down, where band 1 of the perfect paraboloid crosses the row 0.9 of the radius below the
    // centre, the edged mirror's crossing has grown past band 1 inside (its band 1 hooks in, nearer
    // the centre line) and falls short of it outside (its band 1 flares away).
    const double y = -0.9 * a;
    const double band = plain.fringe(0.05 * a, 0.0) > 0.0 ? 1.0 : -1.0;
    const double x = plain.solveRow(band, y, 0.0, std::sqrt(a * a - y * y));
    QVERIFY(!std::isnan(x));
    const double shift = std::abs(turned.fringe(x, y)) - 1.0;
    if (outside)
        QCOMPARE_LT(shift, -0.15);
    else
        QCOMPARE_GT(shift, 0.15);
}

void TestRonchigram::discPictureIsThePixelsTracedOneByOne_data() {
    QTest::addColumn<double>("bumpX");
    QTest::addColumn<double>("bumpY");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("scale");
    // A round mirror is traced in one quarter and mirrored, one off an axis in one half, one off
    // both axes whole; at scale 3 the pixels' centres are not exactly opposite and nothing is
    // mirrored. Odd sizes have a middle row and column of their own.
    QTest::newRow("round, scale 2") << 0.0 << 0.0 << 150 << 2;
    QTest::newRow("round, odd size") << 0.0 << 0.0 << 151 << 1;
    QTest::newRow("bump on the x axis") << 0.4 << 0.0 << 150 << 2;
    QTest::newRow("bump on the y axis") << 0.0 << -0.3 << 151 << 1;
    QTest::newRow("bump off both axes") << 0.4 << -0.3 << 150 << 1;
    QTest::newRow("round, scale 3") << 0.0 << 0.0 << 100 << 3;
}

void TestRonchigram::discPictureIsThePixelsTracedOneByOne() {
    // However the rows are shared among threads and whichever part is mirrored, each pixel is
    // what tracing it alone gives.
    QFETCH(double, bumpX);
    QFETCH(double, bumpY);
    QFETCH(int, size);
    QFETCH(int, scale);
    Surface surface(200.0, 2000.0, -1.0);
    surface.add(turnedEdge(100.0, 0.7, 3e-4, 3.0));
    if (bumpX != 0.0 || bumpY != 0.0)
        surface.add(bump(100.0, bumpX, bumpY, 0.15, 2e-4));
    const Ronchigram ronchigram(surface, kInchPeriod100, -4.0);
    const std::vector<Tone> tones = traceDisc(ronchigram, size, scale);
    const PixelView view{size / 2.0, size / 2.0, size / 200.0};
    const int pixels = size * scale;
    int bright = 0, dark = 0;
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) {
            const Tone alone = toneAt(ronchigram, view, (x + 0.5) / scale, (y + 0.5) / scale);
            QCOMPARE(tones[std::size_t(y) * pixels + x], alone);
            bright += alone == Tone::Bright;
            dark += alone == Tone::Dark;
        }
    QVERIFY(bright > pixels * pixels / 8 && dark > pixels * pixels / 8); // bands in it
}

void TestRonchigram::bandEndsStayAShearFromTheRimAcrossTheLines_data() {
    QTest::addColumn<double>("linePairs");
    QTest::addColumn<double>("shear"); // millimetres
    QTest::addColumn<bool>("seen");
    // A 200 mm sphere: band 1 runs straight at x = c, about 200 / linePairs from band 0.
    QTest::newRow("no shear") << 4.0 << 0.0 << true;
    QTest::newRow("shear inside the rim margin") << 4.0 << 0.5 << true;
    QTest::newRow("shear of 5 mm, 4 line pairs") << 4.0 << 5.0 << true;
    QTest::newRow("shear of 14 mm, 3 line pairs") << 3.0 << 14.0 << true;
    QTest::newRow("band 1 within a shear of the rim") << 2.2 << 14.0 << false;
}

void TestRonchigram::bandEndsStayAShearFromTheRimAcrossTheLines() {
    QFETCH(double, linePairs);
    QFETCH(double, shear);
    QFETCH(bool, seen);
    const Surface sphere(200.0, 1600.0);
    const Ronchigram picture(sphere, kInchPeriod100,
                             offsetForLinePairs(sphere, kInchPeriod100, linePairs, true));
    ReadingRules rules;
    rules.shear = shear;
    const double a = 100.0;
    const double c = bandOneSpan(picture);
    const double end = bandEndRadius(picture, bandOneTarget(picture), rules);
    if (!seen) {
        QVERIFY(c + shear > a);
        QVERIFY(std::isnan(end));
        return;
    }
    // Where the straight band meets the rim less the shear across the lines, y² = a² - (c + s)²,
    // unless the rim margin's circle comes first.
    const double expected =
        std::min(a * (1.0 - rules.rimMargin), std::sqrt(c * c + a * a - (c + shear) * (c + shear)));
    QVERIFY2(std::abs(end - expected) < 0.02,
             qPrintable(QStringLiteral("%1 against %2").arg(end).arg(expected)));
}

QTEST_GUILESS_MAIN(TestRonchigram)
#include "tst_ronchigram.moc"
