// What a screen reader hears and what a keyboard can do: every control a
// person can reach and every picture has a plain name, cells and results say
// what they hold, and no full-screen window can trap the keyboard.
#include "estimate/checkform.h"
#include "estimate/saform.h"
#include "estimate/turnededgeform.h"
#include "help/books.h"
#include "help/helpscreens.h"
#include "screenfixture.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>

using namespace fixture;
using namespace estimate;
using namespace help;
using namespace shell;

namespace {

// Asks Qt's accessibility layer, not the widget's own accessibleName, so a name the interface
// derives from a label or button text counts too. A widget without an interface gives an empty
// string, which the callers that require a name report as a failure.
QString spokenName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// "C O N T I N U E": three or more single characters, one space apart.
bool letterSpaced(const QString& name) {
    // Needs three single characters with whitespace or an end of the text on both sides. "C O N T
    // I N U E" matches at its first three letters, while " O K " has only two and passes.
    static const QRegularExpression spaced(QStringLiteral("(^|\\s)\\S \\S \\S(\\s|$)"));
    return spaced.match(name).hasMatch();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and runs a slot once for each row
// of the slot named like it with "_data" added.
class AccessTest : public ScreenTest {
    Q_OBJECT
private slots:
    void plainNameOfACaption_data();
    void plainNameOfACaption();
    void everyReachableControlHasAPlainName();
    void cellsSayTheirRowAndText();
    void theResultSaysBothNumbers();
    void warningDismissedByKeys_data();
    void warningDismissedByKeys();
    void escapeHidesHelp();
    void bookTabsSayWhichIsSelected_data();
    void bookTabsSayWhichIsSelected();
    void checkWindowIsNamedAndWalkedByTab();
};

void AccessTest::plainNameOfACaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    // One space parts letters of the same word and a wider gap parts words. The letters are joined
    // and put in lower case, all but the first of the caption.
    QTest::newRow("spaced title") << "         K E S T R O V A       M A I N       M E N U"
                                  << "Kestrova main menu";
    QTest::newRow("spaced button") << "C O N T I N U E"
                                   << "Continue";
    QTest::newRow("two spaced letters") << " O K "
                                        << "Ok";
    QTest::newRow("plain words kept") << "Kestrova Edge Shape"
                                      << "Kestrova Edge Shape";
    QTest::newRow("gaps of spaces") << "FILL IN  YELLOW DATA,   THEN CALCULATE"
                                    << "FILL IN YELLOW DATA, THEN CALCULATE";
    // The spaced words go to lower case here because they do not open the caption. "Help" is a
    // plain word and keeps its capital.
    QTest::newRow("spaced word after a plain one") << "Help   O N   W A V E"
                                                   << "Help on wave";
    // Two whitespace characters together make a gap, even when one is a tab, and become one space.
    // The next two rows show that a lone tab stays as it is.
    QTest::newRow("a gap of a tab and a space") << "one\t two"
                                                << "one two";
    QTest::newRow("a single tab is no gap") << "one\ttwo"
                                            << "one\ttwo";
    QTest::newRow("letters a tab apart are no spaced word") << "A\tB\tC"
                                                            << "A\tB\tC";
    // "1" is a single character but "st" is not, so this is no spaced word and its capitals must
    // survive.
    QTest::newRow("a letter pair among words") << "1 st BAND"
                                               << "1 st BAND";
    QTest::newRow("only spaces") << "    "
                                 << "";
}

void AccessTest::plainNameOfACaption() {
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QCOMPARE(platform::plainName(caption), name);
}

void AccessTest::everyReachableControlHasAPlainName() {
    int checked = 0;
    for (const auto& screen : screens_->screens()) {
        // The controls have to exist before findChildren looks for them, or the loop below would
        // have little to check.
        screen->buildControls();
        // findChildren leaves out the window itself, so its name is checked here.
        QVERIFY2(!spokenName(screen.get()).isEmpty() && !letterSpaced(spokenName(screen.get())),
                 qPrintable(screen->windowTitle()));
        for (QWidget* widget : screen->findChildren<QWidget*>()) {
            // The policies that accept the Tab key all contain this bit, while click-only focus
            // lacks it. Pictures are checked even though Tab does not stop on them.
            const bool reachable = widget->focusPolicy() & Qt::TabFocus;
            if (!reachable && !qobject_cast<platform::Picture*>(widget))
                continue;
            const QString name = spokenName(widget);
            const QString where = screen->objectName() + '/' + widget->objectName();
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(where));
            QVERIFY2(!letterSpaced(name), qPrintable(where + ": " + name));
            // A caption padded with spaces for its looks must not pass the padding on to the
            // spoken name.
            QVERIFY2(name == name.trimmed(), qPrintable(where + ": '" + name + "'"));
            ++checked;
        }
    }
    // Guards against a pass with nothing checked, as when the search finds no control at all.
    QVERIFY(checked > 0);
    // A few names as they are heard.
    auto* menu = TKestrovaMainForm::instance();
    QCOMPARE(spokenName(menu->Button8), QStringLiteral("Help"));
    QCOMPARE(spokenName(menu->Button4), QStringLiteral("Help on wavelength"));
    QCOMPARE(spokenName(menu->Button3), QStringLiteral("Continue Turned Edge Estimate"));
    QCOMPARE(spokenName(menu), QStringLiteral("Kestrova main menu"));
    QCOMPARE(spokenName(TRonchiTurnedEdgeEstimateForm::instance()->RadioGroup1),
             QStringLiteral("Shape of turned edge"));
}

