// The check window as a tester uses it: opened from an estimate screen's CHECK button after a
// result, its two traced pictures, the slider and its entry, "no match" in words, Escape, its
// help; and the estimate screen it reads left as it was.
#include "estimate/checkform.h"
#include "estimatefixture.h"
#include "help/checkhelp.h"

#include <QAccessible>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSlider>
#include <QWindow>

using namespace fixture;
using namespace estimate;

namespace {

// Enters the readings on an estimate screen (grating 0.2 mm, F-number 10, inside) and presses
// CALCULATE.
EstimateScreen calculated(Estimate estimate, const QList<int>& choices, const QStringList& cells) {
    enterEssentialData("0.2", "10", 0);
    const EstimateScreen screen = enterReadings(estimate, choices, cells);
    QTest::mouseClick(screen.calculate, Qt::LeftButton);
    return screen;
}

TKestrovaCheckForm* checkWindow() {
    return TKestrovaCheckForm::instance();
}

// Clicks CHECK and waits for the window with both pictures drawn.
void openCheck(const EstimateScreen& screen) {
    QVERIFY(screen.form->CheckButton->isEnabled());
    QTest::mouseClick(screen.form->CheckButton, Qt::LeftButton);
    QVERIFY(checkWindow()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(checkWindow()));
    // Its own window, not the screen's, takes the keys (waiting for the window to be active
    // would not do: a window counts as active while its transient parent is).
    QTRY_COMPARE(QApplication::activeWindow(), checkWindow());
    QTRY_VERIFY(!checkWindow()->searching());
}

// The severe curve the rough estimate reads at about half its depth.
EstimateScreen severeCurve() {
    return calculated(TurnedEdge, {2, 0}, {"0.9", "0.3", "0.25"});
}

QString spokenName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

const QRegularExpression kNumber(QStringLiteral("\\d"));

} // namespace

class CheckTest : public ScreenTest {
    Q_OBJECT
private slots:
    void disabledBeforeAResult_data();
    void disabledBeforeAResult();
    void drawsAfterAResult_data();
    void drawsAfterAResult();
    void followsTheSlider();
    void entrySetsTheError_data();
    void entrySetsTheError();
    void noMatchInWords();
    void closesByEscape_data();
    void closesByEscape();
    void keepsTheScreensUntouched();
    void aboveTheScreenThatOpenedIt();
    void newResultIsCheckedAtOnce();
    void helpOpensFromItsQuestionMark_data();
    void helpOpensFromItsQuestionMark();
    void showsTheLastPictureSet();
};

void CheckTest::disabledBeforeAResult_data() {
    QTest::addColumn<Estimate>("estimate");
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("next"); // what Tab reaches after CHECK
    QTest::newRow("turned edge") << TurnedEdge << QList<int>{0, 0}
                                 << QStringList{"0.9", "0.3", "0.25"} << "RadioGroup1";
    QTest::newRow("spherical aberration")
        << SphericalAberration << QList<int>{0} << QStringList{"0.25", "0.2"} << "Button4";
    QTest::newRow("isolated defect")
        << IsolatedDefect << QList<int>{0} << QStringList{"0.5", "0.1"} << "Button1";
}

