// The bands' phase read off photographs the reading did not make: the program's traced
// Ronchigrams photographed by photo::Scene (blurred, noisy, turned, unevenly lit, off-centre) and
// scalar-diffraction pictures, each against the traced fringe at the same mirror point; the
// parts left out where the bands close into loops; and the photographs it refuses, with its words.

#include "optics/diffraction.h"
#include "photo/bands.h"
#include "photo/disc.h"
#include "photo/phase.h"
#include "photo/picture.h"
#include "photo/scene.h"

#include <QBuffer>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <numeric>
#include <random>

using namespace photo;

namespace {

// The traced fringe at a point of the photograph, in line pairs.
using Truth = std::function<double(QPointF)>;

// Where sample (i, j) of the map lies in the photograph: x across the grating's lines and y down,
// in radii of the disc, turned as discPicture() turns the disc.
QPointF photoPoint(const PhaseMap& map, const Circle& disc, double bands, int i, int j) {
    const double turn = qDegreesToRadians(turnFor(bands));
    const double x = map.x(i), y = map.y(j);
    return disc.centre + disc.radius * QPointF(x * std::cos(turn) + y * std::sin(turn),
                                               -x * std::sin(turn) + y * std::cos(turn));
}

// The map against the truth, turned either way, plus the constant that fits best, over what was
// read: the RMS and the largest difference, in line pairs.
struct Agreement {
    double rms = 0;
    double worst = 0;
};

Agreement agreement(const PhaseMap& map, const Circle& disc, double bands, const Truth& truth) {
    std::vector<double> read, traced;
    for (int j = 0; j < map.size; ++j)
        for (int i = 0; i < map.size; ++i)
            if (!std::isnan(map.at(i, j))) {
                read.push_back(map.at(i, j));
                traced.push_back(truth(photoPoint(map, disc, bands, i, j)));
            }
    Agreement best{std::numeric_limits<double>::infinity(), 0};
    if (read.empty())
        return best;
    for (const int sign : {1, -1}) {
        double constant = 0;
        for (std::size_t k = 0; k < read.size(); ++k)
            constant += read[k] - sign * traced[k];
        constant /= double(read.size());
        double squares = 0, worst = 0;
        for (std::size_t k = 0; k < read.size(); ++k) {
            const double d = read[k] - sign * traced[k] - constant;
            squares += d * d;
            worst = std::max(worst, std::abs(d));
        }
        const double rms = std::sqrt(squares / double(read.size()));
        if (rms < best.rms)
            best = {rms, worst};
    }
    return best;
}

// The scene's mirror point under a point of its photograph: its disc, `diameter` pixels across,
// is the 200 mm mirror, turned as the scene turns it.
Truth sceneTruth(const Scene& scene) {
    const auto traced = std::make_shared<const optics::Ronchigram>(ronchigramOf(scene));
    const double turn = qDegreesToRadians(scene.bands - kTracedBands);
    const double mm = 200.0 / scene.diameter;
    return [traced, turn, mm, centre = scene.centre](QPointF p) {
        const QPointF v = p - centre;
        const double x = v.x() * std::cos(turn) + v.y() * std::sin(turn);
        const double y = -v.x() * std::sin(turn) + v.y() * std::cos(turn);
        return traced->fringe(x * mm, -y * mm); // the picture's y runs down, the mirror's up
    };
}

// A scalar-diffraction picture of a mirror seen through a grating of `period` (a line pair, mm;
// 100 line pairs per inch unless said) inside the centre of curvature, photographed at 400
// pixels across the disc with noise of 2% of full brightness, and the traced fringe under each
// of its points.
struct DiffractionPhoto {
    QImage image;
    Circle disc;
    Truth truth;
    double shear = 0; // in radii
    double mm = 0;    // the mirror's millimetres a pixel
};

DiffractionPhoto diffractionPhoto(const optics::Surface& surface, double linePairs,
                                  double period = 0.254) {
    const double offset = optics::offsetForLinePairs(surface, period, linePairs, true);
    const optics::DiffractionRonchigram picture(surface, period, offset, {.samplesAcross = 300});
    const auto traced = std::make_shared<const optics::Ronchigram>(surface, period, offset);
    const Circle disc{{266, 241}, 200};
    const double mm = surface.apertureRadius() / disc.radius;
    QImage image(540, 490, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.02);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double mx = (x + 0.5 - disc.centre.x()) * mm;
            const double my = -(y + 0.5 - disc.centre.y()) * mm;
            const double level =
                std::clamp(0.04 + 0.8 * picture.intensityAt(mx, my) + noise(random), 0.0, 1.0);
            image.setPixel(x, y,
                           qRgb(int(std::lround(255 * level)), int(std::lround(230 * level)),
                                int(std::lround(150 * level))));
        }
    return {image, disc,
            [traced, mm, centre = disc.centre](QPointF p) {
                return traced->fringe((p.x() - centre.x()) * mm, -(p.y() - centre.y()) * mm);
            },
            optics::shearInRadii(surface, period), mm};
}

