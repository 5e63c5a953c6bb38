// The tester's photograph: opened with the program's limits, or refused with a plain message that
// names the file; the disc and the bands' direction found in photographs made from the model,
// taken by hand from clicks, and the disc drawn as the traced picture draws its mirror.

#include "optics/bands.h"
#include "optics/diffraction.h"
#include "optics/ronchigram.h"
#include "optics/surface.h"
#include "photo/bands.h"
#include "photo/disc.h"
#include "photo/load.h"
#include "photo/picture.h"
#include "photo/scene.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <tuple>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace photo;

namespace {

// The angle between two band directions, whatever their half turn.
double bandsApart(double a, double b) {
    // Directions repeat every 180 degrees, so the remainder is folded to the shorter way round: 5
    // and 178 differ by 173, which gives 7. The inputs need not be reduced first, so 330 against
    // 150 gives 0.
    const double d = std::fmod(std::abs(a - b), 180.0);
    return std::min(d, 180.0 - d);
}

// The disc and bands found in `image` match the scene's: the disc within 1% of its diameter, the
// bands within 2°.
void checkFound(const QImage& image, QPointF centre, double diameter, double bands) {
    // A failed QVERIFY2 returns from this helper alone, not from the test that called it, so the
    // tests call it as their last step. A caller that went on afterwards would run with a disc or
    // bands already known to be wrong.
    const Result<Circle> disc = findDisc(image, QStringLiteral("photo.png"));
    QVERIFY2(disc, qPrintable(disc.message));
    const double apart =
        std::hypot(disc.value->centre.x() - centre.x(), disc.value->centre.y() - centre.y());
    QVERIFY2(apart <= 0.01 * diameter, qPrintable(QString::number(apart)));
    // The radius is doubled because the tolerance is on the diameter: for a disc 280 pixels
    // across, the centre may be off by 2.8 pixels and the diameter by as much.
    QVERIFY2(std::abs(2 * disc.value->radius - diameter) <= 0.01 * diameter,
             qPrintable(QString::number(2 * disc.value->radius)));
    // The bands are looked for in the disc just found, not in the scene's own, so an error in the
    // disc carries through to the direction as it would in use.
    const Result<double> found = findBands(image, *disc.value, QStringLiteral("photo.png"));
    QVERIFY2(found, qPrintable(found.message));
    QVERIFY2(bandsApart(*found.value, bands) <= 2.0, qPrintable(QString::number(*found.value)));
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A format that cannot be written ends the whole run. QVERIFY is no use here, because its bare
    // return does not fit a function that returns a value.
    if (!writer.write(image))
        qFatal("cannot write %s: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

QImage filled(int width, int height) {
    // A new QImage holds uninitialised pixels, so the fill is needed to give the same picture on
    // every run. One flat colour also keeps the encoded PNG small, even at the largest side.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    return image;
}

// A GIF file of one pixel drawn on a screen of width × height.
QByteArray gifScreen(int width, int height) {
    // The width and height follow the signature, low byte first: a side of 8193, or 0x2001, is
    // written as 0x01 and then 0x20. Two bytes a side hold no more than 65535.
    QByteArray gif("GIF89a");
    for (const int side : {width, height}) {
        gif += char(side & 0xFF);
        gif += char(side >> 8);
    }
    // Two colours, black and white; the picture, 1 x 1 at (0, 0); its pixel; the end.
    gif += QByteArray("\x80\0\0\0\0\0\xFF\xFF\xFF", 9);
    // The lengths here are given by hand because the bytes contain zeros; built from the bare
    // literal, the array would stop at the first of them. Whoever changes a literal must count its
    // length again.
    gif += QByteArray(",\0\0\0\0\x01\0\x01\0\0", 10);
    gif += QByteArray("\x02\x02\x44\x01\0;", 6);
    return gif;
}

// A JPEG file with an Exif block whose orientation tag is `orientation`.
QByteArray jpegOriented(const QImage& image, quint16 orientation) {
    QByteArray exif("Exif\0\0", 6);
    // The offset 8 counts from the "II" of this header and not from the "Exif" before it, so the
    // entry count must follow these eight bytes directly.
    exif += QByteArray("II*\0\x08\0\0\0", 8); // little-endian TIFF header, first folder at 8
    exif += QByteArray("\x01\0", 2);          // one entry
    exif += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8); // orientation, a short, one of them
    exif += char(orientation & 0xFF);
    exif += char(orientation >> 8);
    exif += QByteArray(2, '\0') + QByteArray(4, '\0'); // padding, no next folder
    QByteArray segment("\xFF\xE1", 2);
    // The segment's length is written high byte first, unlike the little-endian block inside it,
    // and counts its own two bytes but not the marker. The block is 6 + 8 + 2 + 8 + 2 + 6 = 32
    // bytes long, so the length is 34.
    segment += char((exif.size() + 2) >> 8);
    segment += char((exif.size() + 2) & 0xFF);
    QByteArray jpeg = encoded(image, "jpeg");
    // The first two bytes of a JPEG are its start marker, so the segment goes in at 2, ahead of
    // the segments the writer made. The rest of the file is unchanged.
    return jpeg.insert(2, segment + exif);
}

// The scene the tests of the formats, the orientation tag and the bad files start from: a disc
// off-centre, turned, unevenly lit, a little blurred and noisy.
Scene testScene() {
    // The tests compare what they find with these values, so testPhotograph() and the expectations
    // must both come from here. Fields not named keep the defaults of Scene.
    return {.centre = {290, 260},
            .diameter = 280,
            .bands = 60,
            .unevenness = 0.3,
            .blur = 1.2,
            .noise = 0.03};
}

// Its photograph, made once for the tests that write it in other forms.
const QImage& testPhotograph() {
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // the callers that hold it. It is const because the tests share it: a change made by one would
    // reach the others.
    static const QImage image = photograph(testScene());
    return image;
}

// The scene's mirror, 200 mm across, with its edge turned down from 0.88 of the radius by `depth`
// millimetres (none for 0), pictured with scalar diffraction in green light through a grating of
// 100 lines an inch, and photographed by the scene's camera.
QImage diffractionPhotograph(const Scene& scene, double depth) {
    const double a = 100.0, period = 25.4 / 100;
    // The second argument is the radius of curvature, twice the focal length: at a focal ratio of
    // 5 the 200 mm mirror has a focal length of 1000 mm and a radius of 2000 mm.
    optics::Surface surface(2 * a, 2 * scene.focalRatio * 2 * a, scene.conic);
    if (depth > 0)
        surface.add(optics::turnedEdge(a, 0.88, depth, 2.0));
    // The offset is worked out after the edge is added, so the line pairs asked for are those of
    // the mirror as pictured. The last argument means inside the centre of curvature, the opposite
    // of the scene's flag, hence the negation.
    const double offset =
        optics::offsetForLinePairs(surface, period, scene.linePairs, !scene.outside);
    const optics::DiffractionRonchigram picture(surface, period, offset, {.samplesAcross = 320});
    return photograph(scene, [&](double tx, double ty) {
        // The camera asks in fractions of the disc's square, 0 to 1 from the top left, and these
        // become millimetres from the mirror's centre: tx of 0, 0.5 and 1 gives x of -100, 0 and
        // 100. The sign of y is turned because the picture runs down and the mirror up.
        const double x = (2.0 * tx - 1.0) * a, y = -(2.0 * ty - 1.0) * a;
        // The square's corners lie off the mirror: (0, 0) becomes (-100, 100), whose squares add
        // up to 20000 against 10000 for the rim. Such points get -1 in place of a band's
        // brightness.
        if (x * x + y * y > a * a)
            return -1.0;
        // Intensity 0 gives the dark band's level and 1 the bright band's. Diffraction can pile
        // light up beyond 1, so a peak may exceed the bright level by up to half the span between
        // the two and is cut off there.
        return kDarkBand + (kBrightBand - kDarkBand) * std::min(1.5, picture.intensityAt(x, y));
    });
}

} // namespace

// Qt Test runs each test slot once for every row its _data partner adds, and QFETCH picks the
// row's values up by column name. The names and types in the two slots must therefore agree; a
// mismatch shows only when the test runs.
class TestPhoto : public QObject {
    Q_OBJECT

private slots:
    void findsDiscAndBands_data();
    void findsDiscAndBands();
    void opensEveryStillFormat_data();
    void opensEveryStillFormat();
    void turnsUprightAsTheOrientationTagSays_data();
    void turnsUprightAsTheOrientationTagSays();
    void opensOrRefuses_data();
    void opensOrRefuses();
    void saysWhenNothingIsFound_data();
    void saysWhenNothingIsFound();
    void circleThroughThreeClicks_data();
    void circleThroughThreeClicks();
    void bandsThroughTwoClicks_data();
    void bandsThroughTwoClicks();
    void drawsTheDiscAsTheTracedPicture_data();
    void drawsTheDiscAsTheTracedPicture();
};

void TestPhoto::findsDiscAndBands_data() {
    QTest::addColumn<Scene>("scene");
    // Pictured with diffraction, not the scene's own traced picture, and then the depth of a
    // turned-down edge, millimetres.
    QTest::addColumn<bool>("diffraction");
    QTest::addColumn<double>("turnedEdge");
    const auto row = [](const char* name, Scene scene) {
        // These rows use the scene's own traced picture, so the edge depth is a placeholder that
        // findsDiscAndBands() does not read for them.
        QTest::newRow(name) << scene << false << 0.0;
    };
    row("centred, upright, sharp", {});
    row("off-centre, turned 30 degrees, blurred and noisy",
        {.centre = {250, 270}, .diameter = 260, .bands = 120, .blur = 1.5, .noise = 0.08});
    row("turned 100 degrees, light falling by 60%", {.centre = {380, 220},
                                                     .diameter = 320,
                                                     .bands = 10,
                                                     .unevenness = 0.6,
                                                     .blur = 2,
                                                     .noise = 0.05});
    row("small disc in a corner of a large frame", {.frame = {800, 600},
                                                    .centre = {150, 460},
                                                    .diameter = 120,
                                                    .bands = 45,
                                                    .blur = 1,
                                                    .noise = 0.05});
    row("the disc fills the frame's height",
        {.centre = {330, 240}, .diameter = 460, .bands = 80, .blur = 2, .noise = 0.04});
    row("one and a half line pairs",
        {.centre = {300, 250}, .bands = 70, .linePairs = 1.5, .blur = 1.5, .noise = 0.05});
    row("nine line pairs",
        {.centre = {330, 230}, .bands = 150, .linePairs = 9, .blur = 1, .noise = 0.04});
    row("paraboloid: bowed bands", {.centre = {310, 250},
                                    .bands = 165,
                                    .linePairs = 3,
                                    .conic = -1,
                                    .blur = 1.5,
                                    .noise = 0.04});
    row("red light", {.centre = {340, 230},
                      .bands = 20,
                      .unevenness = 0.3,
                      .blur = 1.5,
                      .noise = 0.05,
                      .light = QColor(230, 30, 20)});
    // A small, faint photograph of a 6-inch mirror whose bevel catches a little light all round,
    // where the bands meet the rim only in places.
    for (const double bevel : {0.05, 0.1, 0.2})
        QTest::newRow(
            qPrintable(QStringLiteral("a faint ring %1 bright outside a faint disc").arg(bevel)))
            << Scene{.frame = {200, 181},
                     .centre = {101, 92},
                     .diameter = 144,
                     .bands = 80,
                     .linePairs = 3,
                     .unevenness = 0.3,
                     .blur = 1,
                     .noise = 0.02,
                     .bevel = bevel,
                     .bevelWidth = 3}
            << false << 0.0;
    // An f/5 mirror whose edge falls by 70 nm, which bends the rim's rays so that the rim goes
    // dark and bright in bands; pictured with diffraction, the rim's edges, crossed by the bands,
    // point at the centre to no better than ten degrees.
    const Scene camera{.frame = {640, 520},
                       .centre = {330, 270},
                       .diameter = 420,
                       .bands = 72,
                       .focalRatio = 5,
                       .unevenness = 0.25,
                       .blur = 1.2,
                       .noise = 0.02};
    for (const auto& [name, conic, linePairs] :
         {std::tuple{"80% correction with a turned edge, five line pairs", -0.8, 5.0},
          std::tuple{"a paraboloid with a turned edge, five line pairs", -1.0, 5.0}}) {
        // Each row changes its own copy, so camera keeps its default conic and line pairs for the
        // sphere below.
        Scene scene = camera;
        scene.conic = conic;
        scene.linePairs = linePairs;
        // The depth is in millimetres, so 70e-6 is 70 nm.
        QTest::newRow(name) << scene << true << 70e-6;
    }
    // A sphere's straight bands, eight line pairs of them: they fill the disc, so that its typical
    // gradient is a band's, not the flat background's.
    Scene sphere = camera;
    sphere.linePairs = 8;
    // A depth of 0 makes diffractionPhotograph() skip the turned edge, which leaves the bare
    // mirror.
    QTest::newRow("a sphere's diffraction bands, eight line pairs") << sphere << true << 0.0;
}

void TestPhoto::findsDiscAndBands() {
    QFETCH(Scene, scene);
    QFETCH(bool, diffraction);
    QFETCH(double, turnedEdge);
    // Both routes go through photograph(), so the frame, place, turn, blur and noise come from the
    // same scene, and the expected disc and bands can be read from it whichever picture lies
    // underneath.
    const QImage image = diffraction ? diffractionPhotograph(scene, turnedEdge) : photograph(scene);
    checkFound(image, scene.centre, scene.diameter, scene.bands);
}

void TestPhoto::opensEveryStillFormat_data() {
    QTest::addColumn<QByteArray>("format");
    for (const char* format : {"png", "jpeg", "bmp", "tiff", "webp", "gif"})
        QTest::newRow(format) << QByteArray(format);
}

void TestPhoto::opensEveryStillFormat() {
    QFETCH(QByteArray, format);
    // The test needs both a reader and a writer, since it encodes its own file. GIF needs the
    // reader alone, because gifOf() makes those bytes without QImageWriter.
    const bool installed =
        QImageReader::supportedImageFormats().contains(format) &&
        (format == "gif" || QImageWriter::supportedImageFormats().contains(format));
#ifdef KESTROVA_EVERY_PHOTO_FORMAT
    // With the macro defined, an absent plugin fails the test; without it the row is skipped, so a
    // machine with fewer plugins can still pass.
    QVERIFY2(installed, "Qt's image plugin for this format is missing");
#else
    if (!installed)
        QSKIP("Qt's image plugins for this format are not installed");
#endif
    const Scene scene = testScene();
    const QImage& image = testPhotograph();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.") + QString::fromLatin1(format));
    QFile file(path);
    const QByteArray bytes = format == "gif" ? gifOf(image) : encoded(image, format);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) > 0);
    // QFile buffers what is written, so the file is closed before load() opens the same path;
    // otherwise the end of the picture might not be on disk yet.
    file.close();
    const Result<QImage> opened = load(path);
    QVERIFY2(opened, qPrintable(opened.message));
    QCOMPARE(opened.value->size(), image.size());
    checkFound(*opened.value, scene.centre, scene.diameter, scene.bands);
}

