// The two books within reach: the I N F O R M A T I O N button where no
// stay-on-top screen covers it, F1 on every screen (the help on the entry
// that has the focus, the one its "?" opens, and elsewhere the help book),
// Shift+F1 (the information book), and the tooltips that name the keys.
#include "platform/linelist.h"
#include "screenfixture.h"
#include "shell/standaloneform.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QRadioButton>

using namespace fixture;
using platform::FormWindow;

namespace {

// Compares the class names one by one and returns the first match, or null when no screen has the
// name. The registry's smart pointer keeps the ownership; the caller gets a plain pointer.
FormWindow* screenNamed(const shell::ScreenRegistry& screens, const QString& className) {
    for (const auto& screen : screens.screens())
        if (classNameOf(screen.get()) == className)
            return screen.get();
    return nullptr;
}

// The screens shown, by class name, in alphabetical order.
QStringList visibleScreens(const shell::ScreenRegistry& screens) {
    QStringList visible;
    for (const auto& screen : screens.screens())
        if (screen->isVisible())
            visible << classNameOf(screen.get());
    // Sorting takes the registry's order out of the result, so that it can be compared directly
    // with a list made by plus().
    visible.sort();
    return visible;
}

// The list is taken by value, so the caller's "before" stays as it was. A name already in it would
// then stand there twice and match no set of visible screens, which is why the tests first check
// that the screen is not showing.
QStringList plus(QStringList screens, const QString& screen) {
    screens << screen;
    screens.sort();
    return screens;
}

} // namespace

class HelpKeysTest : public ScreenTest {
    Q_OBJECT
private slots:
    void informationButtonIsNotCovered();
    void f1ShowsTheHelpOnTheFocus_data();
    void f1ShowsTheHelpOnTheFocus();
    void shiftF1ShowsTheInformationBook_data();
    void shiftF1ShowsTheInformationBook();
    void tooltipsNameTheKeys();
};

void HelpKeysTest::informationButtonIsNotCovered() {
    auto* intro = shell::TKestrovaStandaloneForm::instance();
    intro->buildControls();
    const QRect button = intro->Button2->geometry();
    // Inside the designed client area, clear of every other control.
    QVERIFY(QRect(QPoint(0, 0), intro->size()).contains(button));
    // Direct children share the form's coordinates with the button. A deeper widget's geometry is
    // relative to its own parent and could not be compared with it.
    for (auto* other : intro->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != intro->Button2)
            QVERIFY2(!other->geometry().intersects(button), qPrintable(other->objectName()));
    // The maximized introduction's client area starts at the screen's left edge
    // under its title bar. Whatever that bar's height, no stay-on-top screen
    // that opens at its designed place covers the button (the maximized ones
    // cover everything and are closed to come back).
    for (int titleBar = 0; titleBar <= 40; ++titleBar) {
        // Client coordinates become screen coordinates by moving down by the bar alone: a bar of
        // 40 pixels adds 40 to the top and bottom and leaves the left and right edges as they
        // were.
        const QRect onScreen = button.translated(0, titleBar);
        for (const auto& screen : screens_->screens()) {
            // The designed bounds come from the traits, so no window has to be shown for this
            // check.
            const platform::FormTraits& traits = screen->traits();
            if (traits.stayOnTop && !traits.maximized)
                QVERIFY2(!traits.bounds.intersects(onScreen),
                         qPrintable(classNameOf(screen.get()) +
                                    QStringLiteral(" with a title bar of ") +
                                    QString::number(titleBar)));
        }
    }
}

