#pragma once

#include "platform/screendata.h"

#include <QWidget>

namespace platform {

// The screens F1 and Shift+F1 show where no "?" applies: the help book and the
// information book. They belong to a higher layer, which names them here.
struct HelpKeys {
    Opens help = nullptr;
    Opens information = nullptr;
};
void setHelpKeys(const HelpKeys& keys);

// A top-level screen: created hidden, made visible by showScreen(), hidden
// again (never destroyed) by its close command. Its controls are built from
// its data and sit at fixed pixel positions from the client area's top-left.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(const ScreenData& data);
    ~FormWindow() override;

    // Makes the screen visible, maximized when it is designed so, with the
    // focus on the first control of its tab order, and gives it the keyboard:
    // taken where no window manager runs, asked of it where one does. Showing
    // a screen that is already visible changes nothing. A maximized screen
    // whose frame does not resize fills the work area instead, at a fixed
    // size; where no window manager maximizes a screen, it takes the screen's
    // whole geometry itself.
    void showScreen();
    // Shows the screen as showScreen() does, above the screen `opener` (none for none): transient
    // for it, where the platform keeps such windows above their parents, raised and given the
    // keyboard. Answers whether it was shown already.
    bool showAbove(QWidget* opener);

    const FormTraits& traits() const { return data_.traits; }
    const ScreenData& data() const { return data_; }

    // Builds the controls from the data, once: when the screen is first shown
    // or one of its controls is first asked for, whichever comes first.
    void buildControls();

    // The control of that name, built if it is not yet.
    template <class T> T* control(const char* name) {
        buildControls();
        return findChild<T*>(QLatin1String(name));
    }

protected:
    // Runs once the controls exist, before the screen is first shown.
    virtual void controlsBuilt() {}

    // F1 shows the help on the entry that has the focus, the one its "?"
    // shows, and elsewhere the help book; Shift+F1 the information book.
    // Where no window manager runs, Alt+F4 is the frame's close command.
    void keyPressEvent(QKeyEvent* event) override;
    // Tells the window manager what the frame offers, each time the screen
    // is shown: its native window exists then and is not mapped yet.
    void showEvent(QShowEvent* event) override;
    // A screen closed while it had the keyboard hands it to the screen that
    // had it before and is still shown, as a window manager would; where none
    // runs, nothing else would.
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

    // Builds `rows` on `parent` (the form itself or a page of it), wires their
    // clicks and sets their tab order. Answers the first control of that order.
    QWidget* buildRows(QWidget* parent, const std::vector<ControlData>& rows);

protected:
    // The close command (the title bar's close button, Alt+F4, close()) only
    // hides the screen. Qt would otherwise destroy its native window, and
    // every later showing would build a new one; each destroyed window that
    // had the focus leaves Qt's focus connection to it behind, about 170
    // bytes per opening.
    void closeEvent(QCloseEvent* event) override;

private:
    void nameForScreenReaders(QWidget* widget, const ControlData& row);
    // The screen F1 shows with the focus on `focus`.
    Opens helpFor(const QWidget* focus) const;
    // Puts the frame on the work area's top-left corner and gives the client
    // area the rest of the work area. It runs again when the screen is shown,
    // for a window system that knows the frame's margins by then, and on each
    // move while shown: an X11 window manager reports them once it has framed
    // the window, which moves the client area.
    void fillWorkArea();

    const ScreenData& data_;
    bool built_ = false;
    bool fillingWorkArea_ = false;
    QWidget* firstFocus_ = nullptr;
};

// A screen's control as a member: looked up by name at first use, which
// builds the screen's controls if they are not built yet.
template <class T> class Control {
public:
    Control(FormWindow* form, const char* name) : form_(form), name_(name) {}

    T* get() const {
        if (!widget_)
            widget_ = form_->control<T>(name_);
        return widget_;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    const char* name() const { return name_; }

private:
    FormWindow* form_;
    const char* name_;
    mutable T* widget_ = nullptr;
};

} // namespace platform
