#include "estimate/saform.h"

#include "estimate/calculation.h"
#include "estimate/formulas.h"
#include "help/helpscreens.h"
#include "platform/errorbox.h"

using namespace platform;

TRonchiSAestimateForm::TRonchiSAestimateForm()
    : FormWindow({.caption = QStringLiteral("                     S P H E R I C A L               "
                                            "A B E R R A T I O N"),
                  .bounds = {270, 191, 519, 347},
                  .colour = clBtnFace,
                  .titleIcons = SystemMenu | Minimize,
                  .stayOnTop = true}) {
    setObjectName(QStringLiteral("RonchiSAestimateForm"));
    const LabelLook aqua{.background = clAqua};

    Label7 = makeLabel(this, "Label7", {104, 8}, QStringLiteral("ONE BAND SHOULD BE CENTRED "),
                       {.pixelSize = 19, .bold = true, .background = clLime});
    Label1 =
        makeLabel(this, "Label1", {64, 40}, QStringLiteral(" FILL IN YELLOW DATA, THEN CALCULATE "),
                  {.pixelSize = 19, .bold = true});
    RadioGroup1 =
        new RadioGroup(this, "RadioGroup1", {72, 80, 297, 57},
                       QStringLiteral("   O V E R A L L    S H A P E    O F    B A N D S   "),
                       {QStringLiteral("Closer at edge"), QStringLiteral("Wider at edge")}, 2);
    Button1 = makeButton(this, "Button1", {32, 96, 33, 25}, QStringLiteral("?"), 19);
    StringGrid1 = new EntryGrid(this, "StringGrid1", {72, 152, 53, 64}, 2);
    Button4 = makeButton(this, "Button4", {32, 152, 33, 25}, QStringLiteral("?"), 19);
    Label6 = makeLabel(this, "Label6", {136, 160},
                       QStringLiteral("REFERENCE BAND WIDTH (0-1) as fraction of diameter."));
    Button2 = makeButton(this, "Button2", {32, 184, 33, 25}, QStringLiteral("?"), 19);
    Label3 = makeLabel(this, "Label3", {136, 192},
                       QStringLiteral("1 st BAND DEFORMATION as fraction of band 0-1 span"));
    Label8 = makeLabel(this, "Label8", {392, 224}, QStringLiteral(" REFLECTIVE"), aqua);
    Button3 = makeButton(this, "Button3", {32, 232, 161, 49}, QStringLiteral("CALCULATE"), 19);
    Label2 =
        makeLabel(this, "Label2", {232, 240}, QStringLiteral("="), {.pixelSize = 32, .bold = true});
    Label4 = makeLabel(this, "Label4", {288, 240},
                       QStringLiteral("    WAVEFRONT          SURFACE    "), aqua);
    Label5 = makeLabel(this, "Label5", {288, 264}, QString(58, QLatin1Char(' ')), aqua);

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, RadioGroup1);
    setTabOrder(RadioGroup1, StringGrid1);
    setTabOrder(StringGrid1, Button3);
    setTabOrder(Button3, Button4);

    onClick(Button3, this, [this] { Button3Click(); });
    onClick(Button1, this, [this] { Button1Click(); });
    onClick(Button4, this, [this] { Button4Click(); });
    onClick(Button2, this, [this] { Button2Click(); });
}

void TRonchiSAestimateForm::Button3Click() {
    estimate::RunCalculation(Essential, {.dataMissing = [this] { return SADataMissing(); },
                                         .readData = [this] { ReadSAData(); },
                                         .impossible = [this] { return SAImpossible(); },
                                         .waveError =
                                             [this] {
                                                 return estimate::LSAVisual(
                                                     IsTurnedEdgeInwards, Essential.IsInside,
                                                     Essential.Wavelength, Essential.g, sig, Ko,
                                                     Essential.FNO);
                                             },
                                         .resultLabel = Label5});
}

bool TRonchiSAestimateForm::SADataMissing() {
    const bool missing = estimate::AnyBlankEntry(StringGrid1) || RadioGroup1->itemIndex() == -1;
    if (missing)
        estimate::ShowWarning(
            QStringLiteral("           Missing Spherical Aberration Data        "));
    return missing;
}

void TRonchiSAestimateForm::ReadSAData() {
    sig = estimate::CellValue(StringGrid1, 0);
    Ko = estimate::CellValue(StringGrid1, 1);
    IsTurnedEdgeInwards = RadioGroup1->itemIndex() == 0;
}

bool TRonchiSAestimateForm::SAImpossible() {
    // Bands closing in by a whole span or more cannot be.
    if (IsTurnedEdgeInwards && std::fabs(estimate::CellValue(StringGrid1, 1)) >= 1) {
        estimate::ShowWarning(QStringLiteral(
            "      Impossible Situation !    Inward fringe deformation must be less than 1     "));
        return true;
    }
    return false;
}

void TRonchiSAestimateForm::Button1Click() {
    TRonchiSAdirectionHelpForm::instance()->showScreen();
}
void TRonchiSAestimateForm::Button4Click() {
    TRonchiCentreSpanHelpForm::instance()->showScreen();
}
void TRonchiSAestimateForm::Button2Click() {
    TRonchiSABendAmountHelpForm::instance()->showScreen();
}
