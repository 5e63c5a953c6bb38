// One model: the program draws a surface's bands exactly as the picture generator draws them
// for the help pictures, pixel for pixel, at both resolutions.
#include "canvas.h"
#include "estimate/bandpicture.h"
#include "optics/families.h"

#include <QtTest>

#include <cstring>

using namespace optics;

namespace {

// Sphere and Conic take no height error, so W has no effect on them; Hill with a negative W is a
// hollow.
enum Pictured { Sphere, TurnedEdge, Conic, Hill };

Ronchigram pictureOf(Pictured kind, bool inside, double W) {
    const Setup setup{.period = 0.254, .fNumber = 10.0, .inside = inside, .linePairs = 4.0};
    // Reflection doubles a height error, so a path error of W wavelengths needs a height of W half
    // wavelengths.
    const double a = kDiameter / 2.0, height = W * setup.wavelength / 2.0;
    Surface surface(kDiameter, setup.radius(), kind == Conic ? -1.0 : 0.0);
    // The edge is given as a depth, hence the sign: a positive W raises it, as it does the hill.
    if (kind == TurnedEdge)
        surface.add(turnedEdge(a, 0.8, -height, 3.0));
    if (kind == Hill)
        surface.add(roundHill(a, 0.3, height));
    return Ronchigram(surface, setup.period, setup.offset());
}

} // namespace

// Lets the test table carry the enum in a QVariant; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Pictured)

class OneModelTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs the two by the _data suffix: this one fills the table, and the other then runs
    // once for each row.
    void programDrawsThePictureGeneratorsBands_data();
    void programDrawsThePictureGeneratorsBands();
};

void OneModelTest::programDrawsThePictureGeneratorsBands_data() {
    // QFETCH finds a column by the name and type of its variable, so these must match the test
    // below.
    QTest::addColumn<Pictured>("kind");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<double>("W");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("scale");
    QTest::newRow("sphere, inside") << Sphere << true << 0.0 << 200 << 1;
    QTest::newRow("turned edge, inside, at 2x") << TurnedEdge << true << 1.5 << 160 << 2;
    QTest::newRow("turned edge, outside, odd size") << TurnedEdge << false << -0.8 << 201 << 1;
    QTest::newRow("paraboloid, outside") << Conic << false << 0.0 << 240 << 1;
    QTest::newRow("paraboloid, inside, at 2x, odd size") << Conic << true << 0.0 << 151 << 2;
    QTest::newRow("hill, inside") << Hill << true << 2.0 << 180 << 1;
    QTest::newRow("hollow, outside, at 2x") << Hill << false << -1.0 << 120 << 2;
}

void OneModelTest::programDrawsThePictureGeneratorsBands() {
    QFETCH(Pictured, kind);
    QFETCH(bool, inside);
    QFETCH(double, W);
    QFETCH(int, size);
    QFETCH(int, scale);
    const Ronchigram ronchigram = pictureOf(kind, inside, W);

    picturegen::Canvas canvas(size, size, false, scale);
    // The disc fills the square picture. An odd size puts its centre in the middle of a pixel,
    // 100.5 for 201, and an even one on a pixel boundary.
    canvas.drawBands(ronchigram,
                     picturegen::MirrorView::disc(ronchigram.surface(),
                                                  QPointF(size / 2.0, size / 2.0), size / 2.0),
                     {});
    // Both pictures go to one 32-bit format, so the bytes compare colours and not two ways of
    // storing them.
    const QImage generated = canvas.toMono().convertToFormat(QImage::Format_RGB32);
    const QImage program = estimate::bandImage(ronchigram, size, scale, Qt::white)
                               .convertToFormat(QImage::Format_RGB32);

    // The sizes come first because a failed QCOMPARE leaves the function, so memcmp cannot read
    // past a smaller picture. A size of 151 at scale 2 must give 302 pixels.
    QCOMPARE(program.size(), QSize(size * scale, size * scale));
    QCOMPARE(program.devicePixelRatio(), qreal(scale));
    QCOMPARE(generated.size(), program.size());
    const auto rowBytes = std::size_t(program.width()) * 4;
    for (int y = 0; y < program.height(); ++y)
        QVERIFY2(std::memcmp(generated.constScanLine(y), program.constScanLine(y), rowBytes) == 0,
                 qPrintable(QStringLiteral("row %1 differs").arg(y)));
    // Bands of both tones, not two blank pictures.
    const QImage grey = program.convertToFormat(QImage::Format_Grayscale8);
    // The middle row runs across the full width of the disc, so it counts bands and not the
    // surround.
    int white = 0;
    for (int x = 0; x < grey.width(); ++x)
        white += grey.constScanLine(grey.height() / 2)[x] > 127;
    QVERIFY(white > 0 && white < grey.width());
}

QTEST_MAIN(OneModelTest)
#include "tst_onemodel.moc"
