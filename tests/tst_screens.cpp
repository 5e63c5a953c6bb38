// What the screen builder makes of the screens' data, and the keyboard: every
// control in its place with its caption and look, every "?" opening its help,
// the tab order, the first focus, Tab out of an open cell and Enter on a button.
#include "estimate/isolatedform.h"
#include "estimate/saform.h"
#include "estimate/turnededgeform.h"
#include "screenfixture.h"
#include "shell/standaloneform.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace fixture;
using namespace estimate;
using namespace shell;
using platform::ControlData;
using platform::FormWindow;
using platform::Kind;

namespace {

// Searches the registry in order and returns the first match, or null for an unknown name. The
// registry keeps ownership, so the pointer must not outlive it.
FormWindow* screenNamed(const ScreenRegistry& screens, const QString& className) {
    for (const auto& screen : screens.screens())
        if (classNameOf(screen.get()) == className)
            return screen.get();
    return nullptr;
}

// The name of the control that holds the focus: a radio item counts as its group.
QString focusedControl(const FormWindow* form) {
    // The two bracketed answers below cannot be mistaken for control names, so a failed comparison
    // shows whether nothing had the focus or something outside the form did.
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("<none>");
    if (qobject_cast<QRadioButton*>(focus))
        focus = focus->parentWidget();
    // Climbs until it reaches a direct child of the form, which is the level the screen's data
    // names. If the focus is in another window, the climb runs out of parents and ends at null.
    while (focus && focus->parentWidget() != form)
        focus = focus->parentWidget(); // a cell editor belongs to its grid
    return focus ? focus->objectName() : QStringLiteral("<elsewhere>");
}

// Tries the widget classes that carry a caption, each of which keeps it under a different name. A
// widget of another class, such as a grid, gives a null string, which compares equal to an empty
// caption.
QString captionOf(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    return {};
}

// Drives both the placement test and the test of what each control opens. A screen missing from
// this list is not covered by either.
const QStringList kEditableScreens = {"TKestrovaStandaloneForm", "TRonchiWarningForm",
                                      "TKestrovaMainForm",       "TRonchiTurnedEdgeEstimateForm",
                                      "TRonchiSAestimateForm",   "TRonchiIsolatedEstimateForm"};

} // namespace

// The tests find their screens by class name in screens_, which comes from the fixture. Placement
// and opening are checked against the screen's own ControlData rows, so a new row is covered
// without a change here. The tab orders and the Enter cases are written out by hand, so they must
// be updated when a screen's order changes.
class ScreensTest : public ScreenTest {
    Q_OBJECT
private slots:
    void everyControlInItsPlace_data();
    void everyControlInItsPlace();
    void eachControlOpensItsScreen_data();
    void eachControlOpensItsScreen();
    void tabWalk_data();
    void tabWalk();
    void tabLeavesAnOpenCellWithItsText();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
};

void ScreensTest::everyControlInItsPlace_data() {
    QTest::addColumn<QString>("screen");
    for (const QString& screen : kEditableScreens)
        QTest::newRow(qPrintable(screen)) << screen;
}