void HelpKeysTest::f1ShowsTheHelpOnTheFocus_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("row");     // a grid's row
    QTest::addColumn<bool>("typing"); // a cell's editor open
    QTest::addColumn<QString>("shows");
    // The names carry the leading T because screenNamed() and visibleScreens() work with class
    // names. A row of -1 marks a control that is no grid; typing is set for grid rows alone, and
    // the cast to EntryGrid at the end of the test relies on that.
    const QString menu = "TKestrovaMainForm", edge = "TRonchiTurnedEdgeEstimateForm",
                  sa = "TRonchiSAestimateForm", defect = "TRonchiIsolatedEstimateForm",
                  book = "TKestrovaHelpForm";
    // Entries with a "?": the help that "?" opens.
    QTest::newRow("main menu, position")
        << menu << "RadioGroup1" << -1 << false << "TKestrovaPositionHelpForm";
    // While a cell is being typed into, the focus is in its editor and not on the grid, so F1 has
    // to find the entry from there.
    QTest::newRow("main menu, wavelength, typing")
        << menu << "StringGrid1" << 0 << true << "TKestrovaWavelengthHelpForm";
    QTest::newRow("main menu, spacing")
        << menu << "StringGrid1" << 1 << false << "TKestrovaSpacingHelpForm";
    QTest::newRow("main menu, F-number, typing")
        << menu << "StringGrid1" << 2 << true << "TKestrovaFNOHelpForm";
    QTest::newRow("turned edge, shape")
        << edge << "RadioGroup1" << -1 << false << "TKestrovaEdgeShapeForm";
    QTest::newRow("turned edge, direction")
        << edge << "RadioGroup2" << -1 << false << "TKestrovaEdgeDirectionHelpForm";
    QTest::newRow("turned edge, good fraction")
        << edge << "StringGrid1" << 0 << false << "TKestrovaGoodFractionHelpForm";
    QTest::newRow("turned edge, edge deformation, typing")
        << edge << "StringGrid1" << 1 << true << "TRonchiEdgeTurnAmountHelpForm";
    QTest::newRow("turned edge, band width")
        << edge << "StringGrid1" << 2 << false << "TRonchiReferenceBandWidthHelpForm";
    QTest::newRow("spherical aberration, shape")
        << sa << "RadioGroup1" << -1 << false << "TRonchiSAdirectionHelpForm";
    QTest::newRow("spherical aberration, band width, typing")
        << sa << "StringGrid1" << 0 << true << "TRonchiCentreSpanHelpForm";
    QTest::newRow("spherical aberration, deformation")
        << sa << "StringGrid1" << 1 << false << "TRonchiSABendAmountHelpForm";
    QTest::newRow("isolated defect, shape")
        << defect << "RadioGroup1" << -1 << false << "TRonchiIsolatedDefectShapeHelpForm";
    QTest::newRow("isolated defect, deformation")
        << defect << "StringGrid1" << 0 << false << "TRonchiIsolatedMaxDeformationHelpForm";
    QTest::newRow("isolated defect, extent, typing")
        << defect << "StringGrid1" << 1 << true << "TRonchiIsolatedExtentHelpForm";
    // A "?" itself: its own help.
    QTest::newRow("a question mark")
        << sa << "Button4" << -1 << false << "TRonchiCentreSpanHelpForm";
    // Everywhere else: the help book.
    QTest::newRow("introduction") << "TKestrovaStandaloneForm"
                                  << "Button1" << -1 << false << book;
    QTest::newRow("main menu, continue") << menu << "Button3" << -1 << false << book;
    QTest::newRow("turned edge, calculate") << edge << "Button4" << -1 << false << book;
    QTest::newRow("isolated defect, calculate") << defect << "Button5" << -1 << false << book;
    QTest::newRow("warning") << "TRonchiWarningForm"
                             << "Label2" << -1 << false << book;
    // The F-number help is itself in the "before" list here: F1 must add the help book and leave
    // that screen visible.
    QTest::newRow("a help screen") << "TKestrovaFNOHelpForm"
                                   << "ListBox1" << -1 << false << book;
}

