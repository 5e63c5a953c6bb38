#include "estimate/saform.h"

#include "core/formulas.h"
#include "estimate/calculation.h"

#include <cmath>

using namespace platform;

namespace {

const Look bold19{.pixelSize = 19, .bold = true};
const Look aqua{.background = clAqua};

const ScreenData kSphericalAberration{
    .name = "RonchiSAestimateForm",
    .traits = {.caption = QStringLiteral(
                   "                     S P H E R I C A L               A B E R R A T I O N"),
               .bounds = {270, 191, 519, 347},
               .colour = clBtnFace,
               .titleIcons = SystemMenu | Minimize,
               .stayOnTop = true},
    .controls = {
        {.name = "Label7",
         .kind = Kind::Label,
         .rect = {104, 8, 340, 24},
         .caption = QStringLiteral("ONE BAND SHOULD BE CENTRED "),
         .look = {.pixelSize = 19, .bold = true, .background = clLime}},
        {.name = "Label1",
         .kind = Kind::Label,
         .rect = {64, 40, 424, 24},
         .caption = QStringLiteral(" FILL IN YELLOW DATA, THEN CALCULATE "),
         .look = bold19},
        {.name = "RadioGroup1",
         .kind = Kind::RadioGroup,
         .rect = {72, 80, 297, 57},
         .caption = QStringLiteral("   O V E R A L L    S H A P E    O F    B A N D S   "),
         .items = {QStringLiteral("Closer at edge"), QStringLiteral("Wider at edge")},
         .columns = 2,
         .tab = 2},
        {.name = "Button1",
         .kind = Kind::Button,
         .rect = {32, 96, 33, 25},
         .caption = QStringLiteral("?"),
         .look = bold19,
         .tab = 0,
         .opens = "TRonchiSAdirectionHelpForm",
         .speaks = QStringLiteral("Help on overall shape of bands")},
        {.name = "StringGrid1",
         .kind = Kind::Grid,
         .rect = {72, 152, 53, 64},
         .items = {QStringLiteral("Reference band width as fraction of diameter"),
                   QStringLiteral("First band deformation as fraction of band 0 to 1 span")},
         .rows = 2,
         .tab = 3,
         .speaks = QStringLiteral("Spherical aberration readings")},
        {.name = "Button4",
         .kind = Kind::Button,
         .rect = {32, 152, 33, 25},
         .caption = QStringLiteral("?"),
         .look = bold19,
         .tab = 5,
         .opens = "TRonchiCentreSpanHelpForm",
         .speaks = QStringLiteral("Help on reference band width")},
        {.name = "Label6",
         .kind = Kind::Label,
         .rect = {136, 160, 272, 13},
         .caption = QStringLiteral("REFERENCE BAND WIDTH (0-1) as fraction of diameter.")},
        {.name = "Button2",
         .kind = Kind::Button,
         .rect = {32, 184, 33, 25},
         .caption = QStringLiteral("?"),
         .look = bold19,
         .tab = 1,
         .opens = "TRonchiSABendAmountHelpForm",
         .speaks = QStringLiteral("Help on first band deformation")},
        {.name = "Label3",
         .kind = Kind::Label,
         .rect = {136, 192, 267, 13},
         .caption = QStringLiteral("1 st BAND DEFORMATION as fraction of band 0-1 span")},
        {.name = "Label8",
         .kind = Kind::Label,
         .rect = {392, 224, 68, 13},
         .caption = QStringLiteral(" REFLECTIVE"),
         .look = aqua},
        {.name = "Button3",
         .kind = Kind::Button,
         .rect = {32, 232, 161, 49},
         .caption = QStringLiteral("CALCULATE"),
         .look = bold19,
         .tab = 4,
         .click = handler(&TRonchiSAestimateForm::Button3Click)},
        {.name = "Label2",
         .kind = Kind::Label,
         .rect = {232, 240, 21, 37},
         .caption = QStringLiteral("="),
         .look = {.pixelSize = 32, .bold = true}},
        {.name = "Label4",
         .kind = Kind::Label,
         .rect = {288, 240, 173, 13},
         .caption = QStringLiteral("    WAVEFRONT          SURFACE    "),
         .look = aqua},
        {.name = "Label5",
         .kind = Kind::Label,
         .rect = {288, 264, 174, 13},
         .caption = QString(58, QLatin1Char(' ')),
         .look = aqua,
         .speaks = QStringLiteral("No result yet"),
         .selectable = true},
    }};

} // namespace

TRonchiSAestimateForm::TRonchiSAestimateForm() : FormWindow(kSphericalAberration) {}

void TRonchiSAestimateForm::Button3Click() {
    estimate::runCalculation({.dataMissing = [this] { return SADataMissing(); },
                              .readData = [this] { ReadSAData(); },
                              .impossible = [this] { return SAImpossible(); },
                              .waveError =
                                  [this](const estimate::EssentialData& essential) {
                                      return estimate::LSAVisual(IsTurnedEdgeInwards,
                                                                 essential.IsInside,
                                                                 essential.Wavelength, essential.g,
                                                                 sig, Ko, essential.FNO);
                                  },
                              .resultLabel = Label5});
}

bool TRonchiSAestimateForm::SADataMissing() {
    const bool missing = estimate::anyBlankEntry(StringGrid1) || RadioGroup1->itemIndex() == -1;
    if (missing)
        estimate::ShowWarning(
            QStringLiteral("           Missing Spherical Aberration Data        "));
    return missing;
}

void TRonchiSAestimateForm::ReadSAData() {
    sig = estimate::cellValue(StringGrid1, 0);
    Ko = estimate::cellValue(StringGrid1, 1);
    IsTurnedEdgeInwards = RadioGroup1->itemIndex() == 0;
}

bool TRonchiSAestimateForm::SAImpossible() {
    // Bands closing in by a whole span or more cannot be.
    if (IsTurnedEdgeInwards && std::fabs(estimate::cellValue(StringGrid1, 1)) >= 1) {
        estimate::ShowWarning(QStringLiteral(
            "      Impossible Situation !    Inward fringe deformation must be less than 1     "));
        return true;
    }
    return false;
}
