// The help pictures: every picture of the table exists as a 1-bit file of its size, the
// folder holds nothing else, and each file is exactly what the picture generator draws today.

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

// The path is a macro fixed when the test is built, so the tests read the picture files on disk,
// not copies compiled into the program.
const QDir picturesDir(QStringLiteral(PICTURES_DIR));

// Gives bare names without their folder, so that the sets from two different folders compare
// directly. Subfolders are not entered.
QSet<QString> pngsIn(const QDir& dir) {
    const QStringList names = dir.entryList({"*.png"}, QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void pictureHasItsSizeInOneBit_data();
    void pictureHasItsSizeInOneBit();
    void folderHoldsExactlyTheTablesFiles();
    void generatorReproducesEveryFileByteForByte();
};

void TestPictures::pictureHasItsSizeInOneBit_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    // newRow() takes a zero-terminated name, so the table's file names must end in a zero; the
    // column's text is built from the stated length instead.
    for (const pictures::Picture& picture : pictures::table)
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
    QCOMPARE(image.depth(), 1);
    // The pixels of a 1-bit image are indexes into this table, so checking its entries covers
    // every pixel.
    for (QRgb colour : image.colorTable())
        QVERIFY(colour == qRgb(0, 0, 0) || colour == qRgb(255, 255, 255));
    // Both colours are used: a picture, not a blank.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // Only black and white are left by now, so any threshold between 0 and 255 would separate
    // them.
    int white = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            white += grey.pixelColor(x, y).value() > 127;
    // A count of 0 is an all-black picture and a count of width times height an all-white one;
    // both fail.
    QVERIFY(white > 0 && white < size.width() * size.height());
}

void TestPictures::folderHoldsExactlyTheTablesFiles() {
    QSet<QString> tableFiles;
    for (const auto& picture : pictures::table)
        tableFiles.insert(QString::fromUtf8(picture.file.data(), int(picture.file.size())));
    QCOMPARE(tableFiles.size(), int(std::size(pictures::table))); // no file is listed twice
    QCOMPARE(pngsIn(picturesDir), tableFiles);
}

// Runs the generator into a temporary folder, which is deleted with its files when the test
// returns, and leaves the picture folder untouched.
void TestPictures::generatorReproducesEveryFileByteForByte() {
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess generator;
    generator.start(QStringLiteral(PICTUREGEN_PATH), {out.path()});
    // Also false if the generator could not be started, or is still running after 60 seconds.
    QVERIFY(generator.waitForFinished(60000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(generator.exitCode(), 0);

    const QDir regenerated(out.path());
    // With equal sets of names, the loop below can walk one folder and still cover both.
    QCOMPARE(pngsIn(regenerated), pngsIn(picturesDir));
    for (const QString& name : pngsIn(picturesDir)) {
        QFile committed(picturesDir.filePath(name)), fresh(regenerated.filePath(name));
        QVERIFY(committed.open(QIODevice::ReadOnly) && fresh.open(QIODevice::ReadOnly));
        // Compares bytes, not pixels: a file that looks the same but was compressed differently
        // fails too.
        QVERIFY2(committed.readAll() == fresh.readAll(), qPrintable(name + " differs"));
    }
}

// QImage loads and converts without a GUI application, so this test needs no display.
QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
