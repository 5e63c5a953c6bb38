#pragma once

#include "help/helpform.h"
#include "platform/singleinstance.h"

namespace help {

// Help on the measurement window: how to take the photograph, what each number means and what
// the measurement assumes.
class TKestrovaMeasureHelpForm : public HelpForm,
                                 public platform::SingleInstance<TKestrovaMeasureHelpForm> {
    Q_OBJECT
public:
    TKestrovaMeasureHelpForm();
};

} // namespace help
