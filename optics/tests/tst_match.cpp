// Closed loop: surfaces of known error are traced and read as the help teaches; the error found
// from those readings must give back the truth.
#include "optics/families.h"
#include "optics/reader.h"

#include <QTest>

#include <cmath>

using namespace optics;

Q_DECLARE_METATYPE(const optics::Kind*)

namespace {

constexpr double kWavelength = 0.55e-3;

struct Known {
    core::EssentialData essential;
    core::Readings readings;
    double truth = 0.0; // waves of wavefront
    bool readable = false;
    bool folded = false;
};

core::EssentialData essentialOf(const Setup& s) {
    return {.Wavelength = s.wavelength, .g = s.period, .FNO = s.fNumber, .IsInside = s.inside};
}

Setup setupOf(double fNumber, double linesPerInch, double linePairs, bool inside) {
    return {.wavelength = kWavelength,
            .period = 25.4 / linesPerInch,
            .fNumber = fNumber,
            .inside = inside,
            .linePairs = linePairs};
}

Known turnedEdge(const Setup& s, double start, double power, double W) {
    Surface surface(kDiameter, s.radius());
    surface.add(optics::turnedEdge(kDiameter / 2, start, -W * s.wavelength / 2, power));
    const EdgeReading r = readTurnedEdge(Ronchigram(surface, s.period, s.offset()), s.rules());
    return {essentialOf(s),
            {{r.goodFraction, std::abs(r.deviation), r.bandWidth},
             {power, r.deviation < 0 ? 1.0 : 0.0}},
            W,
            r.readable};
}

Known aberration(const Setup& s, double conic) {
    const double a = kDiameter / 2, R = s.radius();
    const auto sag = [&](double k) { return Surface(kDiameter, R, k).sag(a, 0.0); };
    const AberrationReading r =
        readAberration(Ronchigram(Surface(kDiameter, R, conic), s.period, s.offset()), s.rules());
    return {essentialOf(s),
            {{r.span, std::abs(r.bend)}, {r.bend < 0 ? 1.0 : 0.0}},
            2 * (sag(conic) - sag(0)) / s.wavelength,
            r.readable};
}

DefectReading readDefectOf(const Setup& s, double width, double W) {
    Surface surface(kDiameter, s.radius());
    surface.add(roundHill(kDiameter / 2, width, W * s.wavelength / 2));
    const Ronchigram sphere(Surface(kDiameter, s.radius()), s.period, s.offset());
    return readDefect(Ronchigram(surface, s.period, s.offset()), sphere,
                      {0, 0, width * kDiameter / 2});
}

Known defect(const Setup& s, double width, double W) {
    const DefectReading r = readDefectOf(s, width, W);
    return {essentialOf(s),
            {{r.maxDeformation, r.extent}, {r.wider ? 1.0 : 0.0}},
            W,
            r.readable,
            r.folded};
}

} // namespace

class MatchTest : public QObject {
    Q_OBJECT
private slots:
    void defectReadingHardlyDependsOnTheBands_data();
    void defectReadingHardlyDependsOnTheBands();
    void closedLoop_data();
    void closedLoop();
    void roughSurfaceMissesTheReadings();
    void noMatch_data();
    void noMatch();
};

void MatchTest::defectReadingHardlyDependsOnTheBands_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("W");
    QTest::addColumn<bool>("inside");
    QTest::newRow("hill inside") << 0.15 << 0.25 << true;
    QTest::newRow("narrow hollow outside") << 0.1 << -0.1 << false;
    QTest::newRow("wide high hill inside") << 0.3 << 1.0 << true;
}

