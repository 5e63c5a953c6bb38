#include "shell/mainform.h"

#include "platform/localenumbers.h"

using namespace platform;

namespace {

const Look bold19{.pixelSize = 19, .bold = true};
const Look bold13{.pixelSize = 13, .bold = true};
const Look lime{.pixelSize = 16, .bold = true, .background = clLime};

const ScreenData kMainMenu{
    .name = "KestrovaMainForm",
    .traits = {.caption = QStringLiteral("         K E S T R O V A       M A I N       M E N U"),
               .bounds = {0, 3, 497, 392},
               .colour = clBtnFace,
               .titleIcons = SystemMenu,
               .stayOnTop = true},
    .controls = {
        // Three lines of one instruction; the middle one, built last of the
        // three, is drawn over both neighbours where they overlap.
        {.name = "Label1",
         .kind = Kind::BoxLabel,
         .rect = {48, 8, 380, 20},
         .caption = QStringLiteral("        ENTER  ESSENTIAL INFORMATION         "),
         .look = lime},
        {.name = "Label2",
         .kind = Kind::BoxLabel,
         .rect = {48, 40, 382, 20},
         .caption = QStringLiteral("PROGRESS TO THE  SECTION  OF INTEREST"),
         .look = lime},
        {.name = "Label3",
         .kind = Kind::BoxLabel,
         .rect = {48, 24, 380, 20},
         .caption = QStringLiteral("             IN THE YELLOW AREAS THEN            "),
         .look = lime},
        {.name = "RadioGroup1",
         .kind = Kind::RadioGroup,
         .rect = {64, 80, 169, 49},
         .caption = QStringLiteral("   Position of Ronchi Grid  "),
         .items = {QStringLiteral("Inside"), QStringLiteral("Outside")},
         .columns = 2,
         .tab = 5},
        {.name = "Button5",
         .kind = Kind::Button,
         .rect = {16, 96, 33, 25},
         .caption = QStringLiteral("?"),
         .look = bold19,
         .tab = 6,
         .opens = "TKestrovaPositionHelpForm",
         .speaks = QStringLiteral("Help on grating position")},
        {.name = "Button8",
         .kind = Kind::Button,
         .rect = {264, 80, 177, 57},
         .caption = QStringLiteral("H E L P"),
         .look = {.pixelSize = 24, .bold = true},
         .tab = 9,
         .opens = "TKestrovaHelpForm"},
        {.name = "Button4",
         .kind = Kind::Button,
         .rect = {16, 144, 33, 25},
         .caption = QStringLiteral("?"),
         .look = bold19,
         .tab = 3,
         .opens = "TKestrovaWavelengthHelpForm",
         .speaks = QStringLiteral("Help on wavelength")},
        {.name = "StringGrid1",
         .kind = Kind::Grid,
         .rect = {56, 144, 52, 92},
         .items = {QStringLiteral("Wavelength for reporting wave errors"),
                   QStringLiteral("Grating line pair spacing in mm"),
                   QStringLiteral("F-number of test beam")},
         .rows = 3,
         .tab = 4,
         .speaks = QStringLiteral("Essential data")},
        {.name = "Label4",
         .kind = Kind::Label,
         .rect = {128, 152, 193, 13},
         .caption = QStringLiteral("WAVELENGTH for reporting wave errors")},
        {.name = "Button1",
         .kind = Kind::Button,
         .rect = {16, 176, 33, 25},
         .caption = QStringLiteral("?"),
         .look = bold19,
         .tab = 0,
         .opens = "TKestrovaSpacingHelpForm",
         .speaks = QStringLiteral("Help on grating spacing")},
        {.name = "Label5",
         .kind = Kind::Label,
         .rect = {128, 176, 226, 13},
         .caption = QStringLiteral("GRATING LINE PAIR spacing measured in mm.")},
        {.name = "Button2",
         .kind = Kind::Button,
         .rect = {16, 208, 33, 25},
         .caption = QStringLiteral("?"),
         .look = bold19,
         .tab = 1,
         .opens = "TKestrovaFNOHelpForm",
         .speaks = QStringLiteral("Help on F-number of the test beam")},
        {.name = "Label6",
         .kind = Kind::Label,
         .rect = {128, 208, 322, 13},
         .caption =
             QStringLiteral("F:NO OF TEST BEAM. This is double the F:NO of a Concave Mirror.")},
        {.name = "Button3",
         .kind = Kind::Button,
         .rect = {8, 248, 353, 25},
         .caption = QStringLiteral("C O N T I N U E  Turned  Edge  Estimate                 "),
         .look = bold13,
         .tab = 2,
         .opens = "TRonchiTurnedEdgeEstimateForm"},
        {.name = "Button6",
         .kind = Kind::Button,
         .rect = {8, 280, 353, 25},
         .caption = QStringLiteral("C O N T I N U E  Spherical  Aberration  Estimate   "),
         .look = bold13,
         .tab = 7,
         .opens = "TRonchiSAestimateForm"},
        {.name = "Button7",
         .kind = Kind::Button,
         .rect = {8, 312, 353, 25},
         .caption = QStringLiteral("C O N T I N U E   Isolated  Defect  Estimate            "),
         .look = bold13,
         .tab = 8,
         .opens = "TRonchiIsolatedEstimateForm"},
    }};

} // namespace

TKestrovaMainForm::TKestrovaMainForm() : FormWindow(kMainMenu) {}

void TKestrovaMainForm::FormCreate() {
    StringGrid1->setText(0, floatToStr(0.55));
}

QString TKestrovaMainForm::essentialCell(int row) const {
    return StringGrid1->text(row);
}

int TKestrovaMainForm::gratingPosition() const {
    return RadioGroup1->itemIndex();
}
