#pragma once

#include "platform/controls.h"
#include "platform/entrygrid.h"
#include "platform/formwindow.h"
#include "platform/radiogroup.h"
#include "platform/singleinstance.h"

// The turned edge estimate: shape and direction of the turn, good fraction,
// first band deviation and reference band width.
class TRonchiTurnedEdgeEstimateForm
    : public platform::FormWindow,
      public platform::SingleInstance<TRonchiTurnedEdgeEstimateForm> {
    Q_OBJECT
public:
    TRonchiTurnedEdgeEstimateForm();

    platform::Control<platform::RadioGroup> RadioGroup1{this, "RadioGroup1"}; // shape of the turn
    platform::Control<platform::RadioGroup> RadioGroup2{this, "RadioGroup2"}; // its direction
    platform::Control<platform::EntryGrid> StringGrid1{this, "StringGrid1"};  // p1, Ko, sig
    platform::Control<platform::PushButton> Button1{this, "Button1"};
    platform::Control<platform::PushButton> Button2{this, "Button2"};
    platform::Control<platform::PushButton> Button3{this, "Button3"};
    platform::Control<platform::PushButton> Button4{this, "Button4"}; // CALCULATE
    platform::Control<platform::PushButton> Button5{this, "Button5"};
    platform::Control<platform::PushButton> Button6{this, "Button6"};
    platform::Control<QLabel> Label5{this, "Label5"}; // the result line

    void Button4Click();
    void Button5Click() { showTargetOf(Button5.name()); }
    void Button6Click() { showTargetOf(Button6.name()); }
    void Button1Click() { showTargetOf(Button1.name()); }
    void Button2Click() { showTargetOf(Button2.name()); }
    void Button3Click() { showTargetOf(Button3.name()); }

    bool TurnedEdgeDataMissing();
    void ReadTurnedEdgeData();
    bool TurnedEdgeImpossible();

    // The readings of the last calculation.
    double K = 0;
    bool IsTurnedEdgeFringeInwards = false;
    double p1 = 0;
    double Ko = 0;
    double sig = 0;
};
