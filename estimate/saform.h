#pragma once

#include "platform/controls.h"
#include "platform/entrygrid.h"
#include "platform/formwindow.h"
#include "platform/radiogroup.h"
#include "platform/singleinstance.h"

// The spherical aberration estimate: overall shape of the bands, the band 0-1
// span and the bending of the first band.
class TRonchiSAestimateForm : public platform::FormWindow,
                              public platform::SingleInstance<TRonchiSAestimateForm> {
    Q_OBJECT
public:
    TRonchiSAestimateForm();

    platform::Control<platform::RadioGroup> RadioGroup1{this, "RadioGroup1"}; // shape of the bands
    platform::Control<platform::EntryGrid> StringGrid1{this, "StringGrid1"};  // sig, Ko
    platform::Control<platform::PushButton> Button1{this, "Button1"};
    platform::Control<platform::PushButton> Button2{this, "Button2"};
    platform::Control<platform::PushButton> Button3{this, "Button3"}; // CALCULATE
    platform::Control<platform::PushButton> Button4{this, "Button4"};
    platform::Control<QLabel> Label5{this, "Label5"}; // the result line

    void Button3Click();
    void Button1Click() { showTargetOf(Button1.name()); }
    void Button4Click() { showTargetOf(Button4.name()); }
    void Button2Click() { showTargetOf(Button2.name()); }

    bool SADataMissing();
    void ReadSAData();
    bool SAImpossible();

    // The readings of the last calculation.
    bool IsTurnedEdgeInwards = false;
    double sig = 0;
    double Ko = 0;
};
