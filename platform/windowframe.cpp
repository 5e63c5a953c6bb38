#include "platform/windowframe.h"

#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb) && defined(KESTROVA_XCB)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace platform {

namespace {

// The bits of the Motif hints: which fields are given, the functions, the decorations.
constexpr quint32 kHasFunctions = 0x1, kHasDecorations = 0x2;
constexpr quint32 kResize = 0x2, kMove = 0x4, kMinimize = 0x8, kMaximize = 0x10, kClose = 0x20;
constexpr quint32 kBorder = 0x2, kResizeHandles = 0x4, kTitle = 0x8, kMenu = 0x10,
                  kMinimizeButton = 0x20, kMaximizeButton = 0x40;

#if QT_CONFIG(xcb) && defined(KESTROVA_XCB)
// The X11 connection of a window that has its native window there, or null: the offscreen
// platform may answer for X11 too, without a connection.
xcb_connection_t* x11Connection(const QWidget* window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection() ||
        !window->internalWinId())
        return nullptr;
    return x11->connection();
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The window a window's _NET_SUPPORTING_WM_CHECK names, or none; none too where the window is
// gone, without the error reaching Qt's event queue.
xcb_window_t supportingWindow(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t check) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, check, XCB_ATOM_WINDOW, 0, 1), &error);
    std::free(error);
    xcb_window_t named = XCB_WINDOW_NONE;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        named = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return named;
}
#endif

} // namespace

FrameActions frameActions(const FormTraits& traits) {
    const bool titled = traits.border != Border::None;
    const bool sizeable = traits.border == Border::Sizeable;
    return {.move = titled && !fillsWorkArea(traits),
            .resize = sizeable,
            .minimize = titled && (traits.titleIcons & Minimize) != 0,
            .maximize = false,
            // A screen without a title bar still closes by the keyboard.
            .close = !titled || (traits.titleIcons & SystemMenu) != 0};
}

bool fillsWorkArea(const FormTraits& traits) {
    return traits.maximized && traits.border != Border::Sizeable;
}

std::array<quint32, 5> motifHints(const FormTraits& traits) {
    const FrameActions actions = frameActions(traits);
    const quint32 functions = (actions.move ? kMove : 0) | (actions.resize ? kResize : 0) |
                              (actions.minimize ? kMinimize : 0) |
                              (actions.maximize ? kMaximize : 0) | (actions.close ? kClose : 0);
    quint32 decorations = 0;
    if (traits.border != Border::None) {
        decorations = kBorder | kTitle | (actions.resize ? kResizeHandles : 0) |
                      ((traits.titleIcons & SystemMenu) ? kMenu : 0) |
                      (actions.minimize ? kMinimizeButton : 0) |
                      (actions.maximize ? kMaximizeButton : 0);
    }
    return {kHasFunctions | kHasDecorations, functions, decorations, 0, 0};
}

void tellWindowManager(QWidget* window, const FormTraits& traits) {
#if QT_CONFIG(xcb) && defined(KESTROVA_XCB)
    xcb_connection_t* connection = x11Connection(window);
    if (!connection)
        return;
    static const xcb_atom_t atom = atomNamed(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    const std::array<quint32, 5> hints = motifHints(traits);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()),
                        atom, atom, 32, hints.size(), hints.data());
#else
    Q_UNUSED(window);
    Q_UNUSED(traits);
#endif
}

bool windowManagerRuns(QWidget* window) {
#if QT_CONFIG(xcb) && defined(KESTROVA_XCB)
    xcb_connection_t* connection = x11Connection(window);
    if (!connection)
        return true;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
        connection, xcb_query_tree(connection, xcb_window_t(window->internalWinId())), nullptr);
    if (!tree)
        return true;
    const xcb_window_t root = tree->root;
    std::free(tree);
    static const xcb_atom_t check = atomNamed(connection, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return false;
    // A window manager that ended leaves the root's property behind, naming a window gone.
    const xcb_window_t named = supportingWindow(connection, root, check);
    return named != XCB_WINDOW_NONE && supportingWindow(connection, named, check) == named;
#else
    Q_UNUSED(window);
    return true;
#endif
}

} // namespace platform