// A dark frame with an evenly lit grey disc and a little noise.
QImage greyDisc(QSize frame, QPointF centre, double radius) {
    QImage image(frame, QImage::Format_RGB32);
    image.fill(QColor(10, 10, 12));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(150, 150, 150));
        painter.drawEllipse(centre, radius, radius);
    }
    std::mt19937 random(5);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int v = std::clamp(qRed(line[x]) + noise(random), 0, 255);
            line[x] = qRgb(v, v, v);
        }
    }
    return image;
}

QImage throughJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", 85);
    return QImage::fromData(bytes, "jpeg");
}

const QString kFile = QStringLiteral("ronchigram.jpg");

} // namespace

class TestPhase : public QObject {
    Q_OBJECT

private slots:
    void readsTheTracedBands_data();
    void readsTheTracedBands();
    void readsDiffractionPictures_data();
    void readsDiffractionPictures();
    void readsAZonesOwnPhase_data();
    void readsAZonesOwnPhase();
    void readsOnWhereTheFirstHarmonicTurnsOver();
    void leavesOutWhereTheBandsCloseIntoLoops_data();
    void leavesOutWhereTheBandsCloseIntoLoops();
    void refusesWhatCannotBeRead_data();
    void refusesWhatCannotBeRead();
};

void TestPhase::readsTheTracedBands_data() {
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<bool>("jpeg");
    const auto row = [](const char* name, Scene scene, bool jpeg = false) {
        QTest::newRow(name) << scene << jpeg;
    };
    row("sphere, 4 line pairs, sharp", {});
    row("sphere, 3 line pairs, off-centre, turned 30 degrees, blurred and noisy",
        {.centre = {250, 270},
         .diameter = 260,
         .bands = 120,
         .linePairs = 3,
         .blur = 1.5,
         .noise = 0.06});
    row("sphere, 10 line pairs, light falling by 60%, red light", {.centre = {330, 230},
                                                                   .bands = 20,
                                                                   .linePairs = 10,
                                                                   .unevenness = 0.6,
                                                                   .blur = 1,
                                                                   .noise = 0.04,
                                                                   .light = QColor(230, 40, 20)});
    row("paraboloid, 3 line pairs, turned 100 degrees, blurred", {.centre = {300, 250},
                                                                  .diameter = 320,
                                                                  .bands = 10,
                                                                  .linePairs = 3,
                                                                  .conic = -1,
                                                                  .blur = 2,
                                                                  .noise = 0.03});
    row("paraboloid, 6 line pairs, unevenly lit, through JPEG",
        {.centre = {310, 240},
         .bands = 165,
         .linePairs = 6,
         .conic = -1,
         .unevenness = 0.4,
         .blur = 1.5,
         .noise = 0.04},
        true);
    row("paraboloid, 10 line pairs, small disc in a corner", {.frame = {800, 600},
                                                              .centre = {180, 430},
                                                              .diameter = 220,
                                                              .bands = 45,
                                                              .linePairs = 10,
                                                              .conic = -1,
                                                              .blur = 1,
                                                              .noise = 0.04});
    row("paraboloid, 5 line pairs, a 1000-pixel disc", {.frame = {1600, 1200},
                                                        .centre = {820, 580},
                                                        .diameter = 1000,
                                                        .bands = 75,
                                                        .linePairs = 5,
                                                        .conic = -1,
                                                        .unevenness = 0.4,
                                                        .blur = 3,
                                                        .noise = 0.04});
}

