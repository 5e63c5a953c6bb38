// Start-up and click benchmark of the program; bench/run.sh runs it against
// the floor (floor.cpp, a program of its own), it is no test.
//
//   startup_bench program         starts as the program does (main.cpp)
//   startup_bench intro           shows the introduction screen alone, without
//                                 the other 22 screens and without the window
//                                 icon: what the program's start-up costs
//                                 beyond the introduction's own text is the
//                                 difference to `program`
//
// Both print, once the first frame of the shown window is painted, the
// wall-clock times of the window's mapping and of that frame, in nanoseconds
// since the epoch, and the peak resident memory in KiB, then end. The caller
// takes the time just before it starts the run.
//
//   startup_bench program-clicks  starts the program, then clicks through it
//
// It prints one line per measured click: its name and the nanoseconds from
// the click to the painted frame. For an opening that is the end of the first
// frame of the window opened; for CALCULATE, the moment the click has been
// handled and every frame it caused painted.
#include "estimate/checkform.h"
#include "estimate/turnededgeform.h"
#include "help/books.h"
#include "help/helpscreens.h"
#include "measure.h"
#include "measure/measureform.h"
#include "photo/scene.h"
#include "shell/desktopidentity.h"
#include "shell/mainform.h"
#include "shell/screenregistry.h"
#include "shell/standaloneform.h"

#include <QApplication>
#include <QImageWriter>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace estimate;
using namespace help;
using namespace shell;
using namespace bench;

namespace {

// A click on a screen's control, looked up only when clicked, so that the run
// builds no screen before the user would.
template <class T>
Step clickStep(const char* name, Measure measure, const platform::Control<T>& button,
               QWidget* window) {
    return {name, measure, window, [&button] { click(button.get()); }};
}

// A phone's photograph of the Ronchigram, 1600 x 1200, written once for the run.
QString photographFile() {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    const photo::Scene scene{.frame = {1600, 1200},
                             .centre = {820, 590},
                             .diameter = 900,
                             .bands = 80,
                             .linePairs = 4,
                             .unevenness = 0.3,
                             .blur = 2,
                             .noise = 0.03};
    if (!QImageWriter(path, "jpeg").write(photo::photograph(scene)))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return path;
}

// The program's clicks: CALCULATE with valid entries, the check window opened on
// that result, opened again until its pictures and match are painted, its
// slider moved, a photograph opened in it and blended by a page at a time;
// then the measurement window opened from the main menu, closed and opened again; then the
// heaviest help screen (the largest picture) and both books, each
// opened, closed and opened again.
std::vector<Step> programSteps() {
    auto* intro = TKestrovaStandaloneForm::instance();
    auto* menu = TKestrovaMainForm::instance();
    auto* turnedEdge = TRonchiTurnedEdgeEstimateForm::instance();
    auto* edgeShape = TKestrovaEdgeShapeForm::instance();
    auto* helpBook = TKestrovaHelpForm::instance();
    auto* informationBook = TKestrovaInformationForm::instance();
    // Built empty, as the 23 screens are; its controls are built when CHECK first opens it.
    auto* check = TKestrovaCheckForm::instance();
    // The same, built when MEASURE first opens it.
    auto* measureWindow = measure::TKestrovaMeasureForm::instance();
    const auto settled = [check] {
        return !check->matches().searching() && check->matches().EstimatePicture->upToDate() &&
               check->matches().MatchPicture->upToDate();
    };
    // The slider moved by a page, as Page Up moves it, until the picture by hand is painted.
    const auto slide = [check](const char* name) {
        return Step{name, Measure::Outcome, check,
                    [check] {
                        check->byHand().Slider->setValue(check->byHand().Slider->value() +
                                                         check->byHand().Slider->pageStep());
                    },
                    [check] { return check->matches().MatchPicture->upToDate(); }};
    };
    // The blend slider moved by a page, as Page Down moves it.
    const auto blend = [check](const char* name) {
        return Step{name, Measure::Change, check, [check] {
                        check->photograph().BlendSlider->setValue(
                            check->photograph().BlendSlider->value() -
                            check->photograph().BlendSlider->pageStep());
                    }};
    };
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
        clickStep("check-first", Measure::Opening, turnedEdge->CheckButton, check),
        closeStep(check),
        // Opened again, until both pictures and the match are painted.
        {"check-second-settled", Measure::Outcome, check,
         [turnedEdge] { click(turnedEdge->CheckButton.get()); }, settled},
        slide("check-slider-1"),
        slide("check-slider-2"),
        slide("check-slider-3"),
        {"check-photo-opened", Measure::Outcome, check,
         [check] { check->openPhotograph(photographFile()); },
         [check] { return !check->photograph().workflow().opening(); }},
        blend("check-blend-1"),
        blend("check-blend-2"),
        blend("check-blend-3"),
        closeStep(check),
        clickStep("measure-first", Measure::Opening, menu->MeasureButton, measureWindow),
        closeStep(measureWindow),
        clickStep("measure-second", Measure::Opening, menu->MeasureButton, measureWindow),
        closeStep(measureWindow),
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
    const bool known = std::strcmp(mode, "program") == 0 || std::strcmp(mode, "intro") == 0 ||
                       std::strcmp(mode, "program-clicks") == 0;
    if (!known) {
        std::fprintf(stderr, "usage: startup_bench program|intro|program-clicks\n");
        return 2;
    }
    QApplication application(argc, argv);
    FrameWatcher watcher;

    if (std::strcmp(mode, "intro") == 0) {
        TKestrovaStandaloneForm intro;
        reportFirstFrame(watcher, &intro);
        intro.showScreen();
        return QApplication::exec();
    }

    // As main() after its command line.
    identifyToDesktop();
    QApplication::setQuitOnLastWindowClosed(false);
    ScreenRegistry screens;
    auto* intro = TKestrovaStandaloneForm::instance();
    if (std::strcmp(mode, "program") == 0) {
        reportFirstFrame(watcher, intro);
        intro->showScreen();
        return QApplication::exec();
    }
    ClickRun run(watcher, programSteps());
    run.startAfterFirstFrame(intro);
    intro->showScreen();
    return QApplication::exec();
}