void CheckTest::disabledBeforeAResult() {
    QFETCH(Estimate, estimate);
    QFETCH(QList<int>, choices);
    QFETCH(QStringList, cells);
    QFETCH(QString, next);
    const EstimateScreen screen = screenOf(estimate);
    activate(screen.form);
    QVERIFY(!screen.form->CheckButton->isEnabled());
    // A refusal shows no result: still nothing to check.
    QTest::mouseClick(screen.calculate, Qt::LeftButton);
    QVERIFY(warning()->isVisible());
    warning()->Label2Click();
    QVERIFY(!screen.form->CheckButton->isEnabled());

    calculated(estimate, choices, cells);
    QVERIFY(screen.form->CheckButton->isEnabled());
    QVERIFY(!checkWindow()->isVisible());
    // Tab goes from CALCULATE to CHECK, then on as before.
    screen.calculate->setFocus();
    QTest::keyClick(screen.calculate, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), screen.form->CheckButton.get());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* after = QApplication::focusWidget();
    if (qobject_cast<QRadioButton*>(after))
        after = after->parentWidget();
    QCOMPARE(after->objectName(), next);
    // It covers nothing of the screen.
    const QRect check = screen.form->CheckButton->geometry();
    for (QWidget* other : screen.form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(other == screen.form->CheckButton.get() || !other->geometry().intersects(check),
                 qPrintable(other->objectName()));
    QVERIFY(screen.form->rect().contains(check));
}

void CheckTest::drawsAfterAResult_data() {
    QTest::addColumn<Estimate>("estimate");
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("biased"); // the rough estimate is far off: the pictures differ
    QTest::newRow("turned edge, severe curve")
        << TurnedEdge << QList<int>{2, 0} << QStringList{"0.9", "0.3", "0.25"} << true;
    QTest::newRow("turned edge, straight, outwards")
        << TurnedEdge << QList<int>{0, 1} << QStringList{"0.85", "0.3", "0.27"} << false;
    QTest::newRow("spherical aberration")
        << SphericalAberration << QList<int>{1} << QStringList{"0.25", "0.2"} << false;
    QTest::newRow("isolated defect")
        << IsolatedDefect << QList<int>{1} << QStringList{"0.5", "0.2"} << true;
}

void CheckTest::drawsAfterAResult() {
    QFETCH(Estimate, estimate);
    QFETCH(QList<int>, choices);
    QFETCH(QStringList, cells);
    QFETCH(bool, biased);
    const EstimateScreen screen = calculated(estimate, choices, cells);
    openCheck(screen);
    TKestrovaCheckForm* check = checkWindow();
    QCOMPARE(check->windowTitle(), QStringLiteral("Kestrova Check"));
    QCOMPARE(check->checked(), screen.form);
    QVERIFY(check->match().found);

    const QImage estimatePicture = check->EstimatePicture->image();
    const QImage matchPicture = check->MatchPicture->image();
    for (const QImage& picture : {estimatePicture, matchPicture}) {
        QVERIFY(!picture.isNull());
        // Bands: both tones inside the disc.
        const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
        const int middle = grey.height() / 2;
        int white = 0, black = 0;
        for (int x = 0; x < grey.width(); ++x)
            (grey.constScanLine(middle)[x] > 127 ? white : black) += 1;
        QVERIFY(white > 0 && black > 0);
    }
    QCOMPARE(estimatePicture.size(), matchPicture.size());
    if (biased)
        QVERIFY(estimatePicture != matchPicture);
    QCOMPARE(check->MatchTitle->text(), QStringLiteral("The match"));

    // Both results as the result line writes them: the same sign, two numbers each.
    const QRegularExpression written(
        QStringLiteral("^%1: wavefront (-?\\d+\\.\\d{3}), surface (-?\\d+\\.\\d{3})$"));
    const auto rough =
        QRegularExpression(written.pattern().arg("estimate")).match(check->RoughLabel->text());
    const auto matched =
        QRegularExpression(written.pattern().arg("matched")).match(check->MatchedLabel->text());
    QVERIFY2(rough.hasMatch(), qPrintable(check->RoughLabel->text()));
    QVERIFY2(matched.hasMatch(), qPrintable(check->MatchedLabel->text()));
    QVERIFY(screen.result->text().contains(rough.captured(1)));
    // Not cut like the result line: the matched error's own three decimals.
    QCOMPARE(matched.captured(1), QString::number(check->match().W, 'f', 3));
    QVERIFY(std::abs(matched.captured(1).toDouble() - 2 * matched.captured(2).toDouble()) < 1.5e-3);
    QCOMPARE(matched.captured(1).startsWith('-'), rough.captured(1).startsWith('-'));
    if (biased)
        QVERIFY(std::abs(matched.captured(1).toDouble()) > std::abs(rough.captured(1).toDouble()));
    QCOMPARE(spokenName(check->MatchedLabel),
             QStringLiteral("Matched: wavefront error %1 waves, surface error %2 waves")
                 .arg(matched.captured(1), matched.captured(2)));
    // The pictures are described for those who cannot see them.
    for (BandView* picture : {check->EstimatePicture.get(), check->MatchPicture.get()}) {
        QVERIFY(!spokenName(picture).isEmpty());
        QVERIFY(picture->accessibleDescription().contains(QStringLiteral("Marked:")));
    }
}

