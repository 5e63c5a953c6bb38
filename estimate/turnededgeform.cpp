#include "estimate/turnededgeform.h"

#include "core/formulas.h"
#include "estimate/calculation.h"

#include <cmath>

using namespace platform;

namespace {

const Look bold19{.pixelSize = 19, .bold = true};
const Look aqua{.background = clAqua};

const ScreenData kTurnedEdge{
    .name = "RonchiTurnedEdgeEstimateForm",
    .traits = {.caption = QStringLiteral(
                   "                             T U R N E D                E D G E"),
               .bounds = {235, 163, 485, 344},
               .colour = clBtnFace,
               .titleIcons = SystemMenu | Minimize,
               .stayOnTop = true},
    .controls = {
        {.name = "Label8",
         .kind = Kind::Label,
         .rect = {32, 8, 418, 24},
         .caption = QStringLiteral(" FILL IN YELLOW DATA, THEN CALCULATE"),
         .look = bold19},
        {.name = "Button5",
         .kind = Kind::Button,
         .rect = {32, 48, 33, 25},
         .caption = QStringLiteral("?"),
         .look = bold19,
         .tab = 5,
         .opens = "TKestrovaEdgeShapeForm",
         .speaks = QStringLiteral("Help on shape of turned edge")},
        {.name = "RadioGroup1",
         .kind = Kind::RadioGroup,
         .rect = {72, 40, 329, 49},
         .caption = QStringLiteral("         S H A P E    O F    T U R N E D     E D G E       "),
         .items = {QStringLiteral("Straight"), QStringLiteral("Slight curve"),
                   QStringLiteral("Severe curve")},
         .columns = 3,
         .tab = 4},
        {.name = "Button6",
         .kind = Kind::Button,
         .rect = {32, 104, 33, 25},
         .caption = QStringLiteral("?"),
         .look = bold19,
         .tab = 7,
         .opens = "TKestrovaEdgeDirectionHelpForm",
         .speaks = QStringLiteral("Help on direction of turned edge")},
        {.name = "RadioGroup2",
         .kind = Kind::RadioGroup,
         .rect = {72, 104, 329, 49},
         .caption = QStringLiteral("   D I R E C T I O N     O F   T U R N E D     E D G E  "),
         .items = {QStringLiteral("Closer at edge"), QStringLiteral("Wider at edge")},
         .columns = 2,
         .tab = 8},
        {.name = "StringGrid1",
         .kind = Kind::Grid,
         .rect = {72, 160, 52, 91},
         .items = {QStringLiteral("Good fraction of surface without turned edge"),
                   QStringLiteral("First band edge deformation in fractions of a band"),
                   QStringLiteral("Reference band width as fraction of diameter")},
         .rows = 3,
         .tab = 6,
         .speaks = QStringLiteral("Turned edge readings")},
        {.name = "Button1",
         .kind = Kind::Button,
         .rect = {32, 160, 33, 25},
         .caption = QStringLiteral("?"),
         .look = bold19,
         .tab = 0,
         .opens = "TKestrovaGoodFractionHelpForm",
         .speaks = QStringLiteral("Help on good fraction")},
        {.name = "Label1",
         .kind = Kind::Label,
         .rect = {144, 168, 267, 13},
         .caption = QStringLiteral("GOOD FRACTION of surface without turned edge.  (r/R)")},
        {.name = "Button2",
         .kind = Kind::Button,
         .rect = {32, 192, 33, 25},
         .caption = QStringLiteral("?"),
         .look = bold19,
         .tab = 1,
         .opens = "TRonchiEdgeTurnAmountHelpForm",
         .speaks = QStringLiteral("Help on first band edge deformation")},
        {.name = "Label2",
         .kind = Kind::Label,
         .rect = {144, 200, 279, 13},
         .caption = QStringLiteral("1st  BAND -  EDGE DEFORMATION in Fractions of a band")},
        {.name = "Button3",
         .kind = Kind::Button,
         .rect = {32, 224, 33, 25},
         .caption = QStringLiteral("?"),
         .look = bold19,
         .tab = 2,
         .opens = "TRonchiReferenceBandWidthHelpForm",
         .speaks = QStringLiteral("Help on reference band width")},
        {.name = "Label3",
         .kind = Kind::Label,
         .rect = {144, 232, 271, 13},
         .caption = QStringLiteral("REFERENCE BAND WIDTH (0-1) as fraction of Diameter")},
        {.name = "Label7",
         .kind = Kind::Label,
         .rect = {368, 256, 77, 13},
         .caption = QStringLiteral("  REFLECTIVE  "),
         .look = aqua},
        {.name = "Button4",
         .kind = Kind::Button,
         .rect = {32, 264, 153, 49},
         .caption = QStringLiteral("CALCULATE"),
         .look = bold19,
         .tab = 3,
         .click = handler(&TRonchiTurnedEdgeEstimateForm::Button4Click)},
        {.name = "Label6",
         .kind = Kind::Label,
         .rect = {200, 272, 21, 37},
         .caption = QStringLiteral("="),
         .look = {.pixelSize = 32, .bold = true}},
        {.name = "Label4",
         .kind = Kind::Label,
         .rect = {248, 272, 197, 13},
         .caption = QStringLiteral("      WAVEFRONT              SURFACE      "),
         .look = aqua},
        {.name = "Label5",
         .kind = Kind::Label,
         .rect = {248, 296, 198, 13},
         .caption = QString(66, QLatin1Char(' ')),
         .look = aqua,
         .speaks = QStringLiteral("No result yet"),
         .selectable = true},
    }};

} // namespace

