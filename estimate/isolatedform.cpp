#include "estimate/isolatedform.h"

#include "core/formulas.h"
#include "estimate/calculation.h"

using namespace platform;

namespace {

const Look bold19{.pixelSize = 19, .bold = true};
const Look aqua13{.pixelSize = 13, .background = clAqua};

const ScreenData kIsolatedDefect{
    .name = "RonchiIsolatedEstimateForm",
    .traits = {.caption = QStringLiteral(
                   "                                I S O L A T E D              D E F E C T"),
               .bounds = {306, 221, 544, 347},
               .colour = clSilver,
               .fontPixelSize = 19,
               .fontBold = true,
               .titleIcons = SystemMenu | Minimize,
               .stayOnTop = true},
    .controls = {
        {.name = "Label2",
         .kind = Kind::Label,
         .rect = {64, 16, 418, 24},
         .caption = QStringLiteral("FILL IN  YELLOW DATA, THEN CALCULATE"),
         .look = bold19},
        {.name = "RadioGroup1",
         .kind = Kind::RadioGroup,
         .rect = {88, 64, 385, 49},
         .caption =
             QStringLiteral("              BAND      SHAPE       AROUND       DEFECT             "),
         .look = {.pixelSize = 13, .bold = true},
         .items = {QStringLiteral("Bands Wider"), QStringLiteral("Bands Narrower")},
         .columns = 2,
         .tab = 2},
        {.name = "Button1",
         .kind = Kind::Button,
         .rect = {32, 72, 33, 25},
         .caption = QStringLiteral("?"),
         .look = bold19,
         .tab = 0,
         .opens = "TRonchiIsolatedDefectShapeHelpForm",
         .speaks = QStringLiteral("Help on band shape around defect")},
        {.name = "StringGrid1",
         .kind = Kind::Grid,
         .rect = {88, 128, 53, 65},
         .items = {QStringLiteral("Maximum deformation at defect in bands"),
                   QStringLiteral("Extent of defect as fraction of diameter")},
         .rows = 2,
         .tab = 4,
         .speaks = QStringLiteral("Isolated defect readings")},
        {.name = "Button4",
         .kind = Kind::Button,
         .rect = {32, 128, 33, 25},
         .caption = QStringLiteral("?"),
         .look = bold19,
         .tab = 3,
         .opens = "TRonchiIsolatedMaxDeformationHelpForm",
         .speaks = QStringLiteral("Help on maximum deformation")},
        {.name = "Label5",
         .kind = Kind::Label,
         .rect = {168, 136, 225, 13},
         .caption = QStringLiteral("MAXIMUM DEFORMATION at defect in bands ")},
        {.name = "Button2",
         .kind = Kind::Button,
         .rect = {32, 160, 33, 25},
         .caption = QStringLiteral("?"),
         .look = bold19,
         .tab = 1,
         .opens = "TRonchiIsolatedExtentHelpForm",
         .speaks = QStringLiteral("Help on extent of defect")},
        {.name = "Label6",
         .kind = Kind::Label,
         .rect = {168, 168, 212, 13},
         .caption = QStringLiteral("EXTENT OF DEFECT as fraction of diameter")},
        {.name = "Label7",
         .kind = Kind::Label,
         .rect = {384, 192, 82, 16},
         .caption = QStringLiteral("REFLECTIVE"),
         .look = aqua13},
        {.name = "Button5",
         .kind = Kind::Button,
         .rect = {40, 208, 161, 49},
         .caption = QStringLiteral("CALCULATE"),
         .look = bold19,
         .tab = 5,
         .click = handler(&TRonchiIsolatedEstimateForm::Button5Click)},
        {.name = "Label1",
         .kind = Kind::Label,
         .rect = {272, 208, 193, 16},
         .caption = QStringLiteral("    WAVEFRONT      SURFACE    "),
         .look = aqua13},
        {.name = "Label4",
         .kind = Kind::Label,
         .rect = {232, 216, 21, 37},
         .caption = QStringLiteral("="),
         .look = {.pixelSize = 32, .bold = true}},
        {.name = "Label3",
         .kind = Kind::Label,
         .rect = {272, 240, 195, 16},
         .caption = QString(65, QLatin1Char(' ')),
         .look = aqua13,
         .speaks = QStringLiteral("No result yet"),
         .selectable = true},
    }};

} // namespace

TRonchiIsolatedEstimateForm::TRonchiIsolatedEstimateForm() : FormWindow(kIsolatedDefect) {}

void TRonchiIsolatedEstimateForm::Button5Click() {
    estimate::runCalculation({.dataMissing = [this] { return LocalDefectDataMissing(); },
                              .readData = [this] { ReadLocalDefectData(); },
                              .impossible = [this] { return LocalDefectImpossible(); },
                              .waveError =
                                  [this](const estimate::EssentialData& essential) {
                                      return estimate::RonchiLocal(
                                          IsLocalWider, essential.IsInside, essential.Wavelength,
                                          essential.g, SpanFraction, K, essential.FNO);
                                  },
                              .resultLabel = Label3});
}

bool TRonchiIsolatedEstimateForm::LocalDefectDataMissing() {
    const bool missing = estimate::anyBlankEntry(StringGrid1) || RadioGroup1->itemIndex() == -1;
    if (missing)
        estimate::ShowWarning(QStringLiteral("           Missing Local Defect Data        "));
    return missing;
}

void TRonchiIsolatedEstimateForm::ReadLocalDefectData() {
    K = estimate::cellValue(StringGrid1, 0);
    SpanFraction = estimate::cellValue(StringGrid1, 1);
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
