#include "help/helpscreens.h"

// Caption, restored bounds, picture frames, list box and text of each help screen.
namespace {

const HelpScreenData kKestrovaPositionHelpForm{
    "TKestrovaPositionHelpForm",     "Kestrova Position Help", {192, 27, 696, 560},
    {{"Image1", {24, 0, 649, 137}}}, {16, 144, 657, 369},      "grating-position.txt"};

const HelpScreenData kKestrovaWavelengthHelpForm{"TKestrovaWavelengthHelpForm",
                                                 "Kestrova Wavelength Help",
                                                 {192, 107, 696, 480},
                                                 {},
                                                 {32, 8, 617, 257},
                                                 "wavelength.txt"};

const HelpScreenData kKestrovaSpacingHelpForm{
    "TKestrovaSpacingHelpForm",       "Kestrova Spacing Help", {192, 26, 696, 561},
    {{"Image1", {200, 0, 281, 161}}}, {32, 168, 633, 329},     "grating-spacing.txt"};

const HelpScreenData kKestrovaFNOHelpForm{"TKestrovaFNOHelpForm", "Kestrova F:NO Help",
                                          {168, 2, 727, 676},     {{"Image1", {136, 0, 441, 409}}},
                                          {8, 408, 705, 233},     "f-number.txt"};

const HelpScreenData kKestrovaEdgeShapeForm{
    "TKestrovaEdgeShapeForm",       "Kestrova Edge Shape", {158, 1, 730, 688},
    {{"Image1", {8, 0, 713, 385}}}, {16, 392, 697, 257},   "edge-shape.txt"};

const HelpScreenData kKestrovaEdgeDirectionHelpForm{
    "TKestrovaEdgeDirectionHelpForm",
    "Kestrova Edge Direction Help",
    {192, 23, 696, 564},
    {{"Image1", {56, 8, 353, 177}}, {"Image2", {456, 8, 177, 177}}},
    {16, 192, 657, 297},
    "edge-direction.txt"};

const HelpScreenData kKestrovaGoodFractionHelpForm{"TKestrovaGoodFractionHelpForm",
                                                   "Ronchi Turned Edge Good Fraction Help",
                                                   {192, 27, 696, 649},
                                                   {{"Image1", {192, 0, 289, 345}}},
                                                   {8, 352, 673, 265},
                                                   "good-fraction.txt"};

const HelpScreenData kRonchiEdgeTurnAmountHelpForm{
    "TRonchiEdgeTurnAmountHelpForm",
    "Ronchi Edge Turn Amount Help",
    {190, 14, 708, 679},
    {{"Image1", {48, 0, 225, 273}}, {"Image2", {296, 56, 345, 169}}},
    {8, 280, 689, 361},
    "edge-turn-amount.txt"};

const HelpScreenData kRonchiReferenceBandWidthHelpForm{
    "TRonchiReferenceBandWidthHelpForm",
    "Ronchi Reference Band Width Help",
    {202, 107, 696, 512},
    {{"Image1", {384, 24, 225, 249}}, {"Image2", {80, 8, 225, 273}}},
    {8, 288, 673, 185},
    "reference-band-width.txt"};

const HelpScreenData kRonchiSABendAmountHelpForm{"TRonchiSABendAmountHelpForm",
                                                 "Ronchi Spherical Aberration Help",
                                                 {202, 48, 696, 641},
                                                 {{"Image1", {232, 8, 233, 249}}},
                                                 {8, 272, 673, 321},
                                                 "sa-bend-amount.txt"};

const HelpScreenData kRonchiCentreSpanHelpForm{
    "TRonchiCentreSpanHelpForm",      "Ronchi Centre Span Help", {202, 30, 701, 481},
    {{"Image1", {240, 8, 225, 225}}}, {8, 240, 673, 201},        "centre-span.txt"};

const HelpScreenData kRonchiIsolatedDefectShapeHelpForm{"TRonchiIsolatedDefectShapeHelpForm",
                                                        "Ronchi Isolated Defect Shape Help",
                                                        {202, 107, 696, 480},
                                                        {{"Image1", {184, 8, 313, 145}}},
                                                        {8, 192, 673, 257},
                                                        "isolated-defect-shape.txt"};

const HelpScreenData kRonchiIsolatedMaxDeformationHelpForm{
    "TRonchiIsolatedMaxDeformationHelpForm",
    "Ronchi Isolated Maximum Deformation Help",
    {202, 10, 696, 683},
    {{"Image1", {224, 0, 273, 345}}},
    {8, 344, 673, 297},
    "maximum-deformation.txt"};

const HelpScreenData kRonchiIsolatedExtentHelpForm{"TRonchiIsolatedExtentHelpForm",
                                                   "Ronchi Isolated Extent Help",
                                                   {202, 107, 696, 480},
                                                   {{"Image1", {232, 8, 233, 273}}},
                                                   {8, 288, 673, 161},
                                                   "defect-extent.txt"};

const HelpScreenData kRonchiSAdirectionHelpForm{
    "TRonchiSAdirectionHelpForm", "SPHERICAL ABERRATION DIRECTION HELP",
    {192, 107, 696, 480},         {{"Image1", {200, 24, 281, 129}}},
    {56, 200, 553, 217},          "sa-direction.txt"};

} // namespace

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
