#include "platform/formwindow.h"

#include "platform/controls.h"

#include <QCloseEvent>

namespace platform {

namespace {

// The classic frame around a sizeable or dialog window at 96 pixels per
// inch: a border on each side and the title bar above the client area.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 27;

Qt::WindowFlags flagsFor(const FormTraits& traits) {
    Qt::WindowFlags flags = Qt::Window;
    if (traits.border == Border::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (traits.titleIcons & SystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (traits.titleIcons & Minimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if (traits.border == Border::Dialog)
            flags |= Qt::MSWindowsFixedSizeDialogHint;
    }
    if (traits.stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

} // namespace

FormWindow::FormWindow(const FormTraits& traits) : QWidget(nullptr), traits_(traits) {
    setWindowFlags(flagsFor(traits));
    setWindowTitle(traits.caption);
    setFont(screenFont(traits.fontPixelSize, traits.fontBold));
    setBackground(this, traits.colour);

    QSize client = traits.bounds.size();
    if (traits.border != Border::None)
        client -= QSize(kFrameWidth, kFrameHeight);
    resize(client);
    move(traits.bounds.topLeft());
    if (traits.border == Border::Dialog)
        setFixedSize(client);
    if (traits.maximized)
        setWindowState(Qt::WindowMaximized);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    hide();
    event->ignore(); // an accepted close would destroy the native window
}

void FormWindow::showScreen() {
    if (isVisible())
        return;
    if (traits_.maximized)
        showMaximized();
    else
        show();
}

} // namespace platform
