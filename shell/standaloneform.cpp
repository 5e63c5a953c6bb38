#include "shell/standaloneform.h"

#include "core/version.h"

#include <QCloseEvent>
#include <QCoreApplication>

using namespace platform;

namespace {

const Look bold16{.pixelSize = 16, .bold = true};

const ScreenData kIntroduction{
    .name = "KestrovaStandaloneForm",
    .traits = {.caption = QStringLiteral("Kestrovas"),
               .bounds = {246, 246, 737, 473},
               .colour = clAqua,
               .titleIcons = SystemMenu | Minimize,
               .maximized = true},
    .controls = {
        {.name = "Label1",
         .kind = Kind::Label,
         .rect = {152, 8, 437, 16},
         .caption = QStringLiteral("K E S T R O V A S    O F     W A V E     E R R O R S"),
         .look = {.pixelSize = 13, .bold = true}},
        {.name = "Label4",
         .kind = Kind::Label,
         .rect = {320, 32, 91, 13},
         .caption = QStringLiteral("Kestrovas, version ") + QLatin1String(kProgramVersion)},
        {.name = "Label2",
         .kind = Kind::Label,
         .rect = {288, 64, 154, 13},
         .caption = QStringLiteral("Allows quick but rough estimates")},
        {.name = "Label3",
         .kind = Kind::Label,
         .rect = {72, 88, 580, 13},
         .caption = QStringLiteral("Read the information section of this program (with examples) "
                                   "carefully about how to apply this program"),
         .look = {.bold = true}},
        {.name = "Button1",
         .kind = Kind::Button,
         .rect = {280, 120, 185, 25},
         .caption = QStringLiteral("C O N T I N U E"),
         .look = bold16,
         .tab = 0,
         .opens = "TKestrovaMainForm"},
        {.name = "Label5",
         .kind = Kind::Label,
         .rect = {200, 160, 344, 13},
         .caption = QStringLiteral(
             "NOTE.  This program is an offshoot of a larger project on Ronchi Testing.")},
        {.name = "Label6",
         .kind = Kind::Label,
         .rect = {48, 184, 620, 13},
         .caption = QStringLiteral("Since the complete work will not be ready for ages, and no "
                                   "program of this type is readily available, this has been "
                                   "prepared because ")},
        {.name = "Label9",
         .kind = Kind::Label,
         .rect = {168, 200, 368, 13},
         .caption = QStringLiteral("it has immediate use during glassworking - mainly in the "
                                   "rough figuring process.")},
        {.name = "Label10",
         .kind = Kind::Label,
         .rect = {32, 240, 662, 13},
         .caption = QStringLiteral("The intention is for ESTIMATES rather than high accuracy and "
                                   "is NOT intended as a means of accutately assessing "
                                   "Paraboiloidal correction.")},
        {.name = "Label7",
         .kind = Kind::Label,
         .rect = {64, 280, 589, 13},
         .caption = QStringLiteral("PLEASE explore and familiarise yourself with the LIMITATIONS "
                                   "of this material.   It's importance accounts for the large "
                                   "size of ")},
        {.name = "Label11",
         .kind = Kind::Label,
         .rect = {160, 296, 411, 13},
         .caption = QStringLiteral("a program which is simply another weapon in the limited "
                                   "arsenal of the amateur optician.")},
        {.name = "Label8",
         .kind = Kind::Label,
         .rect = {16, 344, 695, 13},
         .caption = QStringLiteral("Amateur Opticians with limited means who work glass will be "
                                   "interested.    Those who  evaluate  fine naunces of the "
                                   "paraboloid  will be dissapointed.")},
        // The way into the information book that the text above asks the user to read.
        {.name = "Button2",
         .kind = Kind::Button,
         .rect = {280, 384, 185, 25},
         .caption = QStringLiteral("I N F O R M A T I O N"),
         .look = bold16,
         .tab = 1,
         .opens = "TKestrovaInformationForm"},
    }};

} // namespace

TKestrovaStandaloneForm::TKestrovaStandaloneForm() : FormWindow(kIntroduction) {}

void TKestrovaStandaloneForm::closeEvent(QCloseEvent* event) {
    // The run ends at once; the other screens are not asked to close first.
    event->accept();
    QCoreApplication::exit(0);
}
