#pragma once

#include "estimate/calculation.h"
#include "platform/controls.h"
#include "platform/entrygrid.h"
#include "platform/radiogroup.h"
#include "platform/singleinstance.h"

namespace estimate {

struct EstimateInfo;
// The estimate this screen is the screen of.
extern const EstimateInfo kSphericalAberrationEstimate;

// The spherical aberration estimate: overall shape of the bands, the band 0-1
// span and the bending of the first band.
class TRonchiSAestimateForm : public EstimateForm,
                              public platform::SingleInstance<TRonchiSAestimateForm> {
    Q_OBJECT
public:
    explicit TRonchiSAestimateForm(const EssentialEntries& essential);

    platform::Control<platform::RadioGroup> RadioGroup1{this, "RadioGroup1"}; // shape of the bands
    platform::Control<platform::EntryGrid> StringGrid1{this, "StringGrid1"};  // sig, Ko
    platform::Control<platform::PushButton> Button1{this, "Button1"};
    platform::Control<platform::PushButton> Button2{this, "Button2"};
    platform::Control<platform::PushButton> Button3{this, "Button3"}; // CALCULATE
    platform::Control<platform::PushButton> Button4{this, "Button4"};
    platform::Control<QLabel> Label5{this, "Label5"}; // the result line

    void Button3Click() { calculate(StringGrid1, {RadioGroup1}, Label5); }
};

} // namespace estimate