// Read with the disc and bands the finders give and a diffraction shear left out at the rim
// (0.05 radii, a 100 line-pair-per-inch grating's at f/6): within about a hundredth of a line pair
// of the traced fringe, out to that margin and over most of the disc.
void TestPhase::readsTheTracedBands() {
    QFETCH(Scene, scene);
    QFETCH(bool, jpeg);
    const QImage image = jpeg ? throughJpeg(photograph(scene)) : photograph(scene);
    const Result<Circle> disc = findDisc(image, kFile);
    QVERIFY2(disc, qPrintable(disc.message));
    const Result<double> bands = findBands(image, *disc.value, kFile);
    QVERIFY2(bands, qPrintable(bands.message));
    constexpr double kMargin = 0.05;
    const Result<PhaseMap> map = readPhase(image, *disc.value, *bands.value, kMargin, kFile);
    QVERIFY2(map, qPrintable(map.message));
    const Agreement a = agreement(*map.value, *disc.value, *bands.value, sceneTruth(scene));
    qInfo("RMS %.4f, largest %.3f line pairs; %.0f%% of the disc read, out to %.3f of the radius",
          a.rms, a.worst, 100 * map.value->areaRead, map.value->measuredRadius);
    QVERIFY2(a.rms <= 0.012, qPrintable(QString::number(a.rms)));
    QVERIFY2(map.value->areaRead >= 0.8, qPrintable(QString::number(map.value->areaRead)));
    QVERIFY2(map.value->measuredRadius >= 1 - kMargin - 0.03,
             qPrintable(QString::number(map.value->measuredRadius)));
}

void TestPhase::readsDiffractionPictures_data() {
    QTest::addColumn<std::shared_ptr<optics::Surface>>("surface");
    QTest::addColumn<double>("linePairs");
    const auto paraboloid = std::make_shared<optics::Surface>(200, 2400, -1);
    // A turned-down edge from 0.8 of the radius, 150 nm deep at the rim (0.55 wave of wavefront).
    auto turned = std::make_shared<optics::Surface>(200, 2400);
    turned->add(optics::turnedEdge(100, 0.8, 150e-6, 3));
    QTest::newRow("paraboloid, 5 line pairs") << paraboloid << 5.0;
    QTest::newRow("paraboloid, 9 line pairs") << paraboloid << 9.0;
    QTest::newRow("sphere with a turned-down edge, 5 line pairs") << turned << 5.0;
    QTest::newRow("sphere with a turned-down edge, 8 line pairs") << turned << 8.0;
}

