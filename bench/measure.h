// What the start-up benchmark's two programs, the program's own (startup.cpp)
// and the bare floor (floor.cpp), measure with: when a window is mapped and
// painted, clicks delivered as the window system delivers them, and runs of
// measured clicks. Plain Qt, so that the floor links nothing of the program.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

class QWidget;

namespace bench {

using Clock = std::chrono::steady_clock;

// Tells when a window is mapped and when a frame of it has been painted and
// handed to the window system. The window system exposes a window once it is
// mapped (on X after the window manager has put it in its frame); that first
// expose is the mapping. A window paints in answer to an expose or paint event
// of its native window or to an update request of its widget; the watcher runs
// that event itself and, when the window or one of its children painted during
// it, reports the time just after it returned. It goes on watching while the
// report answers true.
class FrameWatcher : public QObject {
public:
    using Report = std::function<bool(Clock::time_point)>;

    FrameWatcher();

    void watch(QWidget* window, Report report);
    void stop() { watch(nullptr, {}); }
    // The wall-clock time of the watched window's first expose since watch(),
    // in nanoseconds since the epoch; 0 while it has had none.
    long long mappedAt() const { return mapped_; }

    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QWidget* window_ = nullptr;
    Report report_;
    long long mapped_ = 0;
    bool painted_ = false;
    bool running_ = false;
};

// The wall-clock time now, in nanoseconds since the epoch.
long long wallClockNow();

// A left click in the middle of the widget, delivered to its native window
// as the window system delivers one.
void click(QWidget* widget);

// Prints the times of the mapping and of the first frame of `window` (in
// nanoseconds since the epoch) and the peak memory (KiB) at that frame, then
// ends the run.
void reportFirstFrame(FrameWatcher& watcher, QWidget* window);

// One step of a click run. `act` does it (a click, a close, entries); a
// measured step then waits for `window`: an opening for its first frame, a
// change until the program has handled the click and painted what it changed,
// an outcome for the first frame painted once `done` holds (work that ends on
// another thread and is painted when it does).
enum class Measure { None, Opening, Change, Outcome };

struct Step {
    const char* name;
    Measure measure;
    QWidget* window;
    std::function<void()> act;
    std::function<bool()> done = {};
};

// A click on `button` that is meant to open `window` or change what it shows.
Step clickStep(const char* name, Measure measure, QWidget* button, QWidget* window);
Step closeStep(QWidget* window);
Step entryStep(std::function<void()> enter);

// Runs the steps one after another, each once the previous one has been
// measured and the windows have settled, prints the measured ones (name and
// nanoseconds from the click to the painted frame, -1 when none came) and
// ends the run. Under callgrind started with --instr-atstart=no, each
// measured click is counted alone and written out under its name.
class ClickRun : public QObject {
public:
    ClickRun(FrameWatcher& watcher, std::vector<Step> steps);

    // Starts once `first` has shown its first frame.
    void startAfterFirstFrame(QWidget* first);

protected:
    // Posted after a change's click below every other posted event, the frame
    // its update request paints included: by then the click has been handled.
    void customEvent(QEvent*) override;

private:
    void settleThenNext();
    long long nanosecondsSince(Clock::time_point end) const;
    void next();
    void finish(long long nanoseconds);

    FrameWatcher& watcher_;
    std::vector<Step> steps_;
    std::size_t current_ = 0;
    QTimer timeout_;
    Clock::time_point clicked_;
    int frames_ = 0;
    bool failed_ = false;
};

} // namespace bench
