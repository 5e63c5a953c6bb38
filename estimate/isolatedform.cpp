#include "estimate/isolatedform.h"

#include "estimate/calculation.h"
#include "estimate/formulas.h"
#include "help/helpscreens.h"
#include "platform/errorbox.h"

using namespace platform;

TRonchiIsolatedEstimateForm::TRonchiIsolatedEstimateForm()
    : FormWindow({.caption = QStringLiteral("                                I S O L A T E D       "
                                            "       D E F E C T"),
                  .bounds = {306, 221, 544, 347},
                  .colour = clSilver,
                  .fontPixelSize = 19,
                  .fontBold = true,
                  .titleIcons = SystemMenu | Minimize,
                  .stayOnTop = true}) {
    setObjectName(QStringLiteral("RonchiIsolatedEstimateForm"));
    const LabelLook aqua13{.pixelSize = 13, .background = clAqua};

    Label2 =
        makeLabel(this, "Label2", {64, 16}, QStringLiteral("FILL IN  YELLOW DATA, THEN CALCULATE"),
                  {.pixelSize = 19, .bold = true});
    RadioGroup1 = new RadioGroup(
        this, "RadioGroup1", {88, 64, 385, 49},
        QStringLiteral("              BAND      SHAPE       AROUND       DEFECT             "),
        {QStringLiteral("Bands Wider"), QStringLiteral("Bands Narrower")}, 2, 13);
    Button1 = makeButton(this, "Button1", {32, 72, 33, 25}, QStringLiteral("?"), 19);
    StringGrid1 = new EntryGrid(this, "StringGrid1", {88, 128, 53, 65}, 2);
    StringGrid1->setFont(screenFont(11));
    Button4 = makeButton(this, "Button4", {32, 128, 33, 25}, QStringLiteral("?"), 19);
    Label5 = makeLabel(this, "Label5", {168, 136},
                       QStringLiteral("MAXIMUM DEFORMATION at defect in bands "));
    Button2 = makeButton(this, "Button2", {32, 160, 33, 25}, QStringLiteral("?"), 19);
    Label6 = makeLabel(this, "Label6", {168, 168},
                       QStringLiteral("EXTENT OF DEFECT as fraction of diameter"));
    Label7 = makeLabel(this, "Label7", {384, 192}, QStringLiteral("REFLECTIVE"), aqua13);
    Button5 = makeButton(this, "Button5", {40, 208, 161, 49}, QStringLiteral("CALCULATE"), 19);
    Label1 = makeLabel(this, "Label1", {272, 208}, QStringLiteral("    WAVEFRONT      SURFACE    "),
                       aqua13);
    Label4 =
        makeLabel(this, "Label4", {232, 216}, QStringLiteral("="), {.pixelSize = 32, .bold = true});
    Label3 = makeLabel(this, "Label3", {272, 240}, QString(65, QLatin1Char(' ')), aqua13);

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, RadioGroup1);
    setTabOrder(RadioGroup1, Button4);
    setTabOrder(Button4, StringGrid1);
    setTabOrder(StringGrid1, Button5);

    onClick(Button5, this, [this] { Button5Click(); });
    onClick(Button1, this, [this] { Button1Click(); });
    onClick(Button4, this, [this] { Button4Click(); });
    onClick(Button2, this, [this] { Button2Click(); });
}

void TRonchiIsolatedEstimateForm::Button5Click() {
    estimate::RunCalculation(Essential, {.dataMissing = [this] { return LocalDefectDataMissing(); },
                                         .readData = [this] { ReadLocalDefectData(); },
                                         .impossible = [this] { return LocalDefectImpossible(); },
                                         .waveError =
                                             [this] {
                                                 return estimate::RonchiLocal(
                                                     IsLocalWider, Essential.IsInside,
                                                     Essential.Wavelength, Essential.g,
                                                     SpanFraction, K, Essential.FNO);
                                             },
                                         .resultLabel = Label3});
}

bool TRonchiIsolatedEstimateForm::LocalDefectDataMissing() {
    const bool missing = estimate::AnyBlankEntry(StringGrid1) || RadioGroup1->itemIndex() == -1;
    if (missing)
        estimate::ShowWarning(QStringLiteral("           Missing Local Defect Data        "));
    return missing;
}

void TRonchiIsolatedEstimateForm::ReadLocalDefectData() {
    K = estimate::CellValue(StringGrid1, 0);
    SpanFraction = estimate::CellValue(StringGrid1, 1);
    IsLocalWider = RadioGroup1->itemIndex() == 0;
}

bool TRonchiIsolatedEstimateForm::LocalDefectImpossible() {
    // The extent is tested as typed: a negative extent passes and counts by its size.
    if (SpanFraction >= 1) {
        estimate::ShowWarning(QStringLiteral("      Impossible Situation !    Local Defect "
                                             "Fraction can never be 1 or greater     "));
        return true;
    }
    return false;
}

void TRonchiIsolatedEstimateForm::Button1Click() {
    TRonchiIsolatedDefectShapeHelpForm::instance()->showScreen();
}
void TRonchiIsolatedEstimateForm::Button4Click() {
    TRonchiIsolatedMaxDeformationHelpForm::instance()->showScreen();
}
void TRonchiIsolatedEstimateForm::Button2Click() {
    TRonchiIsolatedExtentHelpForm::instance()->showScreen();
}
