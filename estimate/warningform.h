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

    platform::Control<QLabel> Label1{this, "Label1"};               // "W A R N I N G"
    platform::Control<QLabel> Label3{this, "Label3"};               // the message
    platform::Control<platform::ClickLabel> Label2{this, "Label2"}; // " O K "

    void Label2Click();
};
