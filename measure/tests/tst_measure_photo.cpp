// The mirror measured from photographs it was not fitted from: pictures of the test worked out
// with scalar diffraction (not the fit's geometric trace), through a camera that blurs, adds
// noise, lights the disc unevenly, turns it, sets it off the frame's centre on a background,
// keeps 8 bits and saves a JPEG; of surfaces inside and outside the fit's family. The measured
// wavefront is held to the truth's, and the command-line tool to the same numbers.
#include "measure/pipeline.h"
#include "measure/report.h"
#include "measure/tests/studyphotos.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

using study::Case;
using study::photographOf;
using study::setupOf;

double sphereSag(double r, double R) {
    return optics::Surface(1.0, R).sag(r, 0.0);
}

// The measured wavefront against the true one, both twice the surface's departure from the
// vertex sphere, piston and focus removed: RMS and P-V of the difference, and the true error
// against the target as the report gives it, over the radius measured.
struct Truth {
    double differenceRms = 0.0, differencePv = 0.0, rms = 0.0;
};

Truth truthOf(const Case& c, const optics::MirrorReport& report) {
    const double a = c.setup.diameter / 2.0, R = c.setup.radiusOfCurvature;
    const optics::Surface made = c.surface();
    const optics::Surface target(c.setup.diameter, R, c.setup.targetConic);
    const int rings = 300;
    const auto removeFocus = [&](std::vector<double>& w, std::vector<double>& rho) {
        double s00 = 0, s01 = 0, s11 = 0, t0 = 0, t1 = 0;
        for (int k = 0; k < rings; ++k) {
            const double q = rho[k] * rho[k];
            s00 += rho[k], s01 += rho[k] * q, s11 += rho[k] * q * q;
            t0 += rho[k] * w[k], t1 += rho[k] * q * w[k];
        }
        const double det = s00 * s11 - s01 * s01;
        const double c0 = (t0 * s11 - t1 * s01) / det, c1 = (s00 * t1 - s01 * t0) / det;
        double sum = 0, area = 0, lo = INFINITY, hi = -INFINITY;
        for (int k = 0; k < rings; ++k) {
            const double v = w[k] - c0 - c1 * rho[k] * rho[k];
            sum += rho[k] * v * v, area += rho[k];
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return std::pair{std::sqrt(sum / area), hi - lo};
    };
    std::vector<double> rho(rings), difference(rings), error(rings);
    for (int k = 0; k < rings; ++k) {
        rho[k] = (k + 0.5) / rings * report.measuredRadius;
        const double r = rho[k] * a;
        const double departure = made.sag(r, 0.0) - sphereSag(r, R);
        difference[k] = 2.0 * (report.fit.departure(rho[k]) - departure) / c.setup.reportWavelength;
        error[k] = 2.0 * (made.sag(r, 0.0) - target.sag(r, 0.0)) / c.setup.reportWavelength;
    }
    Truth truth;
    std::tie(truth.differenceRms, truth.differencePv) = removeFocus(difference, rho);
    truth.rms = removeFocus(error, rho).first;
    return truth;
}

} // namespace

Q_DECLARE_METATYPE(Case)

class MeasurePhotoTest : public QObject {
    Q_OBJECT
private slots:
    void measuresThePhotograph_data();
    void measuresThePhotograph();
    void commandLine();
};

void MeasurePhotoTest::measuresThePhotograph_data() {
    QTest::addColumn<Case>("mirror");
    // Where the measurement falls short of its goals today, and why.
    QTest::addColumn<QString>("shortOfGoals");
    const core::MeasureSetup f5 = setupOf(200, 5, 100, true);
    QTest::newRow("200 mm f/5 paraboloid, inside") << Case{f5, -1.0, {}, 5} << QString();
    QTest::newRow("200 mm f/5 at 80% correction, outside")
        << Case{setupOf(200, 5, 100, false), -0.8, {}, 6} << QString();
    QTest::newRow("80% correction with a turned edge")
        << Case{f5, -0.8, [](double a) { return optics::turnedEdge(a, 0.88, 70e-6, 2.0); }, 6}
        << QString();
    QTest::newRow("a raised zone at 0.6 of the radius")
        << Case{f5, -1.0, [](double a) { return optics::raisedZone(a, 0.6, 0.2, 50e-6); }, 6}
        << QString();
    QTest::newRow("250 mm f/4 sphere, 50 lpi")
        << Case{setupOf(250, 4, 50, true), 0.0, {}, 4} << QString();
    // The bands close to under two diffraction shears a line pair from 0.7 of the radius out:
    // their first harmonic fades there and comes back turned over.
    QTest::newRow("300 mm f/3.5 paraboloid, 150 lpi")
        << Case{setupOf(300, 3.5, 150, true), -1.0, {}, 8} << QString();
    // Mirrors and set-ups apart from those above, on which the reading's numbers were set.
    QTest::newRow("200 mm f/4.5 with a raised zone at 0.75 of the radius")
        << Case{setupOf(200, 4.5, 100, true), -1.0,
                [](double a) { return optics::raisedZone(a, 0.75, 0.15, 40e-6); }, 6}
        << QString();
    QTest::newRow("a trough at half the radius, 7 line pairs")
        << Case{f5, -1.0, [](double a) { return optics::raisedZone(a, 0.5, 0.2, -40e-6); }, 7}
        << QString();
    QTest::newRow("200 mm f/3.5 paraboloid, 7 line pairs")
        << Case{setupOf(200, 3.5, 100, true), -1.0, {}, 7} << QString();
    QTest::newRow("300 mm f/4 at 80% correction, 133 lpi")
        << Case{setupOf(300, 4, 133, true), -0.8, {}, 5} << QString();
    QTest::newRow("250 mm f/5 paraboloid with 0.1 wave of spherical aberration, outside")
        << Case{setupOf(250, 5, 100, false), -1.0,
                [](double a) { return optics::sphericalAberration(a, 27e-6); }, 6}
        << QStringLiteral("the bands close into loops over a quarter of the disc, which is left "
                          "out, and the rest is read 0.023 band RMS off, which leaves 0.034 wave");
}

