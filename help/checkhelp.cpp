/*
 * Describes a help window that holds one text list and no picture, and passes that description to
 * HelpForm's constructor.
 */
#include "help/checkhelp.h"

namespace help {

namespace {

const platform::ScreenData kKestrovaCheckHelpForm{
    .name = "KestrovaCheckHelpForm",
    .traits = helpWindow("Kestrova Check Help", {192, 20, 720, 660}),
    .controls = {lines("ListBox1", {8, 8, 697, 609}, "check-window.txt")}};

} // namespace

TKestrovaCheckHelpForm::TKestrovaCheckHelpForm() : HelpForm(kKestrovaCheckHelpForm) {}

} // namespace help
