// What `cmake --install` puts in place for the desktop: the program, its desktop entry, its
// AppStream metainfo, its icon in the hicolor theme, its manual page, its copyright file and
// its changelog, and nothing else. The entry and the metainfo pass their validators (skipped where
// those are not installed) and name the files that are installed with them.

#include <QtTest>

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

const QString appId = QStringLiteral(KESTROVA_APP_ID);
const int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs a validator on `file`; empty when it passes without a remark matching `remark`, else
// what it printed. Hints and notes count: the files are meant to be clean.
QString validate(const QString& program, QStringList arguments, const QString& file,
                 const QRegularExpression& remark) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments << file);
    if (!process.waitForFinished(30000))
        return program + QStringLiteral(" did not finish");
    const QString output = QString::fromLocal8Bit(process.readAll());
    const bool passed = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
                        !remark.match(output).hasMatch();
    return passed ? QString() : output.isEmpty() ? program + QStringLiteral(" failed") : output;
}

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void installsExactlyTheseFiles();
    void iconHasItsSize_data();
    void iconHasItsSize();
    void desktopEntry();
    void metainfo();
    void changelog();

private:
    QString installed(const QString& relative) const { return prefix_.filePath(relative); }

    QTemporaryDir prefix_;
};

void DesktopTest::initTestCase() {
    QVERIFY(prefix_.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(KESTROVA_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(KESTROVA_BUILD_DIR),
                   QStringLiteral("--prefix"), prefix_.path()});
    QVERIFY(install.waitForFinished(60000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
}

void DesktopTest::installsExactlyTheseFiles() {
    QSet<QString> expected = {
        QStringLiteral("bin/kestrovas"),
        QStringLiteral("bin/kestrovas-measure"),
        QStringLiteral("share/applications/%1.desktop").arg(appId),
        QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId),
        QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(appId),
        QStringLiteral("share/man/man1/kestrovas.1.gz"),
        QStringLiteral("share/man/man1/kestrovas-measure.1.gz"),
        QStringLiteral("share/doc/kestrovas/copyright"),
        QStringLiteral("share/doc/kestrovas/changelog.gz"),
    };
    for (int size : iconSizes)
        expected.insert(
            QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId));

    QSet<QString> found;
    QDirIterator files(prefix_.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        found.insert(QDir(prefix_.path()).relativeFilePath(files.next()));
    QCOMPARE(found, expected);
    QVERIFY(QFileInfo(installed(QStringLiteral("bin/kestrovas"))).isExecutable());
    QVERIFY(QFileInfo(installed(QStringLiteral("bin/kestrovas-measure"))).isExecutable());
}

void DesktopTest::iconHasItsSize_data() {
    QTest::addColumn<int>("size");
    for (int size : iconSizes)
        QTest::addRow("%d", size) << size;
}

void DesktopTest::iconHasItsSize() {
    QFETCH(int, size);
    const QImage icon(
        installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId)));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    // Round: the corners are clear, the middle is drawn.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

void DesktopTest::desktopEntry() {
    const QString path = installed(QStringLiteral("share/applications/%1.desktop").arg(appId));
    QMap<QString, QString> keys;
    for (const QString& line : readText(path).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    // The command starts the installed program; the icon is the one installed.
    QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("kestrovas"));
    QCOMPARE(keys.value(QStringLiteral("Icon")), appId);
    QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));

    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (Debian package desktop-file-utils)");
    // It prints nothing for a clean file; every line it prints is an error, a warning or a hint.
    // One hint is expected: the entry names both Education and Science, for the menus that file
    // science programs under one, the other or both.
    const QString complaints = validate(
        validator, {}, path,
        QRegularExpression(QStringLiteral("^(?!.*contains more than one main category).+$"),
                           QRegularExpression::MultilineOption));
    QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
}

void DesktopTest::metainfo() {
    const QString path = installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId));
    QString id, launchable, release, screenshot;
    QXmlStreamReader xml(readText(path));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("id"))
            id = xml.readElementText();
        else if (xml.name() == QLatin1String("launchable"))
            launchable = xml.readElementText();
        else if (xml.name() == QLatin1String("release"))
            release = xml.attributes().value(QLatin1String("version")).toString();
        else if (xml.name() == QLatin1String("image"))
            screenshot = xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(id, appId);
    QCOMPARE(launchable, appId + QStringLiteral(".desktop"));
    QCOMPARE(release, QStringLiteral(KESTROVA_VERSION));
    // The screenshot is published from the repository's docs folder.
    QVERIFY2(screenshot.startsWith(QStringLiteral(KESTROVA_DOCS_URL "/")), qPrintable(screenshot));
    const QImage shot(QStringLiteral(KESTROVA_SOURCE_DIR "/docs/") +
                      screenshot.section(QLatin1Char('/'), -1));
    QVERIFY2(shot.width() >= 620 && shot.height() >= 350, qPrintable(screenshot));

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (validator.isEmpty())
        QSKIP("appstreamcli is not installed (Debian package appstream)");
    // Offline: the screenshot's address is checked for its form, not fetched.
    const QString complaints = validate(
        validator, {QStringLiteral("validate"), QStringLiteral("--no-net")}, path,
        QRegularExpression(QStringLiteral("^[EWI]: "), QRegularExpression::MultilineOption));
    QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
}

// Debian's format, which lintian reads: the first line names the package and the version, the
// last one who answers for it, with an address, and the release's date as RFC 2822 writes it,
// its weekday included.
void DesktopTest::changelog() {
    QProcess gzip;
    gzip.start(
        QStringLiteral("gzip"),
        {QStringLiteral("-dc"), installed(QStringLiteral("share/doc/kestrovas/changelog.gz"))});
    QVERIFY(gzip.waitForFinished(30000));
    QCOMPARE(gzip.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(gzip.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.size() >= 3);
    QCOMPARE(lines.first(),
             QStringLiteral("kestrovas (" KESTROVA_VERSION ") unstable; urgency=medium"));
    const QRegularExpression trailer(QStringLiteral("^ -- [^<]+ <[^@\\s>]+@[^@\\s>]+>  (.+)$"));
    const QRegularExpressionMatch match = trailer.match(lines.last());
    QVERIFY2(match.hasMatch(), qPrintable(lines.last()));
    const QDate released = QDate::fromString(QStringLiteral(KESTROVA_RELEASE_DATE), Qt::ISODate);
    QVERIFY(released.isValid());
    QCOMPARE(match.captured(1),
             QLocale::c().toString(released, QStringLiteral("ddd, dd MMM yyyy")) +
                 QStringLiteral(" 00:00:00 +0000"));
}

QTEST_GUILESS_MAIN(DesktopTest)
#include "tst_desktop.moc"
