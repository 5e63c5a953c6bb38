// The three estimates end to end through their screens: cells typed into,
// radio items clicked, CALCULATE pressed, the result line, the warning
// screen or the error box read back.
#include "estimatefixture.h"
#include "shell/screenregistry.h"

#include <QLocale>

#include <memory>

using namespace fixture;
using namespace estimate;
using namespace shell;

namespace {

// Builds the whole text of the result label, since the tests compare it exactly and a single
// missing blank would fail them. The blanks are fixed and do not adapt to the figures: "-0.600"
// and "-0.300" give 6 + 6 + 23 + 6 + 6 = 47 characters.
QString resultLine(const QString& wavefront, const QString& surface) {
    const QString six(6, QLatin1Char(' '));
    return six + wavefront + QString(23, QLatin1Char(' ')) + surface + six;
}

// The messages are compared whole with the warning screen's label, so the leading and trailing
// blanks are part of the expected text and must not be trimmed.
const QString kMissingEssential = QStringLiteral("           Missing Essential Data        ");
const QString kMissingTurnedEdge = QStringLiteral("           Missing Turned Edge Data        ");
const QString kMissingSA = QStringLiteral("           Missing Spherical Aberration Data        ");
const QString kMissingLocal = QStringLiteral("           Missing Local Defect Data        ");
const QString kImpossibleTurnedEdge = QStringLiteral(
    "      Impossible Situation !    Turned Edge Fringe cannot deviate Inwards by 1 or more "
    "fringes   ");
const QString kImpossibleSA = QStringLiteral(
    "      Impossible Situation !    Inward fringe deformation must be less than 1     ");
const QString kImpossibleLocal = QStringLiteral(
    "      Impossible Situation !    Local Defect Fraction can never be 1 or greater     ");

} // namespace

// Each test drives the real screens through their instance() pointers and reads the outcome back
// from the labels. The essential data live on the main form and the readings on the estimate's own
// form, so a test fills both before it presses CALCULATE. Qt Test runs a slot once per row of the
// slot with the same name and "_data" added.
class EstimatesTest : public ScreenTest {
    Q_OBJECT
private slots:
    void calculate_data();
    void calculate();
    void typedTextCountsWithoutEnter();
    void refusalKeepsThePreviousResult();
    void pastedText_data();
    void pastedText();
    void changedEssentialDataCountsAtOnce();
    void commaLocale();
    void warningClosesWithOk();
    void everyEstimateHasItsScreen();
};

