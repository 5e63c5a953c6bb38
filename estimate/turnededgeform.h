#pragma once

#include "estimate/calculation.h"
#include "platform/controls.h"
#include "platform/entrygrid.h"
#include "platform/radiogroup.h"
#include "platform/singleinstance.h"

namespace estimate {

struct EstimateInfo;
// The estimate this screen is the screen of.
extern const EstimateInfo kTurnedEdgeEstimate;

// The turned edge estimate: shape and direction of the turn, good fraction,
// first band deviation and reference band width.
class TRonchiTurnedEdgeEstimateForm
    : public EstimateForm,
      public platform::SingleInstance<TRonchiTurnedEdgeEstimateForm> {
    Q_OBJECT
public:
    explicit TRonchiTurnedEdgeEstimateForm(const EssentialEntries& essential);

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

    void Button4Click() { calculate(StringGrid1, {RadioGroup1, RadioGroup2}, Label5); }
};

} // namespace estimate
