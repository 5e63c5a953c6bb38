/*
 * Lays out the main menu as a table of controls and hands what is entered there to the estimates
 * and the measurement window. The constructor passes the table to FormWindow, and FormCreate()
 * fills in the starting wavelength once the controls are built. measureEntries() and
 * essentialEntries() both read the same grid and radio group at the moment of the call, so a later
 * change on the screen shows up in the next call.
 */
#include "shell/mainform.h"

#include "estimate/isolatedform.h"
#include "estimate/saform.h"
#include "estimate/turnededgeform.h"
#include "help/books.h"
#include "help/helpscreens.h"
#include "platform/localenumbers.h"

using namespace platform;

namespace shell {

namespace {

// The radio group and the grid take their items and cells from this core form, so the screen keeps
// the order the calculation expects: wavelength, spacing, F-number.
const core::Form& kEssential = core::kEssentialData;

// In the free space beside the three estimates: the measurement from a photograph.
ControlData measureButton() {
    // The estimate buttons end at 8 + 353 = 361, so this one starts 7 pixels to their right. Its
    // height of 89 runs from the top of the first, 248, to the bottom of the third, 337.
    ControlData row = button("MeasureButton", {368, 248, 113, 89}, "M E A S U R E", kBold13, 10,
                             handler(&TKestrovaMainForm::MeasureButtonClick));
    row.speaks = QStringLiteral("Measure the mirror from a photograph");
    return row;
}

// The names tie the parts together: the header's Control members use the same strings, and a help
// button names the control it explains, with the cell's row for the grid, as in row 2 for the
// F-number. Rename or reorder them together.
const ScreenData kMainMenu{
    .name = "KestrovaMainForm",
    .traits = {.caption = "         K E S T R O V A       M A I N       M E N U",
               .bounds = {0, 3, 497, 392},
               .colour = clBtnFace,
               .titleIcons = SystemMenu,
               .stayOnTop = true},
    .controls = {
        // Three lines of one instruction; the middle one, built last of the
        // three, is drawn over both neighbours where they overlap.
        boxLabel("Label1", {48, 8, 380, 20}, "        ENTER  ESSENTIAL INFORMATION         ",
                 kLime16),
        boxLabel("Label2", {48, 40, 382, 20}, "PROGRESS TO THE  SECTION  OF INTEREST", kLime16),
        boxLabel("Label3", {48, 24, 380, 20}, "             IN THE YELLOW AREAS THEN            ",
                 kLime16),
        radioGroup("RadioGroup1", {64, 80, 169, 49}, "   Position of Ronchi Grid  ",
                   kEssential.choices[0], 2, kBold11, 5),
        helpButton("Button5", {16, 96, 33, 25}, 6, opens<help::TKestrovaPositionHelpForm>,
                   {"RadioGroup1"}, "Help on grating position"),
        button("Button8", {264, 80, 177, 57}, "H E L P", kBold24, 9,
               opens<help::TKestrovaHelpForm>),
        helpButton("Button4", {16, 144, 33, 25}, 3, opens<help::TKestrovaWavelengthHelpForm>,
                   {"StringGrid1", 0}, "Help on wavelength"),
        grid("StringGrid1", {56, 144, 52, 92}, kEssential.cells, 4, "Essential data"),
        label("Label4", {128, 152, 193, 13}, "WAVELENGTH for reporting wave errors"),
        helpButton("Button1", {16, 176, 33, 25}, 0, opens<help::TKestrovaSpacingHelpForm>,
                   {"StringGrid1", 1}, "Help on grating spacing"),
        label("Label5", {128, 176, 226, 13}, "GRATING LINE PAIR spacing measured in mm."),
        helpButton("Button2", {16, 208, 33, 25}, 1, opens<help::TKestrovaFNOHelpForm>,
                   {"StringGrid1", 2}, "Help on F-number of the test beam"),
        label("Label6", {128, 208, 322, 13},
              "F:NO OF TEST BEAM. This is double the F:NO of a Concave Mirror."),
        button("Button3", {8, 248, 353, 25},
               "C O N T I N U E  Turned  Edge  Estimate                 ", kBold13, 2,
               opens<estimate::TRonchiTurnedEdgeEstimateForm>),
        button("Button6", {8, 280, 353, 25}, "C O N T I N U E  Spherical  Aberration  Estimate   ",
               kBold13, 7, opens<estimate::TRonchiSAestimateForm>),
        button("Button7", {8, 312, 353, 25},
               "C O N T I N U E   Isolated  Defect  Estimate            ", kBold13, 8,
               opens<estimate::TRonchiIsolatedEstimateForm>),
        measureButton(),
    }};

} // namespace

TKestrovaMainForm::TKestrovaMainForm() : FormWindow(kMainMenu) {}

void TKestrovaMainForm::FormCreate() {
    // The cell holds text, so the number is formatted by floatToStr() rather than written as a
    // literal. The calculation divides this entry by 1000 and works with 0.00055.
    StringGrid1->setText(0, floatToStr(0.55));
}

void TKestrovaMainForm::MeasureButtonClick() {
    measure::TKestrovaMeasureForm::instance()->showFrom(measureEntries(), this);
}

measure::MenuEntries TKestrovaMainForm::measureEntries() const {
    // The texts go over as typed, blank or unreadable ones included; nothing is converted here.
    // The side is the item's index, 0 for Inside.
    return {.wavelength = StringGrid1->text(0),
            .spacing = StringGrid1->text(1),
            .fNumber = StringGrid1->text(2),
            .side = RadioGroup1->itemIndex()};
}

core::Entries TKestrovaMainForm::essentialEntries() const {
    // The list holds the one radio group because the essential form has a single choice; its order
    // must follow that form's choices.
    return estimate::entriesOf(StringGrid1, {RadioGroup1});
}

} // namespace shell
