#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

namespace platform {

// The title-bar icons and border of a screen.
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
};

// A top-level screen: created hidden, made visible by showScreen(), hidden
// again (never destroyed) by its close command. Its controls sit at fixed
// pixel positions from the client area's top-left corner.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(const FormTraits& traits);

    // Makes the screen visible, maximized when it is designed so. Showing a
    // screen that is already visible changes nothing.
    void showScreen();

    const FormTraits& traits() const { return traits_; }

protected:
    // The close command (the title bar's close button, Alt+F4, close()) only
    // hides the screen. Qt would otherwise destroy its native window, and
    // every later showing would build a new one; each destroyed window that
    // had the focus leaves Qt's focus connection to it behind, about 170
    // bytes per opening.
    void closeEvent(QCloseEvent* event) override;

private:
    FormTraits traits_;
};

} // namespace platform
