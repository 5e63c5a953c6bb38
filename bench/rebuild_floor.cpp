// What Qt itself keeps when a window of push buttons is built, painted and destroyed again and
// again in one process: a bare program that links nothing but Qt. It is no test.
//
//   rebuild_floor [times] [own|shared]
//       builds a window of 30 push buttons of different sizes, shows it, paints it with every
//       button up and with a few held down, destroys it and lets the event loop run, `times`
//       times (default 400); prints the heap in use after each tenth of them, in KiB. With
//       `own` every button has a palette of its own, as the program's screens give their
//       controls their colours; with `shared` (the default) all take the application's.
//
// The Fusion style caches what it draws in QPixmapCache under names that hold the palette's
// cache key, and a new palette has a new key: with palettes of their own, every rebuilt window
// leaves names behind that no later painting asks for again.
#include "tests/heapinuse.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const int times = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;
    const bool ownPalettes = argc > 2 && std::strcmp(argv[2], "own") == 0;
    std::printf("%d windows of 30 buttons, %s palettes; heap in use, KiB:\n", times,
                ownPalettes ? "their own" : "the application's");
    for (int time = 1; time <= times; ++time) {
        auto window = std::make_unique<QWidget>();
        window->resize(600, 400);
        QList<QPushButton*> buttons;
        for (int i = 0; i < 30; ++i) {
            auto* button = new QPushButton(QStringLiteral("Button %1").arg(i), window.get());
            button->setGeometry(10 + i % 5 * 110, 10 + i / 5 * 60, 60 + i * 3, 24 + i % 7);
            if (ownPalettes) {
                QPalette palette = button->palette();
                palette.setColor(QPalette::Window, QColor(200, 200, i));
                button->setPalette(palette);
            }
            buttons << button;
        }
        window->show();
        QCoreApplication::processEvents();
        window->repaint();
        for (int i = 0; i < 30; i += 6) {
            buttons[i]->setDown(true);
            buttons[i]->repaint();
            buttons[i]->setDown(false);
        }
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (time % (times / 10) == 0)
            std::printf("  after %4d: %ld\n", time, fixture::heapInUse() / 1024);
    }
    return 0;
}
