/*
 * Times windows by running their paint events itself and drives scripted clicks through them.
 * FrameWatcher filters the application's events and calls a report after each painted frame; the
 * report answers false to end the watch. ClickRun takes its steps in order: next() acts and arms
 * the watcher, a frame, timeout or posted event leads to finish(), and a settling timer leads back
 * to next(). One watcher serves the run, so a single window is watched at a time.
 */
#include "measure.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <sys/resource.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KESTROVA_COUNT_CLICKS 1
#endif

#include <cstdio>

namespace bench {

namespace {

// How long the runs wait after each step, so that the window manager and the
// windows that a step uncovered are done before the next click.
constexpr int kSettleMs = 250;
// A click whose frame has not come by then is reported as -1.
constexpr int kFrameTimeoutMs = 5000;

// Outside callgrind these do nothing.
void startCounting() {
#ifdef KESTROVA_COUNT_CLICKS
    CALLGRIND_START_INSTRUMENTATION;
#endif
}

// The dump also sets callgrind's counters back to zero, so each named count starts afresh.
void stopCounting([[maybe_unused]] const char* name) {
#ifdef KESTROVA_COUNT_CLICKS
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS_AT(name);
#endif
}

} // namespace

// The system clock, unlike the steady Clock used for clicks, gives times that can be compared with
// those taken in another process.
long long wallClockNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

FrameWatcher::FrameWatcher() {
    qApp->installEventFilter(this);
}

// Replaces any earlier watch and forgets its mapping time. A null window switches the filter off,
// which is how stop() works.
void FrameWatcher::watch(QWidget* window, Report report) {
    window_ = window;
    report_ = std::move(report);
    mapped_ = 0;
}

bool FrameWatcher::eventFilter(QObject* object, QEvent* event) {
    if (!window_)
        return false;
    const QEvent::Type type = event->type();
    // Children get paint events of their own, so window() is used to find the top-level window
    // they belong to. This test comes before the running_ test because these paints arrive while
    // the native event is being run below.
    if (type == QEvent::Paint && object->isWidgetType()) {
        if (static_cast<QWidget*>(object)->window() == window_)
            painted_ = true;
        return false;
    }
    const bool framesWindow = object == window_ || object == window_->windowHandle();
    // Events nested in the one being run pass through; without running_ they would be timed as
    // frames of their own.
    if (running_ || !framesWindow ||
        (type != QEvent::Expose && type != QEvent::Paint && type != QEvent::UpdateRequest))
        return false;
    if (type == QEvent::Expose && mapped_ == 0)
        mapped_ = wallClockNow();
    painted_ = false;
    running_ = true;
    object->event(event); // paints and flushes
    running_ = false;
    if (painted_ && !report_(Clock::now()))
        stop();
    // The event has already been handled above; answering false would have Qt deliver it a second
    // time.
    return true;
}

// Sent to the native window, so Qt itself finds the widget under the point. The window must have
// been shown before, or it has no handle. A 100 x 30 button at (16, 48) is hit at (66, 63).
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

void reportFirstFrame(FrameWatcher& watcher, QWidget* window) {
    watcher.watch(window, [&watcher](Clock::time_point) {
        const long long painted = wallClockNow();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%lld %lld %ld\n", watcher.mappedAt(), painted, usage.ru_maxrss);
        std::fflush(stdout);
        // Queued because the frame may be painted before exec() runs, when a direct exit would be
        // lost.
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return false;
    });
}

Step clickStep(const char* name, Measure measure, QWidget* button, QWidget* window) {
    return {name, measure, window, [button] { click(button); }};
}

Step closeStep(QWidget* window) {
    return {nullptr, Measure::None, window, [window] { window->close(); }};
}

Step entryStep(std::function<void()> enter) {
    return {nullptr, Measure::None, nullptr, std::move(enter)};
}

ClickRun::ClickRun(FrameWatcher& watcher, std::vector<Step> steps)
    : watcher_(watcher), steps_(std::move(steps)) {
    timeout_.setSingleShot(true);
    timeout_.setInterval(kFrameTimeoutMs);
    // The watch ends first, so that a late frame cannot finish the same step twice.
    connect(&timeout_, &QTimer::timeout, this, [this] {
        watcher_.stop();
        finish(-1);
    });
}

void ClickRun::startAfterFirstFrame(QWidget* first) {
    watcher_.watch(first, [this](Clock::time_point) {
        settleThenNext();
        return false;
    });
}

void ClickRun::customEvent(QEvent*) {
    const Clock::time_point handled = Clock::now();
    watcher_.stop();
    // With no frame since the click nothing visible changed, which counts as a failure. Otherwise
    // the time runs up to this event, not to the last frame.
    finish(frames_ > 0 ? nanosecondsSince(handled) : -1);
}

void ClickRun::settleThenNext() {
    QTimer::singleShot(kSettleMs, this, [this] { next(); });
}

long long ClickRun::nanosecondsSince(Clock::time_point end) const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(end - clicked_).count();
}

void ClickRun::next() {
    if (current_ == steps_.size()) {
        QCoreApplication::exit(failed_ ? 1 : 0);
        return;
    }
    // Moved on before the step acts, so finish() finds the step under way at current_ - 1.
    const Step& step = steps_[current_++];
    switch (step.measure) {
    case Measure::None:
        step.act();
        settleThenNext();
        return;
    case Measure::Opening:
    case Measure::Outcome:
        startCounting();
        clicked_ = Clock::now();
        step.act();
        timeout_.start();
        // Watched only after the click has returned, so the frame has to come from the event loop.
        // A frame before done() holds keeps the watch and the timeout going.
        watcher_.watch(step.window, [this, &step](Clock::time_point painted) {
            if (step.done && !step.done())
                return true;
            timeout_.stop();
            finish(nanosecondsSince(painted));
            return false;
        });
        return;
    case Measure::Change:
        frames_ = 0;
        // Watched before the click, so that frames painted while it is handled count too.
        watcher_.watch(step.window, [this](Clock::time_point) {
            ++frames_;
            return true;
        });
        startCounting();
        clicked_ = Clock::now();
        step.act();
        // Below every other posted event: by the time it comes, the click has been handled.
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority - 1);
        return;
    }
}

void ClickRun::finish(long long nanoseconds) {
    // Counting stops before the printing, which would otherwise be part of the click's cost.
    stopCounting(steps_[current_ - 1].name);
    std::printf("%s %lld\n", steps_[current_ - 1].name, nanoseconds);
    std::fflush(stdout);
    failed_ = failed_ || nanoseconds < 0;
    // Going through the timer matters: finish() can run inside a report, and the watcher's stop()
    // after that report would cancel a watch set by a direct next().
    settleThenNext();
}

} // namespace bench
