#pragma once

#include "help/helpform.h"
#include "platform/singleinstance.h"

namespace help {

// Help on the check window: what its two pictures are, the slider, what "matched" means and
// what the model leaves out.
class TKestrovaCheckHelpForm : public HelpForm,
                               public platform::SingleInstance<TKestrovaCheckHelpForm> {
    Q_OBJECT
public:
    TKestrovaCheckHelpForm();
};

} // namespace help
