#include "estimate/warningform.h"

using namespace platform;

namespace {

const ScreenData kWarning{
    .name = "RonchiWarningForm",
    .traits = {.caption = QStringLiteral("Warning"),
               .bounds = {60, 230, 869, 147},
               .colour = clTeal,
               .border = Border::None,
               .titleIcons = 0,
               .stayOnTop = true,
               .maximized = true,
               .escapeCloses = true},
    .controls = {
        {.name = "Label1",
         .kind = Kind::BoxLabel,
         .rect = {360, 8, 116, 20},
         .caption = QStringLiteral("W A R N I N G"),
         .look = {.pixelSize = 16, .bold = true, .background = clRed, .centred = true}},
        {.name = "Label3",
         .kind = Kind::Label,
         .rect = {56, 64, 0, 0}, // sized to the message
         .caption = QStringLiteral(" "),
         .look = {.pixelSize = 13, .bold = true}},
        {.name = "Label2",
         .kind = Kind::ClickLabel,
         .rect = {400, 112, 48, 24},
         .caption = QStringLiteral(" O K "),
         .look = {.pixelSize = 19, .bold = true, .background = clWhite},
         .tab = 0, // Enter, Return or Space dismiss the warning too
         .click = handler(&TRonchiWarningForm::Label2Click),
         .speaks = QStringLiteral("OK")},
    }};

} // namespace

TRonchiWarningForm::TRonchiWarningForm() : FormWindow(kWarning) {}

void TRonchiWarningForm::Label2Click() {
    hide();
}
