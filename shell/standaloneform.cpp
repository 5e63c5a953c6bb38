/*
 * Shows the introduction, with the version and the advice to read first, and ends the run when it
 * is closed. The constructor hands the table to FormWindow, and the two buttons lead to the main
 * menu and the information book. main() shows this screen first and turns off Qt's quitting on the
 * last closed window, so closeEvent() has to stop the event loop itself.
 */
#include "shell/standaloneform.h"

#include "core/version.h"
#include "help/books.h"
#include "shell/mainform.h"

#include <QCloseEvent>
#include <QCoreApplication>

using namespace platform;

namespace shell {

namespace {

// Some sentences run over two labels set 16 pixels apart: Label6 at 184 goes on in Label9 at 200,
// and Label7 at 280 in Label11 at 296. Change the wording of such a pair together. The version
// text is joined from kProgramVersion, so it follows the program's version by itself.
const ScreenData kIntroduction{
    .name = "KestrovaStandaloneForm",
    .traits = {.caption = "Kestrovas",
               .bounds = {246, 246, 737, 473},
               .colour = clAqua,
               .titleIcons = SystemMenu | Minimize,
               .maximized = true},
    .controls = {
        label("Label1", {152, 8, 437, 16}, "K E S T R O V A S    O F     W A V E     E R R O R S",
              kBold13),
        label("Label4", {320, 32, 91, 13}, QStringLiteral("Kestrovas, version ") + kProgramVersion),
        label("Label2", {288, 64, 154, 13}, "Allows quick but rough estimates"),
        label("Label3", {72, 88, 580, 13},
              "Read the information section of this program (with examples) carefully about how "
              "to apply this program",
              kBold11),
        button("Button1", {280, 120, 185, 25}, "C O N T I N U E", kBold16, 0,
               opens<TKestrovaMainForm>),
        label("Label5", {200, 160, 344, 13},
              "NOTE.  This program is an offshoot of a larger project on Ronchi Testing."),
        label("Label6", {48, 184, 620, 13},
              "Since the complete work will not be ready for ages, and no program of this type is "
              "readily available, this has been prepared because "),
        label("Label9", {168, 200, 368, 13},
              "it has immediate use during glassworking - mainly in the rough figuring process."),
        label("Label10", {32, 240, 662, 13},
              "The intention is for ESTIMATES rather than high accuracy and is NOT intended as a "
              "means of accutately assessing Paraboiloidal correction."),
        label("Label7", {64, 280, 589, 13},
              "PLEASE explore and familiarise yourself with the LIMITATIONS of this material.   "
              "It's importance accounts for the large size of "),
        label("Label11", {160, 296, 411, 13},
              "a program which is simply another weapon in the limited arsenal of the amateur "
              "optician."),
        label("Label8", {16, 344, 695, 13},
              "Amateur Opticians with limited means who work glass will be interested.    Those "
              "who  evaluate  fine naunces of the paraboloid  will be dissapointed."),
        // The way into the information book that Label3 asks the user to read, where no
        // stay-on-top screen covers it at its designed place.
        button("Button2", {520, 54, 185, 25}, "I N F O R M A T I O N", kBold16, 1,
               opens<help::TKestrovaInformationForm>),
    }};

} // namespace

TKestrovaStandaloneForm::TKestrovaStandaloneForm() : FormWindow(kIntroduction) {}

void TKestrovaStandaloneForm::closeEvent(QCloseEvent* event) {
    // The run ends at once; the other screens are not asked to close first.
    event->accept();
    // This only makes exec() in main() return 0; the window still exists while the event is
    // handled, and the screens are deleted afterwards, when main() leaves and the registry goes.
    // In Qt 6 quit() would first ask the open windows to close, and one of them could refuse.
    QCoreApplication::exit(0);
}

} // namespace shell