void CheckTest::followsTheSlider() {
    openCheck(severeCurve());
    TKestrovaCheckForm* check = checkWindow();
    QSlider* slider = check->Slider;
    QCOMPARE(QApplication::focusWidget(), slider);
    const QImage estimateBefore = check->EstimatePicture->image();
    QImage before = check->MatchPicture->image();
    const double matched = check->match().W;
    QCOMPARE(check->byHand(), matched);
    QCOMPARE(check->Entry->text(), QString::number(matched, 'f', 3));

    // Each key redraws the right-hand picture for the slider's error and writes it in the entry.
    for (const Qt::Key key : {Qt::Key_PageUp, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Home}) {
        const int position = slider->value();
        QTest::keyClick(slider, key);
        QVERIFY(slider->value() != position);
        const double W = check->byHand();
        QCOMPARE(W, slider->value() * 0.001);
        QCOMPARE(check->Entry->text(), QString::number(W, 'f', 3));
        QCOMPARE(check->MatchTitle->text(), QStringLiteral("By hand"));
        const QImage after = check->MatchPicture->image();
        QVERIFY(after != before);
        before = after;
    }
    QCOMPARE(check->byHand(), slider->minimum() * 0.001); // Home: the far side of the range
    QVERIFY(check->byHand() < 0 && slider->maximum() == -slider->minimum());
    QVERIFY(-check->byHand() >= 3 * std::abs(matched));
    QCOMPARE(check->EstimatePicture->image(), estimateBefore);
    QVERIFY(check->MatchedLabel->text().startsWith(QStringLiteral("matched: ")));
}

void CheckTest::entrySetsTheError_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("error"); // of the error box, if any
    QTest::newRow("a number") << "-0.25"
                              << "-0.250" << QString();
    QTest::newRow("beyond the slider") << "-5"
                                       << "-5.000" << QString();
    QTest::newRow("beyond any search") << "1e3"
                                       << "64.000" << QString();
    QTest::newRow("letters") << "x" << QString() // the last error stays
                             << "'x' is not a valid floating point value.";
}

void CheckTest::entrySetsTheError() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    openCheck(severeCurve());
    TKestrovaCheckForm* check = checkWindow();
    const QString before = check->Entry->text();
    const QImage pictureBefore = check->MatchPicture->image();
    check->Entry->setFocus();
    check->Entry->selectAll();
    QTest::keyClicks(check->Entry, typed);
    QTimer closer;
    QString seen;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start();
    QTest::keyClick(check->Entry, Qt::Key_Return);
    closer.stop();
    QCOMPARE(seen, error);
    if (shown.isEmpty()) {
        QCOMPARE(check->Entry->text(), before);
        QCOMPARE(check->MatchPicture->image(), pictureBefore);
        return;
    }
    QCOMPARE(check->Entry->text(), shown);
    QCOMPARE(check->byHand(), shown.toDouble());
    QCOMPARE(check->Slider->value(), qRound(shown.toDouble() * 1000));
    QVERIFY(check->MatchPicture->image() != pictureBefore);
}

