/*
 * Describes the turned edge estimate as data: the screen's controls, and a record joining them to
 * the estimate's kind, its wording and the function that makes the form. CALCULATE runs
 * Button4Click(), which passes the grid, both radio groups and the result label to calculate().
 * The readings and W come back to surfaceInWords() to be put into a sentence.
 */
#include "estimate/turnededgeform.h"

#include "estimate/checkwords.h"
#include "estimate/estimateinfo.h"
#include "help/helpscreens.h"

#include <cmath>

using namespace platform;

namespace estimate {

namespace {

// Supplies the captions of both radio groups and the grid's cells, so the screen follows the core
// form's own order.
const core::Form& kReadings = core::kTurnedEdge.form;

// Choice list 0 is the shape and list 1 the direction, and Button4Click() passes the groups in
// that same order; swapping one without the other would mix up the two answers. Grid rows 0, 1 and
// 2 are the good fraction, the edge deformation and the reference band width, and each row's help
// button names its index. Control names must agree with the form's members.
const ScreenData kTurnedEdge{
    .name = "RonchiTurnedEdgeEstimateForm",
    .traits = {.caption = "                             T U R N E D                E D G E",
               .bounds = {235, 163, 485, 379},
               .colour = clBtnFace,
               .titleIcons = SystemMenu | Minimize,
               .stayOnTop = true},
    .controls = {
        label("Label8", {32, 8, 418, 24}, " FILL IN YELLOW DATA, THEN CALCULATE", kBold19),
        helpButton("Button5", {32, 48, 33, 25}, 6, opens<help::TKestrovaEdgeShapeForm>,
                   {"RadioGroup1"}, "Help on shape of turned edge"),
        radioGroup("RadioGroup1", {72, 40, 329, 49},
                   "         S H A P E    O F    T U R N E D     E D G E       ",
                   kReadings.choices[0], 3, kBold11, 5),
        helpButton("Button6", {32, 104, 33, 25}, 8, opens<help::TKestrovaEdgeDirectionHelpForm>,
                   {"RadioGroup2"}, "Help on direction of turned edge"),
        radioGroup("RadioGroup2", {72, 104, 329, 49},
                   "   D I R E C T I O N     O F   T U R N E D     E D G E  ", kReadings.choices[1],
                   2, kBold11, 9),
        grid("StringGrid1", {72, 160, 52, 91}, kReadings.cells, 7, "Turned edge readings"),
        helpButton("Button1", {32, 160, 33, 25}, 0, opens<help::TKestrovaGoodFractionHelpForm>,
                   {"StringGrid1", 0}, "Help on good fraction"),
        label("Label1", {144, 168, 267, 13},
              "GOOD FRACTION of surface without turned edge.  (r/R)"),
        helpButton("Button2", {32, 192, 33, 25}, 1, opens<help::TRonchiEdgeTurnAmountHelpForm>,
                   {"StringGrid1", 1}, "Help on first band edge deformation"),
        label("Label2", {144, 200, 279, 13},
              "1st  BAND -  EDGE DEFORMATION in Fractions of a band"),
        helpButton("Button3", {32, 224, 33, 25}, 2, opens<help::TRonchiReferenceBandWidthHelpForm>,
                   {"StringGrid1", 2}, "Help on reference band width"),
        label("Label3", {144, 232, 271, 13}, "REFERENCE BAND WIDTH (0-1) as fraction of Diameter"),
        label("Label7", {368, 256, 77, 13}, "  REFLECTIVE  ", kAqua),
        button("Button4", {32, 264, 153, 49}, "CALCULATE", kBold19, 3,
               handler(&TRonchiTurnedEdgeEstimateForm::Button4Click)),
        label("Label6", {200, 272, 21, 37}, "=", kEquals),
        label("Label4", {248, 272, 197, 13}, "      WAVEFRONT              SURFACE      ", kAqua),
        resultLabel("Label5", {248, 296, 198, 13}, 66, kAqua),
        // Under the result line, as on the other estimate screens: the window is taller than
        // its design for it.
        checkButton({248, 320, 72, 25}, 4),
    }};

// A sphere whose edge turns from the good fraction.
QString surfaceInWords(const core::Readings& readings, double W) {
    // The names bind by position, in the order of the grid's rows: good fraction first, then
    // deformation, then reference band width. Reordering the cells would silently put another
    // reading into the sentence.
    const auto [p1, Ko, sig] = core::cellsOf<3>(readings);
    // The direction comes from the sign of W, and the fraction is written without its sign. W =
    // -0.5 with p1 = 0.7 gives an edge turning down from 0.7 of the radius; W = 0 reads as up.
    return QStringLiteral("a sphere whose edge turns %1 from %2 of the radius")
        .arg(W < 0.0 ? QStringLiteral("down") : QStringLiteral("up"), number(std::abs(p1)));
}

} // namespace

// Button4 and Label5 here must be the names of the CALCULATE button and the result line in the
// table above; on the spherical aberration screen the button has another number. The header's
// extern declaration gives this constant external linkage, which a const at namespace scope would
// otherwise lack.
const EstimateInfo kTurnedEdgeEstimate{
    .kind = optics::turnedEdgeKind(),
    .screen = kTurnedEdge,
    .calculate = "Button4",
    .result = "Label5",
    .make = [](const EssentialEntries& essential) -> EstimateForm* {
        // Each call makes a new form; nothing here looks for one already open.
        return new TRonchiTurnedEdgeEstimateForm(essential);
    },
    .surfaceInWords = surfaceInWords,
    .marksInWords =
        "Marked: the good fraction as a circle, band 1's straight course as a dashed line and its "
        "ends as the readings put them as rings.",
    .errorInWords = "The wavefront error W, twice the surface's, is the edge's departure at the "
                    "rim from the sphere of the good zone.",
};

// The base class gets the same record that make belongs to, so the form and its description stay
// paired.
TRonchiTurnedEdgeEstimateForm::TRonchiTurnedEdgeEstimateForm(const EssentialEntries& essential)
    : EstimateForm(kTurnedEdgeEstimate, essential) {}

} // namespace estimate
