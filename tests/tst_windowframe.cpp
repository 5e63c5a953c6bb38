// What each screen's frame offers, as its border and title-bar icons give it,
// and what the window manager is told: Qt's window flags, the Motif hints an
// X11 window manager reads, a fixed size where the frame does not resize, a
// maximized screen filling the work area, and the keyboard focus of a window
// just opened or closed. On the offscreen platform the hints are checked as
// the program computes them; run on an X server (tst_windowframe_x11, under
// Xvfb, where no window manager runs) they are also read back from the
// server, and the screens are maximized and focused by the program itself.
#include "estimate/checkform.h"
#include "estimatefixture.h"
#include "help/checkhelp.h"
#include "help/helpform.h"
#include "help/helpscreens.h"
#include "platform/windowframe.h"

#include <QGuiApplication>
#include <QScreen>

#if defined(KESTROVA_XCB)
#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include <array>
#include <vector>

using namespace fixture;
using platform::FormWindow;

namespace {

// What a kind of frame offers, and the Motif functions and decorations that say so.
struct Frame {
    bool move, resize, minimize, close;
    quint32 functions, decorations;
};
// Sizeable, with a minimize box: move, resize, minimize, close; border, resize
// handles, title, menu, minimize button.
constexpr Frame kSizeableWithMinimize{true, true, true, true, 0x2e, 0x3e};
// Sizeable, the close box only.
constexpr Frame kSizeable{true, true, false, true, 0x26, 0x1e};
// A fixed dialog frame, maximized: close only; border, title, menu.
constexpr Frame kFixedMaximized{false, false, false, true, 0x20, 0x1a};
// No frame at all: close only, by the keyboard; no decorations.
constexpr Frame kNoFrame{false, false, false, true, 0x20, 0x00};

Frame frameOf(const FormWindow* screen) {
    const QString name = classNameOf(screen);
    if (name == "TKestrovaStandaloneForm" || name.endsWith("EstimateForm") ||
        name == "TRonchiSAestimateForm")
        return kSizeableWithMinimize;
    if (name == "TKestrovaInformationForm")
        return kFixedMaximized;
    if (name == "TRonchiWarningForm")
        return kNoFrame;
    return kSizeable; // the main menu, the help screens and the help book
}

#if defined(KESTROVA_XCB)
// A property of the window as the X server holds it, as 32-bit values.
std::vector<quint32> serverProperty(QWidget* window, xcb_atom_t atom) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, xcb_window_t(window->winId()), atom,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 32),
                               nullptr);
    std::vector<quint32> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

xcb_atom_t atomNamed(const char* name) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The window the X server sends the keys to.
xcb_window_t serverFocus() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(
        x11->connection(), xcb_get_input_focus(x11->connection()), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_NONE);
    std::free(reply);
    return focus;
}
#endif

// Waits until `window` has the keyboard focus, as Qt and, on X11, as the server see it.
bool hasFocus(QWidget* window) {
    if (!QTest::qWaitFor([window] {
            return QGuiApplication::focusWindow() &&
                   QGuiApplication::focusWindow() == window->windowHandle();
        }))
        return false;
#if defined(KESTROVA_XCB)
    if (onX11())
        return QTest::qWaitFor([window] { return serverFocus() == xcb_window_t(window->winId()); });
#endif
    return true;
}

// Presses a key where the keyboard's keys go: to the window that has the focus, if any.
bool pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus)
        QTest::keyClick(focus, key, modifiers);
    return focus;
}

} // namespace

class WindowFrameTest : public ScreenTest {
    Q_OBJECT
private slots:
    void frameOffersWhatItsDesignGives_data();
    void frameOffersWhatItsDesignGives();
    void maximizedScreenFillsTheWorkArea_data();
    void maximizedScreenFillsTheWorkArea();
    void openedWindowTakesTheFocus_data();
    void openedWindowTakesTheFocus();
    void altF4ClosesWhereNoWindowManagerDoes();
    void checkWindowBelongsToTheScreenThatOpenedIt();
};

void WindowFrameTest::frameOffersWhatItsDesignGives_data() {
    QTest::addColumn<int>("position");
    shell::ScreenRegistry screens;
    for (size_t position = 0; position < screens.screens().size(); ++position)
        QTest::newRow(qPrintable(classNameOf(screens.screens()[position].get()))) << int(position);
}