void MatchTest::defectReadingHardlyDependsOnTheBands() {
    // The match draws a defect with its own number of bands, not the tester's: the displacement
    // and the extent must come out the same whichever band passes where, as long as the bands
    // only bend. Only the grating's distance from the centre of curvature, a per cent of the
    // radius or less here, adds to the displacement.
    QFETCH(double, width);
    QFETCH(double, W);
    QFETCH(bool, inside);
    const DefectReading first = readDefectOf(setupOf(10, 100, 10, inside), width, W);
    QVERIFY2(first.readable && !first.folded, first.problem.c_str());
    for (double linePairs : {13.0, 17.0, 20.0}) {
        const DefectReading r = readDefectOf(setupOf(10, 100, linePairs, inside), width, W);
        QVERIFY2(r.readable && !r.folded, r.problem.c_str());
        QCOMPARE(r.wider, first.wider);
        QVERIFY2(std::abs(r.maxDeformation / first.maxDeformation - 1) < 0.01,
                 qPrintable(QStringLiteral("%1 line pairs: displacement %2 against %3")
                                .arg(linePairs)
                                .arg(r.maxDeformation)
                                .arg(first.maxDeformation)));
        QVERIFY2(std::abs(r.extent / first.extent - 1) < 0.005,
                 qPrintable(QStringLiteral("%1 line pairs: extent %2 against %3")
                                .arg(linePairs)
                                .arg(r.extent)
                                .arg(first.extent)));
    }
}

void MatchTest::closedLoop_data() {
    QTest::addColumn<const Kind*>("kind");
    QTest::addColumn<double>("truth");
    QTest::addColumn<core::EssentialData>("essential");
    QTest::addColumn<core::Readings>("readings");
    QTest::addColumn<double>("linePairs"); // as the tester counts them; 0 when not given
    const auto row = [](const char* name, const Kind& kind, const Known& known,
                        double linePairs = 0.0) {
        QVERIFY2(known.readable, name);
        QTest::newRow(name) << &kind << known.truth << known.essential << known.readings
                            << linePairs;
    };
    for (bool inside : {true, false}) {
        const char* side = inside ? "inside" : "outside";
        const Setup s = setupOf(10, 100, 4, inside);
        for (double power : {2.0, 3.0, 4.0})
            for (double W : {-0.5, -1.0})
                row(qPrintable(QStringLiteral("edge %1 power %2 W %3").arg(side).arg(power).arg(W)),
                    turnedEdgeKind(), turnedEdge(s, 0.8, power, W));
        for (double conic : {-1.0, -0.5})
            row(qPrintable(QStringLiteral("conic %1 %2").arg(side).arg(conic)), aberrationKind(),
                aberration(setupOf(10, 100, 6, inside), conic));
        // With few bands the aberration widens the span the number of bands is judged by, so
        // much outside that no error bends band 1 far enough with the bands it suggests.
        // Outside, a stronger conic brings band 1's end into the grating's diffraction at the
        // rim (see noMatch).
        const double conic = inside ? -0.5 : -0.3;
        row(qPrintable(QStringLiteral("conic %1 %2, 3 line pairs").arg(side).arg(conic)),
            aberrationKind(), aberration(setupOf(12, 100, 3, inside), conic));
        for (double W : {0.15, 0.25, -0.25, -0.5})
            row(qPrintable(QStringLiteral("defect %1 W %2").arg(side).arg(W)), defectKind(),
                defect(setupOf(10, 100, 10, inside), 0.15, W));
        // Bands that fold into rings, though not over the steepest part of the defect: matched
        // on the tester's own picture when the number of bands is given.
        const Known folded = defect(setupOf(10, 100, 10, inside), 0.1, 0.5);
        QVERIFY(folded.folded);
        row(qPrintable(QStringLiteral("folded defect %1 W 0.5, 10 line pairs given").arg(side)),
            defectKind(), folded, 10.0);
    }
}

void MatchTest::closedLoop() {
    QFETCH(const Kind*, kind);
    QFETCH(double, truth);
    QFETCH(core::EssentialData, essential);
    QFETCH(core::Readings, readings);
    QFETCH(double, linePairs);
    const core::Outcome rough = core::evaluate(kind->estimate(), essential, readings, ".");
    QCOMPARE(rough.kind, core::Outcome::Kind::Result);
    const Match found = match(*kind, essential, readings, rough.W, linePairs);
    QVERIFY2(found.found, found.why.c_str());
    QVERIFY2(std::abs(found.W / truth - 1) <= 0.05,
             qPrintable(QStringLiteral("matched %1 against %2").arg(found.W).arg(truth)));
}