void CheckTest::noMatchInWords() {
    // Band 1 closer at the edge by 0.95 of the span: no conic bends it so far.
    const EstimateScreen screen = calculated(SphericalAberration, {0}, {"0.25", "0.95"});
    const QStringList before = stateOf(screen);
    QVERIFY(!screen.result->text().trimmed().isEmpty());
    openCheck(screen);
    TKestrovaCheckForm* check = checkWindow();
    QVERIFY(!check->match().found);
    const QString said = check->MatchedLabel->text();
    QVERIFY2(said.startsWith(QStringLiteral("no match: ")), qPrintable(said));
    QVERIFY2(!said.contains(kNumber), qPrintable(said));
    QVERIFY(spokenName(check->MatchedLabel).startsWith(QStringLiteral("No match: ")));
    QCOMPARE(check->MatchTitle->text(), QStringLiteral("By hand"));
    // The right-hand picture is the estimate's own surface until the slider moves.
    QCOMPARE(check->byHand(), screen.form->lastResult().W);
    QCOMPARE(check->MatchPicture->image(), check->EstimatePicture->image());
    QTest::keyClick(check->Slider, Qt::Key_PageUp);
    QVERIFY(check->MatchPicture->image() != check->EstimatePicture->image());
    QCOMPARE(stateOf(screen), before);
}

void CheckTest::closesByEscape_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("slider") << "Slider";
    QTest::newRow("entry") << "Entry";
    QTest::newRow("question mark") << "HelpButton";
}

void CheckTest::closesByEscape() {
    QFETCH(QString, focus);
    const EstimateScreen screen = severeCurve();
    openCheck(screen);
    TKestrovaCheckForm* check = checkWindow();
    auto* widget = check->findChild<QWidget*>(focus);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Escape);
    QVERIFY(!check->isVisible());
    QVERIFY(screen.form->isVisible());
    // Back on the screen (the window manager's part, which the offscreen platform leaves out),
    // CHECK opens it again on the same result.
    screen.form->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), screen.form);
    openCheck(screen);
    QCOMPARE(check->byHand(), check->match().W);
}

void CheckTest::keepsTheScreensUntouched() {
    const EstimateScreen screen = severeCurve();
    const QStringList before = stateOf(screen);
    openCheck(screen);
    TKestrovaCheckForm* check = checkWindow();
    QTest::keyClick(check->Slider, Qt::Key_PageUp);
    check->Entry->setFocus();
    check->Entry->selectAll();
    QTest::keyClicks(check->Entry, "0.5");
    QTest::keyClick(check->Entry, Qt::Key_Return);
    QTest::mouseClick(check->HelpButton, Qt::LeftButton);
    QVERIFY(help::TKestrovaCheckHelpForm::instance()->isVisible());
    help::TKestrovaCheckHelpForm::instance()->close();
    QTest::keyClick(check->Slider, Qt::Key_Escape);
    QVERIFY(!check->isVisible());
    QCOMPARE(stateOf(screen), before);
    QVERIFY(screen.form->CheckButton->isEnabled());
}