void HelpKeysTest::f1ShowsTheHelpOnTheFocus() {
    QFETCH(QString, screen);
    QFETCH(QString, control);
    QFETCH(int, row);
    QFETCH(bool, typing);
    QFETCH(QString, shows);

    FormWindow* form = screenNamed(*screens_, screen);
    QVERIFY(form);
    // Keyboard focus exists only in an active window, so the form is activated before a control is
    // given the focus.
    activate(form);
    auto* widget = form->findChild<QWidget*>(control);
    QVERIFY(widget);
    if (auto* grid = qobject_cast<platform::EntryGrid*>(widget)) {
        if (typing) {
            typeIntoCell(grid, row, QStringLiteral("1"));
            // Proves that the editor is open. Otherwise F1 would reach the grid itself and the
            // typing rows would test no more than the clicked ones.
            QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        } else {
            // visualItemRect() answers in viewport coordinates, so the click is sent to the
            // viewport and not to the grid around it.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualItemRect(grid->item(row, 0)).center());
        }
        QCOMPARE(grid->currentRow(), row);
    } else if (auto* group = qobject_cast<platform::RadioGroup*>(widget)) {
        // The focus goes to an item inside the group, not to the group, so F1 must be traced from
        // the item to the group's help.
        group->item(1)->setFocus();
    } else {
        // setFocus() works whatever the widget's focus policy is, so the key can also be tried on
        // a control that Tab would not reach.
        widget->setFocus();
    }
    QVERIFY(QApplication::focusWidget());
    const QStringList before = visibleScreens(*screens_);
    QVERIFY(!before.contains(shows));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // Comparing the whole set shows that one screen opened, no other did and none closed. If the
    // main menu alone was visible, F1 on row 1 must give TKestrovaMainForm and
    // TKestrovaSpacingHelpForm.
    QCOMPARE(visibleScreens(*screens_), plus(before, shows));
    // What was typed stays in its cell.
    if (typing)
        QCOMPARE(static_cast<platform::EntryGrid*>(widget)->text(row), QStringLiteral("1"));
}

void HelpKeysTest::shiftF1ShowsTheInformationBook_data() {
    QTest::addColumn<QString>("screen");
    for (const char* screen :
         {"TKestrovaStandaloneForm", "TKestrovaMainForm", "TRonchiTurnedEdgeEstimateForm",
          "TRonchiWarningForm", "TKestrovaEdgeShapeForm", "TKestrovaHelpForm"})
        QTest::newRow(screen) << screen;
}

void HelpKeysTest::shiftF1ShowsTheInformationBook() {
    QFETCH(QString, screen);
    FormWindow* form = screenNamed(*screens_, screen);
    activate(form);
    const QStringList before = visibleScreens(*screens_);
    QVERIFY(!before.contains("TKestrovaInformationForm"));
    // A screen may have no widget with the focus; the key then goes to the form itself.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : form;
    // The comparison after this also fails if Shift is ignored, since the help book would then
    // show in place of the information book.
    QTest::keyClick(focus, Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(visibleScreens(*screens_), plus(before, "TKestrovaInformationForm"));
}

void HelpKeysTest::tooltipsNameTheKeys() {
    // The native text is how the platform spells the key, so the expected tooltips follow the
    // system the test runs on.
    const QString f1 = QKeySequence(Qt::Key_F1).toString(QKeySequence::NativeText);
    const QString shiftF1 =
        QKeySequence(Qt::ShiftModifier | Qt::Key_F1).toString(QKeySequence::NativeText);
    auto* intro = shell::TKestrovaStandaloneForm::instance();
    QVERIFY(intro->Button2->toolTip().contains(shiftF1));
    auto* menu = shell::TKestrovaMainForm::instance();
    auto* helpButton = menu->control<QAbstractButton>("Button8");
    QVERIFY(helpButton->toolTip().contains(f1));
    // The text for Shift+F1 contains the text for F1, so the check before this one would pass for
    // either key. This one tells them apart.
    QVERIFY(!helpButton->toolTip().contains(shiftF1));
    // Every "?" says that F1 opens its help too.
    int questionMarks = 0;
    for (const auto& screen : screens_->screens()) {
        // The search below finds only children that exist already, so the controls are built
        // first, without showing the screen.
        screen->buildControls();
        for (auto* button : screen->findChildren<QAbstractButton*>()) {
            if (button->text() != QStringLiteral("?"))
                continue;
            ++questionMarks;
            QVERIFY2(
                button->toolTip().endsWith(QStringLiteral("(%1)").arg(f1)),
                qPrintable(classNameOf(screen.get()) + QLatin1Char(' ') + button->objectName()));
        }
    }
    // Keeps the loop from passing because it found no button. The number agrees with the fifteen
    // entry rows of f1ShowsTheHelpOnTheFocus_data().
    QCOMPARE(questionMarks, 15);
}

QTEST_MAIN(HelpKeysTest)
#include "tst_helpkeys.moc"