// The diffraction picture's bands lie within a few hundredths of a line pair of the traced ones
// once a shear is left out at the rim; the reading gives them back as closely.
void TestPhase::readsDiffractionPictures() {
    QFETCH(std::shared_ptr<optics::Surface>, surface);
    QFETCH(double, linePairs);
    const DiffractionPhoto photo = diffractionPhoto(*surface, linePairs);
    const Result<PhaseMap> map =
        readPhase(photo.image, photo.disc, kTracedBands, photo.shear, kFile);
    QVERIFY2(map, qPrintable(map.message));
    const Agreement a = agreement(*map.value, photo.disc, kTracedBands, photo.truth);
    qInfo("RMS %.4f, largest %.3f line pairs; %.0f%% of the disc read, out to %.3f of the radius "
          "(shear %.3f)",
          a.rms, a.worst, 100 * map.value->areaRead, map.value->measuredRadius, photo.shear);
    QVERIFY2(a.rms <= 0.03, qPrintable(QString::number(a.rms)));
    QVERIFY2(map.value->areaRead >= 0.8, qPrintable(QString::number(map.value->areaRead)));
    QVERIFY2(map.value->measuredRadius >= 1 - photo.shear - 0.03,
             qPrintable(QString::number(map.value->measuredRadius)));
}

void TestPhase::readsAZonesOwnPhase_data() {
    QTest::addColumn<double>("centre"); // of the zone, in radii
    QTest::newRow("at 0.6 of the radius") << 0.6;
    QTest::newRow("at 0.4 of the radius") << 0.4;
}

// A zone raised 50 nm on a 200 mm f/5 paraboloid, 0.4 of the radius wide, six line pairs: its own
// part of the traced fringe varies over about a line pair, where the diffraction's second
// harmonic changes with the phase's rate and a reading over a line pair of phase keeps half of
// it. The reading keeps most of it: the read fringe's departure from the traced one holds little
// of the zone's own part.
void TestPhase::readsAZonesOwnPhase() {
    QFETCH(double, centre);
    optics::Surface surface(200, 2000, -1);
    surface.add(optics::raisedZone(100, centre, 0.2, 50e-6));
    const DiffractionPhoto photo = diffractionPhoto(surface, 6);
    const Result<PhaseMap> map =
        readPhase(photo.image, photo.disc, kTracedBands, photo.shear, kFile);
    QVERIFY2(map, qPrintable(map.message));
    // The zone's own part: the traced fringe less that of the paraboloid without it.
    const optics::Surface plain(200, 2000, -1);
    const optics::Ronchigram without(plain, 0.254,
                                     optics::offsetForLinePairs(surface, 0.254, 6, true));
    const PhaseMap& m = *map.value;
    std::vector<double> read, traced, zone;
    for (int j = 0; j < m.size; ++j)
        for (int i = 0; i < m.size; ++i)
            if (!std::isnan(m.at(i, j))) {
                const QPointF p = photoPoint(m, photo.disc, kTracedBands, i, j);
                const QPointF v = (p - photo.disc.centre) * photo.mm;
                read.push_back(m.at(i, j));
                traced.push_back(photo.truth(p));
                zone.push_back(photo.truth(p) - without.fringe(v.x(), -v.y()));
            }
    // The read fringe turned to the traced one's sign, and the departure's regression on the
    // zone's own part, both less their means.
    const auto mean = [](const std::vector<double>& values) {
        return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
    };
    const double r0 = mean(read), t0 = mean(traced);
    double sign = 0;
    for (std::size_t k = 0; k < read.size(); ++k)
        sign += (read[k] - r0) * (traced[k] - t0);
    sign = sign < 0 ? -1 : 1;
    std::vector<double> departure(read.size());
    for (std::size_t k = 0; k < read.size(); ++k)
        departure[k] = sign * read[k] - traced[k];
    const double d0 = mean(departure), z0 = mean(zone);
    double dz = 0, zz = 0;
    for (std::size_t k = 0; k < read.size(); ++k) {
        dz += (departure[k] - d0) * (zone[k] - z0);
        zz += (zone[k] - z0) * (zone[k] - z0);
    }
    const double kept = 1 + dz / zz;
    qInfo("the zone's own fringe RMS %.4f line pairs, of which the reading keeps %.2f",
          std::sqrt(zz / double(zone.size())), kept);
    QVERIFY2(kept >= 0.7 && kept <= 1.2, qPrintable(QString::number(kept)));
}