void CheckTest::aboveTheScreenThatOpenedIt() {
    const EstimateScreen screen = severeCurve();
    openCheck(screen);
    TKestrovaCheckForm* check = checkWindow();
    QVERIFY(check->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(check->windowHandle()->transientParent(), screen.form->windowHandle());
    // Resizable: the pictures follow the window's size.
    QVERIFY(check->minimumSize() != check->maximumSize());
    const QSize smaller = check->EstimatePicture->image().size();
    check->resize(check->size() + QSize(200, 200));
    QTRY_VERIFY(check->EstimatePicture->image().width() > smaller.width());

    // Opened from another screen, it follows that one.
    const EstimateScreen other = calculated(IsolatedDefect, {0}, {"0.5", "0.1"});
    openCheck(other);
    QCOMPARE(check->checked(), other.form);
    QCOMPARE(check->windowHandle()->transientParent(), other.form->windowHandle());
}

void CheckTest::newResultIsCheckedAtOnce() {
    const EstimateScreen screen = severeCurve();
    openCheck(screen);
    TKestrovaCheckForm* check = checkWindow();
    const QString first = check->MatchedLabel->text();
    const QString firstResult = screen.result->text();
    // Back on the estimate screen (a window counts as active while its transient child is).
    screen.form->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), screen.form);
    // Two results in quick succession: the second's search starts while the first's runs.
    typeIntoCell(screen.cells, 1, "0.4");
    QTest::mouseClick(screen.calculate, Qt::LeftButton);
    typeIntoCell(screen.cells, 1, "0.5");
    QTest::mouseClick(screen.calculate, Qt::LeftButton);
    QVERIFY(screen.result->text() != firstResult);
    QVERIFY(check->isVisible());
    // The search for the first result may still run; only the new result's match is shown.
    QTRY_VERIFY(!check->searching());
    const core::Outcome& last = screen.form->lastResult();
    const optics::Match alone =
        optics::match(core::kTurnedEdge, last.essential, last.readings, last.W);
    QCOMPARE(check->match().W, alone.W);
    QVERIFY(check->MatchedLabel->text() != first);
    const QString wavefront = check->RoughLabel->text().section(' ', 2, 2).chopped(1);
    QVERIFY2(screen.result->text().contains(' ' + wavefront + ' '),
             qPrintable(check->RoughLabel->text()));
}

void CheckTest::helpOpensFromItsQuestionMark_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::newRow("the question mark") << "HelpButton" << int(Qt::Key_Return);
    QTest::newRow("F1 on the slider") << "Slider" << int(Qt::Key_F1);
    QTest::newRow("F1 in the entry") << "Entry" << int(Qt::Key_F1);
}

void CheckTest::helpOpensFromItsQuestionMark() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    openCheck(severeCurve());
    TKestrovaCheckForm* check = checkWindow();
    QVERIFY(check->HelpButton->toolTip().endsWith(QStringLiteral("(F1)")));
    auto* widget = check->findChild<QWidget*>(focus);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key(key));
    auto* help = help::TKestrovaCheckHelpForm::instance();
    QVERIFY(help->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QListWidget* box = help->ListBox1;
    QVERIFY(box->count() > 20);
    QStringList lines;
    for (int row = 0; row < box->count(); ++row)
        lines << box->item(row)->text();
    const QString text = lines.join('\n');
    for (const char* topic :
         {"THE ESTIMATE", "THE MATCH", "slider", "matched", "Diffraction", "size of the mirror"})
        QVERIFY2(text.contains(QLatin1String(topic)), topic);
    const QFontMetrics metrics(box->font());
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) < box->viewport()->width(), qPrintable(line));
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
}

void CheckTest::showsTheLastPictureSet() {
    // Pictures set faster than they are traced: what the widget paints, once the worker is done,
    // is the last one, traced at the widget's size, whatever order the traces end in.
    BandView view(nullptr, "View", QStringLiteral("Bands"));
    view.resize(240, 240);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const core::Readings readings{{0.9, 0.3, 0.25}, {2, 0}};
    const optics::Family family(core::kTurnedEdge, {0.55e-3, 0.2, 10, true}, readings);
    for (double W : {-0.2, -0.4, -0.6, -0.8, -1.0})
        view.setPicture(family.picture(W), {});
    const QImage last =
        bandImage(family.picture(-1.0), 240, 1, view.palette().color(QPalette::Window))
            .convertToFormat(QImage::Format_RGB32);
    QTRY_COMPARE(view.grab().toImage().convertToFormat(QImage::Format_RGB32), last);
    QCOMPARE(view.image().convertToFormat(QImage::Format_RGB32), last);
    view.clear();
    QVERIFY(view.image().isNull());
}

QTEST_MAIN(CheckTest)
#include "tst_check.moc"