void MatchTest::roughSurfaceMissesTheReadings() {
    // A severely curved edge: the formula reads it at about half its depth.
    const Known known = turnedEdge(setupOf(10, 100, 4, true), 0.8, 4.0, -1.0);
    QVERIFY(known.readable);
    const core::Outcome rough =
        core::evaluate(core::kTurnedEdge, known.essential, known.readings, ".");
    Family family(turnedEdgeKind(), known.essential, known.readings);
    // Its good fraction comes back later than the tester's by more than an eye's error on a
    // fraction (0.02), and band 1 bends less.
    const double aimed = family.aimedReading();
    const double aimedStart = family.aimedShapeReading();
    QVERIFY(family.shapeReadingOf(rough.W) - aimedStart > 0.02);
    QVERIFY(std::abs(family.readingOf(rough.W)) < std::abs(aimed));

    const Match found = match(turnedEdgeKind(), known.essential, known.readings, rough.W);
    QVERIFY(found.found);
    family.setShape(found.shape);
    QVERIFY(std::abs(family.readingOf(found.W) - aimed) < 0.005);
    QVERIFY(std::abs(family.shapeReadingOf(found.W) - aimedStart) < 0.005);
}

void MatchTest::noMatch_data() {
    QTest::addColumn<const Kind*>("kind");
    QTest::addColumn<core::EssentialData>("essential");
    QTest::addColumn<core::Readings>("readings");
    QTest::addColumn<double>("linePairs");
    const core::EssentialData essential = essentialOf(setupOf(10, 100, 4, true));
    QTest::newRow("no error at all")
        << &turnedEdgeKind() << essential << core::Readings{{0.9, 0, 0.25}, {2, 1}} << 0.0;
    QTest::newRow("bands closing past their neighbour")
        << &aberrationKind() << essential << core::Readings{{0.25, 0.95}, {1}} << 0.0;
    // A wave-high defect a tenth of the diameter wide closes the bands into rings over its
    // steepest part at 10 line pairs: what is left to read is some 0.4 band, and without the
    // number of bands it would be matched to an error of some 0.6 of the truth.
    const Known hidden = defect(setupOf(10, 100, 10, true), 0.1, 1.0);
    QVERIFY(hidden.readable && hidden.folded);
    // Outside with three bands, band 1's end of a conic of -0.5 lies where the shear hides it:
    // its bend grows ever more slowly with the error, and the search finds no error that also
    // gives back the span.
    const Known lost = aberration(setupOf(12, 100, 3, false), -0.5);
    QVERIFY(lost.readable);
    QTest::newRow("band 1's end in the grating's diffraction")
        << &aberrationKind() << lost.essential << lost.readings << 0.0;
    // Readings far out either way, as a hurried tester may type them: a result of some 1e-305
    // waves once drew pictures of astronomically many bands, whose reading never ended.
    QTest::newRow("a result too near zero to draw")
        << &defectKind() << essential << core::Readings{{1e-305, 0.2}, {1}} << 0.0;
    QTest::newRow("1e300 bands over a speck")
        << &defectKind() << essential << core::Readings{{1e300, 1e-300}, {1}} << 0.0;
    QTest::newRow("rings hiding a defect's displacement")
        << &defectKind() << hidden.essential << hidden.readings << 10.0;
}

void MatchTest::noMatch() {
    QFETCH(const Kind*, kind);
    QFETCH(core::EssentialData, essential);
    QFETCH(core::Readings, readings);
    QFETCH(double, linePairs);
    const core::Outcome rough = core::evaluate(kind->estimate(), essential, readings, ".");
    QCOMPARE(rough.kind, core::Outcome::Kind::Result);
    const Match found = match(*kind, essential, readings, rough.W, linePairs);
    QVERIFY2(!found.found, qPrintable(QString::number(found.W)));
    QVERIFY(!found.why.empty());
}

QTEST_GUILESS_MAIN(MatchTest)
#include "tst_match.moc"
