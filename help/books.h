#pragma once

#include "platform/formwindow.h"
#include "platform/singleinstance.h"

// The information book: worked readings for each estimate. No control of the
// program opens it yet.
class TKestrovaInformationForm : public platform::FormWindow,
                                 public platform::SingleInstance<TKestrovaInformationForm> {
    Q_OBJECT
public:
    TKestrovaInformationForm();
};

// The help book behind the main menu's H E L P button.
class TKestrovaHelpForm : public platform::FormWindow,
                          public platform::SingleInstance<TKestrovaHelpForm> {
    Q_OBJECT
public:
    TKestrovaHelpForm();
};
