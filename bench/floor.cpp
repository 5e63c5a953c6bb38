// The start-up benchmark's floor, a program of its own that links nothing but
// Qt: one maximized window with a label and a button. bench/run.sh runs it
// against the program; it is no test.
//
//   startup_floor          shows its window and prints, once the first frame
//                          is painted, the times of the mapping and of that
//                          frame (nanoseconds since the epoch) and the peak
//                          resident memory in KiB, then ends
//   startup_floor clicks   shows its window, then its button opens a second
//                          maximized window, twice; prints one line per
//                          opening: its name and the nanoseconds from the
//                          click to the painted frame
#include "measure.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <cstring>

using namespace bench;

namespace {

// The bare window: a label and a button at fixed places.
class BareWindow : public QWidget {
public:
    BareWindow() {
        label_.move(16, 16);
        button_.move(16, 48);
        button_.adjustSize();
    }
    QPushButton* button() { return &button_; }

private:
    QLabel label_{QStringLiteral("Kestrovas"), this};
    QPushButton button_{QStringLiteral("Open"), this};
};

} // namespace

int main(int argc, char* argv[]) {
    const bool clicks = argc > 1 && std::strcmp(argv[1], "clicks") == 0;
    if (argc > 1 && !clicks) {
        std::fprintf(stderr, "usage: startup_floor [clicks]\n");
        return 2;
    }
    QApplication application(argc, argv);
    FrameWatcher watcher;
    BareWindow window;
    if (!clicks) {
        reportFirstFrame(watcher, &window);
        window.showMaximized();
        return QApplication::exec();
    }
    // The second window exists hidden from the start, as the program's screens do.
    BareWindow second;
    QObject::connect(window.button(), &QPushButton::clicked, &second,
                     [&second] { second.showMaximized(); });
    ClickRun run(watcher, {clickStep("window-first", Measure::Opening, window.button(), &second),
                           closeStep(&second),
                           clickStep("window-second", Measure::Opening, window.button(), &second),
                           closeStep(&second)});
    run.startAfterFirstFrame(&window);
    window.showMaximized();
    return QApplication::exec();
}
