#include "estimate/turnededgeform.h"

#include "estimate/calculation.h"
#include "estimate/formulas.h"
#include "help/helpscreens.h"
#include "platform/errorbox.h"

using namespace platform;

TRonchiTurnedEdgeEstimateForm::TRonchiTurnedEdgeEstimateForm()
    : FormWindow({.caption = QStringLiteral(
                      "                             T U R N E D                E D G E"),
                  .bounds = {235, 163, 485, 344},
                  .colour = clBtnFace,
                  .titleIcons = SystemMenu | Minimize,
                  .stayOnTop = true}) {
    setObjectName(QStringLiteral("RonchiTurnedEdgeEstimateForm"));
    const LabelLook bold19{.pixelSize = 19, .bold = true};
    const LabelLook aqua{.background = clAqua};

    Label8 = makeLabel(this, "Label8", {32, 8},
                       QStringLiteral(" FILL IN YELLOW DATA, THEN CALCULATE"), bold19);
    Button5 = makeButton(this, "Button5", {32, 48, 33, 25}, QStringLiteral("?"), 19);
    RadioGroup1 = new RadioGroup(
        this, "RadioGroup1", {72, 40, 329, 49},
        QStringLiteral("         S H A P E    O F    T U R N E D     E D G E       "),
        {QStringLiteral("Straight"), QStringLiteral("Slight curve"),
         QStringLiteral("Severe curve")},
        3);
    Button6 = makeButton(this, "Button6", {32, 104, 33, 25}, QStringLiteral("?"), 19);
    RadioGroup2 =
        new RadioGroup(this, "RadioGroup2", {72, 104, 329, 49},
                       QStringLiteral("   D I R E C T I O N     O F   T U R N E D     E D G E  "),
                       {QStringLiteral("Closer at edge"), QStringLiteral("Wider at edge")}, 2);
    StringGrid1 = new EntryGrid(this, "StringGrid1", {72, 160, 52, 91}, 3);
    Button1 = makeButton(this, "Button1", {32, 160, 33, 25}, QStringLiteral("?"), 19);
    Label1 = makeLabel(this, "Label1", {144, 168},
                       QStringLiteral("GOOD FRACTION of surface without turned edge.  (r/R)"));
    Button2 = makeButton(this, "Button2", {32, 192, 33, 25}, QStringLiteral("?"), 19);
    Label2 = makeLabel(this, "Label2", {144, 200},
                       QStringLiteral("1st  BAND -  EDGE DEFORMATION in Fractions of a band"));
    Button3 = makeButton(this, "Button3", {32, 224, 33, 25}, QStringLiteral("?"), 19);
    Label3 = makeLabel(this, "Label3", {144, 232},
                       QStringLiteral("REFERENCE BAND WIDTH (0-1) as fraction of Diameter"));
    Label7 = makeLabel(this, "Label7", {368, 256}, QStringLiteral("  REFLECTIVE  "), aqua);
    Button4 = makeButton(this, "Button4", {32, 264, 153, 49}, QStringLiteral("CALCULATE"), 19);
    Label6 =
        makeLabel(this, "Label6", {200, 272}, QStringLiteral("="), {.pixelSize = 32, .bold = true});
    Label4 = makeLabel(this, "Label4", {248, 272},
                       QStringLiteral("      WAVEFRONT              SURFACE      "), aqua);
    Label5 = makeLabel(this, "Label5", {248, 296}, QString(66, QLatin1Char(' ')), aqua);

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, RadioGroup1);
    setTabOrder(RadioGroup1, Button5);
    setTabOrder(Button5, StringGrid1);
    setTabOrder(StringGrid1, Button6);
    setTabOrder(Button6, RadioGroup2);

    onClick(Button4, this, [this] { Button4Click(); });
    onClick(Button5, this, [this] { Button5Click(); });
    onClick(Button6, this, [this] { Button6Click(); });
    onClick(Button1, this, [this] { Button1Click(); });
    onClick(Button2, this, [this] { Button2Click(); });
    onClick(Button3, this, [this] { Button3Click(); });
}

void TRonchiTurnedEdgeEstimateForm::Button4Click() {
    estimate::RunCalculation(Essential, {.dataMissing = [this] { return TurnedEdgeDataMissing(); },
                                         .readData = [this] { ReadTurnedEdgeData(); },
                                         .impossible = [this] { return TurnedEdgeImpossible(); },
                                         .waveError =
                                             [this] {
                                                 return estimate::TurnedEdgeVisual(
                                                     IsTurnedEdgeFringeInwards, Essential.IsInside,
                                                     Essential.Wavelength, Essential.g, sig, Ko, p1,
                                                     K, Essential.FNO);
                                             },
                                         .resultLabel = Label5});
}

bool TRonchiTurnedEdgeEstimateForm::TurnedEdgeDataMissing() {
    const bool missing = estimate::AnyBlankEntry(StringGrid1) || RadioGroup1->itemIndex() == -1 ||
                         RadioGroup2->itemIndex() == -1;
    if (missing)
        estimate::ShowWarning(QStringLiteral("           Missing Turned Edge Data        "));
    return missing;
}

void TRonchiTurnedEdgeEstimateForm::ReadTurnedEdgeData() {
    p1 = estimate::CellValue(StringGrid1, 0);
    Ko = estimate::CellValue(StringGrid1, 1);
    sig = estimate::CellValue(StringGrid1, 2);
    K = RadioGroup1->itemIndex() + 2; // Straight 2, Slight curve 3, Severe curve 4
    IsTurnedEdgeFringeInwards = RadioGroup2->itemIndex() == 0;
}

bool TRonchiTurnedEdgeEstimateForm::TurnedEdgeImpossible() {
    // An inward turn of a whole band or more cannot be.
    if (IsTurnedEdgeFringeInwards && std::fabs(estimate::CellValue(StringGrid1, 1)) >= 1) {
        estimate::ShowWarning(QStringLiteral(
            "      Impossible Situation !    Turned Edge Fringe cannot deviate Inwards by 1 or "
            "more fringes   "));
        return true;
    }
    return false;
}

void TRonchiTurnedEdgeEstimateForm::Button5Click() {
    TKestrovaEdgeShapeForm::instance()->showScreen();
}
void TRonchiTurnedEdgeEstimateForm::Button6Click() {
    TKestrovaEdgeDirectionHelpForm::instance()->showScreen();
}
void TRonchiTurnedEdgeEstimateForm::Button1Click() {
    TKestrovaGoodFractionHelpForm::instance()->showScreen();
}
void TRonchiTurnedEdgeEstimateForm::Button2Click() {
    TRonchiEdgeTurnAmountHelpForm::instance()->showScreen();
}
void TRonchiTurnedEdgeEstimateForm::Button3Click() {
    TRonchiReferenceBandWidthHelpForm::instance()->showScreen();
}
