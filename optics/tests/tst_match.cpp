// Closed loop: surfaces of known error are traced and read as the help teaches; the error found
// from those readings must give back the truth.
#include "optics/families.h"
#include "optics/reader.h"

#include <QTest>

#include <cmath>

using namespace optics;

Q_DECLARE_METATYPE(const core::Estimate*)

namespace {

constexpr double kWavelength = 0.55e-3;

struct Known {
    core::EssentialData essential;
    core::Readings readings;
    double truth = 0.0; // waves of wavefront
    bool readable = false;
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
    const EdgeReading r = readTurnedEdge(Ronchigram(surface, s.period, s.offset()));
    return {essentialOf(s),
            {{r.goodFraction, std::abs(r.deviation), r.bandWidth},
             {power, r.deviation < 0 ? 1.0 : 0.0}},
            W,
            r.readable};
}

Known aberration(const Setup& s, double conic) {
    const double a = kDiameter / 2, R = s.radius();
    const auto sag = [&](double k) {
        return a * a / (R * (1 + std::sqrt(1 - (1 + k) * a * a / (R * R))));
    };
    const AberrationReading r =
        readAberration(Ronchigram(Surface(kDiameter, R, conic), s.period, s.offset()));
    return {essentialOf(s),
            {{r.span, std::abs(r.bend)}, {r.bend < 0 ? 1.0 : 0.0}},
            2 * (sag(conic) - sag(0)) / s.wavelength,
            r.readable};
}

Known defect(const Setup& s, double extent, double W) {
    Surface surface(kDiameter, s.radius());
    surface.add(roundHill(kDiameter / 2, extent, W * s.wavelength / 2));
    const Ronchigram sphere(Surface(kDiameter, s.radius()), s.period, s.offset());
    const DefectReading r = readDefect(Ronchigram(surface, s.period, s.offset()), sphere,
                                       {0, 0, extent * kDiameter / 2});
    return {essentialOf(s),
            {{r.maxDeformation, r.extent}, {r.wider ? 1.0 : 0.0}},
            W,
            r.readable && !r.folded};
}

} // namespace

class MatchTest : public QObject {
    Q_OBJECT
private slots:
    void closedLoop_data();
    void closedLoop();
    void roughSurfaceMissesTheReadings();
    void noMatch_data();
    void noMatch();
};

void MatchTest::closedLoop_data() {
    QTest::addColumn<const core::Estimate*>("estimate");
    QTest::addColumn<double>("truth");
    QTest::addColumn<core::EssentialData>("essential");
    QTest::addColumn<core::Readings>("readings");
    QTest::addColumn<double>("tolerance");
    // A defect's extent is seen only where band middles pass, a few millimetres apart: its
    // width, and with it the error, is known to about a tenth.
    const auto row = [](const char* name, const core::Estimate& estimate, const Known& known) {
        QVERIFY2(known.readable, name);
        QTest::newRow(name) << &estimate << known.truth << known.essential << known.readings
                            << (&estimate == &core::kIsolatedDefect ? 0.10 : 0.05);
    };
    for (bool inside : {true, false}) {
        const char* side = inside ? "inside" : "outside";
        const Setup s = setupOf(10, 100, 4, inside);
        for (double power : {2.0, 3.0, 4.0})
            for (double W : {-0.5, -1.0})
                row(qPrintable(QStringLiteral("edge %1 power %2 W %3").arg(side).arg(power).arg(W)),
                    core::kTurnedEdge, turnedEdge(s, 0.8, power, W));
        for (double conic : {-1.0, -0.5})
            row(qPrintable(QStringLiteral("conic %1 %2").arg(side).arg(conic)),
                core::kSphericalAberration, aberration(setupOf(10, 100, 6, inside), conic));
        for (double W : {0.25, -0.25})
            row(qPrintable(QStringLiteral("defect %1 W %2").arg(side).arg(W)),
                core::kIsolatedDefect, defect(setupOf(10, 100, 10, inside), 0.15, W));
    }
}

void MatchTest::closedLoop() {
    QFETCH(const core::Estimate*, estimate);
    QFETCH(double, truth);
    QFETCH(core::EssentialData, essential);
    QFETCH(core::Readings, readings);
    QFETCH(double, tolerance);
    const core::Outcome rough = core::evaluate(*estimate, essential, readings, ".");
    QCOMPARE(rough.kind, core::Outcome::Kind::Result);
    const Match found = match(*estimate, essential, readings, rough.W);
    QVERIFY2(found.found, found.why.c_str());
    QVERIFY2(std::abs(found.W / truth - 1) <= tolerance,
             qPrintable(QStringLiteral("matched %1 against %2").arg(found.W).arg(truth)));
}

void MatchTest::roughSurfaceMissesTheReadings() {
    // A severely curved edge: the formula reads it at about half its depth.
    const Known known = turnedEdge(setupOf(10, 100, 4, true), 0.8, 4.0, -1.0);
    QVERIFY(known.readable);
    const core::Outcome rough =
        core::evaluate(core::kTurnedEdge, known.essential, known.readings, ".");
    Family family(core::kTurnedEdge, known.essential, known.readings);
    // Its good fraction comes back later than the tester's by more than an eye's error on a
    // fraction (0.02), and band 1 bends less.
    const double aimed = family.aimedReading();
    const double aimedStart = family.aimedShapeReading();
    QVERIFY(family.shapeReadingOf(rough.W) - aimedStart > 0.02);
    QVERIFY(std::abs(family.readingOf(rough.W)) < std::abs(aimed));

    const Match found = match(core::kTurnedEdge, known.essential, known.readings, rough.W);
    QVERIFY(found.found);
    family.setShape(found.shape);
    QVERIFY(std::abs(family.readingOf(found.W) - aimed) < 0.005);
    QVERIFY(std::abs(family.shapeReadingOf(found.W) - aimedStart) < 0.005);
}

void MatchTest::noMatch_data() {
    QTest::addColumn<const core::Estimate*>("estimate");
    QTest::addColumn<core::Readings>("readings");
    QTest::newRow("no error at all")
        << &core::kTurnedEdge << core::Readings{{0.9, 0, 0.25}, {2, 1}};
    QTest::newRow("bands closing past their neighbour")
        << &core::kSphericalAberration << core::Readings{{0.25, 0.95}, {1}};
}

void MatchTest::noMatch() {
    QFETCH(const core::Estimate*, estimate);
    QFETCH(core::Readings, readings);
    const core::EssentialData essential = essentialOf(setupOf(10, 100, 4, true));
    const core::Outcome rough = core::evaluate(*estimate, essential, readings, ".");
    QCOMPARE(rough.kind, core::Outcome::Kind::Result);
    const Match found = match(*estimate, essential, readings, rough.W);
    QVERIFY2(!found.found, qPrintable(QString::number(found.W)));
    QVERIFY(!found.why.empty());
}

QTEST_GUILESS_MAIN(MatchTest)
#include "tst_match.moc"