TRonchiTurnedEdgeEstimateForm::TRonchiTurnedEdgeEstimateForm() : FormWindow(kTurnedEdge) {}

void TRonchiTurnedEdgeEstimateForm::Button4Click() {
    estimate::runCalculation({.dataMissing = [this] { return TurnedEdgeDataMissing(); },
                              .readData = [this] { ReadTurnedEdgeData(); },
                              .impossible = [this] { return TurnedEdgeImpossible(); },
                              .waveError =
                                  [this](const estimate::EssentialData& essential) {
                                      return estimate::TurnedEdgeVisual(
                                          IsTurnedEdgeFringeInwards, essential.IsInside,
                                          essential.Wavelength, essential.g, sig, Ko, p1, K,
                                          essential.FNO);
                                  },
                              .resultLabel = Label5});
}

bool TRonchiTurnedEdgeEstimateForm::TurnedEdgeDataMissing() {
    const bool missing = estimate::anyBlankEntry(StringGrid1) || RadioGroup1->itemIndex() == -1 ||
                         RadioGroup2->itemIndex() == -1;
    if (missing)
        estimate::ShowWarning(QStringLiteral("           Missing Turned Edge Data        "));
    return missing;
}

void TRonchiTurnedEdgeEstimateForm::ReadTurnedEdgeData() {
    p1 = estimate::cellValue(StringGrid1, 0);
    Ko = estimate::cellValue(StringGrid1, 1);
    sig = estimate::cellValue(StringGrid1, 2);
    K = RadioGroup1->itemIndex() + 2; // Straight 2, Slight curve 3, Severe curve 4
    IsTurnedEdgeFringeInwards = RadioGroup2->itemIndex() == 0;
}

bool TRonchiTurnedEdgeEstimateForm::TurnedEdgeImpossible() {
    // An inward turn of a whole band or more cannot be.
    if (IsTurnedEdgeFringeInwards && std::fabs(estimate::cellValue(StringGrid1, 1)) >= 1) {
        estimate::ShowWarning(QStringLiteral(
            "      Impossible Situation !    Turned Edge Fringe cannot deviate Inwards by 1 or "
            "more fringes   "));
        return true;
    }
    return false;
}
