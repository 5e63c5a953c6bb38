// Start-up benchmark: starts the program's screens ("app"), a bare Qt window
// ("bare") or a bare window with one line of text ("bare-text", which pays
// the one-time font set-up that any text costs), and on the first paint of the shown window prints
// the wall-clock time in nanoseconds and the peak resident memory in KiB, then ends. One binary
// serves both, so both load the same libraries.
#include "shell/screenregistry.h"
#include "shell/standaloneform.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// Reports at the first paint and ends the run.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("%lld %ld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                        usage.ru_maxrss);
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool reported_ = false;
};

} // namespace

int main(int argc, char* argv[]) {
    const char* mode = argc > 1 ? argv[1] : "app";
    QApplication application(argc, argv);
    FirstPaint watcher;
    if (std::strncmp(mode, "bare", 4) == 0) {
        QWidget window;
        if (std::strcmp(mode, "bare-text") == 0)
            new QLabel(QStringLiteral("Kestrovas"), &window);
        window.installEventFilter(&watcher);
        window.showMaximized();
        return QApplication::exec();
    }
    QApplication::setQuitOnLastWindowClosed(false);
    ScreenRegistry screens;
    TKestrovaStandaloneForm::instance()->installEventFilter(&watcher);
    TKestrovaStandaloneForm::instance()->showScreen();
    return QApplication::exec();
}
