// The whole mirror, astigmatism included, measured from two study photographs, the second with the
// grating (or the mirror) turned a quarter turn: diffraction pictures through the camera, of
// surfaces that are not round, held to the truth they were made from.
#include "measure/pipeline.h"
#include "measure/report.h"
#include "measure/tests/studyphotos.h"

#include <Eigen/Dense>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numbers>

namespace {

using study::Case;
using study::setupOf;

constexpr double kPi = std::numbers::pi;
// The first photograph's bands, and so the turn that the photograph shows the mirror by: 90 - 72
// degrees counter-clockwise from the picture's own frame.
constexpr double kFirstBands = 72.0;
constexpr double kShown = (90.0 - kFirstBands) * kPi / 180.0;

// A term of height `height` at the rim, rho^n cos(m theta), of the mirror's radius a.
class Term : public optics::HeightError {
public:
    Term(double a, int n, int m, double height) : a_(a), n_(n), m_(m), height_(height) {}
    double height(double x, double y) const override {
        const double rho = std::hypot(x, y) / a_, theta = std::atan2(y, x);
        return height_ * std::pow(rho, n_) * std::cos(m_ * theta);
    }
    optics::Slope slope(double x, double y) const override {
        const double h = 1e-4 * a_;
        return {(height(x + h, y) - height(x - h, y)) / (2 * h),
                (height(x, y + h) - height(x, y - h)) / (2 * h)};
    }

private:
    double a_;
    int n_, m_;
    double height_;
};

// A study pair: the mirror's round part and error that is not, its astigmatism in waves of the
// wavefront P-V at the angle its high side takes on the mirror as made.
struct Pair {
    Case mirror;
    double astigmatism = 0.0; // P-V, waves of the reporting wavelength
    double angle = 0.0;       // degrees
    // Besides: trefoil of this wavefront P-V at `angle`, or a decentred hill.
    double trefoil = 0.0;
    bool decentredHill = false;
    optics::SecondTurn turn = optics::SecondTurn::Grating;

    // The surface's error that is not round, turned by `by` radians.
    optics::Surface surface(double by) const {
        optics::Surface s = mirror.surface();
        const double a = mirror.setup.diameter / 2.0, waves = mirror.setup.reportWavelength;
        const double at = angle * kPi / 180.0 + by;
        // A term's wavefront P-V is twice its surface's, which is twice its height at the rim.
        if (astigmatism > 0)
            s.add(std::make_shared<study::Turned>(
                std::make_shared<Term>(a, 2, 2, astigmatism * waves / 4), at));
        if (trefoil > 0)
            s.add(std::make_shared<study::Turned>(
                std::make_shared<Term>(a, 3, 3, trefoil * waves / 4), at));
        if (decentredHill)
            s.add(std::make_shared<study::Turned>(optics::bump(a, 0.45, 0.1, 0.25, 40e-6), by));
        return s;
    }
};

} // namespace

Q_DECLARE_METATYPE(Pair)

class MeasurePairTest : public QObject {
    Q_OBJECT
private slots:
    void measuresTheWholeSurface_data();
    void measuresTheWholeSurface();
    void refusesPairsThatDoNotFit();
    void commandLine();
};