void AccessTest::cellsSayTheirRowAndText() {
    auto* menu = TKestrovaMainForm::instance();
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(menu->StringGrid1.get());
    QVERIFY(grid && grid->tableInterface());
    QAccessibleInterface* cell = grid->tableInterface()->cellAt(0, 0);
    QVERIFY(cell);
    // A cell is named by its row's label, a colon and its text, so a listener hears what the
    // number is for. On the menu the first row starts at 0.55.
    QCOMPARE(cell->text(QAccessible::Name),
             QStringLiteral("Wavelength for reporting wave errors: 0.55"));
    typeIntoCell(menu->StringGrid1, 1, "0.254");
    // Return goes to whichever widget has the focus, since an open cell editor and not the grid
    // may hold it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The cell is fetched anew on each try, so the check waits until the entered value can be
    // heard.
    QTRY_COMPARE(grid->tableInterface()->cellAt(1, 0)->text(QAccessible::Name),
                 QStringLiteral("Grating line pair spacing in mm: 0.254"));
}

void AccessTest::theResultSaysBothNumbers() {
    enterEssentialData("0.2", "10", 0);
    auto* form = TRonchiSAestimateForm::instance();
    choose(form->RadioGroup1, 0);
    typeIntoCell(form->StringGrid1, 0, "0.25");
    typeIntoCell(form->StringGrid1, 1, "0.2");
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    // The surface error is half the wavefront error, here -2.200 / 2 = -1.100, and both are spoken
    // with their signs and units.
    QCOMPARE(spokenName(form->Label5),
             QStringLiteral("Wavefront error -2.200 waves, surface error -1.100 waves"));
    QVERIFY(form->Label5->textInteractionFlags() & Qt::TextSelectableByMouse);
}

