// Soak benchmark: repeats what a long session does (calculations on every
// estimate screen with valid, refused and invalid readings, a pasted page of
// text, and help screens opened and closed), checks that each ends as it
// should, and prints the resident memory at the start, after the warm-up and
// at the end, the time per action and the longest wait for an error box.
// Usage: soak_bench [cycles] [warm-up cycles] [help|calculate|all]
#include "estimate/isolatedform.h"
#include "estimate/saform.h"
#include "estimate/turnededgeform.h"
#include "estimate/warningform.h"
#include "help/helpform.h"
#include "shell/mainform.h"
#include "shell/screenregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace estimate;
using namespace help;
using namespace shell;

namespace {

// The second figure in statm is the resident size in pages: 1000 pages of 4096 bytes give 4000
// KiB. If the file cannot be read, the result is 0.
long residentKib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Handling one event can post others or leave a timer due, so a single pass may not be enough. It
// does not wait for events that are yet to come.
void settle() {
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// One estimate screen's controls, which it does not own, and the texts for three outcomes. main()
// fills it by position, so the order of the fields matters.
struct Calculation {
    platform::EntryGrid* cells;
    QList<platform::RadioGroup*> choices;
    QAbstractButton* calculate;
    QLabel* result;
    QStringList valid;
    QStringList refused; // raises the warning screen
    QStringList invalid; // raises the error box
};

// Writes from row 0 down and leaves rows beyond the list alone; a list shorter than the grid would
// keep text from the action before.
void fill(const Calculation& calculation, const QStringList& texts) {
    for (int row = 0; row < texts.size(); ++row)
        calculation.cells->setText(row, texts[row]);
}

using Clock = std::chrono::steady_clock;

// The error boxes seen, and the longest time from a click to its box.
struct BoxWatch {
    Clock::time_point clicked;
    // Set by runCycles() before the action runs, because the box is answered, and its wait booked
    // under this name, while the action is still going on.
    const char* kind = ""; // of the action under way
    int seen = 0;
    struct Waits {
        double longest = 0; // seconds
        double total = 0;
        int count = 0;
    };
    std::map<std::string, Waits> waits; // by kind of action
};
// Shared by click(), runCycles(), the timer that answers the boxes and the actions that check the
// count.
BoxWatch boxes;

// The time is taken first, since a box may come up and be answered before click() on the button
// returns.
void click(QAbstractButton* button) {
    boxes.clicked = Clock::now();
    button->click();
}

// Ends the whole benchmark at the first wrong outcome, so no figures are printed for actions that
// did not do their work.
[[noreturn]] void unexpected(const char* what) {
    std::fprintf(stderr, "soak: %s\n", what);
    std::exit(1);
}

// One action and its time: what the user does, checked to end as it should.
struct Action {
    // Actions may share a kind, and their times are then added up together: the three screens'
    // valid calculations give one figure.
    const char* kind;
    std::function<void()> run;
};

struct Timing {
    double seconds = 0;
    int count = 0;
};

// Goes through the whole list in order in each cycle, so the screens take turns. The warm-up
// passes no timings and is not timed.
void runCycles(const std::vector<Action>& actions, int cycles,
               std::map<std::string, Timing>* timings) {
    for (int cycle = 0; cycle < cycles; ++cycle)
        for (const Action& action : actions) {
            const auto start = Clock::now();
            boxes.kind = action.kind;
            action.run();
            if (timings) {
                Timing& timing = (*timings)[action.kind];
                // The time covers the whole action, with its settling and its checks, not the
                // click alone.
                timing.seconds += std::chrono::duration<double>(Clock::now() - start).count();
                ++timing.count;
            }
        }
}

// Memory is read only after settling, so that work still queued does not count as growth. The
// warm-up lets caches and first-use allocations fill up before the reading that growth is measured
// from.
void report(const char* what, const std::vector<Action>& actions, int warmUp, int cycles) {
    settle();
    const long start = residentKib();
    runCycles(actions, warmUp, nullptr);
    settle();
    const long warm = residentKib();
    // Drops the waits of the warm-up and of an earlier report, so the help screens do not show the
    // calculations' boxes.
    boxes.waits.clear();
    std::map<std::string, Timing> timings;
    runCycles(actions, cycles, &timings);
    settle();
    const long end = residentKib();
    // Ten actions over 2000 cycles make 20000; a growth of 200 KiB is then 200 * 1024 / 20000,
    // about 10.2 bytes an action.
    const double count = static_cast<double>(actions.size()) * cycles;
    std::printf("%-9s %7.0f actions  RSS start %6.1f MiB  after warm-up %6.1f MiB  end %6.1f MiB  "
                "growth after warm-up %+5ld KiB (%+.1f bytes/action)\n",
                what, count, start / 1024.0, warm / 1024.0, end / 1024.0, end - warm,
                (end - warm) * 1024.0 / count);
    std::printf("          time per action:");
    // An entry exists only once an action of its kind has run, so the count divided by is at least
    // 1.
    for (const auto& [kind, timing] : timings)
        std::printf("  %s %.0f us", kind.c_str(), timing.seconds * 1e6 / timing.count);
    if (!boxes.waits.empty()) {
        std::printf("\n          wait for the error box, mean and longest:");
        for (const auto& [kind, wait] : boxes.waits)
            std::printf("  %s %.1f ms, %.1f ms", kind.c_str(), wait.total / wait.count * 1e3,
                        wait.longest * 1e3);
    }
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

// Qt's offscreen platform notes on every message box that it cannot pass size
// hints on; thousands of boxes would bury the figures.
QtMessageHandler standardMessages = nullptr;

// Drops only the messages that hold this text and hands the rest to the handler that was there
// before.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("propagateSizeHints")))
        standardMessages(type, context, message);
}

int main(int argc, char* argv[]) {
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int warmUp = argc > 2 ? std::atoi(argv[2]) : 200;
    const char* mode = argc > 3 ? argv[3] : "all";
    standardMessages = qInstallMessageHandler(quietMessages);
    QApplication application(argc, argv);
    // Help screens are closed over and over; no such close may ask the application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    // Declared after the application, so destroyed before it, as widgets must be. The help actions
    // keep plain pointers to its screens, so it has to outlive them.
    ScreenRegistry screens;

    // Every error box is answered with OK as soon as it is up.
    QTimer boxCloser;
    // An interval of 0 makes the timer due on every pass of whichever event loop is running, so a
    // box that blocks in a loop of its own is answered as well.
    boxCloser.setInterval(0);
    QObject::connect(&boxCloser, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            const double wait = std::chrono::duration<double>(Clock::now() - boxes.clicked).count();
            BoxWatch::Waits& waits = boxes.waits[boxes.kind];
            waits.longest = std::max(waits.longest, wait);
            waits.total += wait;
            ++waits.count;
            ++boxes.seen;
            box->button(QMessageBox::Ok)->click();
        }
    });
    boxCloser.start();

