// The shared arithmetic of the estimates: PowerOf, truncation, the result
// line, the three wave-error formulas and their arithmetic faults.
#include "core/errors.h"
#include "core/formulas.h"
#include "core/pipeline.h"

#include <QTest>

#include <functional>

using namespace core;

// Pins the double arithmetic behind an estimate, down to the effects of binary rounding. A formula
// gives the wave error W, splitWaveError turns it into a shortened wavefront and surface figure,
// and FormatResultLine lays out the two. The formula tables store calls wrapped in std::function,
// so that nothing is computed while a table is filled and a fault is thrown inside the test that
// expects it.
class PipelineTest : public QObject {
    Q_OBJECT
private slots:
    void powerOfGoesThroughTheLogarithm();
    void powerOfEdgeBases();
    void truncate_data();
    void truncate();
    void resultLine_data();
    void resultLine();
    void blankEntry_data();
    void blankEntry();
    void formulas_data();
    void formulas();
    void faults_data();
    void faults();
};

void PipelineTest::powerOfGoesThroughTheLogarithm() {
    // The truncation depends on these exact doubles, not on exact powers of ten.
    QCOMPARE(PowerOf(10, -1), 0.09999999999999998);
    // QCOMPARE treats doubles within a relative 1e-12 or so as equal and would accept 0.1 as well;
    // this strict test shows that the result lies below it.
    QVERIFY(PowerOf(10, -1) < 0.1);
    QCOMPARE(PowerOf(10, 2) / 10, 10.000000000000004);
    QCOMPARE(PowerOf(10, 0), 1.0);
}

// A base of 0 or below has no real logarithm, so these results are rules of their own: 0 to the
// power 0 is 1, and a negative base gives 0, not the 100 of ordinary arithmetic.
void PipelineTest::powerOfEdgeBases() {
    QCOMPARE(PowerOf(0, 0), 1.0);
    QCOMPARE(PowerOf(0, 3), 0.0);
    QCOMPARE(PowerOf(-10, 2), 0.0);
}

// Digits are cut towards zero for either sign. With a limit of 2, 3.47 keeps two digits, but the
// rows below 1 keep one: 0.347 gives 0.3 and 0.0347 gives 0.03.
void PipelineTest::truncate_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("truncated");

    QTest::newRow("3.47") << 3.47 << 3.4;
    QTest::newRow("123") << 123.0 << 120.0;
    QTest::newRow("0.347") << 0.347 << 0.3;
    QTest::newRow("0.0347") << 0.0347 << 0.03;
    QTest::newRow("-0.0347") << -0.0347 << -0.03;
    QTest::newRow("0.999 is cut, not rounded") << 0.999 << 0.9;
    QTest::newRow("99.9 is cut, not rounded") << 99.9 << 99.0;
    // Values already short enough come back unchanged only through PowerOf's
    // roundings; exact powers of ten would give 0.02, 0.05 and 0.08.
    QTest::newRow("0.03") << 0.03 << 0.03;
    QTest::newRow("0.06") << 0.06 << 0.06;
    QTest::newRow("0.09") << 0.09 << 0.09;
    QTest::newRow("2.8") << 2.8 << 2.8;
    QTest::newRow("1000") << 1000.0 << 1000.0;
    QTest::newRow("zero") << 0.0 << 0.0;
}

void PipelineTest::truncate() {
    QFETCH(double, value);
    QFETCH(double, truncated);
    const double result = TruncateToSignificant(2, value);
    // A relative comparison has no scale at zero, so zero is checked on its own. The failure text
    // has 17 digits, enough to tell neighbouring doubles apart.
    if (truncated == 0)
        QCOMPARE(result, 0.0);
    else
        QVERIFY2(qFuzzyCompare(result, truncated), qPrintable(QString::number(result, 'g', 17)));
}

