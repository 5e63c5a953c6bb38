// Start-up and the life of the screens: how the program names itself to the
// desktop and its window icon, creation order, window traits, the
// introduction screen and the main menu, showing, hiding and ending.
#include "estimate/turnededgeform.h"
#include "help/books.h"
#include "help/helpscreens.h"
#include "screenfixture.h"
#include "shell/desktopidentity.h"
#include "shell/screenregistry.h"
#include "shell/standaloneform.h"

#include <QIcon>
#include <QLocale>

#include <memory>

using namespace fixture;
using namespace estimate;
using namespace help;
using namespace shell;

// The same screens are reached in two ways, by their static instance() and through screens_, and
// the tests compare the two by pointer. Closing a screen only hides it, so pointers and entries
// outlast a close; several tests depend on that. restartScreens() is used where a test needs the
// screens to start under another locale.
class StartupTest : public ScreenTest {
    Q_OBJECT
private slots:
    void identifiesItselfToTheDesktop();
    void windowIconDrawsItsFiles_data();
    void windowIconDrawsItsFiles();
    void windowIconDecodesOnlyWhatIsAsked();
    void screensInCreationOrder_data();
    void screensInCreationOrder();
    void onlyTheIntroductionShowsAtStart();
    void mainMenuStartsWithTheDefaultWavelength_data();
    void mainMenuStartsWithTheDefaultWavelength();
    void continueShowsTheMainMenuOnce();
    void mainMenuButtonsShowTheirScreens_data();
    void mainMenuButtonsShowTheirScreens();
    void closedScreenKeepsItsEntries();
    void closingTheIntroductionEndsTheProgram();
};

void StartupTest::identifiesItselfToTheDesktop() {
    // Sets values for the whole application, so it has to run before the name and icon are read
    // back.
    identifyToDesktop();
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(KESTROVA_APP_ID));
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    // On X a window carries every listed size: the two that window managers draw, not all files.
    QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {48, 48}}));
    // A window without an icon of its own reports the application's. Equal cache keys show that it
    // is the same icon, not merely one that looks alike.
    auto* intro = TKestrovaStandaloneForm::instance();
    intro->showScreen();
    QCOMPARE(intro->windowIcon().cacheKey(), icon.cacheKey());
}

void StartupTest::windowIconDrawsItsFiles_data() {
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("file"); // the file it is drawn from
    QTest::addColumn<int>("drawn");
    // A size that has its own file is drawn from that file unscaled, so all three numbers are
    // equal.
    for (int size : WindowIconEngine::kFileSizes)
        QTest::addRow("%d", size) << size << size << size;
    // A size between files is scaled down from a larger one: 20 is drawn from 22, not enlarged
    // from a smaller file. Beyond the 256 file nothing larger exists, so a request for 300 gets
    // 256 pixels.
    QTest::newRow("20, from 22") << 20 << 22 << 20;
    QTest::newRow("40, from 48") << 40 << 48 << 40;
    QTest::newRow("100, from 128") << 100 << 128 << 100;
    QTest::newRow("300, never scaled up") << 300 << 256 << 256;
}