// The entries of "choices" go to the estimate's radio groups in order, and -1 leaves a group
// without a selection. The expected wavefront figure is twice the surface figure in every row that
// has a result.
void EstimatesTest::calculate_data() {
    QTest::addColumn<Estimate>("estimate");
    QTest::addColumn<QString>("wavelength");
    QTest::addColumn<QString>("spacing");
    QTest::addColumn<QString>("fno");
    QTest::addColumn<int>("position"); // -1 none, 0 Inside, 1 Outside
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<QStringList>("cells");
    // Exactly one of these describes the outcome.
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("error");

    const QString none;
    // Only the outcome that applies has to be given: a refused row passes none as its result, and
    // the others default to empty. The wavelength comes last, out of screen order, so that only
    // the rows which change it need to name it.
    const auto row = [&](const char* name, Estimate estimate, const QString& spacing,
                         const QString& fno, int position, QList<int> choices, QStringList cells,
                         const QString& result, const QString& warning = {},
                         const QString& error = {}, const QString& wavelength = "0.55") {
        QTest::newRow(name) << estimate << wavelength << spacing << fno << position << choices
                            << cells << result << warning << error;
    };

    // Turned edge: 0.55 microns, 0.2 mm, F-number 10, inside.
    row("edge straight closer", TurnedEdge, "0.2", "10", 0, {0, 0}, {"0.9", "0.3", "0.25"},
        resultLine("-0.600", "-0.300"));
    // The same readings from the other side of focus keep their size and change only their sign.
    row("edge outside", TurnedEdge, "0.2", "10", 1, {0, 0}, {"0.9", "0.3", "0.25"},
        resultLine("0.600", "0.300"));
    // The direction is more than a sign here: the same 0.3 gives 0.400 outwards against 0.600
    // inwards.
    row("edge wider", TurnedEdge, "0.2", "10", 0, {0, 1}, {"0.9", "0.3", "0.25"},
        resultLine("0.400", "0.200"));
    row("edge severe curve", TurnedEdge, "0.2", "10", 0, {2, 0}, {"0.9", "0.3", "0.25"},
        resultLine("-0.200", "-0.100"));
    row("edge Ko sign ignored", TurnedEdge, "0.2", "10", 0, {0, 0}, {"0.9", "-0.3", "0.25"},
        resultLine("-0.600", "-0.300"));
    // The limit itself is refused, not just values beyond it.
    row("edge inward turn of 1", TurnedEdge, "0.2", "10", 0, {0, 0}, {"0.9", "1", "0.25"}, none,
        kImpossibleTurnedEdge);
    // The limit applies to the magnitude: -1.2 counts as 1.2, in line with the ignored sign above.
    row("edge inward turn of -1.2", TurnedEdge, "0.2", "10", 0, {0, 0}, {"0.9", "-1.2", "0.25"},
        none, kImpossibleTurnedEdge);
    // The limit holds for inward turns only; the same reading of 1 is calculated when the turn
    // goes outwards.
    row("edge outward turn of 1", TurnedEdge, "0.2", "10", 0, {0, 1}, {"0.9", "1", "0.25"},
        resultLine("0.800", "0.400"));
    row("edge no direction", TurnedEdge, "0.2", "10", 0, {0, -1}, {"0.9", "0.3", "0.25"}, none,
        kMissingTurnedEdge);
    row("edge no shape", TurnedEdge, "0.2", "10", 0, {-1, 0}, {"0.9", "0.3", "0.25"}, none,
        kMissingTurnedEdge);
    // Two blanks count as an empty cell and bring the warning screen, not the error box that other
    // unreadable text brings.
    row("edge blank cell", TurnedEdge, "0.2", "10", 0, {0, 0}, {"0.9", "  ", "0.25"}, none,
        kMissingTurnedEdge);
    row("edge letters", TurnedEdge, "0.2", "10", 0, {0, 0}, {"abc", "0.3", "0.25"}, none, none,
        "'abc' is not a valid floating point value.");
    row("edge F-number 0", TurnedEdge, "0.2", "0", 0, {0, 0}, {"0.9", "0.3", "0.25"}, none, none,
        "Floating point division by zero.");
    // This combination otherwise gives negative figures, so the row also checks that zero is shown
    // without a minus sign.
    row("edge no error at all", TurnedEdge, "0.2", "10", 0, {0, 0}, {"0.9", "0", "0.25"},
        resultLine("0.000", "0.000"));
    // Zero divided by zero has its own message, distinct from that of a nonzero value divided by
    // zero.
    row("edge zero over zero", TurnedEdge, "0.2", "10", 0, {0, 0}, {"0.9", "0", "0"}, none, none,
        "Invalid floating point operation.");

    // Spherical aberration.
    row("sa closer", SphericalAberration, "0.2", "10", 0, {0}, {"0.25", "0.2"},
        resultLine("-2.200", "-1.100"));
    row("sa wider", SphericalAberration, "0.2", "10", 0, {1}, {"0.25", "0.2"},
        resultLine("1.400", "0.700"));
    row("sa outside", SphericalAberration, "0.2", "10", 1, {0}, {"0.25", "0.2"},
        resultLine("2.200", "1.100"));
    row("sa Ko sign ignored", SphericalAberration, "0.2", "10", 0, {0}, {"0.25", "-0.2"},
        resultLine("-2.200", "-1.100"));
    // Unlike the Ko reading, the grid spacing keeps its sign, so a negative spacing reverses the
    // result.
    row("sa negative spacing flips", SphericalAberration, "-0.2", "10", 0, {0}, {"0.25", "0.2"},
        resultLine("2.200", "1.100"));
    row("sa inward 1", SphericalAberration, "0.2", "10", 0, {0}, {"0.25", "1"}, none,
        kImpossibleSA);
    // As with the turned edge, the magnitude is what is limited, so -1.5 is refused like 1.5.
    row("sa inward -1.5", SphericalAberration, "0.2", "10", 0, {0}, {"0.25", "-1.5"}, none,
        kImpossibleSA);
    row("sa outward 1", SphericalAberration, "0.2", "10", 0, {1}, {"0.25", "1"},
        resultLine("4.400", "2.200"));
    row("sa no shape", SphericalAberration, "0.2", "10", 0, {-1}, {"0.25", "0.2"}, none,
        kMissingSA);
    row("sa band width 0", SphericalAberration, "0.2", "10", 0, {0}, {"0", "0.2"}, none, none,
        "Floating point division by zero.");

    // Isolated defect.
    row("local wider", IsolatedDefect, "0.2", "10", 0, {0}, {"0.5", "0.1"},
        resultLine("-0.400", "-0.200"));
    // For this estimate the choice changes only the sign: 0.400 either way, where the other two
    // estimates also change in size.
    row("local narrower", IsolatedDefect, "0.2", "10", 0, {1}, {"0.5", "0.1"},
        resultLine("0.400", "0.200"));
    row("local narrower outside", IsolatedDefect, "0.2", "10", 1, {1}, {"0.5", "0.1"},
        resultLine("-0.400", "-0.200"));
    // Both readings lose their sign; if only one did, the result would come out as 0.400 instead.
    row("local magnitudes", IsolatedDefect, "0.2", "10", 0, {0}, {"-0.5", "-0.1"},
        resultLine("-0.400", "-0.200"));
    row("local extent 1", IsolatedDefect, "0.2", "10", 0, {0}, {"0.5", "1"}, none,
        kImpossibleLocal);
    // The limit here looks at the signed value, unlike the other two estimates: -1.5 is below 1
    // and goes on to be calculated.
    row("local extent -1.5 passes", IsolatedDefect, "0.2", "10", 0, {0}, {"0.5", "-1.5"},
        resultLine("-6.800", "-3.400"));
    row("local F-number 8", IsolatedDefect, "0.2", "8", 0, {0}, {"1.2", "0.2"},
        resultLine("-2.600", "-1.300"));
    row("local blank", IsolatedDefect, "0.2", "10", 0, {0}, {"0.5", ""}, none, kMissingLocal);
    // The leading zeros must not hide the exponent's size: this is 1e309, above the largest double
    // of about 1.8e308.
    row("local F-number with a zero-padded huge exponent", IsolatedDefect, "0.2", "1e00000000309",
        0, {0}, {"0.5", "0.1"}, none, none, "Floating point overflow.");
    // A wavelength of 0 is not missing data: it passes the check for blanks and fails only in the
    // division.
    row("local wavelength 0", IsolatedDefect, "0.2", "10", 0, {0}, {"0.5", "0.1"}, none, none,
        "Floating point division by zero.", "0");

    // The essential data come first.
    row("no grid position", TurnedEdge, "0.2", "10", -1, {0, 0}, {"0.9", "0.3", "0.25"}, none,
        kMissingEssential);
    row("wavelength of spaces", SphericalAberration, "0.2", "10", 0, {0}, {"0.25", "0.2"}, none,
        kMissingEssential, none, "   ");
    row("wavelength with spaces around", SphericalAberration, "0.2", "10", 0, {0}, {"0.25", "0.2"},
        resultLine("-2.200", "-1.100"), none, none, " 0.55 ");
    // Both kinds of fault are present, and the bad spacing wins: the essential data are converted
    // before anyone looks for missing readings.
    row("essential letters before missing readings", IsolatedDefect, "abc", "10", 0, {-1}, {"", ""},
        none, none, "'abc' is not a valid floating point value.");
    // Blanks around a number are accepted, yet the message quotes the text as typed, blanks
    // included.
    row("essential letters keep spaces", TurnedEdge, " x1 ", "10", 0, {0, 0},
        {"0.9", "0.3", "0.25"}, none, none, "' x1 ' is not a valid floating point value.");
}

