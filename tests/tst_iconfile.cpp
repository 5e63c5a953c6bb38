// The Windows icon written when building (desktop/iconfile.cpp): read back as an .ico, it holds
// each of its sizes once, with the pixels of the PNG it was made from.

#include <QtTest>

#include <QImageReader>

class IconFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void holdsEachSize_data();
    void holdsEachSize();

private:
    QList<QImage> entries_;
};

void IconFileTest::initTestCase() {
    QImageReader reader(QStringLiteral(KESTROVA_WINDOWS_ICON), "ico");
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage entry = reader.read();
        QVERIFY2(!entry.isNull(), qPrintable(reader.errorString()));
        entries_ << entry;
    }
}

void IconFileTest::holdsEachSize_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

void IconFileTest::holdsEachSize() {
    QFETCH(int, size);
    QList<QImage> ofSize;
    for (const QImage& entry : std::as_const(entries_))
        if (entry.size() == QSize(size, size))
            ofSize << entry;
    QCOMPARE(ofSize.size(), 1);

    const QImage png(QStringLiteral(KESTROVA_ICONS_DIR "/kestrovas-%1.png").arg(size));
    QVERIFY(!png.isNull());
    QCOMPARE(ofSize.first().convertToFormat(QImage::Format_ARGB32),
             png.convertToFormat(QImage::Format_ARGB32));
}

QTEST_GUILESS_MAIN(IconFileTest)
#include "tst_iconfile.moc"