void ScreensTest::everyControlInItsPlace() {
    QFETCH(QString, screen);
    FormWindow* form = screenNamed(*screens_, screen);
    QVERIFY(form);
    // The form is not shown in this test, so its controls are requested before they are looked up.
    form->buildControls();
    // Without this check, a screen with an empty table would pass, because the loop would have
    // nothing to compare.
    QVERIFY(!form->data().controls.empty());
    for (const ControlData& row : form->data().controls) {
        auto* widget = form->findChild<QWidget*>(QLatin1String(row.name));
        QVERIFY2(widget, row.name);
        // findChild() searches all levels, so the parent is checked separately. The rectangles
        // below are relative to the parent, and match the data only if that is the form itself.
        QCOMPARE(widget->parentWidget(), form);
        const QString where = QLatin1String(row.name);
        // A plain label sizes itself to its caption from its top-left corner.
        if (row.kind == Kind::Label || row.kind == Kind::ClickLabel)
            QCOMPARE(widget->pos(), row.rect.topLeft());
        else
            QCOMPARE(widget->geometry(), row.rect);
        QCOMPARE(captionOf(widget), row.caption);
        QVERIFY2(widget->font().pixelSize() == row.look.pixelSize, qPrintable(where));
        // A radio group is let through here whatever its row says, because its font must be bold
        // in any case, as checked below.
        QVERIFY2(widget->font().bold() == row.look.bold || row.kind == Kind::RadioGroup,
                 qPrintable(where));
        // An invalid colour means that the row asks for no background of its own, and then nothing
        // is checked.
        if (row.look.background.isValid()) {
            // A child widget paints its palette's window colour only with this switched on, so the
            // right colour alone would not be enough.
            QVERIFY(widget->autoFillBackground());
            QCOMPARE(widget->palette().color(QPalette::Window), row.look.background);
        }
        if (row.kind == Kind::RadioGroup) {
            // The cast is unchecked and relies on the row's kind matching the class of the widget
            // that was built.
            auto* group = static_cast<platform::RadioGroup*>(widget);
            QVERIFY(group->font().bold());
            // -1 means that no item is chosen: a new group offers no default answer.
            QCOMPARE(group->itemIndex(), -1);
            for (int index = 0; index < row.items.size(); ++index)
                QCOMPARE(group->item(index)->text(), row.items[index]);
        }
        if (row.kind == Kind::Grid)
            QCOMPARE(static_cast<platform::EntryGrid*>(widget)->rowCount(), row.rows);
    }
}

void ScreensTest::eachControlOpensItsScreen_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    // Built once, to read the data the rows come from.
    ScreenRegistry screens;
    // The rows hold copies of the names as QString, so they stay valid after the local registry is
    // gone. Controls that open nothing get no row.
    for (const QString& screen : kEditableScreens)
        for (const ControlData& row : screenNamed(screens, screen)->data().controls)
            if (row.opens)
                QTest::addRow("%s %s", qPrintable(screen), row.name) << screen << row.name;
}

void ScreensTest::eachControlOpensItsScreen() {
    QFETCH(QString, screen);
    QFETCH(QString, control);
    FormWindow* form = screenNamed(*screens_, screen);
    activate(form);
    // The test row carries only the control's name, so its data is looked up again in the registry
    // now in use.
    const ControlData* row = nullptr;
    for (const ControlData& candidate : form->data().controls)
        if (QLatin1String(candidate.name) == control)
            row = &candidate;
    // The expected screen comes from the control's own data, so this checks that the click follows
    // the data, not that the data names the right screen.
    FormWindow* target = row->opens();
    // If the target were the form itself, the visibility check below would pass even if the click
    // did nothing.
    QVERIFY(target && target != form);
    QTest::mouseClick(form->findChild<QAbstractButton*>(control), Qt::LeftButton);
    // Exactly two screens may be visible: the one clicked on stays open and its target joins it.
    for (const auto& other : screens_->screens())
        QCOMPARE(other->isVisible(), other.get() == target || other.get() == form);
}

// Each list starts with the control that takes the focus when the screen is shown. A radio group
// is one stop, however many items it has.
void ScreensTest::tabWalk_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("introduction") << "TKestrovaStandaloneForm" << QStringList{"Button1", "Button2"};
    QTest::newRow("main menu") << "TKestrovaMainForm"
                               << QStringList{"Button1", "Button2",      "Button3",
                                              "Button4", "StringGrid1",  "RadioGroup1",
                                              "Button5", "Button6",      "Button7",
                                              "Button8", "MeasureButton"};
    QTest::newRow("turned edge") << "TRonchiTurnedEdgeEstimateForm"
                                 << QStringList{"Button1",     "Button2",     "Button3",
                                                "Button4",     "RadioGroup1", "Button5",
                                                "StringGrid1", "Button6",     "RadioGroup2"};
    QTest::newRow("spherical aberration")
        << "TRonchiSAestimateForm"
        << QStringList{"Button1", "Button2", "RadioGroup1", "StringGrid1", "Button3", "Button4"};
    QTest::newRow("isolated defect")
        << "TRonchiIsolatedEstimateForm"
        << QStringList{"Button1", "Button2", "RadioGroup1", "Button4", "StringGrid1", "Button5"};
}

