// Soak benchmark: repeats what a long session does (calculations on every
// estimate screen with valid, refused and invalid readings, and help screens
// opened and closed) and prints the resident memory at the start, after the
// warm-up and at the end of each kind of action, with the time per action.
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
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

namespace {

long residentKib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void settle() {
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

struct Calculation {
    platform::EntryGrid* cells;
    QList<platform::RadioGroup*> choices;
    QAbstractButton* calculate;
    QStringList valid;
    QStringList refused; // raises the warning screen
    QStringList invalid; // raises the error box
};

void fill(const Calculation& calculation, const QStringList& texts) {
    for (int row = 0; row < texts.size(); ++row)
        calculation.cells->setText(row, texts[row]);
}

// One action: what the user does, and how it should end.
struct Action {
    const char* kind;
    std::function<void()> run;
};

// Runs `actions` in turn for `cycles` rounds, returns the seconds taken.
double runCycles(const std::vector<Action>& actions, int cycles) {
    const auto start = std::chrono::steady_clock::now();
    for (int cycle = 0; cycle < cycles; ++cycle)
        for (const Action& action : actions)
            action.run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* what, const std::vector<Action>& actions, int warmUp, int cycles) {
    settle();
    const long start = residentKib();
    runCycles(actions, warmUp);
    settle();
    const long warm = residentKib();
    const double seconds = runCycles(actions, cycles);
    settle();
    const long end = residentKib();
    const double count = static_cast<double>(actions.size()) * cycles;
    std::printf("%-10s %8.0f actions  RSS start %7.1f MiB  after warm-up %7.1f MiB  end %7.1f "
                "MiB  growth after warm-up %+6ld KiB (%+.1f bytes/action)  %8.1f us/action\n",
                what, count, start / 1024.0, warm / 1024.0, end / 1024.0, end - warm,
                (end - warm) * 1024.0 / count, seconds * 1e6 / count);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int warmUp = argc > 2 ? std::atoi(argv[2]) : 200;
    const char* mode = argc > 3 ? argv[3] : "all";
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ScreenRegistry screens;

    // Every error box is answered with OK as soon as it is up.
    QTimer boxCloser;
    boxCloser.setInterval(0);
    QObject::connect(&boxCloser, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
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
    const std::vector<Calculation> calculations{
        {edge->StringGrid1,
         {edge->RadioGroup1, edge->RadioGroup2},
         edge->Button4,
         {"0.9", "0.3", "0.25"},
         {"0.9", "1", "0.25"},
         {"0.9", "0.3x", "0.25"}},
        {sa->StringGrid1,
         {sa->RadioGroup1},
         sa->Button3,
         {"0.25", "0.2"},
         {"0.25", "-1.5"},
         {"0", "0.2"}},
        {local->StringGrid1,
         {local->RadioGroup1},
         local->Button5,
         {"0.5", "0.1"},
         {"0.5", "1"},
         {"abc", "0.1"}},
    };
    for (const Calculation& calculation : calculations) {
        calculation.calculate->window()->show();
        for (auto* group : calculation.choices)
            group->item(0)->setChecked(true);
    }

    std::vector<Action> calculate;
    for (const Calculation& calculation : calculations) {
        calculate.push_back({"valid", [&calculation] {
                                 fill(calculation, calculation.valid);
                                 calculation.calculate->click();
                                 settle();
                             }});
        calculate.push_back({"refused", [&calculation] {
                                 fill(calculation, calculation.refused);
                                 calculation.calculate->click();
                                 settle();
                                 TRonchiWarningForm::instance()->Label2Click();
                                 settle();
                             }});
        calculate.push_back({"invalid", [&calculation] {
                                 fill(calculation, calculation.invalid);
                                 calculation.calculate->click(); // the box closes itself
                                 settle();
                             }});
    }

    std::vector<Action> help;
    for (const auto& screen : screens.screens())
        if (auto* form = qobject_cast<HelpForm*>(screen.get()))
            help.push_back({"help", [form] {
                                form->showScreen();
                                settle();
                                form->close();
                                settle();
                            }});

    std::printf("platform %s, %d cycles after %d warm-up cycles\n",
                qPrintable(QGuiApplication::platformName()), cycles, warmUp);
    if (std::strcmp(mode, "help") != 0)
        report("calculate", calculate, warmUp, cycles);
    if (std::strcmp(mode, "calculate") != 0)
        report("help", help, warmUp, cycles);
    return 0;
}
