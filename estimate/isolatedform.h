#pragma once

#include "platform/controls.h"
#include "platform/entrygrid.h"
#include "platform/formwindow.h"
#include "platform/radiogroup.h"
#include "platform/singleinstance.h"

// The isolated defect estimate: band shape around the defect, its largest
// band displacement and its extent.
class TRonchiIsolatedEstimateForm : public platform::FormWindow,
                                    public platform::SingleInstance<TRonchiIsolatedEstimateForm> {
    Q_OBJECT
public:
    TRonchiIsolatedEstimateForm();

    platform::Control<platform::RadioGroup> RadioGroup1{this, "RadioGroup1"}; // band shape
    platform::Control<platform::EntryGrid> StringGrid1{this, "StringGrid1"};  // K, SpanFraction
    platform::Control<platform::PushButton> Button1{this, "Button1"};
    platform::Control<platform::PushButton> Button2{this, "Button2"};
    platform::Control<platform::PushButton> Button4{this, "Button4"};
    platform::Control<platform::PushButton> Button5{this, "Button5"}; // CALCULATE
    platform::Control<QLabel> Label3{this, "Label3"};                 // the result line

    void Button5Click();
    void Button1Click() { showTargetOf(Button1.name()); }
    void Button4Click() { showTargetOf(Button4.name()); }
    void Button2Click() { showTargetOf(Button2.name()); }

    bool LocalDefectDataMissing();
    void ReadLocalDefectData();
    bool LocalDefectImpossible();

    // The readings of the last calculation.
    bool IsLocalWider = false;
    double K = 0;
    double SpanFraction = 0;
};