// Plays one row: fills both screens, presses CALCULATE, then checks all three possible outcomes,
// including that the ones not expected stayed away.
void EstimatesTest::calculate() {
    QFETCH(Estimate, estimate);
    QFETCH(QString, wavelength);
    QFETCH(QString, spacing);
    QFETCH(QString, fno);
    QFETCH(int, position);
    QFETCH(QList<int>, choices);
    QFETCH(QStringList, cells);
    QFETCH(QString, result);
    QFETCH(QString, warning);
    QFETCH(QString, error);

    auto* menu = TKestrovaMainForm::instance();
    // Rows with the default wavelength leave the cell untouched and so run on the value the screen
    // already shows.
    if (wavelength != menu->StringGrid1->text(0))
        typeIntoCell(menu->StringGrid1, 0, wavelength);
    enterEssentialData(spacing, fno, position);
    const EstimateScreen screen = enterReadings(estimate, choices, cells);

    // Taken after the typing and before the click, so that a difference later can only come from
    // the calculation.
    const QStringList before = stateOf(screen);
    const ErrorBox box = clickAndCatchErrorBox(screen.calculate);

    // Rows without an error expect an empty text here, so an unexpected error box fails them too.
    QCOMPARE(box.text, error);
    if (!error.isEmpty())
        QCOMPARE(box.title, QStringLiteral("Kestrovas"));
    // The local QString named warning hides the fixture's function, hence the qualified name. The
    // comparison works both ways: the warning screen must also stay hidden for results and error
    // boxes.
    QCOMPARE(fixture::warning()->isVisible(), !warning.isEmpty());
    if (!warning.isEmpty())
        QCOMPARE(fixture::warning()->Label3->text(), warning);
    // A refused calculation must leave the screen as it was, not only the result line.
    if (result.isEmpty())
        QCOMPARE(stateOf(screen), before);
    else
        QCOMPARE(screen.result->text(), result);
}

