// The help pictures: every picture of the table exists as a 1-bit file of its size, and at
// twice the resolution for screens of twice the density, drawn again rather than enlarged; the
// framed pieces of the fringe centres picture lie within it; the folder holds nothing else, and
// each file is exactly what the picture generator draws today.

#include "core/pictures.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

const QDir picturesDir(QStringLiteral(KESTROVA_PICTURES_DIR));

QString twiceResolution(const QString& file) {
    return QString(file).replace(QLatin1String(".png"), QLatin1String("@2x.png"));
}

QSet<QString> pngsIn(const QDir& dir) {
    const QStringList names = dir.entryList({"*.png"}, QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

// Reads a black and white picture pixel by pixel.
class WhiteMap {
public:
    explicit WhiteMap(const QImage& image)
        : grey_(image.convertToFormat(QImage::Format_Grayscale8)) {}
    int width() const { return grey_.width(); }
    int height() const { return grey_.height(); }
    bool white(int x, int y) const { return grey_.constScanLine(y)[x] > 127; }

private:
    QImage grey_;
};

void verifyTwoColoursBothUsed(const QImage& image) {
    QCOMPARE(image.depth(), 1);
    for (QRgb colour : image.colorTable())
        QVERIFY(colour == qRgb(0, 0, 0) || colour == qRgb(255, 255, 255));
    const WhiteMap map(image);
    int white = 0;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            white += map.white(x, y);
    QVERIFY(white > 0 && white < map.width() * map.height());
}

// The share of white in each square of `unit` x `unit` picture units, row by row.
std::vector<double> whiteShares(const WhiteMap& map, int unit, int scale) {
    const int side = unit * scale;
    std::vector<double> shares;
    for (int top = 0; top + side <= map.height(); top += side) {
        for (int left = 0; left + side <= map.width(); left += side) {
            int white = 0;
            for (int y = top; y < top + side; ++y)
                for (int x = left; x < left + side; ++x)
                    white += map.white(x, y);
            shares.push_back(double(white) / (side * side));
        }
    }
    return shares;
}

// Rectangles drawn as frames: a dark run along a row at least `side` pixels long whose two ends
// run down, dark, to a row that is dark all along between them.
int closedFrames(const WhiteMap& map, int side) {
    int frames = 0;
    for (int y = 0; y + side < map.height(); ++y) {
        for (int x0 = 0; x0 < map.width(); ++x0) {
            if (map.white(x0, y) || (x0 > 0 && !map.white(x0 - 1, y)))
                continue; // not where a dark run begins
            int x1 = x0;
            while (x1 + 1 < map.width() && !map.white(x1 + 1, y))
                ++x1;
            if (x1 - x0 + 1 < side || (y > 0 && !map.white(x0 + side / 2, y - 1)))
                continue; // too short, or not the top of what it belongs to
            for (int bottom = y + 1; bottom < map.height(); ++bottom) {
                if (map.white(x0, bottom) || map.white(x1, bottom))
                    break;
                bool across = bottom - y >= side;
                for (int x = x0; across && x <= x1; ++x)
                    across = !map.white(x, bottom);
                if (across) {
                    ++frames;
                    break;
                }
            }
            x0 = x1;
        }
    }
    return frames;
}

// How far a smoothed pixel may round differently from one processor to another.
constexpr int kSmoothingRounding = 1;

// Where two pictures differ by more than `tolerance` levels in a channel, or an
// empty text where they do not.
QString differenceBeyond(const QImage& a, const QImage& b, int tolerance) {
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    const QImage first = a.convertToFormat(QImage::Format_ARGB32);
    const QImage second = b.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y), q = second.pixel(x, y);
            const int channels[][2] = {{qRed(p), qRed(q)},
                                       {qGreen(p), qGreen(q)},
                                       {qBlue(p), qBlue(q)},
                                       {qAlpha(p), qAlpha(q)}};
            for (const auto& channel : channels)
                if (std::abs(channel[0] - channel[1]) > tolerance)
                    return QStringLiteral("pixel %1, %2 differs").arg(x).arg(y);
        }
    return {};
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void pictureHasItsSizeInOneBit_data();
    void pictureHasItsSizeInOneBit();
    void twiceResolutionIsTheSamePictureDrawnAgain_data();
    void twiceResolutionIsTheSamePictureDrawnAgain();
    void centresPanelsAreFramedWithinThePicture();
    void folderHoldsExactlyTheTablesFiles();
    void generatorReproducesEveryFile();
    void iconComparisonSeesAChangedIcon();
};