void TestPhoto::turnsUprightAsTheOrientationTagSays_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("quarterTurns"); // clockwise, to show it upright
    // The first number is the tag written into the file, the second the clockwise quarter turns
    // that undo it. An anticlockwise quarter turn is given as three clockwise ones, so the test
    // can build every expectation by repeating a single step.
    QTest::newRow("upside down (3)") << 3 << 2;
    QTest::newRow("a quarter turn clockwise (6)") << 6 << 1;
    QTest::newRow("a quarter turn anticlockwise (8)") << 8 << 3;
}

void TestPhoto::turnsUprightAsTheOrientationTagSays() {
    QFETCH(int, orientation);
    QFETCH(int, quarterTurns);
    const Scene scene = testScene();
    const QImage& stored = testPhotograph();
    QBuffer buffer;
    buffer.setData(jpegOriented(stored, quint16(orientation)));
    buffer.open(QIODevice::ReadOnly);
    const Result<QImage> opened = read(buffer, QStringLiteral("phone.jpg"));
    QVERIFY2(opened, qPrintable(opened.message));
    // Each quarter turn clockwise takes (x, y) in a w × h picture to (h - y, x).
    QPointF centre = scene.centre;
    QSize size = stored.size();
    double bands = scene.bands;
    for (int turn = 0; turn < quarterTurns; ++turn) {
        // The centre is moved before the size is transposed, because the step needs the height
        // from before the turn. In a picture w by h, two turns take (290, 260) to (h - 260, 290)
        // and then to (w - 290, h - 260), which is upside down.
        centre = QPointF(size.height() - centre.y(), centre.x());
        size.transpose();
        // The sum is left unreduced: three turns take 60 to 330 degrees, and bandsApart() folds
        // that onto 150 when it compares.
        bands += 90;
    }
    QCOMPARE(opened.value->size(), size);
    checkFound(*opened.value, centre, scene.diameter, bands);
}

