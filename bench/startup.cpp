// Start-up and click benchmark; bench/run.sh runs it, it is no test.
//
//   startup_bench program         starts the program as main.cpp does
//   startup_bench floor           starts a bare program: one maximized window
//                                 with a label and a button
//   startup_bench intro           shows the introduction screen alone, without
//                                 the other 22 screens: what the program's
//                                 start-up costs beyond the introduction's
//                                 own text is the difference to `program`
//
// All three print, once the first frame of the shown window is painted, the
// wall-clock time in nanoseconds since the epoch and the peak resident memory
// in KiB, then end. The caller takes the time just before it starts the run.
//
//   startup_bench program-clicks  starts the program, then clicks through it
//   startup_bench floor-clicks    starts the bare program, then its button
//                                 opens a second maximized window, twice
//
// Both print one line per measured click: its name and the nanoseconds from
// the click to the painted frame. For an opening that is the end of the first
// frame of the window opened; for CALCULATE, the moment the click has been
// handled and every frame it caused painted. One binary serves all modes, so
// every run loads the same libraries.
#include "estimate/turnededgeform.h"
#include "help/books.h"
#include "help/helpscreens.h"
#include "shell/mainform.h"
#include "shell/screenregistry.h"
#include "shell/standaloneform.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <sys/resource.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KESTROVA_COUNT_CLICKS 1
#endif

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace estimate;
using namespace help;
using namespace shell;

namespace {

using Clock = std::chrono::steady_clock;

// How long the runs wait after each step, so that the window manager and the
// windows that a step uncovered are done before the next click.
constexpr int kSettleMs = 250;
// A click whose frame has not come by then is reported as -1.
constexpr int kFrameTimeoutMs = 5000;

// Tells when a frame of a window has been painted and handed to the window
// system. A window paints in answer to an expose or paint event of its native
// window or to an update request of its widget; the watcher runs that event
// itself and, when the window or one of its children painted during it,
// reports the time just after it returned. It goes on watching while the
// report answers true.
class FrameWatcher : public QObject {
public:
    using Report = std::function<bool(Clock::time_point)>;

    FrameWatcher() { qApp->installEventFilter(this); }

    void watch(QWidget* window, Report report) {
        window_ = window;
        report_ = std::move(report);
    }
    void stop() { watch(nullptr, {}); }

    bool eventFilter(QObject* object, QEvent* event) override {
        if (!window_)
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::Paint && object->isWidgetType()) {
            if (static_cast<QWidget*>(object)->window() == window_)
                painted_ = true;
            return false;
        }
        const bool framesWindow = object == window_ || object == window_->windowHandle();
        if (running_ || !framesWindow ||
            (type != QEvent::Expose && type != QEvent::Paint && type != QEvent::UpdateRequest))
            return false;
        painted_ = false;
        running_ = true;
        object->event(event); // paints and flushes
        running_ = false;
        if (painted_ && !report_(Clock::now()))
            stop();
        return true;
    }

private:
    QWidget* window_ = nullptr;
    Report report_;
    bool painted_ = false;
    bool running_ = false;
};

// A left click in the middle of the widget, delivered to its native window
// as the window system delivers one.
void click(QWidget* widget) {
    QWidget* window = widget->window();
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF inWindow = widget->mapTo(window, centre);
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, inWindow, inWindow, global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, inWindow, inWindow, global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &release);
}

// Under callgrind started with --instr-atstart=no, each measured click is
// counted alone, from the click to its frame, and written out under the
// click's name. Outside callgrind these do nothing.
void startCounting() {
#ifdef KESTROVA_COUNT_CLICKS
    CALLGRIND_START_INSTRUMENTATION;
#endif
}

void stopCounting([[maybe_unused]] const char* name) {
#ifdef KESTROVA_COUNT_CLICKS
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS_AT(name);
#endif
}

// Prints the time and the peak memory at the first frame of `window`, then ends the run.
void reportFirstFrame(FrameWatcher& watcher, QWidget* window) {
    watcher.watch(window, [](Clock::time_point) {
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
        return false;
    });
}

