#pragma once

#include "platform/controls.h"
#include "platform/formwindow.h"
#include "platform/singleinstance.h"

// The full-screen warning that reports a refused calculation.
class TRonchiWarningForm : public platform::FormWindow,
                           public platform::SingleInstance<TRonchiWarningForm> {
    Q_OBJECT
public:
    TRonchiWarningForm();

    QLabel* Label1;               // "W A R N I N G"
    QLabel* Label3;               // the message
    platform::ClickLabel* Label2; // " O K "

    void Label2Click();
};