// What opensOrRefuses() puts at the row's path before loading it. File and Unreadable have the
// row's contents written; Missing leaves the path empty; Pipe and DeviceLink are made on Unix
// alone and skipped elsewhere.
enum class Kind { File, Missing, Folder, Unreadable, Pipe, DeviceLink };

void TestPhoto::opensOrRefuses_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message"); // empty: opened

    const QImage& picture = testPhotograph();
    const QByteArray png = encoded(picture, "png");
    const QByteArray jpeg = encoded(picture, "jpeg");
    const QByteArray bmp = encoded(picture, "bmp");
    const auto file = [](const char* row, const QString& name, const QByteArray& contents,
                         const QString& message) {
        QTest::newRow(row) << name << Kind::File << contents << message;
    };
    file("a photograph", "photo.png", png, "");
    file("not a picture", "readings.txt", "Readings: 0.85 0.35 0.27\n",
         "readings.txt is not a picture this program can read.");
    file("zero bytes", "empty.jpg", "", "empty.jpg is an empty file.");
    // The rows made here differ in how the file is damaged but share one message, which starts
    // with the row's file name.
    const auto cut = [&](const char* row, const QString& name, const QByteArray& contents) {
        file(row, name, contents,
             name + QStringLiteral(" is damaged or cut short: its picture cannot be read whole."));
    };
    // Keeping the first two thirds leaves the header whole, so the file still gives its format and
    // size, and the damage shows only when the pixels are read.
    cut("PNG cut short", "cut.png", png.left(png.size() * 2 / 3));
    cut("JPEG cut short", "cut.jpg", jpeg.left(jpeg.size() * 2 / 3));
    cut("BMP cut short", "cut.bmp", bmp.left(bmp.size() * 2 / 3));
    QByteArray scrambled = png;
    // Exclusive or with a value other than zero changes each of the 64 bytes for certain, while
    // the file keeps its length. The damage has to be noticed from the contents.
    for (qsizetype i = png.size() / 2; i < png.size() / 2 + 64; ++i)
        scrambled[i] = char(scrambled[i] ^ 0x5A);
    cut("PNG with scrambled pixel data", "scrambled.png", scrambled);
    // FF DA is the marker that starts a JPEG's scan data, so the file keeps its tables and its
    // stated size but holds no pixels.
    cut("JPEG header without its pictures", "header.jpg", jpeg.left(jpeg.indexOf("\xFF\xDA")));
    const QByteArray camera = cameraJpeg(picture);
    file("a camera's JPEG with a thumbnail", "camera.jpg", camera, "");
    // The half that is kept still contains a complete small picture. Expecting a refusal makes
    // sure the thumbnail is not handed back in place of the photograph.
    cut("a camera's JPEG cut in half, its thumbnail whole", "half.jpg",
        camera.left(camera.size() / 2));
    // Holds the row's name to its word: the text says 35 bytes, and a change in gifClaiming()
    // would otherwise leave it wrong unnoticed.
    QVERIFY(gifClaiming(8000, 8000).size() == 35);
    cut("a GIF of 35 bytes claiming 8000 x 8000", "frame.gif", gifClaiming(8000, 8000));
    file("a 16-bit PNG within the limits", "deep.png", pngDeepBlack(64, 48), "");
    // At 16 bits each pixel takes four channels of two bytes, so 8192 × 8192 × 8 bytes is 512 MiB.
    // With 8 bits a channel the same picture takes 256 MiB, exactly what is allowed. The messages
    // spell the limits out, so changing kLargestSide means changing them too.
    file("a 16-bit PNG of 8192 x 8192", "deep.png", pngDeepBlack(kLargestSide, kLargestSide),
         "deep.png is too large to open: its 8192 × 8192 pixels at 16 bits a channel would take "
         "512 MiB, and a photograph may take 256 MiB; save it with 8 bits a channel.");
    file("PNG header of 30000 x 30000", "bomb.png", pngClaiming(30000, 30000),
         "bomb.png is larger than 8192 × 8192 pixels: it is 30000 × 30000.");
    // The limit holds for each side and not for the area: this picture has only 8193 × 32 pixels
    // and is still refused.
    file("a pixel too wide", "wide.png", encoded(filled(kLargestSide + 1, 32), "png"),
         "wide.png is larger than 8192 × 8192 pixels: it is 8193 × 32.");
    file("a pixel too tall", "tall.png", encoded(filled(32, kLargestSide + 1), "png"),
         "tall.png is larger than 8192 × 8192 pixels: it is 32 × 8193.");
    // The picture inside is a single pixel, so only the screen's size can bring about this
    // refusal.
    file("a GIF screen a pixel too tall", "screen.gif", gifScreen(40, kLargestSide + 1),
         "screen.gif is larger than 8192 × 8192 pixels: it is 40 × 8193.");
    // What of the screen its picture does not cover, the reader makes up.
    cut("a GIF screen of 40 x 40 with a picture of one pixel", "screen.gif", gifScreen(40, 40));
    // Both limits are inclusive: a side of exactly 8192 or exactly 32 opens, and the rows on
    // either side of this pair go one pixel beyond.
    file("the largest", "largest.png", encoded(filled(kLargestSide, kSmallestSide), "png"), "");
    file("the smallest", "smallest.png", encoded(filled(kSmallestSide, kSmallestSide), "png"), "");
    file("one pixel", "dot.png", encoded(filled(1, 1), "png"),
         "dot.png is too small: it is 1 × 1 pixels, and a mirror's disc needs at least 32 × 32.");
    file("a pixel too narrow", "narrow.bmp", encoded(filled(31, 400), "bmp"),
         "narrow.bmp is too small: it is 31 × 400 pixels, and a mirror's disc needs at least "
         "32 × 32.");
    QTest::newRow("missing") << QStringLiteral("gone.jpg") << Kind::Missing << QByteArray()
                             << QStringLiteral("gone.jpg does not exist.");
    QTest::newRow("a folder") << QStringLiteral("photos.jpg") << Kind::Folder << QByteArray()
                              << QStringLiteral("photos.jpg is a folder, not a picture.");
    QTest::newRow("a named pipe")
        << QStringLiteral("x.jpg") << Kind::Pipe << QByteArray()
        << QStringLiteral(
               "x.jpg is a named pipe, not a file: only a picture's file can be opened.");
    QTest::newRow("a link to a device")
        << QStringLiteral("x.png") << Kind::DeviceLink << QByteArray()
        << QStringLiteral("x.png is a device, not a file: only a picture's file can be opened.");
    // The contents are a good JPEG, so nothing but the permission can be the reason for the
    // refusal.
    QTest::newRow("no permission to read")
        << QStringLiteral("locked.jpg") << Kind::Unreadable << jpeg
        << QStringLiteral("locked.jpg cannot be read: you have no permission to read it.");
}