void PipelineTest::resultLine_data() {
    QTest::addColumn<double>("W");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("wavefront");
    QTest::addColumn<QString>("surface");

    QTest::newRow("W 0.0694") << 0.0694 << "."
                              << "0.060"
                              << "0.030";
    // The order of the steps shows here: half of -6.94 is -3.47, cut to -3.4 and doubled to -6.8.
    // Cutting W itself first would leave -6.9.
    QTest::newRow("W -6.94") << -6.94 << "."
                             << "-6.800"
                             << "-3.400";
    // Half is 0.00033, cut to 0.0003, and the wavefront is 0.0006. Three decimals turn these into
    // 0.000 and 0.001, so the printed figures need not show the factor of two.
    QTest::newRow("W 0.00066 rounds for display") << 0.00066 << "."
                                                  << "0.001"
                                                  << "0.000";
    QTest::newRow("W 0.06") << 0.06 << "."
                            << "0.060"
                            << "0.030";
    QTest::newRow("W 0.12") << 0.12 << "."
                            << "0.120"
                            << "0.060";
    QTest::newRow("W 0") << 0.0 << "."
                         << "0.000"
                         << "0.000";
    QTest::newRow("comma") << -2.27 << ","
                           << "-2,200"
                           << "-1,100";
    QTest::newRow("millions") << 4e6 << "."
                              << "4E006"
                              << "2E006";
}

void PipelineTest::resultLine() {
    QFETCH(double, W);
    QFETCH(QString, separator);
    QFETCH(QString, wavefront);
    QFETCH(QString, surface);
    const WaveError error = splitWaveError(W);
    QCOMPARE(error.Wavefront, 2 * error.Surface);
    // The gaps of 6, 23 and 6 spaces do not shrink for longer figures, so the width of the line
    // varies with them.
    const QString six(6, QLatin1Char(' '));
    QCOMPARE(QString::fromStdString(
                 FormatResultLine(error.Wavefront, error.Surface, separator.toStdString())),
             six + wavefront + QString(23, QLatin1Char(' ')) + surface + six);
}

void PipelineTest::blankEntry_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("spaces") << "    " << true;
    QTest::newRow("tab") << "\t" << false;
    QTest::newRow("number") << " 1 " << false;
}

void PipelineTest::blankEntry() {
    QFETCH(QString, text);
    QFETCH(bool, blank);
    QCOMPARE(IsBlankEntry(text.toStdString()), blank);
}

// The worked examples: 0.55 microns, spacing 0.2 mm, F-number 10, grating inside
// unless a row says otherwise.
void PipelineTest::formulas_data() {
    QTest::addColumn<std::function<double()>>("formula");
    QTest::addColumn<double>("W");

    // 0.55 microns in millimetres, the unit of the spacing. The lambdas copy it, because they run
    // after this function has returned.
    const double wl = 0.00055;
    QTest::newRow("turned edge, straight, closer") << std::function([=] {
        return TurnedEdgeVisual(true, true, wl, 0.2, 0.25, 0.3, 0.9, 2, 10);
    }) << -0.779;
    QTest::newRow("turned edge, outside") << std::function([=] {
        return TurnedEdgeVisual(true, false, wl, 0.2, 0.25, 0.3, 0.9, 2, 10);
    }) << 0.779;
    QTest::newRow("turned edge, wider") << std::function([=] {
        return TurnedEdgeVisual(false, true, wl, 0.2, 0.25, 0.3, 0.9, 2, 10);
    }) << 0.420;
    QTest::newRow("turned edge, severe curve") << std::function([=] {
        return TurnedEdgeVisual(true, true, wl, 0.2, 0.25, 0.3, 0.9, 4, 10);
    }) << -0.390;
    QTest::newRow("turned edge, sign of Ko ignored") << std::function([=] {
        return TurnedEdgeVisual(true, true, wl, 0.2, 0.25, -0.3, 0.9, 2, 10);
    }) << -0.779;
    QTest::newRow("turned edge, p1 above 1 reverses") << std::function([=] {
        return TurnedEdgeVisual(true, true, wl, 0.2, 0.25, 0.3, 1.1, 2, 10);
    }) << 0.779;
    QTest::newRow("spherical aberration, closer")
        << std::function([=] { return LSAVisual(true, true, wl, 0.2, 0.25, 0.2, 10); }) << -2.27;
    // The sizes 2.27 and 1.52 differ by the factor (1 + 0.2) / (1 - 0.2) = 1.5, so the wider case
    // is not just the closer one with its sign changed.
    QTest::newRow("spherical aberration, wider")
        << std::function([=] { return LSAVisual(false, true, wl, 0.2, 0.25, 0.2, 10); }) << 1.52;
    QTest::newRow("spherical aberration, negative spacing keeps its sign")
        << std::function([=] { return LSAVisual(true, true, wl, -0.2, 0.25, 0.2, 10); }) << 2.27;
    // The size agrees with 0.2 * 0.1 * 0.5 / (4 * 0.00055 * 10) = 0.4545.
    QTest::newRow("isolated, wider")
        << std::function([=] { return RonchiLocal(true, true, wl, 0.2, 0.1, 0.5, 10); }) << -0.455;
    QTest::newRow("isolated, narrower outside")
        << std::function([=] { return RonchiLocal(false, false, wl, 0.2, 0.1, 0.5, 10); })
        << -0.455;
    // Spacing, readings and F-number are all negated without effect, whereas LSAVisual above keeps
    // the sign of the spacing.
    QTest::newRow("isolated, magnitudes only")
        << std::function([=] { return RonchiLocal(true, true, wl, -0.2, -0.1, -0.5, -10); })
        << -0.455;
    QTest::newRow("isolated, F-number 8")
        << std::function([=] { return RonchiLocal(true, true, wl, 0.2, 0.2, 1.2, 8); }) << -2.73;
}