void TestPictures::pictureHasItsSizeInOneBit_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    for (const core::Picture& picture : core::pictureTable)
        QTest::newRow(picture.file.data())
            << QString::fromUtf8(picture.file.data(), int(picture.file.size()))
            << QSize(picture.width, picture.height);
}

void TestPictures::pictureHasItsSizeInOneBit() {
    QFETCH(QString, file);
    QFETCH(QSize, size);

    QImage image;
    QVERIFY2(image.load(picturesDir.filePath(file)), qPrintable(file));
    QCOMPARE(image.size(), size);
    verifyTwoColoursBothUsed(image);

    // Twice the pixels each way, which Qt reads, by the file's name, as covering the same area.
    QImage twice;
    QVERIFY2(twice.load(picturesDir.filePath(twiceResolution(file))), qPrintable(file));
    QCOMPARE(twice.size(), size * 2);
    QCOMPARE(twice.devicePixelRatio(), 2.0);
    QCOMPARE(twice.deviceIndependentSize(), QSizeF(size));
    verifyTwoColoursBothUsed(twice);
}

void TestPictures::twiceResolutionIsTheSamePictureDrawnAgain_data() {
    QTest::addColumn<QString>("file");
    for (const core::Picture& picture : core::pictureTable)
        QTest::newRow(picture.file.data())
            << QString::fromUtf8(picture.file.data(), int(picture.file.size()));
}

void TestPictures::twiceResolutionIsTheSamePictureDrawnAgain() {
    QFETCH(QString, file);
    const QImage onceImage(picturesDir.filePath(file));
    const QImage twiceImage(picturesDir.filePath(twiceResolution(file)));
    QVERIFY(!onceImage.isNull() && !twiceImage.isNull());
    const WhiteMap once(onceImage), twice(twiceImage);

    // The same picture: squares of 8 x 8 units hold nearly the same share of white. Band edges,
    // lettering and stipple fall differently on the finer pixels, so the shares are close, not
    // equal; a shifted, mirrored or different picture is far off.
    const std::vector<double> onceShares = whiteShares(once, 8, 1);
    const std::vector<double> twiceShares = whiteShares(twice, 8, 2);
    QCOMPARE(twiceShares.size(), onceShares.size());
    double total = 0.0, largest = 0.0;
    for (std::size_t i = 0; i < onceShares.size(); ++i) {
        const double difference = std::abs(onceShares[i] - twiceShares[i]);
        total += difference;
        largest = std::max(largest, difference);
    }
    QVERIFY2(total / onceShares.size() < 0.05,
             qPrintable(QString::number(total / onceShares.size())));
    QVERIFY2(largest < 0.35, qPrintable(QString::number(largest)));

    // Drawn again, not enlarged: an enlarged picture is made of 2 x 2 blocks of one colour.
    // Along the edges of the shapes the finer pixels split many of those blocks.
    int split = 0;
    for (int y = 0; y < twice.height(); y += 2) {
        for (int x = 0; x < twice.width(); x += 2) {
            const int white = twice.white(x, y) + twice.white(x + 1, y) + twice.white(x, y + 1) +
                              twice.white(x + 1, y + 1);
            split += white != 0 && white != 4;
        }
    }
    int edges = 0;
    for (int y = 0; y + 1 < once.height(); ++y)
        for (int x = 0; x + 1 < once.width(); ++x)
            edges += once.white(x, y) != once.white(x + 1, y) ||
                     once.white(x, y) != once.white(x, y + 1);
    QVERIFY2(split > edges / 5,
             qPrintable(QStringLiteral("%1 split blocks, %2 edge pixels").arg(split).arg(edges)));
}

