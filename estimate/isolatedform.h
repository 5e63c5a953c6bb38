#pragma once

#include "estimate/calculation.h"
#include "platform/controls.h"
#include "platform/entrygrid.h"
#include "platform/radiogroup.h"
#include "platform/singleinstance.h"

namespace estimate {

struct EstimateInfo;
// The estimate this screen is the screen of.
extern const EstimateInfo kIsolatedDefectEstimate;

// The isolated defect estimate: band shape around the defect, its largest
// band displacement and its extent.
class TRonchiIsolatedEstimateForm : public EstimateForm,
                                    public platform::SingleInstance<TRonchiIsolatedEstimateForm> {
    Q_OBJECT
public:
    explicit TRonchiIsolatedEstimateForm(const EssentialEntries& essential);

    platform::Control<platform::RadioGroup> RadioGroup1{this, "RadioGroup1"}; // band shape
    platform::Control<platform::EntryGrid> StringGrid1{this, "StringGrid1"};  // K, SpanFraction
    platform::Control<platform::PushButton> Button1{this, "Button1"};
    platform::Control<platform::PushButton> Button2{this, "Button2"};
    platform::Control<platform::PushButton> Button4{this, "Button4"};
    platform::Control<platform::PushButton> Button5{this, "Button5"}; // CALCULATE
    platform::Control<QLabel> Label3{this, "Label3"};                 // the result line

    void Button5Click() { calculate(StringGrid1, {RadioGroup1}, Label3); }
};

} // namespace estimate