void MeasurePhotoTest::measuresThePhotograph() {
    QFETCH(Case, mirror);
    QFETCH(QString, shortOfGoals);
    const measure::PhotoResult result =
        measure::measureImage(mirror.setup, photographOf(mirror), QStringLiteral("mirror.jpg"));
    QVERIFY2(result.measured(), qPrintable(result.why));
    const optics::MirrorReport& report = *result.report;
    const Truth truth = truthOf(mirror, report);
    qInfo("measured %.3f of the radius; difference rms %.4f pv %.3f; rms %.4f (90%%: %.4f to "
          "%.4f) against %.4f; disc %.1f px across at (%.1f, %.1f), 420 at (330, 270) made",
          report.measuredRadius, truth.differenceRms, truth.differencePv, report.rms.value,
          report.rms.low, report.rms.high, truth.rms, 2 * result.disc->radius,
          result.disc->centre.x(), result.disc->centre.y());
    QVERIFY(report.measuredRadius > 0.85);
    // The goals: the difference within 0.025 wave RMS and 0.1 P-V, the RMS reported within 15%
    // of the truth's or 0.01 wave.
    const bool met = truth.differenceRms <= 0.025 && truth.differencePv <= 0.1 &&
                     std::abs(report.rms.value - truth.rms) <= std::max(0.01, 0.15 * truth.rms);
    if (!shortOfGoals.isEmpty())
        QEXPECT_FAIL("", qPrintable(shortOfGoals), Continue);
    QVERIFY(met);
}

void MeasurePhotoTest::commandLine() {
    const Case mirror{setupOf(200, 5, 100, true), -1.0, {}, 5};
    QTemporaryDir folder;
    const QString photo = folder.filePath(QStringLiteral("mirror.jpg"));
    QVERIFY(photographOf(mirror).save(photo, "jpeg", 95));
    const QString notes = folder.filePath(QStringLiteral("notes.jpg"));
    {
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("readings\n") > 0);
    }
    const QString tool = QStringLiteral(KESTROVA_MEASURE_TOOL);
    const QStringList setup{QStringLiteral("--diameter"), QStringLiteral("200mm"),
                            QStringLiteral("--roc"),      QStringLiteral("2000mm"),
                            QStringLiteral("--grating"),  QStringLiteral("100lpi"),
                            QStringLiteral("--inside")};
    QProcess run;
    run.start(tool, QStringList{QStringLiteral("--json")} + setup + QStringList{photo});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    const QJsonObject json = QJsonDocument::fromJson(run.readAllStandardOutput()).object();
    for (const char* key :
         {"photo", "conic", "conic_interval", "correction_percent", "pv_waves", "pv_interval",
          "rms_waves", "rms_interval", "strehl", "measured_radius_fraction", "zones", "warnings"})
        QVERIFY2(json.contains(QLatin1String(key)), key);
    // The same numbers as the window's way.
    const measure::PhotoResult direct = measure::measureFile(mirror.setup, photo);
    QVERIFY(direct.measured());
    QCOMPARE(json.value(QStringLiteral("rms_waves")).toDouble(), direct.report->rms.value);
    QCOMPARE(json.value(QStringLiteral("conic")).toDouble(), direct.report->conic.value);
    // A photograph it cannot measure: 1, and why; a set-up it refuses: 2, nothing measured.
    run.start(tool, setup + QStringList{photo, notes});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 1);
    QVERIFY(run.readAllStandardOutput().contains("notes.jpg: not measured"));
    run.start(tool, QStringList{QStringLiteral("--diameter"), QStringLiteral("200"), photo});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 2);
    QVERIFY(run.readAllStandardOutput().isEmpty());
    QVERIFY(run.readAllStandardError().contains("--diameter"));
}

QTEST_GUILESS_MAIN(MeasurePhotoTest)
#include "tst_measure_photo.moc"