void EstimatesTest::typedTextCountsWithoutEnter() {
    // The last reading is still in its open editor when CALCULATE is clicked.
    enterEssentialData("0.2", "10", 0);
    auto* form = TRonchiSAestimateForm::instance();
    choose(form->RadioGroup1, 0);
    typeIntoCell(form->StringGrid1, 0, "0.25");
    typeIntoCell(form->StringGrid1, 1, "0.2");
    // Without this check the test could pass merely because the typing helper had already stored
    // the text in the cell.
    QVERIFY(form->StringGrid1->item(1, 0)->text().isEmpty()); // not committed yet
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    QCOMPARE(form->Label5->text(), resultLine("-2.200", "-1.100"));
}

// Two kinds of refusal follow a good calculation, first the warning screen and then the error box.
// After each, the old result line must stand while the cell keeps the text that was refused.
void EstimatesTest::refusalKeepsThePreviousResult() {
    enterEssentialData("0.2", "10", 0);
    auto* form = TRonchiTurnedEdgeEstimateForm::instance();
    choose(form->RadioGroup1, 0);
    choose(form->RadioGroup2, 0);
    typeIntoCell(form->StringGrid1, 0, "0.9");
    typeIntoCell(form->StringGrid1, 1, "0.3");
    typeIntoCell(form->StringGrid1, 2, "0.25");
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    const QString computed = resultLine("-0.600", "-0.300");
    QCOMPARE(form->Label5->text(), computed);
    // Exact comparison of doubles works because the cells are read from the same decimals as these
    // literals.
    const std::vector<double> captured{0.9, 0.3, 0.25};
    QCOMPARE(form->lastResult().readings.cells, captured);

    typeIntoCell(form->StringGrid1, 1, "1"); // impossible inwards
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    QVERIFY(fixture::warning()->isVisible());
    QCOMPARE(form->Label5->text(), computed);
    QCOMPARE(form->StringGrid1->text(1), QStringLiteral("1"));

    // Closed here so that the later check for a hidden warning proves the bad text did not open it
    // again.
    fixture::warning()->Label2Click();
    // The second cell still holds the impossible 1, so the error box also shows that every cell is
    // converted before the limit is tested.
    typeIntoCell(form->StringGrid1, 2, "0.2x");
    QCOMPARE(clickAndCatchErrorBox(form->Button4).text,
             QStringLiteral("'0.2x' is not a valid floating point value."));
    QCOMPARE(form->Label5->text(), computed);
    QCOMPARE(form->StringGrid1->text(2), QStringLiteral("0.2x"));
    QVERIFY(!fixture::warning()->isVisible());
    QCOMPARE(form->lastResult().readings.cells, captured); // the readings of the shown result
}