    auto* menu = TKestrovaMainForm::instance();
    menu->showScreen();
    menu->StringGrid1->setText(1, QStringLiteral("0.2"));
    menu->StringGrid1->setText(2, QStringLiteral("10"));
    menu->RadioGroup1->item(0)->setChecked(true);

    auto* edge = TRonchiTurnedEdgeEstimateForm::instance();
    auto* sa = TRonchiSAestimateForm::instance();
    auto* local = TRonchiIsolatedEstimateForm::instance();
    // Each refused or invalid list differs from the valid one in a single text, so that text
    // decides the outcome. The actions below hold references to these elements, so the vector must
    // not change once they are built.
    const std::vector<Calculation> calculations{
        {edge->StringGrid1,
         {edge->RadioGroup1, edge->RadioGroup2},
         edge->Button4,
         edge->Label5,
         {"0.9", "0.3", "0.25"},
         {"0.9", "1", "0.25"},
         {"0.9", "0.3x", "0.25"}},
        {sa->StringGrid1,
         {sa->RadioGroup1},
         sa->Button3,
         sa->Label5,
         {"0.25", "0.2"},
         {"0.25", "-1.5"},
         {"0", "0.2"}},
        {local->StringGrid1,
         {local->RadioGroup1},
         local->Button5,
         local->Label3,
         {"0.5", "0.1"},
         {"0.5", "1"},
         {"abc", "0.1"}},
    };
    for (const Calculation& calculation : calculations) {
        calculation.calculate->window()->show();
        for (auto* group : calculation.choices)
            group->item(0)->setChecked(true);
    }
    // As much text as a cell takes, pasted.
    const QString page(32767, QLatin1Char('x'));
    auto* warning = TRonchiWarningForm::instance();

    std::vector<Action> calculate;
    for (const Calculation& calculation : calculations) {
        calculate.push_back({"valid", [&calculation] {
                                 // Emptied first, or the line left from the last cycle would pass
                                 // the check.
                                 calculation.result->clear();
                                 fill(calculation, calculation.valid);
                                 click(calculation.calculate);
                                 settle();
                                 if (calculation.result->text().trimmed().isEmpty())
                                     unexpected("no result line");
                             }});
        calculate.push_back({"refused", [&calculation, warning] {
                                 fill(calculation, calculation.refused);
                                 click(calculation.calculate);
                                 settle();
                                 if (!warning->isVisible())
                                     unexpected("no warning");
                                 // The warning screen is shared by the three calculations; one
                                 // still up from here would let the next refused check pass
                                 // without a new warning.
                                 warning->Label2Click();
                                 settle();
                             }});
        calculate.push_back({"invalid", [&calculation] {
                                 // Exactly one new box is expected: from 4 seen the count must
                                 // reach 5, and either 4 or 6 ends the run.
                                 const int seen = boxes.seen;
                                 fill(calculation, calculation.invalid);
                                 click(calculation.calculate); // the box closes itself
                                 settle();
                                 if (boxes.seen != seen + 1)
                                     unexpected("no error box");
                             }});
    }
    calculate.push_back({"pasted page", [&calculations, &page] {
                             const Calculation& calculation = calculations.back();
                             const int seen = boxes.seen;
                             // The second text is the valid one, so the page alone is to blame for
                             // the box.
                             fill(calculation, {page, "0.1"});
                             click(calculation.calculate);
                             settle();
                             if (boxes.seen != seen + 1)
                                 unexpected("no error box");
                         }});

    std::vector<Action> help;
    for (const auto& screen : screens.screens())
        if (auto* form = qobject_cast<HelpForm*>(screen.get()))
            help.push_back({"help", [form] {
                                form->showScreen();
                                settle();
                                if (!form->isVisible())
                                    unexpected("help not shown");
                                form->close();
                                settle();
                            }});

    std::printf("platform %s, %d cycles after %d warm-up cycles\n",
                qPrintable(QGuiApplication::platformName()), cycles, warmUp);
    // Each of the two words switches the other part off; any other mode runs both, the
    // calculations first.
    if (std::strcmp(mode, "help") != 0)
        report("calculate", calculate, warmUp, cycles);
    if (std::strcmp(mode, "calculate") != 0)
        report("help", help, warmUp, cycles);
    return 0;
}
