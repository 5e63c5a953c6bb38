// The tone of the band on the mirror's axis told from photographs the finder did not make: the
// program's traced Ronchigrams and scalar-diffraction pictures, each with a bright and with a dark
// band on the axis, inside and outside the centre of curvature, photographed by photo::Scene
// (blurred, noisy, turned, unevenly lit, off-centre) and found by the disc and band finders; and
// the discs whose bands are too few or too faint to tell.

#include "optics/diffraction.h"
#include "photo/axis.h"
#include "photo/bands.h"
#include "photo/disc.h"
#include "photo/scene.h"

#include <QtTest>

#include <cmath>
#include <optional>

using namespace photo;
using optics::AxisBand;

namespace {

// What a row photographs: the traced bands, their diffraction picture, or a disc lit evenly.
enum class Picture { Traced, Diffraction, Even };

// The scene's mirror as the diffraction model draws it, between the scene's own band levels.
QImage diffractionPhotograph(const Scene& scene) {
    const optics::Ronchigram traced = ronchigramOf(scene);
    const optics::DiffractionRonchigram picture(traced.surface(), traced.period(), traced.offset(),
                                                {.samplesAcross = 200, .axisBand = scene.axisBand});
    const double radius = traced.surface().apertureRadius();
    return photograph(scene, [&](double tx, double ty) {
        const double x = (2 * tx - 1) * radius, y = (1 - 2 * ty) * radius;
        if (x * x + y * y >= radius * radius)
            return -1.0;
        return kDarkBand + (kBrightBand - kDarkBand) * picture.intensityAt(x, y);
    });
}

QImage photographOf(Picture picture, const Scene& scene) {
    switch (picture) {
    case Picture::Traced:
        return photograph(scene);
    case Picture::Diffraction:
        return diffractionPhotograph(scene);
    case Picture::Even:
        break;
    }
    return photograph(scene, [](double tx, double ty) {
        return std::hypot(tx - 0.5, ty - 0.5) < 0.5 ? 0.5 : -1.0;
    });
}

const QString kFile = QStringLiteral("ronchigram.jpg");

} // namespace

Q_DECLARE_METATYPE(Picture)
Q_DECLARE_METATYPE(std::optional<AxisBand>)

class TestAxis : public QObject {
    Q_OBJECT

private slots:
    void tellsTheAxisBand_data();
    void tellsTheAxisBand();
};

void TestAxis::tellsTheAxisBand_data() {
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<std::optional<AxisBand>>("told");
    const auto both = [](const char* name, Picture picture, Scene scene) {
        for (const AxisBand band : {AxisBand::Bright, AxisBand::Dark}) {
            scene.axisBand = band;
            QTest::addRow("%s, %s band on the axis", name,
                          band == AxisBand::Bright ? "bright" : "dark")
                << picture << scene << std::optional<AxisBand>(band);
        }
    };
    both("sphere, 4 line pairs inside", Picture::Traced, {.blur = 1, .noise = 0.02});
    both("sphere, 3 line pairs outside, off-centre, turned 30 degrees, blurred and noisy",
         Picture::Traced,
         {.centre = {250, 270},
          .diameter = 260,
          .bands = 120,
          .linePairs = 3,
          .outside = true,
          .blur = 1.5,
          .noise = 0.06});
    both("sphere, 1.5 line pairs outside", Picture::Traced,
         {.linePairs = 1.5, .outside = true, .blur = 1, .noise = 0.03});
    both("paraboloid, 10 line pairs inside, light falling by 60%, red light", Picture::Traced,
         {.centre = {330, 230},
          .bands = 20,
          .linePairs = 10,
          .conic = -1,
          .unevenness = 0.6,
          .blur = 1,
          .noise = 0.04,
          .light = QColor(230, 40, 20)});
    both("f/4 paraboloid, 6 line pairs outside, its bands closing into loops", Picture::Traced,
         {.bands = 150,
          .linePairs = 6,
          .conic = -1,
          .focalRatio = 4,
          .outside = true,
          .blur = 1,
          .noise = 0.03});
    both("sphere, 20 line pairs inside, small disc", Picture::Traced,
         {.centre = {200, 300}, .diameter = 200, .bands = 75, .linePairs = 20, .blur = 0.7});
    both("paraboloid, 5 line pairs outside, a 1000-pixel disc", Picture::Traced,
         {.frame = {1500, 1200},
          .centre = {760, 610},
          .diameter = 1000,
          .bands = 130,
          .linePairs = 5,
          .conic = -1,
          .outside = true,
          .unevenness = 0.5,
          .blur = 3,
          .noise = 0.05});
    both("diffraction, paraboloid, 5 line pairs inside", Picture::Diffraction,
         {.bands = 45, .linePairs = 5, .conic = -1, .blur = 1, .noise = 0.03});
    both("diffraction, sphere, 8 line pairs outside, unevenly lit", Picture::Diffraction,
         {.centre = {300, 260},
          .bands = 100,
          .linePairs = 8,
          .outside = true,
          .unevenness = 0.4,
          .blur = 1,
          .noise = 0.03});
    both("diffraction, f/4 paraboloid, 3 line pairs outside", Picture::Diffraction,
         {.diameter = 280,
          .linePairs = 3,
          .conic = -1,
          .focalRatio = 4,
          .outside = true,
          .blur = 1.5,
          .noise = 0.04});
    // The grating's shear over two fifths of a line pair: the bands' second harmonic outweighs
    // their first.
    both("diffraction, f/7 sphere, 14 line pairs outside", Picture::Diffraction,
         {.diameter = 300,
          .bands = 10,
          .linePairs = 14,
          .focalRatio = 7,
          .outside = true,
          .blur = 0.8,
          .noise = 0.03});
    // Under half a line pair across the diameter, one band covers the whole strip.
    QTest::newRow("a third of a line pair: one band across the middle")
        << Picture::Traced << Scene{.linePairs = 0.3, .blur = 1, .noise = 0.03}
        << std::optional<AxisBand>();
    QTest::newRow("no bands, light falling by 60%")
        << Picture::Even << Scene{.unevenness = 0.6, .blur = 1, .noise = 0.03}
        << std::optional<AxisBand>();
}

// With the disc the finder gives and the bands' direction it gives, or the scene's where it finds
// none, as a tester's two clicks would.
void TestAxis::tellsTheAxisBand() {
    QFETCH(Picture, picture);
    QFETCH(Scene, scene);
    QFETCH(std::optional<AxisBand>, told);
    const QImage image = photographOf(picture, scene);
    const Result<Circle> disc = findDisc(image, kFile);
    QVERIFY2(disc, qPrintable(disc.message));
    const Result<double> bands = findBands(image, *disc.value, kFile);
    QCOMPARE(findAxisBand(image, *disc.value, bands ? *bands.value : scene.bands), told);
}

QTEST_GUILESS_MAIN(TestAxis)
#include "tst_axis.moc"
