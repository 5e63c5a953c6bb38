#pragma once

#include "estimate/calculation.h"
#include "measure/measureform.h"
#include "platform/controls.h"
#include "platform/entrygrid.h"
#include "platform/formwindow.h"
#include "platform/radiogroup.h"
#include "platform/singleinstance.h"

namespace shell {

// The main menu: the four essential data every estimate reads at each
// calculation, and the ways on to the estimates and the help.
class TKestrovaMainForm : public platform::FormWindow,
                          public platform::SingleInstance<TKestrovaMainForm>,
                          public estimate::EssentialEntries {
    Q_OBJECT
public:
    TKestrovaMainForm();

    platform::Control<platform::RadioGroup> RadioGroup1{this, "RadioGroup1"}; // Inside, Outside
    platform::Control<platform::EntryGrid> StringGrid1{
        this, "StringGrid1"}; // wavelength, spacing, F-number
    platform::Control<platform::PushButton> Button3{this, "Button3"}; // turned edge
    platform::Control<platform::PushButton> Button4{this, "Button4"}; // "?" of the wavelength
    platform::Control<platform::PushButton> Button8{this, "Button8"}; // H E L P
    platform::Control<platform::PushButton> MeasureButton{this, "MeasureButton"};

    void FormCreate();
    // Opens the measurement window, its set-up taking what this screen holds.
    void MeasureButtonClick();

    // What the measurement window takes from this screen.
    measure::MenuEntries measureEntries() const;

    // What every calculation reads, also while this screen is hidden.
    core::Entries essentialEntries() const override;

protected:
    void controlsBuilt() override { FormCreate(); }
};

} // namespace shell