void PipelineTest::formulas() {
    QFETCH(std::function<double()>, formula);
    QFETCH(double, W);
    // The expected values are rounded to two or three decimals, hence the tolerance of 0.005.
    QVERIFY2(std::fabs(formula() - W) < 0.005, qPrintable(QString::number(formula())));
}

void PipelineTest::faults_data() {
    QTest::addColumn<std::function<double()>>("formula");
    QTest::addColumn<QString>("message");

    const double wl = 0.00055;
    QTest::newRow("F-number 0") << std::function([=] {
        return TurnedEdgeVisual(true, true, wl, 0.2, 0.25, 0.3, 0.9, 2, 0);
    }) << "Floating point division by zero";
    QTest::newRow("band width 0") << std::function([=] {
        return LSAVisual(true, true, wl, 0.2, 0, 0.2, 10);
    }) << "Floating point division by zero";
    QTest::newRow("wavelength 0") << std::function([=] {
        return RonchiLocal(true, true, 0, 0.2, 0.1, 0.5, 10);
    }) << "Floating point division by zero";
    // With a band width of 0 and p1 equal to 1, numerator and denominator both vanish, which is
    // reported as an invalid operation, not as a division by zero.
    QTest::newRow("zero over zero")
        << std::function([=] { return TurnedEdgeVisual(true, true, wl, 0.2, 0, 0.3, 1, 2, 10); })
        << "Invalid floating point operation";
    QTest::newRow("zero error over zero wavelength")
        << std::function([=] { return RonchiLocal(true, true, 0, 0.2, 0.1, 0, 10); })
        << "Invalid floating point operation";
    // The product 1e200 * 0.5 * 1e200 is 5e399, beyond the largest double of about 1.8e308.
    QTest::newRow("overflow") << std::function([=] {
        return RonchiLocal(true, true, wl, 1e200, 0.5, 1e200, 10);
    }) << "Floating point overflow";
}

// A formula that returns at all fails the row: an infinity or NaN must not come back as W.
void PipelineTest::faults() {
    QFETCH(std::function<double()>, formula);
    QFETCH(QString, message);
    try {
        const double W = formula();
        QFAIL(qPrintable(QStringLiteral("no fault, W = %1").arg(W)));
    } catch (const core::PlatformError& failure) {
        QCOMPARE(QString::fromStdString(failure.what()), message);
    }
}

QTEST_GUILESS_MAIN(PipelineTest)
#include "tst_pipeline.moc"
