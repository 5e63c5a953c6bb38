#pragma once

#include "core/estimates.h"
#include "platform/controls.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <span>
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

// The screen a click shows, named by its class: the class's one instance.
using Opens = FormWindow* (*)();
template <class Screen> FormWindow* instanceOf() {
    return Screen::instance();
}
template <class Screen> inline constexpr Opens opens = &instanceOf<Screen>;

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
    // What F1 shows where no "?" applies; the help book unless the screen has help of its own.
    Opens help = nullptr;
    // A window that belongs to the screen it is opened from (its transient parent): window
    // systems keep it above that screen, which they do only for dialogs.
    bool belongsToOpener = false;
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

// What a click runs: one of the screen's own handlers.
using Click = void (FormWindow::*)();

// The entry a "?" stands beside: the control, and for a grid the row. F1
// there opens the help the "?" opens.
struct Beside {
    const char* control = nullptr; // its object name
    int row = -1;                  // a grid's row; -1 for the whole control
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
    // What a click does: show that screen, or run this handler.
    Opens opens = nullptr;
    Click click = nullptr;
    Beside beside = {}; // for a "?", the entry whose help it opens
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
template <class Screen> constexpr Click handler(void (Screen::*click)()) {
    return static_cast<Click>(click);
}

// The looks the screens share.
inline const Look kBold11{.pixelSize = 11, .bold = true};
inline const Look kBold13{.pixelSize = 13, .bold = true};
inline const Look kBold16{.pixelSize = 16, .bold = true};
inline const Look kBold19{.pixelSize = 19, .bold = true};
inline const Look kBold24{.pixelSize = 24, .bold = true};
inline const Look kEquals{.pixelSize = 32, .bold = true}; // the "=" before a result
inline const Look kAqua{.background = clAqua};
inline const Look kAqua13{.pixelSize = 13, .background = clAqua};
inline const Look kLime16{.pixelSize = 16, .bold = true, .background = clLime};
inline const Look kLime19{.pixelSize = 19, .bold = true, .background = clLime};

// One constructor per kind of row, its arguments in the order of a design
// table: name, place and size, caption or items, look, tab position, what a
// click does, and what a screen reader says where the caption does not.

// Static text sized to its caption from the rectangle's top-left corner.
ControlData label(const char* name, const QRect& rect, const QString& caption,
                  const Look& look = {});
// Static text filling its rectangle.
ControlData boxLabel(const char* name, const QRect& rect, const QString& caption, const Look& look);
// A label that runs a handler when clicked, or on Enter or Space.
ControlData clickLabel(const char* name, const QRect& rect, const QString& caption,
                       const Look& look, int tab, Click click, const QString& speaks);
// The label a calculation writes its result line into; `spaces` fill it at first.
ControlData resultLabel(const char* name, const QRect& rect, int spaces, const Look& look);
ControlData button(const char* name, const QRect& rect, const QString& caption, const Look& look,
                   int tab, Opens opens, const QString& speaks = {});
ControlData button(const char* name, const QRect& rect, const QString& caption, const Look& look,
                   int tab, Click click);
// A "?" button that opens the help on the entry beside it, as F1 in that entry does.
ControlData helpButton(const char* name, const QRect& rect, int tab, Opens opens,
                       const Beside& beside, const QString& speaks);
// A radio group offering a choice's items in `columns` columns.
ControlData radioGroup(const char* name, const QRect& rect, const QString& caption,
                       const core::Choice& choice, int columns, const Look& look, int tab);
// A one-column grid with one cell per entry, named for screen readers.
ControlData grid(const char* name, const QRect& rect, std::span<const core::Cell> cells, int tab,
                 const QString& speaks);

} // namespace platform
