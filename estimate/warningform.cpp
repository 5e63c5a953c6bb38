/*
 * Lays out the borderless, maximized warning, whose OK label hides the window through
 * Label2Click() rather than destroying it.
 */
#include "estimate/warningform.h"

using namespace platform;

namespace estimate {

namespace {

// With no border or title icons, the window offers the OK label and Escape as its ways out, so
// keep at least one of them working. Label3 starts blank because its words arrive with each
// warning.
const ScreenData kWarning{
    .name = "RonchiWarningForm",
    .traits = {.caption = "Warning",
               .bounds = {60, 230, 869, 147},
               .colour = clTeal,
               .border = Border::None,
               .titleIcons = 0,
               .stayOnTop = true,
               .maximized = true,
               .escapeCloses = true},
    .controls = {
        boxLabel("Label1", {360, 8, 116, 20}, "W A R N I N G",
                 {.pixelSize = 16, .bold = true, .background = clRed, .centred = true}),
        label("Label3", {56, 64, 0, 0}, " ", kBold13), // sized to the message
        // Enter, Return or Space dismiss the warning too.
        clickLabel("Label2", {400, 112, 48, 24}, " O K ",
                   {.pixelSize = 19, .bold = true, .background = clWhite}, 0,
                   handler(&TRonchiWarningForm::Label2Click), "OK"),
    }};

} // namespace

TRonchiWarningForm::TRonchiWarningForm() : FormWindow(kWarning) {}

} // namespace estimate
