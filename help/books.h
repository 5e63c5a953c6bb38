#pragma once

#include "help/bookform.h"
#include "platform/singleinstance.h"

namespace help {

// The information book: worked readings for each estimate, opened from the
// introduction screen.
class TKestrovaInformationForm : public BookForm,
                                 public platform::SingleInstance<TKestrovaInformationForm> {
    Q_OBJECT
public:
    TKestrovaInformationForm();
};

// The help book behind the main menu's H E L P button.
class TKestrovaHelpForm : public BookForm, public platform::SingleInstance<TKestrovaHelpForm> {
    Q_OBJECT
public:
    TKestrovaHelpForm();
};

} // namespace help
