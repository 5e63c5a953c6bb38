#pragma once

#include "platform/controls.h"
#include "platform/formwindow.h"
#include "platform/singleinstance.h"

namespace estimate {

// The full-screen warning that reports a refused calculation.
class TRonchiWarningForm : public platform::FormWindow,
                           public platform::SingleInstance<TRonchiWarningForm> {
    Q_OBJECT
public:
    TRonchiWarningForm();

    platform::Control<QLabel> Label3{this, "Label3"};               // the message
    platform::Control<platform::ClickLabel> Label2{this, "Label2"}; // " O K "

    void Label2Click() { hide(); }
};

} // namespace estimate