void TestPhoto::opensOrRefuses() {
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (kind == Kind::Folder)
        QVERIFY(QDir(folder.path()).mkdir(name));
    if (kind == Kind::Pipe || kind == Kind::DeviceLink) {
#ifdef Q_OS_UNIX
        // A pipe nobody writes to would hold a reader up for ever; the device gives no end of
        // zeros.
        if (kind == Kind::Pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
#else
        QSKIP("named pipes and devices are not files in folders here");
#endif
    }
    // The file lives only inside this block, so its destructor closes it and writes out its buffer
    // before the permissions change or load() runs.
    if (kind == Kind::File || kind == Kind::Unreadable) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
    }
    if (kind == Kind::Unreadable) {
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        // Taking the permission away does not bind every user or system, so an actual attempt to
        // open the file decides whether the row can be tested here.
        if (QFile(path).open(QIODevice::ReadOnly))
            QSKIP("the file stays readable: the superuser reads every file, and Windows has no "
                  "read permission to take away");
    }
    // Listed once the row's own file, folder, pipe or link is in place, so any difference after
    // load() is the loader's doing.
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden);

    const Result<QImage> opened = load(path);
    QCOMPARE(opened.message, message);
    // A result carries either a picture or a message, never both and never neither.
    QCOMPARE(opened.value.has_value(), message.isEmpty());
    if (opened) {
        QCOMPARE(opened.value->isNull(), false);
        QVERIFY(opened.value->depth() <= 32); // deeper pictures are brought to 8 bits a channel
    }

    // The file is only read, and nothing is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    if (kind == Kind::File) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), contents);
    }
}

