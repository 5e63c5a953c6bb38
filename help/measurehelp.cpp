/*
 * Gives HelpForm a window description with a single row, a text list of 697 x 609 in a 720 x 660
 * window.
 */
#include "help/measurehelp.h"

namespace help {

namespace {

const platform::ScreenData kKestrovaMeasureHelpForm{
    .name = "KestrovaMeasureHelpForm",
    .traits = helpWindow("Kestrova Measure Help", {192, 20, 720, 660}),
    .controls = {lines("ListBox1", {8, 8, 697, 609}, "measure-window.txt")}};

} // namespace

TKestrovaMeasureHelpForm::TKestrovaMeasureHelpForm() : HelpForm(kKestrovaMeasureHelpForm) {}

} // namespace help
