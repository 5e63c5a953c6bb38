#pragma once

#include "platform/controls.h"
#include "platform/formwindow.h"
#include "platform/singleinstance.h"

namespace shell {

// The introduction screen and the program's main window: closing it ends
// the program, whatever other screens are open.
class TKestrovaStandaloneForm : public platform::FormWindow,
                                public platform::SingleInstance<TKestrovaStandaloneForm> {
    Q_OBJECT
public:
    TKestrovaStandaloneForm();

    platform::Control<QLabel> Label4{this, "Label4"};                 // credit line
    platform::Control<platform::PushButton> Button1{this, "Button1"}; // C O N T I N U E
    platform::Control<platform::PushButton> Button2{this, "Button2"}; // I N F O R M A T I O N

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace shell
