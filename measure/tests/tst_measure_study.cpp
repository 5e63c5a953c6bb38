// The measurement held to its goals on a dozen photographs made as the accuracy study makes them
// (measure/study/photocase.h): mirrors inside and outside any family, worked out with scalar
// diffraction from a point source or a slit and taken through a camera drawn from a seed of the
// photograph's own, none of them among the study's or its calibration's. The goals are for the
// set as a whole: the measured wavefront near the true one in nine photographs of ten, the RMS
// reported near the true RMS, and 90% intervals that hold the truth about as often as they say.
#include "measure/study/photocase.h"
#include "optics/measure.h"
#include "optics/surface.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <future>

using measure::study::Assessment;
using measure::study::PhotoCase;

namespace {

constexpr double kWave = 0.55e-3; // millimetres, the test's and the report's

// A mirror `diameter` across at `focalRatio`, tested through `linesPerInch` inside or outside
// with `linePairs` across a sphere, aimed at `target`; its conic and its error (heights in waves
// of surface); photographed with a point source or a slit `slit` periods wide, the disc `pixels`
// across, the camera from `seed`.
PhotoCase photo(const QString& surface, double diameter, double focalRatio, double linesPerInch,
                double linePairs, bool inside, double target, double conic,
                const std::function<std::shared_ptr<const optics::HeightError>(double a)>& error,
                double slit, double pixels, unsigned seed) {
    PhotoCase c;
    c.surface = surface;
    c.setup = measure::study::setupOf(diameter, focalRatio, linesPerInch, inside, target);
    c.mirror = optics::Surface(diameter, c.setup.radiusOfCurvature, conic);
    if (error)
        c.mirror.add(error(diameter / 2.0));
    c.linePairs = linePairs;
    c.source = slit > 0.0 ? measure::study::Source::Slit : measure::study::Source::Point;
    c.slit = slit;
    measure::study::drawCamera(c, pixels, seed);
    return c;
}

std::vector<PhotoCase> photographs() {
    const std::function<std::shared_ptr<const optics::HeightError>(double)> none;
    return {
        photo(QStringLiteral("paraboloid"), 200, 5, 100, 5, true, -1, -1, none, 0, 420, 9001),
        photo(QStringLiteral("conic -0.8, outside"), 250, 4, 100, 6, false, -1, -0.8, none, 0, 500,
              9002),
        photo(
            QStringLiteral("paraboloid with a turned-down edge"), 300, 4.5, 100, 8, true, -1, -1,
            [](double a) { return optics::turnedEdge(a, 0.85, 0.2 * kWave, 2.0); }, 0, 600, 9003),
        photo(
            QStringLiteral("sphere with a turned-up edge"), 200, 6, 100, 5, true, 0, 0,
            [](double a) { return optics::turnedEdge(a, 0.8, -0.25 * kWave, 2.0); }, 0, 350, 9004),
        photo(
            QStringLiteral("paraboloid with a raised zone at 0.7"), 254, 5, 100, 6, true, -1, -1,
            [](double a) { return optics::raisedZone(a, 0.7, 0.15, 0.05 * kWave); }, 0, 480, 9005),
        photo(
            QStringLiteral("sphere with a central hill"), 200, 5, 150, 6, false, 0, 0,
            [](double a) { return optics::roundHill(a, 0.3, 0.25 * kWave); }, 0, 400, 9006),
        photo(
            QStringLiteral("paraboloid with an r⁶ term"), 400, 4, 100, 8, true, -1, -1,
            [](double a) {
                return optics::evenPolynomial(a, {0.0, 0.15 * kWave});
            },
            0, 700, 9007),
        photo(QStringLiteral("oblate conic +0.2"), 150, 8, 50, 4, false, -1, 0.2, none, 0, 300,
              9008),
        photo(
            QStringLiteral("paraboloid with a Gaussian roll-off"), 300, 5, 100, 6, true, -1, -1,
            [](double a) { return optics::gaussianRollOff(a, 0.08, 0.1 * kWave); }, 0, 560, 9009),
        photo(QStringLiteral("paraboloid under-corrected, slit"), 250, 6, 100, 5, true, -1, -0.93,
              none, 0.3, 500, 9010),
        photo(
            QStringLiteral("sphere with a sunk zone at 0.5, slit"), 200, 5, 100, 5, true, 0, 0,
            [](double a) { return optics::raisedZone(a, 0.5, 0.2, -0.06 * kWave); }, 0.4, 460,
            9011),
        photo(QStringLiteral("over-corrected conic outside, its bands closing into loops near the "
                             "rim"),
              250, 7, 150, 5, false, -1, -1.05, none, 0, 450, 9012),
    };
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

class MeasureStudyTest : public QObject {
    Q_OBJECT
private slots:
    void meetsTheGoalsAsAWhole();
};

void MeasureStudyTest::meetsTheGoalsAsAWhole() {
    const std::vector<PhotoCase> cases = photographs();
    // Each photograph measured, and assessed again with the intervals of the fit's own spread
    // alone, as they were before they allowed for the reading's errors.
    // The photographs made one after another, as a camera takes them; only the measurements,
    // each the program's own work, side by side. (Made side by side, the JPEGs crashed the
    // Windows build's test under Wine.)
    std::vector<QImage> photographs;
    for (const PhotoCase& c : cases)
        photographs.push_back(measure::study::photographOf(c));
    std::vector<std::future<std::pair<Assessment, Assessment>>> running;
    for (std::size_t i = 0; i < cases.size(); ++i)
        running.push_back(std::async(std::launch::async, [&c = cases[i], &photo = photographs[i]] {
            measure::PhotoResult result =
                measure::measureImage(c.setup, photo, QStringLiteral("mirror.jpg"));
            const Assessment allowed = measure::study::assess(c, result);
            if (result.report)
                optics::report(*result.report, c.setup, {});
            return std::pair{allowed, measure::study::assess(c, result)};
        }));
    std::vector<Assessment> assessed, statistical;
    for (auto& r : running) {
        auto [allowed, alone] = r.get();
        assessed.push_back(allowed);
        statistical.push_back(alone);
    }

    std::vector<const Assessment*> all;
    std::vector<double> rmsHalfWidths;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Assessment& a = assessed[i];
        QVERIFY2(a.measured, qPrintable(cases[i].surface + QStringLiteral(": ") + a.why));
        qInfo("%s: measured - true %.4f RMS, %.3f P-V; RMS %.4f (%.4f to %.4f) against %.4f; "
              "held conic %d P-V %d RMS %d Strehl %d",
              qPrintable(cases[i].surface), a.differenceRms, a.differencePv, a.rms.value, a.rms.low,
              a.rms.high, a.truth.rms, a.conicHeld(), a.pvHeld(), a.rmsHeld(), a.strehlHeld());
        QVERIFY(a.reach > 0.85);
        all.push_back(&a);
        rmsHalfWidths.push_back((a.rms.high - a.rms.low) / 2.0);
    }
    const measure::study::PhotoSummary s = measure::study::summarize(all);
    std::vector<const Assessment*> alone;
    for (const Assessment& a : statistical)
        alone.push_back(&a);
    const measure::study::PhotoSummary spread = measure::study::summarize(alone);
    qInfo("within the bounds %.0f%%, median RMS off %.4f, RMS reported within %.0f%%; held: "
          "conic %.0f%%, P-V %.0f%%, RMS %.0f%%, Strehl %.0f%%, the band across the radius at "
          "%.0f%% of its points",
          100 * s.withinBounds, s.medianDifferenceRms, 100 * s.rmsWithin, 100 * s.conicHeld,
          100 * s.pvHeld, 100 * s.rmsHeld, 100 * s.strehlHeld, 100 * s.profileHeld);

    // The intervals on a dozen photographs: nine in ten is the aim, so fewer than two in three
    // would be far outside what chance allows (well under 1% at twelve); nor may they buy that by
    // width, a median half-width of 0.05 wave being far wider than the reading's errors.
    for (const double held : {s.conicHeld, s.pvHeld, s.rmsHeld, s.strehlHeld, s.profileHeld})
        QVERIFY2(held >= 2.0 / 3.0, qPrintable(QString::number(held)));
    QVERIFY2(median(rmsHalfWidths) < 0.05, qPrintable(QString::number(median(rmsHalfWidths))));
    // What the allowance mends: the fit's own spread alone holds the truth in fewer than half.
    qInfo("the fit's own spread alone held: conic %.0f%%, P-V %.0f%%, RMS %.0f%%",
          100 * spread.conicHeld, 100 * spread.pvHeld, 100 * spread.rmsHeld);
    QVERIFY(std::max({spread.conicHeld, spread.pvHeld, spread.rmsHeld}) < 0.5);

    // The accuracy's goals, which the phase read today falls short of by what is said; and no
    // worse than it gives: 9 photographs of the 12 within both bounds, a median of 0.014 wave.
    QVERIFY(s.withinBounds >= 8.0 / 12.0);
    QVERIFY(s.medianDifferenceRms <= 0.02);
    QEXPECT_FAIL("",
                 "9 of the 12 are within 0.025 wave RMS and 0.1 wave P-V: the central hill's "
                 "and the conic outside are read 0.04 to 0.09 wave RMS off, and the bands "
                 "closing into loops 0.05",
                 Continue);
    QVERIFY(s.boundsMet());
    QEXPECT_FAIL("", "the median photograph is read 0.014 wave RMS off", Continue);
    QVERIFY(s.medianMet());
    QEXPECT_FAIL("",
                 "7 of the 12 report the RMS within 15% or 0.01 wave: where the wavefront "
                 "is read off, so is its RMS",
                 Continue);
    QVERIFY(s.rmsMet());
}

QTEST_GUILESS_MAIN(MeasureStudyTest)
#include "tst_measure_study.moc"