void TestPhoto::saysWhenNothingIsFound_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("message");
    const QString noDisc = QStringLiteral(
        "No mirror's disc was found in photo.png: mark it by clicking three points on its rim.");
    QImage grey(400, 300, QImage::Format_RGB32);
    grey.fill(QColor(120, 120, 120));
    QTest::newRow("evenly grey") << grey << noDisc;
    QImage noise(400, 300, QImage::Format_RGB32);
    std::mt19937 random(7);
    // The fixed seed gives the same noise on every run. The level has a mean of 100 and a spread
    // of 25, so among 120000 pixels a few fall below 0, and the clamp keeps them within a byte.
    std::normal_distribution<double> level(100, 25);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            const int v = std::clamp(int(level(random)), 0, 255);
            noise.setPixel(x, y, qRgb(v, v, v));
        }
    QTest::newRow("noise alone") << noise << noDisc;
    // With its centre at x = 60 and a radius of 150, the disc's left side would lie at x = -90, so
    // part of the rim is cut off by the frame.
    QTest::newRow("half the disc outside the frame")
        << photograph({.centre = {60, 240}, .diameter = 300, .blur = 1, .noise = 0.03}) << noDisc;
    // No line pairs leave an evenly bright disc whose rim can still be found, so this row gets
    // past findDisc() and tests the refusal of findBands().
    QTest::newRow("a disc without bands")
        << photograph({.linePairs = 0, .blur = 1, .noise = 0.03})
        << QStringLiteral("No direction of the bands was found in photo.png: mark it by clicking "
                          "two points along one band.");
}

