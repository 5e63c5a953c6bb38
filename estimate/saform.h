#pragma once

#include "estimate/pipeline.h"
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

    QLabel* Label7;
    QLabel* Label1;
    platform::RadioGroup* RadioGroup1; // overall shape of the bands
    platform::PushButton* Button1;
    platform::EntryGrid* StringGrid1; // sig, Ko
    platform::PushButton* Button4;
    QLabel* Label6;
    platform::PushButton* Button2;
    QLabel* Label3;
    QLabel* Label8;
    platform::PushButton* Button3; // CALCULATE
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label5; // the result line

    void Button3Click();
    void Button1Click();
    void Button4Click();
    void Button2Click();

    bool SADataMissing();
    void ReadSAData();
    bool SAImpossible();

    // The readings of the last calculation.
    estimate::EssentialData Essential;
    bool IsTurnedEdgeInwards = false;
    double sig = 0;
    double Ko = 0;
};