void StartupTest::windowIconDrawsItsFiles() {
    QFETCH(int, asked);
    QFETCH(int, file);
    QFETCH(int, drawn);
    // A new engine for each row, so that readSizes() reports this request alone.
    WindowIconEngine engine;
    const QPixmap pixmap = engine.pixmap(QSize(asked, asked), QIcon::Normal, QIcon::Off);
    // Asked in addition to the pixmap because callers may lay out by this answer; the two must
    // agree.
    QCOMPARE(engine.actualSize(QSize(asked, asked), QIcon::Normal, QIcon::Off),
             QSize(drawn, drawn));
    QCOMPARE(pixmap.size(), QSize(drawn, drawn));
    // Just one file may have been read, even after both questions above.
    QCOMPARE(engine.readSizes(), QList<int>{file});

    QPixmap expected(QStringLiteral(":/icons/kestrovas-%1.png").arg(file));
    QCOMPARE(expected.size(), QSize(file, file));
    // Scaled with the smooth filter, since the comparison below is pixel by pixel and another
    // filter would give other pixels. An unscaled file is compared as it is.
    if (drawn != file)
        expected = expected.scaled(drawn, drawn, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Both sides are brought to one format first, because images with the same pixels but
    // different formats would compare as unequal.
    QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             expected.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void StartupTest::windowIconDecodesOnlyWhatIsAsked() {
    // The plain pointer is kept to look at the engine's records during the test. It is valid only
    // as long as the icon lives, and must not be deleted here.
    auto* engine = new WindowIconEngine;
    const QIcon icon(engine); // owns the engine
    // Creating the icon reads nothing; files are read when a size is first asked for.
    QVERIFY(engine->readSizes().isEmpty());
    // What a window manager gets: the listed sizes, from their raw pixels, no PNG decoded.
    for (const QSize& size : icon.availableSizes())
        QCOMPARE(icon.pixmap(size).size(), size);
    // readSizes() counts every size fetched in any way, decodedSizes() only those that went
    // through a PNG. Here the first holds both listed sizes and the second is empty.
    QCOMPARE(engine->readSizes(), (QList<int>{16, 48}));
    QVERIFY(engine->decodedSizes().isEmpty());
    // The disabled look is made from the 16-pixel picture already held, so the list of sizes read
    // does not grow.
    QVERIFY(!icon.pixmap(QSize(16, 16), QIcon::Disabled).isNull());
    QCOMPARE(engine->readSizes(), (QList<int>{16, 48}));
    // Any other size is decoded from its own file, once.
    QCOMPARE(icon.pixmap(QSize(22, 22)).size(), QSize(22, 22));
    // 21 has no file and is scaled down from 22, which the line before has loaded, so 22 is still
    // the only size decoded.
    QCOMPARE(icon.pixmap(QSize(21, 21)).size(), QSize(21, 21));
    // 22 was read last but stands between 16 and 48: the list is in order of size, not of reading.
    QCOMPARE(engine->readSizes(), (QList<int>{16, 22, 48}));
    QCOMPARE(engine->decodedSizes(), QList<int>{22});
}

void StartupTest::screensInCreationOrder_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("stayOnTop");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("minimizeBox");

    struct Row {
        const char* className;
        const char* caption;
        bool stayOnTop, maximized, minimizeBox;
    };
    // The order of these rows is the creation order under test, so a row must not be moved for
    // tidiness. The runs of spaces in some captions belong to the text and are compared exactly.
    const Row rows[] = {
        {"TKestrovaStandaloneForm", "Kestrovas", false, true, true},
        {"TKestrovaInformationForm", "Kestrova Information", true, true, false},
        {"TRonchiWarningForm", "Warning", true, true, false},
        {"TKestrovaMainForm", "         K E S T R O V A       M A I N       M E N U", true, false,
         false},
        {"TRonchiTurnedEdgeEstimateForm",
         "                             T U R N E D                E D G E", true, false, true},
        {"TRonchiSAestimateForm",
         "                     S P H E R I C A L               A B E R R A T I O N", true, false,
         true},
        {"TRonchiIsolatedEstimateForm",
         "                                I S O L A T E D              D E F E C T", true, false,
         true},
        {"TKestrovaPositionHelpForm", "Kestrova Position Help", true, true, false},
        {"TKestrovaWavelengthHelpForm", "Kestrova Wavelength Help", true, true, false},
        {"TKestrovaSpacingHelpForm", "Kestrova Spacing Help", true, true, false},
        {"TKestrovaFNOHelpForm", "Kestrova F:NO Help", true, true, false},
        {"TKestrovaHelpForm", "Kestrova Help", true, true, false},
        {"TKestrovaEdgeShapeForm", "Kestrova Edge Shape", true, true, false},
        {"TKestrovaEdgeDirectionHelpForm", "Kestrova Edge Direction Help", true, true, false},
        {"TKestrovaGoodFractionHelpForm", "Ronchi Turned Edge Good Fraction Help", true, true,
         false},
        {"TRonchiEdgeTurnAmountHelpForm", "Ronchi Edge Turn Amount Help", true, true, false},
        {"TRonchiReferenceBandWidthHelpForm", "Ronchi Reference Band Width Help", true, true,
         false},
        {"TRonchiSABendAmountHelpForm", "Ronchi Spherical Aberration Help", true, true, false},
        {"TRonchiCentreSpanHelpForm", "Ronchi Centre Span Help", true, true, false},
        {"TRonchiIsolatedDefectShapeHelpForm", "Ronchi Isolated Defect Shape Help", true, true,
         false},
        {"TRonchiIsolatedMaxDeformationHelpForm", "Ronchi Isolated Maximum Deformation Help", true,
         true, false},
        {"TRonchiIsolatedExtentHelpForm", "Ronchi Isolated Extent Help", true, true, false},
        {"TRonchiSAdirectionHelpForm", "SPHERICAL ABERRATION DIRECTION HELP", true, true, false},
    };
    // A row's place in the table becomes its index in the registry: the introduction is 0 and the
    // last of the 23 rows is 22.
    int position = 0;
    for (const Row& row : rows) {
        QTest::newRow(row.className) << position++ << row.className << row.caption << row.stayOnTop
                                     << row.maximized << row.minimizeBox;
    }
}

void StartupTest::screensInCreationOrder() {
    QFETCH(int, position);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(bool, stayOnTop);
    QFETCH(bool, maximized);
    QFETCH(bool, minimizeBox);

    // Checked before the index is used, so a short list fails here instead of being read past its
    // end. It also catches an added screen that has no row in the table, so both must change
    // together.
    QCOMPARE(screens_->screens().size(), size_t(23));
    const platform::FormWindow* screen = screens_->screens()[position].get();
    QCOMPARE(classNameOf(screen), className);
    QCOMPARE(screen->windowTitle(), caption);
    // Each screen is a top-level window, not a child of another screen.
    QVERIFY(screen->isWindow());
    QCOMPARE(screen->windowFlags().testFlag(Qt::WindowStaysOnTopHint), stayOnTop);
    QCOMPARE(screen->traits().maximized, maximized); // applied when shown
    QCOMPARE(screen->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), minimizeBox);
    // This holds for every screen, including those that open maximized, so it needs no column in
    // the table.
    QVERIFY(!screen->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Creating the screens must not show any of them; showing is a separate step.
    QVERIFY(!screen->isVisible());
}

void StartupTest::onlyTheIntroductionShowsAtStart() {
    TKestrovaStandaloneForm::instance()->showScreen();
    // Showing a window is asynchronous on some platforms, so its state is read only after the
    // window system has put it on screen.
    QVERIFY(QTest::qWaitForWindowExposed(TKestrovaStandaloneForm::instance()));
    for (const auto& screen : screens_->screens())
        QCOMPARE(screen->isVisible(), screen.get() == TKestrovaStandaloneForm::instance());
    QVERIFY(TKestrovaStandaloneForm::instance()->isMaximized());
    // Being frameless is not a column of the table above, so the warning screen is checked for it
    // here.
    QVERIFY(TRonchiWarningForm::instance()->windowFlags().testFlag(Qt::FramelessWindowHint));
}

void StartupTest::mainMenuStartsWithTheDefaultWavelength_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("wavelength");
    QTest::newRow("point") << QLocale::c() << "0.55";
    // French writes the decimal separator as a comma, so the same default of 0.55 must appear as
    // 0,55.
    QTest::newRow("comma") << QLocale(QLocale::French, QLocale::France) << "0,55";
}

