#pragma once

#include "platform/controls.h"
#include "platform/formwindow.h"
#include "platform/singleinstance.h"

// The introduction screen and the program's main window: closing it ends
// the program, whatever other screens are open.
class TKestrovaStandaloneForm : public platform::FormWindow,
                                public platform::SingleInstance<TKestrovaStandaloneForm> {
    Q_OBJECT
public:
    TKestrovaStandaloneForm();

    QLabel* Label1;
    QLabel* Label4; // credit line
    QLabel* Label2;
    QLabel* Label3;
    platform::PushButton* Button1; // C O N T I N U E
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label7;
    QLabel* Label11;
    QLabel* Label8;

    void Button1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
};
