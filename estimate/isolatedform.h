#pragma once

#include "estimate/pipeline.h"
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

    QLabel* Label2;
    platform::RadioGroup* RadioGroup1; // band shape around the defect
    platform::PushButton* Button1;
    platform::EntryGrid* StringGrid1; // K, SpanFraction
    platform::PushButton* Button4;
    QLabel* Label5;
    platform::PushButton* Button2;
    QLabel* Label6;
    QLabel* Label7;
    platform::PushButton* Button5; // CALCULATE
    QLabel* Label1;
    QLabel* Label4;
    QLabel* Label3; // the result line

    void Button5Click();
    void Button1Click();
    void Button4Click();
    void Button2Click();

    bool LocalDefectDataMissing();
    void ReadLocalDefectData();
    bool LocalDefectImpossible();

    // The readings of the last calculation.
    estimate::EssentialData Essential;
    bool IsLocalWider = false;
    double K = 0;
    double SpanFraction = 0;
};
