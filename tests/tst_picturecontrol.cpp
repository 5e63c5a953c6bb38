// The picture control on a screen of twice the density: it draws the picture's twice-resolution
// bitmap at the picture's own size on screen, from the control's top-left corner, clipped by the
// control as at the normal density.

#include "platform/picture.h"

#include <QApplication>
#include <QtTest>

class PictureControlTest : public QObject {
    Q_OBJECT
private slots:
    void drawsTheTwiceResolutionBitmap_data();
    void drawsTheTwiceResolutionBitmap();
};

void PictureControlTest::drawsTheTwiceResolutionBitmap_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QRect>("frame");
    // grating-spacing-periods.png is 278 x 157.
    const QString file = QStringLiteral("grating-spacing-periods.png");
    QTest::newRow("frame of the picture's size") << file << QRect(10, 20, 278, 157);
    QTest::newRow("frame smaller: clipped") << file << QRect(30, 5, 120, 61);
    QTest::newRow("frame larger: drawn at its size") << file << QRect(0, 0, 300, 170);
}

void PictureControlTest::drawsTheTwiceResolutionBitmap() {
    QFETCH(QString, file);
    QFETCH(QRect, frame);

    QWidget screen;
    screen.resize(400, 300);
    platform::Picture picture(&screen, "Image1", frame, QStringLiteral(":/pictures/") + file);
    QCOMPARE(picture.devicePixelRatioF(), 2.0);

    const QImage once(QStringLiteral(":/pictures/") + file);
    const QString twiceName = QString(file).replace(QLatin1String(".png"), QLatin1String("@2x"));
    const QImage twice = QImage(QStringLiteral(":/pictures/%1.png").arg(twiceName))
                             .convertToFormat(QImage::Format_RGB32);
    QVERIFY(!once.isNull() && twice.size() == once.size() * 2);

    QCOMPARE(picture.geometry(), frame);
    QCOMPARE(picture.pixmap().devicePixelRatio(), 2.0);
    QCOMPARE(picture.pixmap().deviceIndependentSize(), QSizeF(once.size()));

    const QImage drawn = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), frame.size() * 2);
    // Where the picture lies, every device pixel is the twice-resolution bitmap's own.
    const QRect covered(QPoint(0, 0), frame.size().boundedTo(once.size()) * 2);
    QCOMPARE(drawn.copy(covered), twice.copy(covered));
}

int main(int argc, char* argv[]) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    PictureControlTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_picturecontrol.moc"