void StartupTest::mainMenuStartsWithTheDefaultWavelength() {
    QFETCH(QLocale, locale);
    QFETCH(QString, wavelength);
    // The locale must be in place before the menu fills in its default, so the screens are
    // restarted first and the menu is fetched afterwards.
    restartScreens(locale);
    auto* menu = TKestrovaMainForm::instance();
    QCOMPARE(menu->StringGrid1->text(0), wavelength);
    // Only the wavelength has a default: the other two cells and the radio group start without an
    // answer.
    QCOMPARE(menu->StringGrid1->text(1), QString());
    QCOMPARE(menu->StringGrid1->text(2), QString());
    QCOMPARE(menu->RadioGroup1->itemIndex(), -1);
}

void StartupTest::continueShowsTheMainMenuOnce() {
    auto* intro = TKestrovaStandaloneForm::instance();
    auto* menu = TKestrovaMainForm::instance();
    activate(intro);
    QTest::mouseClick(intro->Button1, Qt::LeftButton);
    QVERIFY(menu->isVisible());
    // The typed value and the new position are markers: if a later click reset or rebuilt the
    // menu, one of them would be lost.
    typeIntoCell(menu->StringGrid1, 1, "0.254");
    menu->move(40, 50);
    // Recorded after the move, so it holds the position the second click must leave alone.
    const QRect placed = menu->geometry();

    // Brings the introduction forward again before the second click, since the menu has been shown
    // and used since the first.
    activate(intro);
    QTest::mouseClick(intro->Button1, Qt::LeftButton); // already visible: nothing changes
    QCOMPARE(menu->geometry(), placed);
    QCOMPARE(menu->StringGrid1->text(1), QStringLiteral("0.254"));

    menu->close();
    QVERIFY(!menu->isVisible());
    // This time the menu is hidden, so the same button has to show it again, with its entries as
    // they were left.
    QTest::mouseClick(intro->Button1, Qt::LeftButton);
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->StringGrid1->text(1), QStringLiteral("0.254"));
    // The default wavelength is still there too, although it was never typed.
    QCOMPARE(menu->StringGrid1->text(0), QStringLiteral("0.55"));
}

