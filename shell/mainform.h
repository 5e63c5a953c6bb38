#pragma once

#include "platform/controls.h"
#include "platform/entrygrid.h"
#include "platform/formwindow.h"
#include "platform/radiogroup.h"
#include "platform/singleinstance.h"

// The main menu: the four essential data every estimate reads at each
// calculation, and the ways on to the estimates and the help.
class TKestrovaMainForm : public platform::FormWindow,
                          public platform::SingleInstance<TKestrovaMainForm> {
    Q_OBJECT
public:
    TKestrovaMainForm();

    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label2;
    platform::RadioGroup* RadioGroup1; // position of the grating: Inside, Outside
    platform::PushButton* Button5;
    platform::PushButton* Button8; // H E L P
    platform::PushButton* Button4;
    platform::EntryGrid* StringGrid1; // wavelength (microns), spacing (mm), F-number
    QLabel* Label4;
    platform::PushButton* Button1;
    QLabel* Label5;
    platform::PushButton* Button2;
    QLabel* Label6;
    platform::PushButton* Button3; // turned edge
    platform::PushButton* Button6; // spherical aberration
    platform::PushButton* Button7; // isolated defect

    void FormCreate();
    void Button3Click();
    void Button6Click();
    void Button7Click();
    void Button5Click();
    void Button4Click();
    void Button1Click();
    void Button2Click();
    void Button8Click();
};