void WindowFrameTest::frameOffersWhatItsDesignGives() {
    QFETCH(int, position);
    FormWindow* screen = screens_->screens()[size_t(position)].get();
    const Frame expected = frameOf(screen);

    const platform::FrameActions actions = platform::frameActions(screen->traits());
    QCOMPARE(actions.move, expected.move);
    QCOMPARE(actions.resize, expected.resize);
    QCOMPARE(actions.minimize, expected.minimize);
    QVERIFY(!actions.maximize); // no screen has a maximize box
    QCOMPARE(actions.close, expected.close);

    // Qt's flags: the icons of the title bar, which Windows honours.
    const Qt::WindowFlags flags = screen->windowFlags();
    QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), expected.minimize);
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    // The Motif hints an X11 window manager reads: flags (functions and
    // decorations given), functions, decorations. Qt's own allow resizing always.
    const std::array<quint32, 5> hints = platform::motifHints(screen->traits());
    QCOMPARE(hints[0], quint32(0x3));
    QCOMPARE(hints[1], expected.functions);
    QCOMPARE(hints[2], expected.decorations);

    // Shown, a frame that does not resize has a fixed size, the maximized
    // information book included; the others keep room to resize.
    screen->showScreen();
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    QCOMPARE(screen->minimumSize() == screen->maximumSize(), !expected.resize);

#if defined(KESTROVA_XCB)
    if (!onX11())
        return;
    // What the X server holds, where a window manager reads it.
    const std::vector<quint32> motif = serverProperty(screen, atomNamed("_MOTIF_WM_HINTS"));
    QCOMPARE(motif.size(), size_t(5));
    QCOMPARE(motif[0], quint32(0x3));
    QCOMPARE(motif[1], expected.functions);
    QCOMPARE(motif[2], expected.decorations);
    // WM_NORMAL_HINTS: flags, 4 padding values, minimum width and height,
    // maximum width and height; 0x10 and 0x20 mark the minimum and maximum given.
    const std::vector<quint32> normal = serverProperty(screen, XCB_ATOM_WM_NORMAL_HINTS);
    QVERIFY(normal.size() >= 9);
    const bool fixed =
        (normal[0] & 0x30) == 0x30 && normal[5] == normal[7] && normal[6] == normal[8];
    QCOMPARE(fixed, !expected.resize);
    if (fixed)
        QCOMPARE(QSize(int(normal[5]), int(normal[6])), screen->size());
#endif
}

void WindowFrameTest::maximizedScreenFillsTheWorkArea_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("fixed"); // its frame does not resize
    QTest::newRow("information book") << "TKestrovaInformationForm" << true;
    QTest::newRow("warning") << "TRonchiWarningForm" << true;
    QTest::newRow("introduction") << "TKestrovaStandaloneForm" << false;
    QTest::newRow("help book") << "TKestrovaHelpForm" << false;
    QTest::newRow("help screen") << "TKestrovaEdgeShapeForm" << false;
}

void WindowFrameTest::maximizedScreenFillsTheWorkArea() {
    QFETCH(QString, className);
    QFETCH(bool, fixed);
    FormWindow* screen = nullptr;
    for (const auto& candidate : screens_->screens())
        if (classNameOf(candidate.get()) == className)
            screen = candidate.get();
    QVERIFY(screen && screen->traits().maximized);
    QCOMPARE(platform::fillsWorkArea(screen->traits()), fixed);
    // Shown twice: each time it covers the work area as a maximized window would, maximized by
    // the window manager or, where none runs, by the program itself, so that no line of the
    // screen is cut at the right; a fixed frame at a size the user cannot change.
    for (int showing = 0; showing < 2; ++showing) {
        screen->showScreen();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        const QRect work = screen->screen()->availableGeometry();
        QTRY_COMPARE(screen->frameGeometry(), work);
        if (fixed) {
            QCOMPARE(screen->minimumSize(), screen->size());
            QCOMPARE(screen->maximumSize(), screen->size());
        }
        screen->close();
        QVERIFY(!screen->isVisible());
    }
}

void WindowFrameTest::openedWindowTakesTheFocus_data() {
    QTest::addColumn<bool>("byKey"); // F1, or a click on the "?"
    QTest::newRow("clicked") << false;
    QTest::newRow("F1") << true;
}

