#pragma once

#include "help/bookform.h"
#include "platform/singleinstance.h"

// The information book: worked readings for each estimate, opened from the
// introduction screen.
class TKestrovaInformationForm : public BookForm,
                                 public platform::SingleInstance<TKestrovaInformationForm> {
    Q_OBJECT
public:
    TKestrovaInformationForm();

    // The controls, in the order the book declares them.
    platform::Control<TabSheet> TabSheet1{this, "TabSheet1"};
    platform::Control<TabSheet> TabSheet2{this, "TabSheet2"};
    platform::Control<TabSheet> TabSheet3{this, "TabSheet3"};
    platform::Control<platform::LineList> ListBox2{this, "ListBox2"};
    platform::Control<platform::LineList> ListBox1{this, "ListBox1"};
    platform::Control<TabSheet> TabSheet4{this, "TabSheet4"};
    platform::Control<platform::LineList> ListBox3{this, "ListBox3"};
    platform::Control<platform::LineList> ListBox4{this, "ListBox4"};
    platform::Control<TabSheet> TabSheet5{this, "TabSheet5"};
    platform::Control<TabSheet> TabSheet6{this, "TabSheet6"};
    platform::Control<platform::LineList> ListBox5{this, "ListBox5"};
    platform::Control<platform::LineList> ListBox6{this, "ListBox6"};
    platform::Control<platform::Picture> Image1{this, "Image1"};
    platform::Control<platform::Picture> Image2{this, "Image2"};
    platform::Control<platform::Picture> Image3{this, "Image3"};
    platform::Control<platform::Picture> Image4{this, "Image4"};
};

// The help book behind the main menu's H E L P button.
class TKestrovaHelpForm : public BookForm, public platform::SingleInstance<TKestrovaHelpForm> {
    Q_OBJECT
public:
    TKestrovaHelpForm();

    // The controls, in the order the book declares them.
    platform::Control<TabSheet> TabSheet1{this, "TabSheet1"};
    platform::Control<TabSheet> TabSheet2{this, "TabSheet2"};
    platform::Control<TabSheet> TabSheet3{this, "TabSheet3"};
    platform::Control<TabSheet> TabSheet4{this, "TabSheet4"};
    platform::Control<platform::LineList> ListBox1{this, "ListBox1"};
    platform::Control<TabSheet> TabSheet5{this, "TabSheet5"};
    platform::Control<platform::LineList> ListBox2{this, "ListBox2"};
    platform::Control<platform::LineList> ListBox3{this, "ListBox3"};
    platform::Control<platform::LineList> ListBox4{this, "ListBox4"};
    platform::Control<platform::LineList> ListBox5{this, "ListBox5"};
    platform::Control<TabSheet> TabSheet6{this, "TabSheet6"};
    platform::Control<platform::LineList> ListBox6{this, "ListBox6"};
    platform::Control<TabSheet> TabSheet7{this, "TabSheet7"};
    platform::Control<TabSheet> TabSheet8{this, "TabSheet8"};
    platform::Control<TabSheet> TabSheet9{this, "TabSheet9"};
    platform::Control<TabSheet> TabSheet10{this, "TabSheet10"};
    platform::Control<platform::LineList> ListBox7{this, "ListBox7"};
    platform::Control<platform::LineList> ListBox8{this, "ListBox8"};
    platform::Control<platform::LineList> ListBox9{this, "ListBox9"};
    platform::Control<platform::LineList> ListBox10{this, "ListBox10"};
    platform::Control<platform::Picture> Image1{this, "Image1"};
    platform::Control<platform::Picture> Image2{this, "Image2"};
    platform::Control<platform::Picture> Image3{this, "Image3"};
    platform::Control<platform::Picture> Image5{this, "Image5"};
    platform::Control<platform::Picture> Image4{this, "Image4"};
    platform::Control<TabSheet> TabSheet11{this, "TabSheet11"};
    platform::Control<platform::LineList> ListBox11{this, "ListBox11"};
    platform::Control<platform::Picture> Image6{this, "Image6"};
    platform::Control<platform::Picture> Image7{this, "Image7"};
    platform::Control<TabSheet> TabSheet12{this, "TabSheet12"};
    platform::Control<platform::Picture> Image8{this, "Image8"};
    platform::Control<platform::LineList> ListBox12{this, "ListBox12"};
    platform::Control<TabSheet> TabSheet13{this, "TabSheet13"};
    platform::Control<platform::Picture> Image9{this, "Image9"};
    platform::Control<platform::LineList> ListBox13{this, "ListBox13"};
};
