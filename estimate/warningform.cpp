#include "estimate/warningform.h"

using namespace platform;

TRonchiWarningForm::TRonchiWarningForm()
    : FormWindow({.caption = QStringLiteral("Warning"),
                  .bounds = {60, 230, 869, 147},
                  .colour = clTeal,
                  .border = Border::None,
                  .titleIcons = 0,
                  .stayOnTop = true,
                  .maximized = true}) {
    setObjectName(QStringLiteral("RonchiWarningForm"));
    Label1 = makeFixedLabel(this, "Label1", {360, 8, 116, 20}, QStringLiteral("W A R N I N G"),
                            {.pixelSize = 16, .bold = true, .background = clRed}, Qt::AlignCenter);
    Label3 =
        makeLabel(this, "Label3", {56, 64}, QStringLiteral(" "), {.pixelSize = 13, .bold = true});
    Label2 = makeLabel<ClickLabel>(this, "Label2", {400, 112}, QStringLiteral(" O K "),
                                   {.pixelSize = 19, .bold = true, .background = clWhite});
    Label2->setCursor(Qt::PointingHandCursor);
    connect(Label2, &ClickLabel::clicked, this, &TRonchiWarningForm::Label2Click);
}

void TRonchiWarningForm::Label2Click() {
    hide();
}
