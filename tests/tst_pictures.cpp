// The help pictures: every picture a screen names exists as a 1-bit file of its screen's size,
// is embedded, and is exactly what the picture generator draws today.

#include "picture_table.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

const QDir picturesDir(QStringLiteral(PICTURES_DIR));

QString fileFor(const char* screen, const char* control) {
    const std::string_view file = kestrova::pictureFile(screen, control);
    return QString::fromUtf8(file.data(), int(file.size()));
}

QSet<QString> pngsIn(const QDir& dir) {
    const QStringList names = dir.entryList({"*.png"}, QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void pictureHasItsScreensSizeInOneBit_data();
    void pictureHasItsScreensSizeInOneBit();
    void folderHoldsExactlyTheTablesFiles();
    void generatorReproducesEveryFileByteForByte();
};

void TestPictures::pictureHasItsScreensSizeInOneBit_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QSize>("size");
    const struct {
        const char* screen;
        const char* control;
        int width, height;
    } uses[] = {
        {"TKestrovaPositionHelpForm", "Image1", 649, 138},
        {"TKestrovaSpacingHelpForm", "Image1", 278, 157},
        {"TKestrovaFNOHelpForm", "Image1", 433, 405},
        {"TKestrovaEdgeShapeForm", "Image1", 704, 392},
        {"TKestrovaEdgeDirectionHelpForm", "Image1", 350, 175},
        {"TKestrovaEdgeDirectionHelpForm", "Image2", 176, 170},
        {"TKestrovaGoodFractionHelpForm", "Image1", 285, 346},
        {"TRonchiEdgeTurnAmountHelpForm", "Image1", 226, 276},
        {"TRonchiEdgeTurnAmountHelpForm", "Image2", 340, 166},
        {"TRonchiReferenceBandWidthHelpForm", "Image1", 219, 244},
        {"TRonchiReferenceBandWidthHelpForm", "Image2", 226, 276},
        {"TRonchiSAdirectionHelpForm", "Image1", 277, 129},
        {"TRonchiCentreSpanHelpForm", "Image1", 222, 219},
        {"TRonchiSABendAmountHelpForm", "Image1", 226, 283},
        {"TRonchiIsolatedDefectShapeHelpForm", "Image1", 307, 143},
        {"TRonchiIsolatedMaxDeformationHelpForm", "Image1", 263, 338},
        {"TRonchiIsolatedExtentHelpForm", "Image1", 230, 270},
        {"TKestrovaHelpForm", "Image6", 542, 65},
        {"TKestrovaHelpForm", "Image7", 297, 145},
        {"TKestrovaHelpForm", "Image1", 351, 419},
        {"TKestrovaHelpForm", "Image2", 482, 88},
        {"TKestrovaHelpForm", "Image3", 311, 99},
        {"TKestrovaHelpForm", "Image4", 295, 126},
        {"TKestrovaHelpForm", "Image5", 360, 95},
        {"TKestrovaHelpForm", "Image8", 639, 156},
        {"TKestrovaHelpForm", "Image9", 418, 185},
        {"TKestrovaInformationForm", "Image1", 226, 283},
        {"TKestrovaInformationForm", "Image2", 222, 219},
        {"TKestrovaInformationForm", "Image3", 226, 276},
        {"TKestrovaInformationForm", "Image4", 222, 218},
    };
    for (const auto& use : uses)
        QTest::addRow("%s %s", use.screen, use.control)
            << use.screen << use.control << QSize(use.width, use.height);
}

void TestPictures::pictureHasItsScreensSizeInOneBit() {
    QFETCH(QString, screen);
    QFETCH(QString, control);
    QFETCH(QSize, size);

    const QString file = fileFor(screen.toUtf8().constData(), control.toUtf8().constData());
    QVERIFY2(!file.isEmpty(), "the table names no picture for this control");
    QImage image;
    QVERIFY2(image.load(picturesDir.filePath(file)), qPrintable(file));
    QCOMPARE(image.size(), size);
    QCOMPARE(image.depth(), 1);
    for (QRgb colour : image.colorTable())
        QVERIFY(colour == qRgb(0, 0, 0) || colour == qRgb(255, 255, 255));
    // Both colours are used: a picture, not a blank.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    int white = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            white += grey.pixelColor(x, y).value() > 127;
    QVERIFY(white > 0 && white < size.width() * size.height());
}

void TestPictures::folderHoldsExactlyTheTablesFiles() {
    QSet<QString> tableFiles;
    for (const auto& use : kestrova::pictureTable)
        tableFiles.insert(QString::fromUtf8(use.file.data(), int(use.file.size())));
    QCOMPARE(tableFiles.size(), 27);
    QCOMPARE(pngsIn(picturesDir), tableFiles);
}

void TestPictures::generatorReproducesEveryFileByteForByte() {
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess generator;
    generator.start(QStringLiteral(PICTUREGEN_PATH), {out.path()});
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
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