// One step of a click run. `act` does it (a click, a close, entries); a
// measured step then waits for `window`: an opening for its first frame, a
// change until the program has handled the click and painted what it changed.
enum class Measure { None, Opening, Change };

struct Step {
    const char* name;
    Measure measure;
    QWidget* window;
    std::function<void()> act;
};

// Runs the steps one after another, each once the previous one has been
// measured and the windows have settled, prints the measured ones and ends
// the run.
class ClickRun : public QObject {
public:
    ClickRun(FrameWatcher& watcher, std::vector<Step> steps)
        : watcher_(watcher), steps_(std::move(steps)) {
        timeout_.setSingleShot(true);
        timeout_.setInterval(kFrameTimeoutMs);
        connect(&timeout_, &QTimer::timeout, this, [this] {
            watcher_.stop();
            finish(-1);
        });
    }

    // Starts once `first` has shown its first frame.
    void startAfterFirstFrame(QWidget* first) {
        watcher_.watch(first, [this](Clock::time_point) {
            settleThenNext();
            return false;
        });
    }

protected:
    // Posted after a change's click below every other posted event, the frame
    // its update request paints included: by then the click has been handled.
    void customEvent(QEvent*) override {
        const Clock::time_point handled = Clock::now();
        watcher_.stop();
        finish(frames_ > 0 ? nanosecondsSince(handled) : -1);
    }

private:
    static constexpr QEvent::Type kHandled = QEvent::User;

    void settleThenNext() {
        QTimer::singleShot(kSettleMs, this, [this] { next(); });
    }

    long long nanosecondsSince(Clock::time_point end) const {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(end - clicked_).count();
    }

    void next() {
        if (current_ == steps_.size()) {
            QCoreApplication::exit(failed_ ? 1 : 0);
            return;
        }
        const Step& step = steps_[current_++];
        switch (step.measure) {
        case Measure::None:
            step.act();
            settleThenNext();
            return;
        case Measure::Opening:
            startCounting();
            clicked_ = Clock::now();
            step.act();
            timeout_.start();
            watcher_.watch(step.window, [this](Clock::time_point painted) {
                timeout_.stop();
                finish(nanosecondsSince(painted));
                return false;
            });
            return;
        case Measure::Change:
            frames_ = 0;
            watcher_.watch(step.window, [this](Clock::time_point) {
                ++frames_;
                return true;
            });
            startCounting();
            clicked_ = Clock::now();
            step.act();
            QCoreApplication::postEvent(this, new QEvent(kHandled), Qt::LowEventPriority - 1);
            return;
        }
    }

    void finish(long long nanoseconds) {
        stopCounting(steps_[current_ - 1].name);
        std::printf("%s %lld\n", steps_[current_ - 1].name, nanoseconds);
        std::fflush(stdout);
        failed_ = failed_ || nanoseconds < 0;
        settleThenNext();
    }

    FrameWatcher& watcher_;
    std::vector<Step> steps_;
    std::size_t current_ = 0;
    QTimer timeout_;
    Clock::time_point clicked_;
    int frames_ = 0;
    bool failed_ = false;
};

// A click on `button` that is meant to open `window` or change what it shows.
Step clickStep(const char* name, Measure measure, QWidget* button, QWidget* window) {
    return {name, measure, window, [button] { click(button); }};
}

// The same for a screen's control, looked up only when clicked, so that the
// run builds no screen before the user would.
template <class T>
Step clickStep(const char* name, Measure measure, const platform::Control<T>& button,
               QWidget* window) {
    return {name, measure, window, [&button] { click(button.get()); }};
}

Step closeStep(QWidget* window) {
    return {nullptr, Measure::None, window, [window] { window->close(); }};
}

Step entryStep(std::function<void()> enter) {
    return {nullptr, Measure::None, nullptr, std::move(enter)};
}

// The bare program's window: a label and a button at fixed places.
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

