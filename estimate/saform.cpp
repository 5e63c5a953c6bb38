/*
 * Describes the spherical aberration estimate as data: a table of controls for the screen and a
 * record that ties the screen to its kind, its wording and the function that makes the form.
 * CALCULATE runs Button3Click(), which hands the grid, the radio group and the result label to
 * calculate().
 */
#include "estimate/saform.h"

#include "estimate/checkwords.h"
#include "estimate/estimateinfo.h"
#include "help/helpscreens.h"

#include <cmath>

using namespace platform;

namespace estimate {

namespace {

// The choices and cells on the screen come from the core form, so the captions and entry cells are
// not listed a second time here.
const core::Form& kReadings = core::kSphericalAberration.form;

// The control names are repeated as strings in the form's Control members, in the help buttons'
// targets and in the estimate record below, so a rename must be made in all of them. The grid's
// row 0 is the reference band width and row 1 the first band's deformation; the help buttons point
// at the rows by these indices.
const ScreenData kSphericalAberration{
    .name = "RonchiSAestimateForm",
    .traits = {.caption =
                   "                     S P H E R I C A L               A B E R R A T I O N",
               .bounds = {270, 191, 519, 347},
               .colour = clBtnFace,
               .titleIcons = SystemMenu | Minimize,
               .stayOnTop = true},
    .controls = {
        label("Label7", {104, 8, 340, 24}, "ONE BAND SHOULD BE CENTRED ", kLime19),
        label("Label1", {64, 40, 424, 24}, " FILL IN YELLOW DATA, THEN CALCULATE ", kBold19),
        radioGroup("RadioGroup1", {72, 80, 297, 57},
                   "   O V E R A L L    S H A P E    O F    B A N D S   ", kReadings.choices[0], 2,
                   kBold11, 2),
        helpButton("Button1", {32, 96, 33, 25}, 0, opens<help::TRonchiSAdirectionHelpForm>,
                   {"RadioGroup1"}, "Help on overall shape of bands"),
        grid("StringGrid1", {72, 152, 53, 64}, kReadings.cells, 3, "Spherical aberration readings"),
        helpButton("Button4", {32, 152, 33, 25}, 6, opens<help::TRonchiCentreSpanHelpForm>,
                   {"StringGrid1", 0}, "Help on reference band width"),
        label("Label6", {136, 160, 272, 13}, "REFERENCE BAND WIDTH (0-1) as fraction of diameter."),
        helpButton("Button2", {32, 184, 33, 25}, 1, opens<help::TRonchiSABendAmountHelpForm>,
                   {"StringGrid1", 1}, "Help on first band deformation"),
        label("Label3", {136, 192, 267, 13}, "1 st BAND DEFORMATION as fraction of band 0-1 span"),
        label("Label8", {392, 224, 68, 13}, " REFLECTIVE", kAqua),
        button("Button3", {32, 232, 161, 49}, "CALCULATE", kBold19, 4,
               handler(&TRonchiSAestimateForm::Button3Click)),
        label("Label2", {232, 240, 21, 37}, "=", kEquals),
        label("Label4", {288, 240, 173, 13}, "    WAVEFRONT          SURFACE    ", kAqua),
        resultLabel("Label5", {288, 264, 174, 13}, 58, kAqua),
        checkButton({288, 288, 72, 25}, 5), // under the result line
    }};

// Both arguments go unused: the words are the same for either sign of the error. They remain in
// the signature because the record's other users of this field, such as the turned edge, need
// them.
QString surfaceInWords(const core::Readings&, double) {
    return QStringLiteral("a conic departing from the sphere at the edge");
}

} // namespace

const EstimateInfo kSphericalAberrationEstimate{
    .kind = optics::aberrationKind(),
    .screen = kSphericalAberration,
    .calculate = "Button3",
    .result = "Label5",
    .make = [](const EssentialEntries& essential) -> EstimateForm* {
        return new TRonchiSAestimateForm(essential);
    },
    .surfaceInWords = surfaceInWords,
    .marksInWords = "Marked: band 1's straight course as a dashed line and its ends as the "
                    "readings put them as "
                    "rings.",
    .errorInWords = "The wavefront error W, twice the surface's, is the rim's departure from the "
                    "sphere of the vertex: at best focus the wavefront is about W/4 peak to valley "
                    "and W/13 RMS, so W = -1 is about a quarter wave peak to valley.",
};

// The record has static storage, so it outlives any form made while the program runs.
TRonchiSAestimateForm::TRonchiSAestimateForm(const EssentialEntries& essential)
    : EstimateForm(kSphericalAberrationEstimate, essential) {}

} // namespace estimate
