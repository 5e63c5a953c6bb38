#include "core/version.h"
#include "platform/console.h"
#include "shell/desktopidentity.h"
#include "shell/screenregistry.h"
#include "shell/standaloneform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("kestrovas"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Estimates the wave error of a telescope mirror from readings taken by "
                       "eye off a Ronchigram."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();

    // --help and --version answer before anything needs a display. The options of Qt itself
    // (-platform, -style, ...) are not known here and are left for QApplication.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    parser.parse(arguments);
    if (parser.isSet(version) || parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        const QCoreApplication console(argc, argv);
        platform::useStartingConsole();
        if (parser.isSet(version))
            parser.showVersion();
        parser.showHelp();
    }

    QApplication application(argc, argv);
    shell::identifyToDesktop();
    if (!parser.parse(QCoreApplication::arguments()))
        platform::useStartingConsole(); // for the message on an unknown option
    parser.process(application);        // ends the run with that message

    QApplication::setQuitOnLastWindowClosed(false); // only the main window's close ends the run
    shell::ScreenRegistry screens;
    shell::TKestrovaStandaloneForm::instance()->showScreen();
    return QApplication::exec();
}
