/*
 * Holds one constant table for each single-page help window and a constructor that passes it to
 * HelpForm. A table joins the common traits from helpWindow with rows from picture and lines; only
 * the caption, the restored bounds and the rows differ from screen to screen. The rows use the
 * control names that HelpForm declares: Image1, Image2 and ListBox1. A further picture on a screen
 * would need a new member there as well as a new row.
 */
#include "help/helpscreens.h"

namespace help {

// Caption, restored bounds, pictures, list and text of each help screen.
namespace {

// This table shows the usual layout: the picture's frame starts at y = 0 and is 137 high, and the
// list begins at 144, seven pixels below it. A change to the height of a picture frame therefore
// means moving the list, and shortening it by the same amount to keep its lower edge at 144 + 369
// = 513.
const platform::ScreenData kKestrovaPositionHelpForm{
    .name = "KestrovaPositionHelpForm",
    .traits = helpWindow("Kestrova Position Help", {192, 27, 696, 560}),
    .controls = {picture("Image1", {24, 0, 649, 137}, "grating-position-band-patterns.png"),
                 lines("ListBox1", {16, 144, 657, 369}, "grating-position.txt")}};

// With no picture row, the list moves up to y = 8. Image1 and Image2 are still members of the
// window, though no row here describes them.
const platform::ScreenData kKestrovaWavelengthHelpForm{
    .name = "KestrovaWavelengthHelpForm",
    .traits = helpWindow("Kestrova Wavelength Help", {192, 107, 696, 480}),
    .controls = {lines("ListBox1", {32, 8, 617, 257}, "wavelength.txt")}};

const platform::ScreenData kKestrovaSpacingHelpForm{
    .name = "KestrovaSpacingHelpForm",
    .traits = helpWindow("Kestrova Spacing Help", {192, 26, 696, 561}),
    .controls = {picture("Image1", {200, 0, 281, 161}, "grating-spacing-periods.png"),
                 lines("ListBox1", {32, 168, 633, 329}, "grating-spacing.txt")}};

const platform::ScreenData kKestrovaFNOHelpForm{
    .name = "KestrovaFNOHelpForm",
    .traits = helpWindow("Kestrova F:NO Help", {168, 2, 727, 676}),
    .controls = {picture("Image1", {136, 0, 441, 409}, "f-number-test-arrangements.png"),
                 lines("ListBox1", {8, 408, 705, 233}, "f-number.txt")}};

const platform::ScreenData kKestrovaEdgeShapeForm{
    .name = "KestrovaEdgeShapeForm",
    .traits = helpWindow("Kestrova Edge Shape", {158, 1, 730, 688}),
    .controls = {picture("Image1", {8, 0, 713, 385}, "edge-shape-straight-curved-hooked.png"),
                 lines("ListBox1", {16, 392, 697, 257}, "edge-shape.txt")}};

// Two pictures side by side: Image1 covers x = 56 to 409 and Image2 starts at 456. Both end at y =
// 8 + 177 = 185, so one list position, 192, clears them both.
const platform::ScreenData kKestrovaEdgeDirectionHelpForm{
    .name = "KestrovaEdgeDirectionHelpForm",
    .traits = helpWindow("Kestrova Edge Direction Help", {192, 23, 696, 564}),
    .controls = {picture("Image1", {56, 8, 353, 177}, "turned-edge-sphere-inside-outside.png"),
                 picture("Image2", {456, 8, 177, 177}, "turned-edge-aspheric-barrel.png"),
                 lines("ListBox1", {16, 192, 657, 297}, "edge-direction.txt")}};

const platform::ScreenData kKestrovaGoodFractionHelpForm{
    .name = "KestrovaGoodFractionHelpForm",
    .traits = helpWindow("Ronchi Turned Edge Good Fraction Help", {192, 27, 696, 649}),
    .controls = {picture("Image1", {192, 0, 289, 345}, "turned-edge-good-fraction-zones.png"),
                 lines("ListBox1", {8, 352, 673, 265}, "good-fraction.txt")}};

// The frames differ in height, so the taller one decides where the list goes: Image1 ends at y =
// 273 and Image2 at 56 + 169 = 225, and the list starts at 280. The file in Image1 also appears in
// the information book, so replacing it changes both windows.
const platform::ScreenData kRonchiEdgeTurnAmountHelpForm{
    .name = "RonchiEdgeTurnAmountHelpForm",
    .traits = helpWindow("Ronchi Edge Turn Amount Help", {190, 14, 708, 679}),
    .controls = {picture("Image1", {48, 0, 225, 273}, "turned-edge-sphere-hook-x-y.png"),
                 picture("Image2", {296, 56, 345, 169}, "turned-edge-aspheric-inside-outside.png"),
                 lines("ListBox1", {8, 280, 689, 361}, "edge-turn-amount.txt")}};

// The numbers do not run from left to right: Image2 is on the left, from x = 80 to 305, and Image1
// on the right, from 384. Swapping the names to tidy this up would break the match with
// pictureTable, which pairs each name with its file.
const platform::ScreenData kRonchiReferenceBandWidthHelpForm{
    .name = "RonchiReferenceBandWidthHelpForm",
    .traits = helpWindow("Ronchi Reference Band Width Help", {202, 107, 696, 512}),
    .controls = {picture("Image1", {384, 24, 225, 249}, "turned-edge-aspheric-band-width-d.png"),
                 picture("Image2", {80, 8, 225, 273}, "turned-edge-sphere-band-width-d.png"),
                 lines("ListBox1", {8, 288, 673, 185}, "reference-band-width.txt")}};

// The information book shows this same file in a frame of 225 x 281, against 233 x 249 here. Since
// a picture is clipped by its frame and not scaled to it, a smaller frame can cut off part of the
// drawing.
const platform::ScreenData kRonchiSABendAmountHelpForm{
    .name = "RonchiSABendAmountHelpForm",
    .traits = helpWindow("Ronchi Spherical Aberration Help", {202, 48, 696, 641}),
    .controls = {picture("Image1", {232, 8, 233, 249}, "spherical-aberration-bend-a-b.png"),
                 lines("ListBox1", {8, 272, 673, 321}, "sa-bend-amount.txt")}};

const platform::ScreenData kRonchiCentreSpanHelpForm{
    .name = "RonchiCentreSpanHelpForm",
    .traits = helpWindow("Ronchi Centre Span Help", {202, 30, 701, 481}),
    .controls = {picture("Image1", {240, 8, 225, 225}, "spherical-aberration-centre-span.png"),
                 lines("ListBox1", {8, 240, 673, 201}, "centre-span.txt")}};

// The picture ends at y = 8 + 145 = 153 and the list starts at 192, a wider gap than on most of
// these screens.
const platform::ScreenData kRonchiIsolatedDefectShapeHelpForm{
    .name = "RonchiIsolatedDefectShapeHelpForm",
    .traits = helpWindow("Ronchi Isolated Defect Shape Help", {202, 107, 696, 480}),
    .controls = {picture("Image1", {184, 8, 313, 145}, "isolated-defect-wider-narrower.png"),
                 lines("ListBox1", {8, 192, 673, 257}, "isolated-defect-shape.txt")}};

const platform::ScreenData kRonchiIsolatedMaxDeformationHelpForm{
    .name = "RonchiIsolatedMaxDeformationHelpForm",
    .traits = helpWindow("Ronchi Isolated Maximum Deformation Help", {202, 10, 696, 683}),
    .controls = {picture("Image1", {224, 0, 273, 345}, "isolated-defect-max-deformation.png"),
                 lines("ListBox1", {8, 344, 673, 297}, "maximum-deformation.txt")}};

const platform::ScreenData kRonchiIsolatedExtentHelpForm{
    .name = "RonchiIsolatedExtentHelpForm",
    .traits = helpWindow("Ronchi Isolated Extent Help", {202, 107, 696, 480}),
    .controls = {picture("Image1", {232, 8, 233, 273}, "isolated-defect-extent.png"),
                 lines("ListBox1", {8, 288, 673, 161}, "defect-extent.txt")}};

const platform::ScreenData kRonchiSAdirectionHelpForm{
    .name = "RonchiSAdirectionHelpForm",
    .traits = helpWindow("SPHERICAL ABERRATION DIRECTION HELP", {192, 107, 696, 480}),
    .controls = {
        picture("Image1", {200, 24, 281, 129}, "spherical-aberration-converge-diverge.png"),
        lines("ListBox1", {56, 200, 553, 217}, "sa-direction.txt")}};

} // namespace

// The constructors follow the order of the tables above and of the classes in the header. Each
// table's name is the class name without its leading T, while pictureTable uses the full class
// name, so renaming a class touches both spellings.
TKestrovaPositionHelpForm::TKestrovaPositionHelpForm() : HelpForm(kKestrovaPositionHelpForm) {}
TKestrovaWavelengthHelpForm::TKestrovaWavelengthHelpForm()
    : HelpForm(kKestrovaWavelengthHelpForm) {}
TKestrovaSpacingHelpForm::TKestrovaSpacingHelpForm() : HelpForm(kKestrovaSpacingHelpForm) {}
TKestrovaFNOHelpForm::TKestrovaFNOHelpForm() : HelpForm(kKestrovaFNOHelpForm) {}
TKestrovaEdgeShapeForm::TKestrovaEdgeShapeForm() : HelpForm(kKestrovaEdgeShapeForm) {}
TKestrovaEdgeDirectionHelpForm::TKestrovaEdgeDirectionHelpForm()
    : HelpForm(kKestrovaEdgeDirectionHelpForm) {}
TKestrovaGoodFractionHelpForm::TKestrovaGoodFractionHelpForm()
    : HelpForm(kKestrovaGoodFractionHelpForm) {}
TRonchiEdgeTurnAmountHelpForm::TRonchiEdgeTurnAmountHelpForm()
    : HelpForm(kRonchiEdgeTurnAmountHelpForm) {}
TRonchiReferenceBandWidthHelpForm::TRonchiReferenceBandWidthHelpForm()
    : HelpForm(kRonchiReferenceBandWidthHelpForm) {}
TRonchiSABendAmountHelpForm::TRonchiSABendAmountHelpForm()
    : HelpForm(kRonchiSABendAmountHelpForm) {}
TRonchiCentreSpanHelpForm::TRonchiCentreSpanHelpForm() : HelpForm(kRonchiCentreSpanHelpForm) {}
TRonchiIsolatedDefectShapeHelpForm::TRonchiIsolatedDefectShapeHelpForm()
    : HelpForm(kRonchiIsolatedDefectShapeHelpForm) {}
TRonchiIsolatedMaxDeformationHelpForm::TRonchiIsolatedMaxDeformationHelpForm()
    : HelpForm(kRonchiIsolatedMaxDeformationHelpForm) {}
TRonchiIsolatedExtentHelpForm::TRonchiIsolatedExtentHelpForm()
    : HelpForm(kRonchiIsolatedExtentHelpForm) {}
TRonchiSAdirectionHelpForm::TRonchiSAdirectionHelpForm() : HelpForm(kRonchiSAdirectionHelpForm) {}

} // namespace help
