// The program's command line: --help and --version answer on standard output and end the run
// without opening a window, even where no display can be reached; an unknown option is refused.

#include <QtTest>

#include <QProcess>
#include <QProcessEnvironment>

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void answersAndEnds_data();
    void answersAndEnds();
    void unknownOptionIsRefused();
};

namespace {

// Runs the program with `arguments` on the platform `platform`, with no display to reach.
struct Run {
    int exitCode = -1;
    QString out, err;
};

Run run(const QStringList& arguments, const QString& platform) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess program;
    program.setProcessEnvironment(environment);
    // Read as text: Windows ends the lines with CR LF.
    program.start(QStringLiteral(KESTROVA_PATH), arguments, QIODevice::ReadWrite | QIODevice::Text);
    Run result;
    // A program that opened its window instead of answering would still be running.
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished();
        return result;
    }
    result.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    result.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(program.readAllStandardError());
    return result;
}

} // namespace

void CommandLineTest::answersAndEnds_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("answer"); // a pattern for the whole of standard output

    const QString version = QStringLiteral("kestrovas " KESTROVA_VERSION "\n");
    const QString help =
        QStringLiteral("Usage: [^\\n]*kestrovas(\\.exe)? \\[options\\]\\n.*Ronchigram.*"
                       "-h, --help .*-v, --version .*");
    QTest::newRow("--version, offscreen")
        << QStringList{"--version"} << "offscreen" << QRegularExpression::escape(version);
    QTest::newRow("-v, offscreen")
        << QStringList{"-v"} << "offscreen" << QRegularExpression::escape(version);
    QTest::newRow("--help, offscreen") << QStringList{"--help"} << "offscreen" << help;
    // The X11 platform with no X server: creating the application would abort.
    QTest::newRow("--version, no display")
        << QStringList{"--version"} << "xcb" << QRegularExpression::escape(version);
    QTest::newRow("--help, no display") << QStringList{"--help"} << "xcb" << help;
    QTest::newRow("--help after a Qt option, no display")
        << QStringList{"-platform", "xcb", "--help"} << "xcb" << help;
}

void CommandLineTest::answersAndEnds() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, answer);

    const Run result = run(arguments, platform);
    QVERIFY2(result.exitCode != -1, "still running: it opened its window");
    QCOMPARE(result.exitCode, 0);
    const QRegularExpression pattern(QStringLiteral("^(%1)$").arg(answer),
                                     QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(pattern.match(result.out).hasMatch(), qPrintable(result.out));
}

void CommandLineTest::unknownOptionIsRefused() {
    const Run result = run({QStringLiteral("--frobnicate")}, QStringLiteral("offscreen"));
    QVERIFY2(result.exitCode != -1, "still running: it opened its window");
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("frobnicate")), qPrintable(result.err));
    QVERIFY(result.out.isEmpty());
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