void AccessTest::warningDismissedByKeys_data() {
    QTest::addColumn<int>("key");
    // The column holds plain integers, so each key is cast here and cast back to Qt::Key where it
    // is pressed.
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void AccessTest::warningDismissedByKeys() {
    QFETCH(int, key);
    auto* form = TRonchiTurnedEdgeEstimateForm::instance();
    enterEssentialData("0.2", "10", 0);
    typeIntoCell(form->StringGrid1, 0, "0.9");
    QTest::mouseClick(form->Button4, Qt::LeftButton); // the direction is missing
    QVERIFY(warning()->isVisible());
    // QApplication::focusWidget() refers to the active window, so the focus check below would be
    // unreliable before the warning is active.
    QVERIFY(QTest::qWaitForWindowActive(warning()));
    // The focus must already be on the warning's label, so that a key dismisses it without a Tab
    // or a click first.
    QCOMPARE(QApplication::focusWidget(), warning()->Label2.get());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!warning()->isVisible());
    // Dismissing the warning costs the user nothing: the entry typed before it stays.
    QCOMPARE(form->StringGrid1->text(0), QStringLiteral("0.9"));
    // A blank result is 66 spaces and not an empty string, so this shows that no estimate was
    // written.
    QCOMPARE(form->Label5->text(), QString(66, QLatin1Char(' ')));
    QVERIFY(form->isVisible());
}

void AccessTest::escapeHidesHelp() {
    // The three forms have different types, so the list is spelled out with their common base.
    for (platform::FormWindow* help : QList<platform::FormWindow*>{
             TKestrovaWavelengthHelpForm::instance(), TKestrovaHelpForm::instance(),
             TKestrovaInformationForm::instance()}) {
        activate(help);
        // A help window may have no focused control, in which case the key goes to the window
        // itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : help,
                        Qt::Key_Escape);
        QVERIFY2(!help->isVisible(), qPrintable(help->windowTitle()));
    }
    // The estimate screens keep their place on Escape.
    auto* form = TRonchiSAestimateForm::instance();
    activate(form);
    // No fallback to the window here: a control of the form must hold the focus after activate().
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(form->isVisible());
}

void AccessTest::bookTabsSayWhichIsSelected_data() {
    QTest::addColumn<bool>("helpBook"); // or the information book
    QTest::newRow("help book") << true;
    QTest::newRow("information book") << false;
}

// Each page tab is a selectable child of the tab row; the one whose page
// shows is selected, and only that one, whether a click, the keyboard or a
// screen reader's press chose it.
void AccessTest::bookTabsSayWhichIsSelected() {
    QFETCH(bool, helpBook);
    // The two arms have different pointer types, so one is cast to the base and the other then
    // converts to it by itself.
    platform::FormWindow* book =
        helpBook ? static_cast<platform::FormWindow*>(TKestrovaHelpForm::instance())
                 : TKestrovaInformationForm::instance();
    activate(book);
    auto* pages = book->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QVERIFY(pages);
    QTabBar* tabs = pages->tabBar();
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(tabs);
    QVERIFY(row);
    QCOMPARE(row->role(), QAccessible::PageTabList);

    // Which page tabs a screen reader is told are selected.
    const auto selected = [&] {
        QList<int> chosen;
        for (int index = 0; index < tabs->count(); ++index)
            if (row->child(index)->state().selected)
                chosen << index;
        return chosen;
    };
    // The links are checked in both directions, from row to tab and back, because a screen reader
    // moves either way. The rectangle is in screen coordinates, hence mapToGlobal.
    for (int index = 0; index < tabs->count(); ++index) {
        QAccessibleInterface* tab = row->child(index);
        QVERIFY(tab);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QVERIFY(tab->state().selectable);
        QCOMPARE(tab->text(QAccessible::Name), tabs->tabText(index));
        QCOMPARE(tab->parent(), row);
        QCOMPARE(row->indexOfChild(tab), index);
        QCOMPARE(tab->rect(), QRect(tabs->mapToGlobal(tabs->tabRect(index).topLeft()),
                                    tabs->tabRect(index).size()));
    }

    // Three ways of choosing follow one another, each starting where the last one ended: a click
    // goes to tab 1, the Right key from 1 to 2, and the press action back to 0.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(selected(), QList<int>{1});
    // The key moves the selection only while the tab row has the focus, and the focused state
    // checked below depends on it as well.
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Right);
    QCOMPARE(pages->currentIndex(), 2);
    QCOMPARE(selected(), QList<int>{2});
    QVERIFY(row->child(2)->state().focused);
    QVERIFY(!row->child(1)->state().focused);
    // This is the route of a screen reader's own press command, which sends neither a mouse nor a
    // key event.
    QAccessibleActionInterface* press = row->child(0)->actionInterface();
    QVERIFY(press);
    press->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(selected(), QList<int>{0});
}