void WindowFrameTest::openedWindowTakesTheFocus() {
    // Each window opened takes the keyboard, and Escape closes the one in front: a help screen
    // over an estimate screen, the check window's help over the check window. The window
    // behind then has the keyboard again.
    QFETCH(bool, byKey);
    enterEssentialData("0.2", "10", 0);
    const EstimateScreen screen = enterReadings(TurnedEdge, {2, 0}, {"0.9", "0.3", "0.25"});
    QVERIFY(hasFocus(screen.form));
    auto* shapeHelp = help::TKestrovaEdgeShapeForm::instance();
    if (byKey) {
        screen.choices[0]->items().front()->setFocus();
        QVERIFY(pressKey(Qt::Key_F1));
    } else {
        QTest::mouseClick(screen.form->control<QAbstractButton>("Button5"), Qt::LeftButton);
    }
    QVERIFY(shapeHelp->isVisible());
    QVERIFY(hasFocus(shapeHelp));
    QVERIFY(pressKey(Qt::Key_Escape));
    QVERIFY(!shapeHelp->isVisible());
    QVERIFY(hasFocus(screen.form));

    QTest::mouseClick(screen.calculate, Qt::LeftButton);
    QTest::mouseClick(screen.form->CheckButton, Qt::LeftButton);
    auto* check = estimate::TKestrovaCheckForm::instance();
    QVERIFY(hasFocus(check));
    auto* checkHelp = help::TKestrovaCheckHelpForm::instance();
    if (byKey)
        QVERIFY(pressKey(Qt::Key_F1));
    else
        QTest::mouseClick(check->HelpButton, Qt::LeftButton);
    QVERIFY(checkHelp->isVisible());
    QVERIFY(hasFocus(checkHelp));
    QVERIFY(pressKey(Qt::Key_Escape));
    QVERIFY(!checkHelp->isVisible());
    QVERIFY(check->isVisible());
    QVERIFY(hasFocus(check));
    QVERIFY(pressKey(Qt::Key_Escape));
    QVERIFY(!check->isVisible());
    QVERIFY(hasFocus(screen.form));
}

void WindowFrameTest::altF4ClosesWhereNoWindowManagerDoes() {
    // A window manager closes the screen in front on Alt+F4; where none runs, the screen does,
    // and the screen behind has the keyboard again.
    enterEssentialData("0.2", "10", 0);
    const EstimateScreen screen = enterReadings(SphericalAberration, {}, {});
    QVERIFY(hasFocus(screen.form));
    QVERIFY(pressKey(Qt::Key_F4, Qt::AltModifier));
    const bool managed = platform::windowManagerRuns(screen.form);
    QCOMPARE(screen.form->isVisible(), managed);
    if (!managed)
        QVERIFY(hasFocus(shell::TKestrovaMainForm::instance()));
}

void WindowFrameTest::checkWindowBelongsToTheScreenThatOpenedIt() {
    // Stay-on-top screens stack by which was raised last; the check window is kept above the
    // screen that opened it only as that screen's dialog.
    enterEssentialData("0.2", "10", 0);
    const EstimateScreen screen = enterReadings(TurnedEdge, {2, 0}, {"0.9", "0.3", "0.25"});
    QTest::mouseClick(screen.calculate, Qt::LeftButton);
    QTest::mouseClick(screen.form->CheckButton, Qt::LeftButton);
    auto* check = estimate::TKestrovaCheckForm::instance();
    QVERIFY(QTest::qWaitForWindowExposed(check));
    QCOMPARE(check->windowType(), Qt::Dialog);
    QVERIFY(check->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(check->windowHandle()->transientParent(), screen.form->windowHandle());
    const std::array<quint32, 5> hints = platform::motifHints(check->traits());
    QCOMPARE(hints[1], kSizeableWithMinimize.functions);
    QCOMPARE(hints[2], kSizeableWithMinimize.decorations);
#if defined(KESTROVA_XCB)
    if (!onX11())
        return;
    const std::vector<quint32> owner = serverProperty(check, XCB_ATOM_WM_TRANSIENT_FOR);
    QCOMPARE(owner.size(), size_t(1));
    QCOMPARE(owner[0], quint32(screen.form->winId()));
    QCOMPARE(serverProperty(check, atomNamed("_MOTIF_WM_HINTS"))[2],
             kSizeableWithMinimize.decorations);
#endif
}

QTEST_MAIN(WindowFrameTest)
#include "tst_windowframe.moc"
