/*
 * Describes the isolated defect estimate as data: a table for its screen, and a row joining that
 * table to the defect kind, the words for its surface and a function that makes the form. The
 * form's constructor hands the same row to its base class, so row and class refer to each other.
 * Controls are tied together by name, and a name changed in the table must change in the row and
 * in the form's class too.
 */
#include "estimate/isolatedform.h"

#include "estimate/checkwords.h"
#include "estimate/estimateinfo.h"
#include "help/helpscreens.h"

#include <cmath>

using namespace platform;

namespace estimate {

namespace {

// The screen takes its choices and cells from the core's form, so what is offered here and what
// the core defines cannot drift apart.
const core::Form& kReadings = core::kIsolatedDefect.form;

// The grid's cells are told apart by index: 0 is the maximum deformation and 1 the extent. The
// help buttons and the labels beside the grid follow that order, so reordering the core's cells
// means moving them as well.
const ScreenData kIsolatedDefect{
    .name = "RonchiIsolatedEstimateForm",
    .traits = {.caption =
                   "                                I S O L A T E D              D E F E C T",
               .bounds = {306, 221, 544, 347},
               .colour = clSilver,
               .fontPixelSize = 19,
               .fontBold = true,
               .titleIcons = SystemMenu | Minimize,
               .stayOnTop = true},
    .controls = {
        label("Label2", {64, 16, 418, 24}, "FILL IN  YELLOW DATA, THEN CALCULATE", kBold19),
        radioGroup("RadioGroup1", {88, 64, 385, 49},
                   "              BAND      SHAPE       AROUND       DEFECT             ",
                   kReadings.choices[0], 2, kBold13, 2),
        helpButton("Button1", {32, 72, 33, 25}, 0, opens<help::TRonchiIsolatedDefectShapeHelpForm>,
                   {"RadioGroup1"}, "Help on band shape around defect"),
        grid("StringGrid1", {88, 128, 53, 65}, kReadings.cells, 4, "Isolated defect readings"),
        helpButton("Button4", {32, 128, 33, 25}, 3,
                   opens<help::TRonchiIsolatedMaxDeformationHelpForm>, {"StringGrid1", 0},
                   "Help on maximum deformation"),
        label("Label5", {168, 136, 225, 13}, "MAXIMUM DEFORMATION at defect in bands "),
        helpButton("Button2", {32, 160, 33, 25}, 1, opens<help::TRonchiIsolatedExtentHelpForm>,
                   {"StringGrid1", 1}, "Help on extent of defect"),
        label("Label6", {168, 168, 212, 13}, "EXTENT OF DEFECT as fraction of diameter"),
        label("Label7", {384, 192, 82, 16}, "REFLECTIVE", kAqua13),
        button("Button5", {40, 208, 161, 49}, "CALCULATE", kBold19, 5,
               handler(&TRonchiIsolatedEstimateForm::Button5Click)),
        label("Label1", {272, 208, 193, 16}, "    WAVEFRONT      SURFACE    ", kAqua13),
        label("Label4", {232, 216, 21, 37}, "=", kEquals),
        resultLabel("Label3", {272, 240, 195, 16}, 65, kAqua13),
        checkButton({272, 272, 72, 25}, 6), // under the result line
    }};

// A round hill or hollow of the extent read.
QString surfaceInWords(const core::Readings& readings, double W) {
    // The cells come in the grid's order, deformation first; only the extent is used, since the
    // sign of W decides between hill and hollow.
    const auto [K, SpanFraction] = core::cellsOf<2>(readings);
    // With W = -0.4 and an extent of 0.25 this gives "a round hollow at the centre, 0.250 of the
    // diameter wide". An error of exactly zero reads as a hill, and a negative extent loses its
    // sign.
    return QStringLiteral("a round %1 at the centre, %2 of the diameter wide")
        .arg(W < 0.0 ? QStringLiteral("hollow") : QStringLiteral("hill"),
             number(std::abs(SpanFraction)));
}

} // namespace

const EstimateInfo kIsolatedDefectEstimate{
    .kind = optics::defectKind(),
    .screen = kIsolatedDefect,
    .calculate = "Button5",
    .result = "Label3",
    .make = [](const EssentialEntries& essential) -> EstimateForm* {
        // The new form goes out as a bare pointer; nothing here keeps or deletes it.
        return new TRonchiIsolatedEstimateForm(essential);
    },
    .surfaceInWords = surfaceInWords,
    .marksInWords = "Marked: the defect's extent as a circle.",
    .errorInWords = "The wavefront error W, twice the surface's, is the hill's height above the "
                    "sphere around it, or the hollow's depth.",
};

// Passes its own row to the base class, so a form made directly and one made through the row's
// make have the same traits.
TRonchiIsolatedEstimateForm::TRonchiIsolatedEstimateForm(const EssentialEntries& essential)
    : EstimateForm(kIsolatedDefectEstimate, essential) {}

} // namespace estimate