void StartupTest::mainMenuButtonsShowTheirScreens_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shows");
    QTest::newRow("turned edge") << "Button3"
                                 << "TRonchiTurnedEdgeEstimateForm";
    QTest::newRow("spherical aberration") << "Button6"
                                          << "TRonchiSAestimateForm";
    QTest::newRow("isolated defect") << "Button7"
                                     << "TRonchiIsolatedEstimateForm";
    QTest::newRow("position help") << "Button5"
                                   << "TKestrovaPositionHelpForm";
    QTest::newRow("wavelength help") << "Button4"
                                     << "TKestrovaWavelengthHelpForm";
    QTest::newRow("spacing help") << "Button1"
                                  << "TKestrovaSpacingHelpForm";
    QTest::newRow("F-number help") << "Button2"
                                   << "TKestrovaFNOHelpForm";
    QTest::newRow("help book") << "Button8"
                               << "TKestrovaHelpForm";
}

void StartupTest::mainMenuButtonsShowTheirScreens() {
    QFETCH(QString, button);
    QFETCH(QString, shows);
    auto* menu = TKestrovaMainForm::instance();
    activate(menu);
    // The button is found by its object name, so the names in the table must match those of the
    // controls exactly.
    QTest::mouseClick(menu->findChild<QAbstractButton*>(button), Qt::LeftButton);
    for (const auto& screen : screens_->screens()) {
        const QString name = classNameOf(screen.get());
        // Checks the whole list, so a button that opened a second screen besides the right one
        // would fail as well.
        QCOMPARE(screen->isVisible(), name == shows || screen.get() == menu);
    }
    QVERIFY(menu->isVisible()); // the screen that holds the button stays
}

void StartupTest::closedScreenKeepsItsEntries() {
    // The estimate also draws on values from the main menu, so these are entered before the button
    // for the result is clicked.
    enterEssentialData("0.2", "10", 0);
    auto* form = TRonchiTurnedEdgeEstimateForm::instance();
    choose(form->RadioGroup1, 1);
    choose(form->RadioGroup2, 0);
    typeIntoCell(form->StringGrid1, 0, "0.9");
    typeIntoCell(form->StringGrid1, 1, "0.3");
    typeIntoCell(form->StringGrid1, 2, "0.25");
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    // The text is saved before closing, to be compared with what the screen shows when it is
    // opened again.
    const QString result = form->Label5->text();
    // Makes sure that there is a real result to keep. Without this, two empty labels would compare
    // equal below and prove nothing.
    QVERIFY(result.contains(QStringLiteral("-0.400")));

    form->close();
    QVERIFY(!form->isVisible());
    // click() works without the menu being the active window, unlike a test that depends on
    // keyboard focus.
    TKestrovaMainForm::instance()->Button3->click();
    QVERIFY(form->isVisible());
    // Nothing is calculated again before this point, so the old result itself must have survived
    // the close.
    QCOMPARE(form->Label5->text(), result);
    QCOMPARE(form->RadioGroup1->itemIndex(), 1);
    QCOMPARE(form->RadioGroup2->itemIndex(), 0);
    QCOMPARE(form->StringGrid1->text(0), QStringLiteral("0.9"));
    QCOMPARE(form->StringGrid1->text(2), QStringLiteral("0.25"));
}

void StartupTest::closingTheIntroductionEndsTheProgram() {
    auto* intro = TKestrovaStandaloneForm::instance();
    // Switches off Qt's own rule of quitting with the last window, so the loop can end only
    // because closing the introduction ends it. The setting stays for the rest of the process.
    QApplication::setQuitOnLastWindowClosed(false);
    intro->showScreen();
    // These three are left open on purpose, to show that the program ends while other screens are
    // still visible.
    TKestrovaMainForm::instance()->showScreen();
    TRonchiTurnedEdgeEstimateForm::instance()->showScreen();
    TKestrovaFNOHelpForm::instance()->showScreen();

    // A timer of 0 fires only once the event loop runs. Closing the introduction before exec()
    // would ask a loop to quit that had not started yet.
    QTimer::singleShot(0, intro, [intro] { intro->close(); });
    // Without this the test would hang if closing had no effect. After 5 seconds exec() returns 99
    // instead, and the comparison with 0 fails.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); }); // the loop did not end
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(TKestrovaMainForm::instance()->isVisible()); // ended, not closed one by one
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
