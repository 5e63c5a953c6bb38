#pragma once

#include "estimate/calculation.h"
#include "platform/controls.h"
#include "platform/entrygrid.h"
#include "platform/formwindow.h"
#include "platform/radiogroup.h"
#include "platform/singleinstance.h"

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
    platform::Control<platform::PushButton> Button1{this, "Button1"};
    platform::Control<platform::PushButton> Button2{this, "Button2"};
    platform::Control<platform::PushButton> Button3{this, "Button3"}; // turned edge
    platform::Control<platform::PushButton> Button4{this, "Button4"};
    platform::Control<platform::PushButton> Button5{this, "Button5"};
    platform::Control<platform::PushButton> Button6{this, "Button6"}; // spherical aberration
    platform::Control<platform::PushButton> Button7{this, "Button7"}; // isolated defect
    platform::Control<platform::PushButton> Button8{this, "Button8"}; // H E L P

    void FormCreate();
    void Button3Click() { showTargetOf(Button3.name()); }
    void Button6Click() { showTargetOf(Button6.name()); }
    void Button7Click() { showTargetOf(Button7.name()); }
    void Button5Click() { showTargetOf(Button5.name()); }
    void Button4Click() { showTargetOf(Button4.name()); }
    void Button1Click() { showTargetOf(Button1.name()); }
    void Button2Click() { showTargetOf(Button2.name()); }
    void Button8Click() { showTargetOf(Button8.name()); }

    // What every calculation reads, also while this screen is hidden.
    QString essentialCell(int row) const override;
    int gratingPosition() const override;

protected:
    void controlsBuilt() override { FormCreate(); }
};