void TestPhoto::saysWhenNothingIsFound() {
    QFETCH(QImage, image);
    QFETCH(QString, message);
    const Result<Circle> disc = findDisc(image, QStringLiteral("photo.png"));
    // One message column serves both finders. A row that stops at the wrong one still fails,
    // because the message it gets is then the other finder's.
    if (!disc) {
        QCOMPARE(disc.message, message);
        return;
    }
    const Result<double> bands = findBands(image, *disc.value, QStringLiteral("photo.png"));
    QVERIFY(!bands);
    QCOMPARE(bands.message, message);
}

void TestPhoto::circleThroughThreeClicks_data() {
    QTest::addColumn<std::array<QPointF, 3>>("points");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("radius"); // 0: none
    // Angles are measured from the right towards the bottom, as y runs down: about (100, 80) with
    // radius 50, 0 degrees gives (150, 80) and 90 degrees gives (100, 130).
    const auto onCircle = [](QPointF centre, double radius, std::array<double, 3> degrees) {
        std::array<QPointF, 3> points;
        for (int i = 0; i < 3; ++i)
            points[i] = centre + radius * QPointF(std::cos(qDegreesToRadians(degrees[i])),
                                                  std::sin(qDegreesToRadians(degrees[i])));
        return points;
    };
    QTest::newRow("spread around the rim")
        << onCircle({100, 80}, 50, {0, 90, 200}) << QPointF(100, 80) << 50.0;
    // Twenty degrees of a 1400-pixel rim bow about 21 pixels from the straight line between the
    // outer points, so this shallow arc must still give its circle. The row below with a bow of
    // 0.9 pixels must not.
    QTest::newRow("close together on a large rim")
        << onCircle({2000, 1500}, 1400, {80, 90, 100}) << QPointF(2000, 1500) << 1400.0;
    QTest::newRow("clicked anticlockwise")
        << onCircle({-30, 40}, 7.5, {300, 170, 20}) << QPointF(-30, 40) << 7.5;
    QTest::newRow("on one line") << std::array<QPointF, 3>{{{0, 0}, {10, 10}, {25, 25}}}
                                 << QPointF() << 0.0;
    QTest::newRow("within a pixel of one line")
        << std::array<QPointF, 3>{{{0, 0}, {100, 0.9}, {200, 0}}} << QPointF() << 0.0;
    // Two different points lie on endlessly many circles, so a repeated click has to be refused
    // like three points in a line.
    QTest::newRow("twice the same point")
        << std::array<QPointF, 3>{{{5, 5}, {9, 1}, {5, 5}}} << QPointF() << 0.0;
}