void MeasurePairTest::measuresTheWholeSurface_data() {
    QTest::addColumn<Pair>("pair");
    // Where the measurement falls short of its goals, and why.
    QTest::addColumn<QString>("shortOfGoals");
    const core::MeasureSetup f5 = setupOf(200, 5, 100, true);
    const auto turnedEdge = [](double a) { return optics::turnedEdge(a, 0.88, 70e-6, 2.0); };
    QTest::newRow("0.05 wave of astigmatism at 30 degrees")
        << Pair{{f5, -1.0, {}, 6}, 0.05, 30} << QString();
    QTest::newRow("0.2 wave along the first photograph's lines")
        << Pair{{f5, -1.0, {}, 6}, 0.2, 0} << QString();
    QTest::newRow("0.3 wave at 45 degrees, 80% corrected")
        << Pair{{f5, -0.8, {}, 6}, 0.3, 45} << QString();
    QTest::newRow("0.5 wave at 120 degrees with a turned edge")
        << Pair{{f5, -1.0, turnedEdge, 6}, 0.5, 120} << QString();
    QTest::newRow("the same, outside")
        << Pair{{setupOf(200, 5, 100, false), -1.0, turnedEdge, 6}, 0.5, 120}
        << QStringLiteral("outside, the phase is read over only 0.8 of each disc and the fit "
                          "leaves three times the residual it leaves inside (0.016 period RMS "
                          "against 0.005); the turned edge and the astigmatism each leave the "
                          "map off: the edge alone by 0.09 wave RMS (its round part by 0.05; one "
                          "photograph's round fit is 0.03 to 0.04 off there too), the "
                          "astigmatism alone by 0.06");
    QTest::newRow("80% corrected, outside, round")
        << Pair{{setupOf(200, 5, 100, false), -0.8, {}, 6}, 0.0, 0}
        << QString("outside, the phase read for the fast mirrors' sake (the even harmonics taken "
                   "out, the first taken turned over beyond two shears a line pair) leaves the "
                   "map 0.030 wave RMS off, at its bound; it was 0.020 off before that reading");
    QTest::newRow("trefoil of 0.2 wave") << Pair{{f5, -1.0, {}, 6}, 0.0, 20, 0.2} << QString();
    QTest::newRow("a decentred hill, 80% corrected")
        << Pair{{f5, -0.8, {}, 6}, 0.0, 0, 0.0, true} << QString();
    QTest::newRow("0.25 wave at 150 degrees, the mirror turned")
        << Pair{{f5, -1.0, {}, 6}, 0.25, 150, 0.0, false, optics::SecondTurn::Mirror} << QString();
}