// A 300 mm f/3.5 paraboloid through 150 lines per inch, eight line pairs inside: from about 0.6
// of the radius out its bands close to two diffraction shears a line pair, where their first
// harmonic fades and then comes back turned over, half a line pair off the traced fringe. Where
// it fades the phase is left out; inside and beyond it, it is read, and beyond is joined to the
// middle, so that the middle rows reach the rim's margin.
void TestPhase::readsOnWhereTheFirstHarmonicTurnsOver() {
    const optics::Surface fast(300, 2100, -1);
    const DiffractionPhoto photo = diffractionPhoto(fast, 8, 25.4 / 150);
    const Result<PhaseMap> map =
        readPhase(photo.image, photo.disc, kTracedBands, photo.shear, kFile);
    QVERIFY2(map, qPrintable(map.message));
    const PhaseMap& m = *map.value;
    const Agreement a = agreement(m, photo.disc, kTracedBands, photo.truth);
    qInfo("RMS %.4f, largest %.3f line pairs; %.0f%% of the disc read, out to %.3f of the radius",
          a.rms, a.worst, 100 * m.areaRead, m.measuredRadius);
    QVERIFY2(a.rms <= 0.03, qPrintable(QString::number(a.rms)));
    QVERIFY2(m.measuredRadius >= 1 - photo.shear - 0.03,
             qPrintable(QString::number(m.measuredRadius)));
    // Along the middle rows, what the shear leaves of the first harmonic, cos(pi shear rate), from
    // the traced fringe's rate across the lines.
    const double shearMm = photo.shear * 150;
    int faded = 0, fadedRead = 0, turnedRead = 0;
    for (const int j : {m.size / 2 - 1, m.size / 2})
        for (int i = 1; i + 1 < m.size; ++i) {
            if (std::hypot(m.x(i), m.y(j)) > 1 - photo.shear)
                continue;
            const QPointF before = photoPoint(m, photo.disc, kTracedBands, i - 1, j);
            const QPointF after = photoPoint(m, photo.disc, kTracedBands, i + 1, j);
            const double rate =
                (photo.truth(after) - photo.truth(before)) /
                (std::hypot(after.x() - before.x(), after.y() - before.y()) * photo.mm);
            const double left = std::cos(std::numbers::pi * shearMm * std::abs(rate));
            const bool read = !std::isnan(m.at(i, j));
            if (std::abs(left) < 0.2) {
                ++faded;
                fadedRead += read;
            }
            turnedRead += left < -0.5 && read;
        }
    QVERIFY(faded > 0);
    QCOMPARE(fadedRead, 0);
    QVERIFY2(turnedRead > 0, "nothing read where the first harmonic is turned over");
}

void TestPhase::leavesOutWhereTheBandsCloseIntoLoops_data() {
    QTest::addColumn<double>("focalRatio");
    QTest::addColumn<double>("linePairs");
    QTest::newRow("f/2.5, 8 line pairs") << 2.5 << 8.0;
    QTest::newRow("f/3, 8 line pairs") << 3.0 << 8.0;
    QTest::newRow("f/4, 6 line pairs") << 4.0 << 6.0;
}

