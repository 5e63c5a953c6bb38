#pragma once

#include "platform/controls.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

// A screen described as data: its window traits and one row per control, in
// the terms of a form designer's control table. FormWindow builds the widgets
// from these rows.
namespace platform {

class FormWindow;

enum class Border {
    Sizeable, // resizable frame
    Dialog,   // fixed frame
    None      // no frame or title bar at all
};

enum TitleIcon { SystemMenu = 0x1, Minimize = 0x2 };

struct FormTraits {
    QString caption;
    // Designed bounds: the outer frame's Left, Top, Width, Height. For a
    // screen without a border the width and height are the client size.
    QRect bounds;
    QColor colour;
    int fontPixelSize = 11;
    bool fontBold = false;
    Border border = Border::Sizeable;
    int titleIcons = SystemMenu;
    bool stayOnTop = false;
    bool maximized = false;
    bool escapeCloses = false; // Escape hides the screen as its close box does
};

enum class Kind {
    Label,      // static text at the rectangle's top-left, sized to its caption
    BoxLabel,   // static text filling the rectangle
    ClickLabel, // a label sized to its caption that acts on a click
    Button,     // a push button
    RadioGroup, // a captioned group of radio items, nothing chosen at first
    Grid,       // a one-column grid of entry cells
    Picture,    // a bitmap at its natural size from the top-left, clipped
    List,       // fixed lines of text, one per row
};

struct ControlData {
    const char* name; // the object name
    Kind kind;
    QRect rect; // in the parent's client area
    QString caption = {};
    Look look = {};
    QStringList items = {}; // radio items
    int columns = 1;        // radio columns
    int rows = 0;           // grid rows
    int tab = -1;           // position in the tab order; -1 when not in it
                            // (a grid's items are the names of its rows)
    // What a click does: show the screen of this class, or run this handler.
    const char* opens = nullptr;
    void (FormWindow::*click)() = nullptr;
    // The resource a picture draws or a list reads its lines from.
    QString source = {};
    // What a screen reader says for the control, where its caption does not
    // say it plainly; a grid's items name its rows.
    QString speaks = {};
    bool selectable = false; // text the user can select and copy
};

struct ScreenData {
    const char* name; // the object name
    FormTraits traits;
    std::vector<ControlData> controls;
};

// A caption as a screen reader should say it: letter-spaced words joined
// ("C O N T I N U E" reads "Continue"), padding spaces dropped.
QString plainName(const QString& caption);

// A screen's own click handler as data.
template <class Screen> constexpr auto handler(void (Screen::*click)()) {
    return static_cast<void (FormWindow::*)()>(click);
}

} // namespace platform