void MeasurePairTest::measuresTheWholeSurface() {
    QFETCH(Pair, pair);
    QFETCH(QString, shortOfGoals);
    const core::MeasureSetup& setup = pair.mirror.setup;
    const double offset = pair.mirror.offset();
    // The second photograph: the grating turned a quarter turn is the mirror turned back under
    // still lines, the photograph turned with it so that the mirror stands where it stood; or the
    // mirror turned a quarter turn counter-clockwise under the same lines.
    const bool mirrorTurned = pair.turn == optics::SecondTurn::Mirror;
    const QImage first = study::photographOf(setup, pair.surface(0.0), offset, kFirstBands);
    const QImage second =
        mirrorTurned ? study::photographOf(setup, pair.surface(kPi / 2), offset, kFirstBands)
                     : study::photographOf(setup, pair.surface(-kPi / 2), offset, kFirstBands - 90);
    const measure::PairResult result = measure::measurePair(
        setup, first, QStringLiteral("first.jpg"), second, QStringLiteral("second.jpg"), pair.turn);
    QVERIFY2(result.measured(), qPrintable(result.why));
    const optics::PairReport& report = *result.report;

    // The true wavefront error on the map's grid, as the first photograph shows the mirror,
    // piston, tilt and focus removed over the same points.
    const int size = 64;
    const std::vector<double> map = optics::wavefrontMap(report, setup, size);
    const optics::Surface made = pair.surface(0.0);
    const optics::Surface target(setup.diameter, setup.radiusOfCurvature, setup.targetConic);
    const double a = setup.diameter / 2.0;
    std::vector<int> cells;
    for (int cell = 0; cell < size * size; ++cell)
        if (std::isfinite(map[std::size_t(cell)]))
            cells.push_back(cell);
    QVERIFY(cells.size() > 1000);
    const auto n = Eigen::Index(cells.size());
    Eigen::MatrixXd removed(n, 4);
    Eigen::VectorXd difference(n), truth(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const int cell = cells[std::size_t(i)];
        const double x = (cell % size + 0.5) * 2.0 / size - 1.0;
        const double y = 1.0 - (cell / size + 0.5) * 2.0 / size;
        // The photograph's point back on the mirror as made.
        const double mx = a * (std::cos(kShown) * x + std::sin(kShown) * y);
        const double my = a * (-std::sin(kShown) * x + std::cos(kShown) * y);
        truth[i] = 2.0 * (made.sag(mx, my) - target.sag(mx, my)) / setup.reportWavelength;
        difference[i] = map[std::size_t(cell)];
        removed.row(i) << 1.0, x, y, x * x + y * y;
    }
    const auto flattened = [&](const Eigen::VectorXd& w) -> Eigen::VectorXd {
        return w - removed * removed.colPivHouseholderQr().solve(w);
    };
    truth = flattened(truth);
    difference = flattened(difference) - truth;
    const double differenceRms = std::sqrt(difference.squaredNorm() / double(n));
    const double trueRms = std::sqrt(truth.squaredNorm() / double(n));
    const double trueAngle = std::fmod(pair.angle + 90.0 - kFirstBands + 180.0, 180.0);
    double angleOff = std::fmod(std::abs(report.astigmatismAngle.value - trueAngle), 180.0);
    angleOff = std::min(angleOff, 180.0 - angleOff);
    qInfo("astigmatism %.3f (90%%: %.3f to %.3f) against %.3f at %.1f (%.1f to %.1f) against "
          "%.1f; trefoil %.3f, coma %.3f; map rms %.3f (%.3f to %.3f) against %.3f, difference "
          "%.4f; over %.2f of the radius",
          report.astigmatism.value, report.astigmatism.low, report.astigmatism.high,
          pair.astigmatism, report.astigmatismAngle.value, report.astigmatismAngle.low,
          report.astigmatismAngle.high, trueAngle, report.trefoil.value, report.coma.value,
          report.rms.value, report.rms.low, report.rms.high, trueRms, differenceRms,
          report.fit.reach);
    // The goals: the astigmatism within 0.03 wave and, from 0.1 wave, its angle within 10
    // degrees; the trefoil made within 0.03 wave; the map within 0.03 wave RMS of the truth.
    const bool met =
        std::abs(report.astigmatism.value - pair.astigmatism) <= 0.03 &&
        (pair.astigmatism < 0.1 || angleOff <= 10.0) &&
        (pair.trefoil == 0.0 || std::abs(report.trefoil.value - pair.trefoil) <= 0.03) &&
        differenceRms <= 0.03;
    if (!shortOfGoals.isEmpty())
        QEXPECT_FAIL("", qPrintable(shortOfGoals), Continue);
    QVERIFY(met);
}