// Fast paraboloids with the grating outside: the bands close into loops either side of the
// middle, where the phase's slope across the lines turns over. The loops' middles are left out,
// and what is read is right.
void TestPhase::leavesOutWhereTheBandsCloseIntoLoops() {
    QFETCH(double, focalRatio);
    QFETCH(double, linePairs);
    const Scene scene{.linePairs = linePairs,
                      .conic = -1,
                      .focalRatio = focalRatio,
                      .outside = true,
                      .blur = 1,
                      .noise = 0.03};
    const QImage image = photograph(scene);
    const Circle disc{scene.centre, scene.diameter / 2};
    const Result<PhaseMap> map = readPhase(image, disc, scene.bands, 0.05, kFile);
    QVERIFY2(map, qPrintable(map.message));
    const Truth truth = sceneTruth(scene);
    const Agreement a = agreement(*map.value, disc, scene.bands, truth);
    qInfo("RMS %.4f, largest %.3f line pairs; %.0f%% of the disc read, out to %.3f of the radius",
          a.rms, a.worst, 100 * map.value->areaRead, map.value->measuredRadius);
    QVERIFY2(a.rms <= 0.03, qPrintable(QString::number(a.rms)));
    QVERIFY2(map.value->areaRead >= 0.25 && map.value->areaRead <= 0.8,
             qPrintable(QString::number(map.value->areaRead)));
    // The loops' middles on the middle row, where the traced fringe turns back, are not read.
    const PhaseMap& m = *map.value;
    const int j = m.size / 2;
    int turns = 0;
    for (int i = 1; i + 1 < m.size; ++i) {
        const double before = truth(photoPoint(m, disc, scene.bands, i - 1, j));
        const double here = truth(photoPoint(m, disc, scene.bands, i, j));
        const double after = truth(photoPoint(m, disc, scene.bands, i + 1, j));
        if (std::hypot(m.x(i), m.y(j)) < 0.95 && (here - before) * (after - here) <= 0) {
            ++turns;
            QVERIFY2(std::isnan(m.at(i, j)), qPrintable(QString::number(m.x(i))));
        }
    }
    QCOMPARE(turns, 2);
}

void TestPhase::refusesWhatCannotBeRead_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<Circle>("disc");
    QTest::addColumn<double>("shear"); // radii
    QTest::addColumn<QString>("words");
    const auto scene = [](const char* name, const Scene& s, const char* words) {
        QTest::newRow(name) << photograph(s) << Circle{s.centre, s.diameter / 2} << 0.05
                            << QString::fromUtf8(words);
    };
    QTest::newRow("an evenly lit grey disc")
        << greyDisc({640, 480}, {320, 240}, 150) << Circle{{320, 240}, 150} << 0.05
        << QStringLiteral("shows no bands clear enough to read");
    scene("half the disc beyond the frame", {.centre = {620, 240}},
          "reaches beyond the edge of the photograph");
    scene("bands 5 pixels apart", {.diameter = 200, .linePairs = 40, .blur = 0.5},
          "are too fine to read: about 40 line pairs cross the disc, 5.0 pixels each");
    scene("one line pair", {.linePairs = 1.2, .blur = 1}, "too few to read");
    scene(
        "60 line pairs over a 1000-pixel disc",
        {.frame = {1200, 1100}, .centre = {600, 550}, .diameter = 1000, .linePairs = 60, .blur = 1},
        "About 60 line pairs cross the disc");
    scene("an f/3 paraboloid's loops over most of the disc",
          {.linePairs = 4, .conic = -1, .focalRatio = 3, .outside = true, .blur = 1},
          "where they close into loops");
    // A 640 mm f/3 paraboloid through 150 lines per inch, eight line pairs inside: beyond the
    // middle its bands close to under two shears a line pair, most of the disc over.
    const DiffractionPhoto fast = diffractionPhoto(optics::Surface(640, 3840, -1), 8, 25.4 / 150);
    QTest::newRow("a 640 mm f/3 paraboloid's bands, too close for the grating's diffraction")
        << fast.image << fast.disc << fast.shear
        << QStringLiteral("the grating's diffraction washes them out");
}

void TestPhase::refusesWhatCannotBeRead() {
    QFETCH(QImage, image);
    QFETCH(Circle, disc);
    QFETCH(double, shear);
    QFETCH(QString, words);
    const Result<PhaseMap> map = readPhase(image, disc, kTracedBands, shear, kFile);
    QVERIFY(!map);
    QVERIFY2(map.message.contains(kFile) && map.message.contains(words), qPrintable(map.message));
}

QTEST_GUILESS_MAIN(TestPhase)
#include "tst_phase.moc"
