#pragma once

#include "estimate/pipeline.h"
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

    QLabel* Label8;
    platform::PushButton* Button5;
    platform::RadioGroup* RadioGroup1; // shape of the turn
    platform::PushButton* Button6;
    platform::RadioGroup* RadioGroup2; // direction of the turn
    platform::EntryGrid* StringGrid1;  // p1, Ko, sig
    platform::PushButton* Button1;
    QLabel* Label1;
    platform::PushButton* Button2;
    QLabel* Label2;
    platform::PushButton* Button3;
    QLabel* Label3;
    QLabel* Label7;
    platform::PushButton* Button4; // CALCULATE
    QLabel* Label6;
    QLabel* Label4;
    QLabel* Label5; // the result line

    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();

    bool TurnedEdgeDataMissing();
    void ReadTurnedEdgeData();
    bool TurnedEdgeImpossible();

    // The readings of the last calculation.
    estimate::EssentialData Essential;
    double K = 0;
    bool IsTurnedEdgeFringeInwards = false;
    double p1 = 0;
    double Ko = 0;
    double sig = 0;
};