void ScreensTest::tabWalk() {
    QFETCH(QString, screen);
    QFETCH(QStringList, order);
    FormWindow* form = screenNamed(*screens_, screen);
    activate(form);
    // Shown, the screen puts the focus on the first control of its tab order;
    // Tab then visits each control once, in order, and comes back to the first.
    QStringList visited{focusedControl(form)};
    // One press for each control gives one more name than the list holds. For the introduction,
    // two presses give Button1, Button2, Button1.
    for (int press = 0; press < order.size(); ++press) {
        // The focus is asked for anew at each press, since the key must go to the widget the last
        // press moved to.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusedControl(form);
    }
    QCOMPARE(visited, order + QStringList{order.first()});
}

void ScreensTest::tabLeavesAnOpenCellWithItsText() {
    auto* form = TRonchiSAestimateForm::instance();
    typeIntoCell(form->StringGrid1, 0, "0.25");
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget())); // the cell is being edited
    // Sent to the cell's editor, not to the grid, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedControl(form), QStringLiteral("Button3")); // the next control after the grid
    QCOMPARE(form->StringGrid1->text(0), QStringLiteral("0.25"));
    QCOMPARE(form->StringGrid1->item(0, 0)->text(), QStringLiteral("0.25")); // kept, not pending
    // The second cell stays empty: Tab leaves the grid instead of moving down to the next row.
    QCOMPARE(form->StringGrid1->text(1), QString());

    // The same going backwards. The order here is RadioGroup1, StringGrid1, Button3, so Shift+Tab
    // out of the grid lands on the group, again with the typed text kept.
    typeIntoCell(form->StringGrid1, 1, "0.2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focusedControl(form), QStringLiteral("RadioGroup1"));
    QCOMPARE(form->StringGrid1->text(1), QStringLiteral("0.2"));
}

void ScreensTest::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shows");
    QTest::newRow("continue, Return") << "TKestrovaStandaloneForm"
                                      << "Button1" << int(Qt::Key_Return) << "TKestrovaMainForm";
    QTest::newRow("continue, keypad Enter")
        << "TKestrovaStandaloneForm"
        << "Button1" << int(Qt::Key_Enter) << "TKestrovaMainForm";
    QTest::newRow("turned edge") << "TKestrovaMainForm"
                                 << "Button3" << int(Qt::Key_Return)
                                 << "TRonchiTurnedEdgeEstimateForm";
    QTest::newRow("question mark")
        << "TRonchiIsolatedEstimateForm"
        << "Button2" << int(Qt::Key_Return) << "TRonchiIsolatedExtentHelpForm";
    // Nothing is entered before the button is pressed, so the screen expected is the warning and
    // not a result.
    QTest::newRow("calculate") << "TRonchiSAestimateForm"
                               << "Button3" << int(Qt::Key_Return) << "TRonchiWarningForm";
}

void ScreensTest::enterPressesTheFocusedButton() {
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, shows);
    FormWindow* form = screenNamed(*screens_, screen);
    activate(form);
    auto* pressed = form->findChild<QAbstractButton*>(button);
    // Comes after activate(), because a widget receives the keyboard focus only in an active
    // window.
    pressed->setFocus();
    // Keypad Enter is a different key from Return and arrives with the keypad modifier, so the
    // test sends it that way.
    QTest::keyClick(pressed, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(screenNamed(*screens_, shows)->isVisible());
}

QTEST_MAIN(ScreensTest)
#include "tst_screens.moc"