void TestPhoto::circleThroughThreeClicks() {
    using Points = std::array<QPointF, 3>;
    // The alias is needed because QFETCH is a macro: the comma in std::array<QPointF, 3> would
    // split the type into two arguments.
    QFETCH(Points, points);
    QFETCH(QPointF, centre);
    QFETCH(double, radius);
    const Result<Circle> circle = circleThrough(points[0], points[1], points[2]);
    if (radius == 0) {
        QVERIFY(!circle);
        QCOMPARE(circle.message, QStringLiteral("The three points lie on one line: click three "
                                                "points spread around the mirror's rim."));
        return;
    }
    QVERIFY(circle);
    QVERIFY(circle.message.isEmpty());
    // The tolerance grows with the circle, since rounding does too: 0.0014 pixels at a radius of
    // 1400, and 0.0000075 at 7.5.
    QVERIFY(std::abs(circle.value->centre.x() - centre.x()) < 1e-6 * radius);
    QVERIFY(std::abs(circle.value->centre.y() - centre.y()) < 1e-6 * radius);
    QVERIFY(std::abs(circle.value->radius - radius) < 1e-6 * radius);
}

void TestPhoto::bandsThroughTwoClicks_data() {
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<double>("degrees"); // -1: none
    QTest::newRow("down the picture, as traced") << QPointF(50, 10) << QPointF(50, 90) << 90.0;
    // A band has no head or tail, so swapping the clicks must not change the answer. Up the
    // picture gives 90 and not 270, and leftwards gives 0 and not 180.
    QTest::newRow("up the picture") << QPointF(50, 90) << QPointF(50, 10) << 90.0;
    QTest::newRow("across") << QPointF(10, 5) << QPointF(70, 5) << 0.0;
    QTest::newRow("across, leftwards") << QPointF(70, 5) << QPointF(10, 5) << 0.0;
    QTest::newRow("down to the right") << QPointF(0, 0) << QPointF(10, 10) << 45.0;
    QTest::newRow("up to the right") << QPointF(0, 0) << QPointF(10, -10) << 135.0;
    // The points are half a pixel apart each way, about 0.71 pixels in all, too near to give a
    // direction.
    QTest::newRow("less than a pixel apart") << QPointF(3, 3) << QPointF(3.5, 3.5) << -1.0;
}