void AccessTest::checkWindowIsNamedAndWalkedByTab() {
    enterEssentialData("0.2", "10", 0);
    auto* form = TRonchiSAestimateForm::instance();
    choose(form->RadioGroup1, 1);
    typeIntoCell(form->StringGrid1, 0, "0.25");
    typeIntoCell(form->StringGrid1, 1, "0.2");
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    QCOMPARE(spokenName(form->CheckButton),
             QStringLiteral("Check the result against traced pictures"));
    // The window is opened by keyboard alone, as someone without a mouse would do it.
    form->CheckButton->setFocus();
    QTest::keyClick(form->CheckButton, Qt::Key_Space);
    auto* check = TKestrovaCheckForm::instance();
    // The Tab walk at the end sends its keys to the focus widget, so the new window must be active
    // first.
    QTRY_COMPARE(QApplication::activeWindow(), check);
    QTRY_VERIFY(!check->matches().searching()); // the match is searched on a worker thread
    QCOMPARE(spokenName(check), QStringLiteral("Kestrova Check"));

    QStringList named;
    for (QWidget* widget : check->findChildren<QWidget*>()) {
        // The band and photograph views are checked whether or not Tab stops on them, as they need
        // names like other pictures.
        if (!(widget->focusPolicy() & Qt::TabFocus) && !qobject_cast<BandView*>(widget) &&
            !qobject_cast<PhotoView*>(widget))
            continue;
        const QString name = spokenName(widget);
        QVERIFY2(!name.isEmpty() && name == name.trimmed() && !letterSpaced(name),
                 qPrintable(widget->objectName() + ": '" + name + "'"));
        named << widget->objectName();
    }
    // findChildren returns the order of the object tree, so the names are sorted to compare with
    // an alphabetical list.
    named.sort();
    // The list is exact, so a new focusable control in this window has to be added here. A focus
    // policy does not depend on being enabled or visible, which is why controls that Tab skips
    // below are listed too.
    QCOMPARE(named, (QStringList{"AdjustButton", "BlendSlider", "Entry", "EstimatePicture",
                                 "HelpButton", "LinePairs", "MatchPicture", "MeasureButton",
                                 "OpenButton", "PhotoPicture", "SaveButton", "Slider"}));
    // The pictures are described, the matched result read with both its numbers.
    for (BandView* picture : {check->matches().EstimatePicture, check->matches().MatchPicture}) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(picture);
        QVERIFY(
            face->text(QAccessible::Description).contains(QStringLiteral("waves of wavefront")));
    }
    QVERIFY(QAccessible::queryAccessibleInterface(check->photograph().PhotoPicture)
                ->text(QAccessible::Description)
                .startsWith(QStringLiteral("No photograph is open.")));
    // Anchored at both ends, with one digit before the point and three after it: "-2.200" fits and
    // "-12.200" does not.
    QVERIFY(QRegularExpression(QStringLiteral("^Matched: wavefront error -?\\d\\.\\d{3} waves, "
                                              "surface error -?\\d\\.\\d{3} waves$"))
                .match(spokenName(check->matches().MatchedLabel))
                .hasMatch());

    // Tab walks the slider, its entry, "Open photograph..." and the "?", and comes back; the
    // photograph's other controls wait for a photograph.
    QStringList visited{QApplication::focusWidget()->objectName()};
    // The first name is where the focus stands when the window opens. Four presses add four names,
    // and the last must repeat the first to show that the circle closes.
    for (int press = 0; press < 4; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"Slider", "Entry", "OpenButton", "HelpButton", "Slider"}));
}

// Makes a main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is declared in a source file and not in a header.
QTEST_MAIN(AccessTest)
#include "tst_access.moc"
