// What a screen reader hears and what a keyboard can do: every control a
// person can reach and every picture has a plain name, cells and results say
// what they hold, and no full-screen window can trap the keyboard.
#include "estimate/saform.h"
#include "estimate/turnededgeform.h"
#include "help/books.h"
#include "help/helpscreens.h"
#include "screenfixture.h"

#include <QAccessible>
#include <QRegularExpression>

using namespace fixture;
using namespace estimate;
using namespace help;
using namespace shell;

namespace {

QString spokenName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// "C O N T I N U E": three or more single characters, one space apart.
bool letterSpaced(const QString& name) {
    static const QRegularExpression spaced(QStringLiteral("(^|\\s)\\S \\S \\S(\\s|$)"));
    return spaced.match(name).hasMatch();
}

} // namespace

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
};

void AccessTest::plainNameOfACaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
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
    QTest::newRow("spaced word after a plain one") << "Help   O N   W A V E"
                                                   << "Help on wave";
    QTest::newRow("a gap of a tab and a space") << "one\t two"
                                                << "one two";
    QTest::newRow("a single tab is no gap") << "one\ttwo"
                                            << "one\ttwo";
    QTest::newRow("letters a tab apart are no spaced word") << "A\tB\tC"
                                                            << "A\tB\tC";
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
        screen->buildControls();
        QVERIFY2(!spokenName(screen.get()).isEmpty() && !letterSpaced(spokenName(screen.get())),
                 qPrintable(screen->windowTitle()));
        for (QWidget* widget : screen->findChildren<QWidget*>()) {
            const bool reachable = widget->focusPolicy() & Qt::TabFocus;
            if (!reachable && !qobject_cast<platform::Picture*>(widget))
                continue;
            const QString name = spokenName(widget);
            const QString where = screen->objectName() + '/' + widget->objectName();
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(where));
            QVERIFY2(!letterSpaced(name), qPrintable(where + ": " + name));
            QVERIFY2(name == name.trimmed(), qPrintable(where + ": '" + name + "'"));
            ++checked;
        }
    }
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
    QCOMPARE(cell->text(QAccessible::Name),
             QStringLiteral("Wavelength for reporting wave errors: 0.55"));
    typeIntoCell(menu->StringGrid1, 1, "0.254");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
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
    QCOMPARE(spokenName(form->Label5),
             QStringLiteral("Wavefront error -2.200 waves, surface error -1.100 waves"));
    QVERIFY(form->Label5->textInteractionFlags() & Qt::TextSelectableByMouse);
}

void AccessTest::warningDismissedByKeys_data() {
    QTest::addColumn<int>("key");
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
    QVERIFY(QTest::qWaitForWindowActive(warning()));
    QCOMPARE(QApplication::focusWidget(), warning()->Label2.get());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!warning()->isVisible());
    QCOMPARE(form->StringGrid1->text(0), QStringLiteral("0.9"));
    QCOMPARE(form->Label5->text(), QString(66, QLatin1Char(' ')));
    QVERIFY(form->isVisible());
}

void AccessTest::escapeHidesHelp() {
    for (platform::FormWindow* help : QList<platform::FormWindow*>{
             TKestrovaWavelengthHelpForm::instance(), TKestrovaHelpForm::instance(),
             TKestrovaInformationForm::instance()}) {
        activate(help);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : help,
                        Qt::Key_Escape);
        QVERIFY2(!help->isVisible(), qPrintable(help->windowTitle()));
    }
    // The estimate screens keep their place on Escape.
    auto* form = TRonchiSAestimateForm::instance();
    activate(form);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(form->isVisible());
}

QTEST_MAIN(AccessTest)
#include "tst_access.moc"