void TestPhoto::bandsThroughTwoClicks() {
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(double, degrees);
    const Result<double> bands = bandsThrough(a, b);
    if (degrees < 0) {
        QVERIFY(!bands);
        QCOMPARE(bands.message, QStringLiteral("The two points are less than a pixel apart: click "
                                               "two points along one band, far apart."));
        return;
    }
    QVERIFY(bands);
    // Compared directly and not through bandsApart(), so the result must also lie in the expected
    // half turn: 180 in place of 0 would fail.
    QVERIFY2(std::abs(*bands.value - degrees) < 1e-9, qPrintable(QString::number(*bands.value)));
}

void TestPhoto::drawsTheDiscAsTheTracedPicture_data() {
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("scale");
    Scene turned = testScene();
    turned.bands = 130;
    // The traced bands stand at 90 degrees, so 130 means a turn of 40. The disc shrinks from 280
    // pixels to 160, or 1.75 photograph pixels to one; the next row shrinks 700 to 240, and the
    // last enlarges 150 to 200.
    QTest::newRow("shrunk, bands turned by 40 degrees") << turned << 160 << 1;
    Scene large = testScene();
    large.frame = {1200, 900};
    large.centre = {500, 480};
    large.diameter = 700;
    large.bands = 20;
    QTest::newRow("shrunk much, at twice the density") << large << 120 << 2;
    Scene small = testScene();
    small.diameter = 150;
    small.bands = 100;
    QTest::newRow("enlarged") << small << 200 << 1;
}

void TestPhoto::drawsTheDiscAsTheTracedPicture() {
    QFETCH(Scene, scene);
    QFETCH(int, size);
    QFETCH(int, scale);
    const QImage image = photograph(scene);
    // copy() duplicates the pixels, where plain assignment would share them, so the comparison
    // below would show any change made to the photograph itself.
    const QImage before = image.copy();
    const Circle disc{scene.centre, scene.diameter / 2};
    const QImage picture = discPicture(image, disc, scene.bands, size, scale);
    QCOMPARE(image, before);
    const int pixels = size * scale;
    QCOMPARE(picture.size(), QSize(pixels, pixels));
    QCOMPARE(picture.devicePixelRatio(), double(scale));

    // Inside the rim each pixel is as bright or dark as the traced picture's; a few along the
    // band edges, where the photograph is blurred, may differ.
    const std::vector<optics::Tone> tones = optics::traceDisc(ronchigramOf(scene), size, scale);
    int inside = 0, alike = 0;
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) {
            const double r = std::hypot(x + 0.5 - pixels / 2.0, y + 0.5 - pixels / 2.0);
            const QRgb p = picture.pixel(x, y);
            // A pixel beyond the rim must be fully transparent, with one pixel of allowance for
            // its soft edge. From 0.9 of the radius to there nothing is checked: in a 160-pixel
            // picture the tones count up to 72 from the centre and transparency from 81.
            if (r > pixels / 2.0 + 1)
                QCOMPARE(qAlpha(p), 0);
            if (r > 0.9 * pixels / 2.0)
                continue;
            ++inside;
            // The brightest channel decides, so that coloured light does not make a bright band
            // count as dark. The threshold is 76.5 of 255.
            const bool bright = std::max({qRed(p), qGreen(p), qBlue(p)}) > 0.3 * 255;
            alike += bright == (tones[std::size_t(y) * pixels + x] == optics::Tone::Bright);
        }
    // A twentieth may differ: a 160-pixel picture has about 16300 pixels inside, so some 800 may
    // disagree along the band edges. Bands that were not turned, or were shifted, would exceed
    // that.
    QVERIFY2(alike >= 0.95 * inside, qPrintable(QStringLiteral("%1 of %2").arg(alike).arg(inside)));
}

// The class is declared in a source file and not in a header, so the moc output has to be included
// after it; without that the test's slots and meta-object would not be defined.
QTEST_MAIN(TestPhoto)

#include "tst_photo.moc"
