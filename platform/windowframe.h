#pragma once

#include "platform/screendata.h"

#include <QtGlobal>

#include <array>

class QWidget;

// What a screen's frame lets the user do, as its border and title-bar icons
// give it, and how the window manager is told so.
namespace platform {

struct FrameActions {
    bool move = false;
    bool resize = false;
    bool minimize = false;
    bool maximize = false;
    bool close = false;
    bool operator==(const FrameActions&) const = default;
};

// A sizeable frame resizes; a dialog frame or no frame does not. Only the
// icons the design gives are offered, and no screen has a maximize box. A
// screen without a title bar, or one that fills the work area, does not move.
FrameActions frameActions(const FormTraits& traits);

// A maximized screen whose frame does not resize fills the work area itself
// and keeps that size: window managers do not maximize a window they may not
// resize.
bool fillsWorkArea(const FormTraits& traits);

// The Motif window manager hints, the _MOTIF_WM_HINTS property of an X11
// window: flags, functions, decorations, input mode and status. Qt's own
// always allow resizing, whatever the frame.
std::array<quint32, 5> motifHints(const FormTraits& traits);

// Writes the hints on the window's native window when it is an X11 one, and
// does nothing elsewhere. The native window must exist.
void tellWindowManager(QWidget* window, const FormTraits& traits);

// Whether something frames, maximizes and closes the window's screens: on X11 a
// window manager, which names itself on the root window
// (_NET_SUPPORTING_WM_CHECK, on a window of its own that names itself too);
// every other platform does so itself. Without one an X11 window is never
// maximized, whatever it asks, and has no frame to close it by. The native
// window must exist.
bool windowManagerRuns(QWidget* window);

} // namespace platform
