#pragma once

// The program used as a hurried or curious person uses it: a long seeded run of random actions
// on whatever windows are up (clicks anywhere, keys, texts typed and pasted into any cell, the
// slider dragged, windows closed, the whole program closed and started again), with the program's
// invariants checked after every action.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace soak {

enum class Kind {
    Click, // anywhere on a widget that takes the mouse
    Key,   // a key to the focus
    Type,  // a text typed into a cell or an entry
    Paste, // a text pasted there, what no keyboard types included
    Fill,  // every cell of a grid typed into with a likely reading, as a tester fills a screen
    Slide, // a slider dragged to a position
    Close, // a window's close box
    Drop,  // a file dragged from a file manager onto a window: a photograph or a bad file
    Wait,  // the user looks: work on other threads ends and is shown
};

// What to do, not where: `a` and `b` pick the target and the text or key among those there are
// when the action comes, so that a run replays from its actions alone.
struct Action {
    Kind kind = Kind::Wait;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    bool operator==(const Action&) const = default;
};

// "click 17 4", one action a line, and back; none for a line that is not one.
QString toText(const Action& action);
std::optional<Action> fromText(const QString& line);

// `count` actions drawn from `seed`, the kinds in the proportions a session has them.
std::vector<Action> generate(std::uint64_t seed, int count);

struct Finding {
    int action = -1; // the index of the action after which the invariant broke
    QString what;
};

struct Options {
    // The action this program life begins with: the one after that which closed the last.
    int first = 0;
    // Once this life has performed `warmUp` actions, the heap in use at a quiet moment (after
    // the user has waited) may grow by `memoryGrowthKib` at most over the most it was at such
    // moments before. A sanitized build keeps freed memory aside on purpose: leave it unchecked
    // there.
    int warmUp = -1;
    long memoryGrowthKib = 0;
    // Reports progress every so many actions (0: never) on standard error.
    int progressEvery = 0;
    // Where to keep the number of actions begun, counted from the run's first, written before
    // each, so that a crash shows where it came; none when empty.
    QString progressFile;
    // Where the photograph and the bad files to drop are written once for the whole run; a
    // folder of this life's own when empty.
    QString filesFolder;
};

// One program life: from its start to its main window's close, or to the end of the actions.
struct Report {
    std::optional<Finding> finding;
    int next = 0;                // the first action not performed
    bool closed = false;         // the user closed the program before the actions ran out
    int done = 0;                // actions performed
    long peakAfterWarmUpKib = 0; // the peak resident memory as the warm-up ended
    long peakAtEndKib = 0;
    // The most heap in use at a quiet moment in the warm-up, and after it.
    long quietHeapInWarmUpKib = 0;
    long quietHeapAfterWarmUpKib = 0;
    // The heap in use once every window of the program has gone, as it ends.
    long heapAtCloseKib = 0;
    double seconds = 0.0;
    // What the life reached: CALCULATE's outcomes by kind, and the windows it saw shown.
    int results = 0, warnings = 0, errors = 0;
    QStringList windowsShown;
    // Files dropped on the check window: photographs opened, bad files refused.
    int photographsOpened = 0, filesRefused = 0;
    // What the measurement window showed of a photograph: mirrors measured, and photographs it
    // could not measure or set-ups it refused.
    int mirrorsMeasured = 0, notMeasured = 0;
};

// A report as JSON, and back: a life's report goes to the run that started it.
QString toText(const Report& report);
std::optional<Report> reportFromText(const QString& text);

// Starts the program as its main() does, on the platform the application runs on, performs the
// actions from `options.first` and checks the invariants after each, until the program's main
// window closes or the actions end. The application must exist. A user who closes the program
// starts it again as a new process, with everything built anew; so does the soak, which runs
// each life in a process of its own.
Report run(const std::vector<Action>& actions, const Options& options = {});

} // namespace soak