void EstimatesTest::pastedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString notANumber = QStringLiteral("'%1' is not a valid floating point value.");
    const QString nul = QStringLiteral("1") + QChar(0) + QStringLiteral("2");
    QTest::newRow("NUL inside") << nul << notANumber.arg(nul);
    // Very long text is cut to its first 60 characters and an ellipsis, while the rows of up to
    // 200 letters below expect to be quoted whole.
    QTest::newRow("as much as a cell holds")
        << QString(40000, QLatin1Char('x'))
        << notANumber.arg(QString(60, QLatin1Char('x')) + QChar(0x2026));
    // Quoted whole, one word longer than a line of the box.
    for (int length : {110, 150, 200})
        QTest::addRow("one word of %d letters", length)
            << QString(length, QLatin1Char('x')) << notANumber.arg(QString(length, 'x'));
    // The same count as the longest row above, but in a proportional font W is much wider than x,
    // so the word needs more room.
    QTest::newRow("one word of 200 wide letters")
        << QString(200, QLatin1Char('W')) << notANumber.arg(QString(200, 'W'));
    // A face that takes two UTF-16 units, and an e with a combining accent.
    const QString faces = QString::fromUtf8("\xF0\x9F\x98\x80"
                                            "e\xCC\x81")
                              .repeated(40);
    // Each repeat is 4 UTF-16 units for 2 visible characters, so 40 repeats make 160 units.
    // Breaking the word between arbitrary units could split a face or part an accent from its
    // letter.
    QTest::newRow("one word of 80 faces and accents") << faces << notANumber.arg(faces);
    QTest::newRow("words of a line")
        << QStringLiteral("twelve words of text such as one might paste "
                          "in by mistake from another window")
        << notANumber.arg("twelve words of text such as one might "
                          "paste in by mistake from another window");
}

// The pasted text goes into the second reading with everything else valid, so the error box can
// only be about that text. The box must show it, speak it and have room for it.
void EstimatesTest::pastedText() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    enterEssentialData("0.2", "10", 0);
    auto* form = TRonchiSAestimateForm::instance();
    choose(form->RadioGroup1, 0);
    typeIntoCell(form->StringGrid1, 0, "0.25");
    pasteIntoCell(form->StringGrid1, 1, text);
    // Confirms that the paste arrived at all; in the NUL row these three characters are the whole
    // text.
    QVERIFY(form->StringGrid1->text(1).startsWith(text.left(3)));
    const QString before = form->Label5->text();
    const ErrorBox box = clickAndCatchErrorBox(form->Button3);
    QCOMPARE(box.text, message);
    QCOMPARE(box.spoken, message);
    QVERIFY2(box.fits, "the message runs past the box");
    QCOMPARE(form->Label5->text(), before);
}