// The program's clicks: CALCULATE with valid entries, then the heaviest help
// screen (the largest picture) and both books, each opened, closed and opened again.
std::vector<Step> programSteps() {
    auto* intro = TKestrovaStandaloneForm::instance();
    auto* menu = TKestrovaMainForm::instance();
    auto* turnedEdge = TRonchiTurnedEdgeEstimateForm::instance();
    auto* edgeShape = TKestrovaEdgeShapeForm::instance();
    auto* helpBook = TKestrovaHelpForm::instance();
    auto* informationBook = TKestrovaInformationForm::instance();
    return {
        clickStep("main-menu-first", Measure::Opening, intro->Button1, menu),
        entryStep([menu] {
            menu->StringGrid1->setText(1, QStringLiteral("0.2")); // grating spacing
            menu->StringGrid1->setText(2, QStringLiteral("10"));  // F-number
            menu->RadioGroup1->item(0)->click();                  // inside
        }),
        clickStep("turned-edge-first", Measure::Opening, menu->Button3, turnedEdge),
        entryStep([turnedEdge] {
            turnedEdge->RadioGroup1->item(0)->click();
            turnedEdge->RadioGroup2->item(0)->click();
            turnedEdge->StringGrid1->setText(0, QStringLiteral("0.9"));
            turnedEdge->StringGrid1->setText(1, QStringLiteral("0.3"));
            turnedEdge->StringGrid1->setText(2, QStringLiteral("0.25"));
        }),
        clickStep("calculate", Measure::Change, turnedEdge->Button4, turnedEdge),
        entryStep([turnedEdge] {
            if (!turnedEdge->Label5->text().contains(QLatin1String("-0.600"))) {
                std::fprintf(stderr, "CALCULATE showed no result: %s\n",
                             qPrintable(turnedEdge->Label5->text()));
                QCoreApplication::exit(1);
            }
        }),
        clickStep("calculate-again", Measure::Change, turnedEdge->Button4, turnedEdge),
        clickStep("edge-shape-help-first", Measure::Opening, turnedEdge->Button5, edgeShape),
        closeStep(edgeShape),
        clickStep("edge-shape-help-second", Measure::Opening, turnedEdge->Button5, edgeShape),
        closeStep(edgeShape),
        clickStep("help-book-first", Measure::Opening, menu->Button8, helpBook),
        closeStep(helpBook),
        clickStep("help-book-second", Measure::Opening, menu->Button8, helpBook),
        closeStep(helpBook),
        clickStep("information-book-first", Measure::Opening, intro->Button2, informationBook),
        closeStep(informationBook),
        clickStep("information-book-second", Measure::Opening, intro->Button2, informationBook),
        closeStep(informationBook),
    };
}

} // namespace

int main(int argc, char* argv[]) {
    const char* mode = argc > 1 ? argv[1] : "program";
    const bool known = std::strcmp(mode, "program") == 0 || std::strcmp(mode, "floor") == 0 ||
                       std::strcmp(mode, "intro") == 0 ||
                       std::strcmp(mode, "program-clicks") == 0 ||
                       std::strcmp(mode, "floor-clicks") == 0;
    if (!known) {
        std::fprintf(stderr,
                     "usage: startup_bench program|floor|intro|program-clicks|floor-clicks\n");
        return 2;
    }
    const bool clicks = std::strstr(mode, "-clicks") != nullptr;
    QApplication application(argc, argv);
    FrameWatcher watcher;

    if (std::strncmp(mode, "floor", 5) == 0) {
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
        ClickRun run(watcher,
                     {clickStep("window-first", Measure::Opening, window.button(), &second),
                      closeStep(&second),
                      clickStep("window-second", Measure::Opening, window.button(), &second),
                      closeStep(&second)});
        run.startAfterFirstFrame(&window);
        window.showMaximized();
        return QApplication::exec();
    }

    if (std::strcmp(mode, "intro") == 0) {
        TKestrovaStandaloneForm intro;
        reportFirstFrame(watcher, &intro);
        intro.showScreen();
        return QApplication::exec();
    }

    QApplication::setQuitOnLastWindowClosed(false);
    ScreenRegistry screens;
    auto* intro = TKestrovaStandaloneForm::instance();
    if (!clicks) {
        reportFirstFrame(watcher, intro);
        intro->showScreen();
        return QApplication::exec();
    }
    ClickRun run(watcher, programSteps());
    run.startAfterFirstFrame(intro);
    intro->showScreen();
    return QApplication::exec();
}
