#pragma once

#include "platform/formwindow.h"
#include "platform/linelist.h"
#include "platform/picture.h"

namespace help {

// A help screen: stay-on-top, maximized, up to two pictures at the top and a
// list of fixed text lines, all at fixed positions and built from its data.
class HelpForm : public platform::FormWindow {
    Q_OBJECT
public:
    explicit HelpForm(const platform::ScreenData& data) : FormWindow(data) {}

    platform::Control<platform::Picture> Image1{this, "Image1"};
    platform::Control<platform::Picture> Image2{this, "Image2"};
    platform::Control<platform::LineList> ListBox1{this, "ListBox1"};
};

// The rows every help screen and every page of a book is made of.

// The window of a help screen or book: stay-on-top, maximized, the close box only.
platform::FormTraits helpWindow(const char* caption, const QRect& bounds);

// A picture of help/pictures, drawn at its natural size from the frame's
// top-left corner and clipped by the frame.
platform::ControlData picture(const char* name, const QRect& frame, const char* file);

// The lines of a text of help/texts, first in the tab order of its page.
platform::ControlData lines(const char* name, const QRect& rect, const char* file);

} // namespace help