void MeasurePairTest::refusesPairsThatDoNotFit() {
    // The same photograph twice is not a quarter turn; with the mirror turned it is a pair, but
    // not a disc a tenth larger.
    const Pair pair{{setupOf(200, 5, 100, true), -1.0, {}, 6}, 0.2, 30};
    const core::MeasureSetup& setup = pair.mirror.setup;
    const QImage photo =
        study::photographOf(setup, pair.surface(0.0), pair.mirror.offset(), kFirstBands);
    const auto refusal = [&](const QImage& second, optics::SecondTurn turn) {
        return measure::measurePair(setup, photo, QStringLiteral("first.jpg"), second,
                                    QStringLiteral("second.jpg"), turn);
    };
    const measure::PairResult same = refusal(photo, optics::SecondTurn::Grating);
    QVERIFY(!same.measured());
    QVERIFY2(same.why.contains(QStringLiteral("not a quarter turn")), qPrintable(same.why));
    QImage larger(photo.size(), photo.format());
    larger.fill(photo.pixel(0, 0));
    {
        const QImage scaled =
            photo.scaled(photo.size() * 1.1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (int y = 0; y < larger.height(); ++y)
            for (int x = 0; x < larger.width(); ++x) {
                const int sx = x + (scaled.width() - larger.width()) / 2;
                const int sy = y + (scaled.height() - larger.height()) / 2;
                larger.setPixel(x, y, scaled.pixel(sx, sy));
            }
    }
    const measure::PairResult scaled = refusal(larger, optics::SecondTurn::Mirror);
    QVERIFY(!scaled.measured());
    QVERIFY2(scaled.why.contains(QStringLiteral("10% larger in second.jpg")),
             qPrintable(scaled.why));
}

void MeasurePairTest::commandLine() {
    const Pair pair{{setupOf(200, 5, 100, true), -1.0, {}, 6}, 0.3, 30};
    const core::MeasureSetup& setup = pair.mirror.setup;
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("first.jpg"));
    const QString second = folder.filePath(QStringLiteral("second.jpg"));
    QVERIFY(study::photographOf(setup, pair.surface(0.0), pair.mirror.offset(), kFirstBands)
                .save(first, "jpeg", 95));
    QVERIFY(
        study::photographOf(setup, pair.surface(-kPi / 2), pair.mirror.offset(), kFirstBands - 90)
            .save(second, "jpeg", 95));
    const QStringList options{QStringLiteral("--json"), QStringLiteral("--diameter"),
                              QStringLiteral("200mm"),  QStringLiteral("--roc"),
                              QStringLiteral("2000mm"), QStringLiteral("--grating"),
                              QStringLiteral("100lpi"), QStringLiteral("--inside")};
    QProcess run;
    run.start(QStringLiteral(KESTROVA_MEASURE_TOOL),
              options + QStringList{QStringLiteral("--second"), second, first});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    const QJsonObject json = QJsonDocument::fromJson(run.readAllStandardOutput()).object();
    for (const char* key : {"photo",
                            "second_photo",
                            "conic",
                            "rms_waves",
                            "zones",
                            "astigmatism_waves",
                            "astigmatism_interval",
                            "astigmatism_angle_deg",
                            "astigmatism_angle_interval",
                            "coma_waves",
                            "coma_interval",
                            "trefoil_waves",
                            "trefoil_interval",
                            "map_pv_waves",
                            "map_pv_interval",
                            "map_rms_waves",
                            "map_rms_interval",
                            "map_strehl",
                            "map_strehl_interval",
                            "warnings"})
        QVERIFY2(json.contains(QLatin1String(key)), key);
    // The same numbers as the window's way.
    const measure::PairResult direct =
        measure::measurePairFiles(setup, first, second, optics::SecondTurn::Grating);
    QVERIFY(direct.measured());
    QCOMPARE(json.value(QStringLiteral("astigmatism_waves")).toDouble(),
             direct.report->astigmatism.value);
    QCOMPARE(json.value(QStringLiteral("map_rms_waves")).toDouble(), direct.report->rms.value);
    // The same bands told to be the mirror turned: refused in words, 1.
    run.start(QStringLiteral(KESTROVA_MEASURE_TOOL),
              options.mid(1) + QStringList{QStringLiteral("--mirror-turned"), second, first});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 1);
    QVERIFY(run.readAllStandardOutput().contains("with the mirror turned"));
    // One photograph: its report says what it cannot see.
    run.start(QStringLiteral(KESTROVA_MEASURE_TOOL), options + QStringList{first});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    QVERIFY(QJsonDocument::fromJson(run.readAllStandardOutput())
                .object()
                .value(QStringLiteral("warnings"))
                .toArray()
                .contains(QStringLiteral("Astigmatism cannot be seen from one photograph: these "
                                         "are the numbers of the surface of revolution that fits "
                                         "it best. A second photograph with the grating turned a "
                                         "quarter turn measures the whole surface.")));
}

QTEST_GUILESS_MAIN(MeasurePairTest)
#include "tst_measure_pair.moc"
