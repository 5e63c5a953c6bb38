// Runs the accuracy study and writes its report.
//
//   accuracy_study <docs-folder>
//
// writes <docs-folder>/accuracy.md and, in <docs-folder>/accuracy/, its figures and the full
// results as CSV.

#include "photostudy.h"
#include "report.h"
#include "study.h"

#include <QGuiApplication>

#include <clocale>
#include <cstdio>
#include <exception>

int main(int argc, char* argv[]) {
    // The figures' labels need a font database, which the offscreen platform gives without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList args = app.arguments().mid(1);
    if (args == QStringList{QStringLiteral("--calibrate")}) {
        accuracy::printCalibration();
        return 0;
    }
    if (args == QStringList{QStringLiteral("--photographs")}) {
        accuracy::printPhotos();
        return 0;
    }
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: accuracy_study <docs-folder>\n"
                             "       accuracy_study --photographs\n"
                             "       accuracy_study --calibrate\n");
        return 2;
    }
    try {
        accuracy::writeStudy(accuracy::runStudy(), args[0]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "accuracy_study: %s\n", e.what());
        return 1;
    }
    return 0;
}
