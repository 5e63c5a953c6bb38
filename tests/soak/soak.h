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
    // Past this many actions, the peak resident memory may grow by `memoryGrowthKib` at most.
    // A sanitized build keeps freed memory aside on purpose: leave it unchecked there.
    int warmUp = -1;
    long memoryGrowthKib = 0;
    // Reports progress every so many actions (0: never) on standard error.
    int progressEvery = 0;
    // Where to keep the number of actions begun, written before each, so that a crash shows
    // where it came; none when empty.
    QString progressFile;
};

struct Report {
    std::optional<Finding> finding;
    int done = 0;     // actions performed
    int restarts = 0; // times the program was closed and started again
    long peakAfterWarmUpKib = 0;
    long peakAtEndKib = 0;
    // The heap in use each time the program closed, all its windows gone, and at the end.
    std::vector<long> heapAtRestartsKib;
    double seconds = 0.0;
    // What the run reached: CALCULATE's outcomes by kind, and the windows it saw shown.
    int results = 0, warnings = 0, errors = 0;
    QStringList windowsShown;
    // Files dropped on the check window: photographs opened, bad files refused.
    int photographsOpened = 0, filesRefused = 0;
};

// Starts the program as its main() does, on the platform the application runs on, performs the
// actions and checks the invariants after each. The application must exist; the program is
// started again whenever its main window closes, as a user starts it again.
Report run(const std::vector<Action>& actions, const Options& options = {});

} // namespace soak