void EstimatesTest::changedEssentialDataCountsAtOnce() {
    enterEssentialData("0.2", "10", 0);
    auto* form = TRonchiIsolatedEstimateForm::instance();
    choose(form->RadioGroup1, 0);
    typeIntoCell(form->StringGrid1, 0, "0.5");
    typeIntoCell(form->StringGrid1, 1, "0.1");
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    QCOMPARE(form->Label3->text(), resultLine("-0.400", "-0.200"));
    // A second press on unchanged data must give the same line, so nothing may build up from one
    // calculation to the next.
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    QCOMPARE(form->Label3->text(), resultLine("-0.400", "-0.200"));

    // The main menu is closed, and its new position still counts.
    auto* menu = TKestrovaMainForm::instance();
    // Moves the grid from Inside to Outside without touching the readings, so only the sign of the
    // result should change.
    choose(menu->RadioGroup1, 1);
    menu->close();
    QVERIFY(!menu->isVisible());
    activate(form);
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    QCOMPARE(form->Label3->text(), resultLine("0.400", "0.200"));
}

// The locale governs both directions: the default wavelength and the result are shown with a
// comma, and typed numbers must use one. A point is refused, not quietly taken as a decimal or
// grouping sign.
void EstimatesTest::commaLocale() {
    restartScreens(QLocale(QLocale::German, QLocale::Germany));
    auto* menu = TKestrovaMainForm::instance();
    QCOMPARE(menu->StringGrid1->text(0), QStringLiteral("0,55"));
    enterEssentialData("0,2", "10", 0);
    auto* form = TRonchiTurnedEdgeEstimateForm::instance();
    choose(form->RadioGroup1, 0);
    choose(form->RadioGroup2, 0);
    typeIntoCell(form->StringGrid1, 0, "0,9");
    typeIntoCell(form->StringGrid1, 1, "0,3");
    typeIntoCell(form->StringGrid1, 2, "0.25");
    QCOMPARE(clickAndCatchErrorBox(form->Button4).text,
             QStringLiteral("'0.25' is not a valid floating point value."));
    typeIntoCell(form->StringGrid1, 2, "0,25");
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    QCOMPARE(form->Label5->text(), resultLine("-0,600", "-0,300"));
}

// Depends on starting with nothing entered. The readings are missing as well, but the essential
// data are checked first and decide the message.
void EstimatesTest::warningClosesWithOk() {
    auto* form = TRonchiSAestimateForm::instance();
    activate(form);
    QTest::mouseClick(form->Button3, Qt::LeftButton); // nothing entered yet
    QVERIFY(fixture::warning()->isVisible());
    QCOMPARE(fixture::warning()->Label3->text(), kMissingEssential);
    QTest::mouseClick(fixture::warning()->Label2, Qt::LeftButton);
    QVERIFY(!fixture::warning()->isVisible());
    QVERIFY(form->isVisible());
}

void EstimatesTest::everyEstimateHasItsScreen() {
    // The screens' list and the core's hold the same estimates in the same order, each screen
    // the one its EstimateInfo names, built from its table and calculating its own estimate.
    const auto listed = estimate::estimates();
    const auto rules = core::estimates();
    QCOMPARE(listed.size(), rules.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const estimate::EstimateInfo& info = *listed[i];
        // Compares addresses, so both lists must refer to the very same object, not to one with
        // equal contents.
        QCOMPARE(&info.estimate(), rules[i]);
        const EstimateScreen screen = screenOf(&info);
        QVERIFY2(screen.form, info.screen.name);
        QCOMPARE(&screen.form->info(), &info);
        QCOMPARE(&screen.form->data(), &info.screen);
        QVERIFY(screen.calculate && screen.result && screen.cells);
        // The casts are needed because QCOMPARE wants both sides to have the same type, and the
        // containers count in different ones.
        QCOMPARE(screen.choices.size(), qsizetype(info.estimate().form.choices.size()));
        QCOMPARE(screen.cells->rowCount(), int(info.estimate().form.cells.size()));
    }
}

// The screens are widgets, so this test needs the full application object, which
// QTEST_GUILESS_MAIN would not create.
QTEST_MAIN(EstimatesTest)
#include "tst_estimates.moc"