void TestPictures::centresPanelsAreFramedWithinThePicture() {
    // The three enlarged pieces beside the wide bands each have their border all round, inside
    // the bitmap, at both resolutions.
    const QString file = QStringLiteral("fringe-centres-wide-bands.png");
    for (const QString& name : {file, twiceResolution(file)}) {
        const QImage image(picturesDir.filePath(name));
        QVERIFY2(!image.isNull(), qPrintable(name));
        const int scale = image.width() / 418;
        QCOMPARE(closedFrames(WhiteMap(image), 50 * scale), 3);
    }
}

void TestPictures::folderHoldsExactlyTheTablesFiles() {
    QSet<QString> tableFiles;
    for (const auto& picture : core::pictureTable)
        tableFiles.insert(QString::fromUtf8(picture.file.data(), int(picture.file.size())));
    QCOMPARE(tableFiles.size(), int(std::size(core::pictureTable))); // no file is listed twice
    for (const QString& file : QSet<QString>(tableFiles))
        tableFiles.insert(twiceResolution(file));
    QCOMPARE(pngsIn(picturesDir), tableFiles);
}

void TestPictures::generatorReproducesEveryFile() {
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess generator;
    generator.start(QStringLiteral(KESTROVA_PICTUREGEN_PATH),
                    {out.path(), QStringLiteral("--icons"), out.filePath(QStringLiteral("icons"))});
    QVERIFY(generator.waitForFinished(60000));
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(generator.exitCode(), 0);

    const QDir regenerated(out.path());
    QCOMPARE(pngsIn(regenerated), pngsIn(picturesDir));
    for (const QString& name : pngsIn(picturesDir)) {
        QFile committed(picturesDir.filePath(name)), fresh(regenerated.filePath(name));
        QVERIFY(committed.open(QIODevice::ReadOnly) && fresh.open(QIODevice::ReadOnly));
        QVERIFY2(committed.readAll() == fresh.readAll(), qPrintable(name + " differs"));
    }

    // The program's icon, drawn from the band model too.
    const QDir iconsDir(QStringLiteral(KESTROVA_ICONS_DIR)),
        freshIcons(out.filePath(QStringLiteral("icons")));
    const QStringList icons = iconsDir.entryList(QDir::Files);
    QCOMPARE(freshIcons.entryList(QDir::Files), icons);
    QVERIFY(icons.contains(QStringLiteral("kestrovas.svg")));
    for (const QString& name : icons) {
        if (name.endsWith(QStringLiteral(".png"))) {
            // The icon is smoothed, and the raster engine's smoothing rounds a little
            // differently on processors with other vector units: a level either way.
            const QString difference =
                differenceBeyond(QImage(iconsDir.filePath(name)), QImage(freshIcons.filePath(name)),
                                 kSmoothingRounding);
            QVERIFY2(difference.isEmpty(), qPrintable(name + ": " + difference));
            continue;
        }
        QFile committed(iconsDir.filePath(name)), fresh(freshIcons.filePath(name));
        QVERIFY(committed.open(QIODevice::ReadOnly) && fresh.open(QIODevice::ReadOnly));
        QVERIFY2(committed.readAll() == fresh.readAll(), qPrintable(name + " differs"));
    }
}

void TestPictures::iconComparisonSeesAChangedIcon() {
    const QImage icon(QStringLiteral(KESTROVA_ICONS_DIR "/kestrovas-48.png"));
    QVERIFY(!icon.isNull());
    QVERIFY(differenceBeyond(icon, icon, kSmoothingRounding).isEmpty());
    QImage rounded = icon.convertToFormat(QImage::Format_ARGB32);
    rounded.setPixel(20, 20, rounded.pixel(20, 20) ^ 0x01010101); // one level in each channel
    QVERIFY(differenceBeyond(icon, rounded, kSmoothingRounding).isEmpty());
    QImage changed = icon.convertToFormat(QImage::Format_ARGB32);
    changed.setPixel(20, 20, changed.pixel(20, 20) ^ 0x00400000);
    QVERIFY(!differenceBeyond(icon, changed, kSmoothingRounding).isEmpty());
    QVERIFY(!differenceBeyond(icon, icon.scaled(47, 47), kSmoothingRounding).isEmpty());
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
