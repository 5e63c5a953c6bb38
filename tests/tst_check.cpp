// The check window as a tester uses it: opened from an estimate screen's CHECK button after a
// result, its two traced pictures, the slider and its entry, "no match" in words, Escape, its
// help; and the estimate screen it reads left as it was. A photograph of the Ronchigram opened or
// dropped on it, its disc found or clicked, laid over the traced picture and saved beside it, the
// traced pictures taking its tone on the axis.
#include "estimate/checkform.h"
#include "estimate/comparison.h"
#include "estimatefixture.h"
#include "help/checkhelp.h"
#include "measure/measureform.h"
#include "measure/reportpanel.h"
#include "measure/setuppanel.h"
#include "optics/diffraction.h"
#include "optics/families.h"
#include "photo/scene.h"
#include "platform/localenumbers.h"

#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QRegularExpression>
#include <QSlider>
#include <QStyle>
#include <QTemporaryDir>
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

// What a traced picture paints once the last picture set is traced at the widget's size. A
// picture not traced in time stops the whole test: two such would otherwise compare equal.
QImage traced(BandView* view) {
    if (!QTest::qWaitFor([view] { return view->upToDate(); }, 20000))
        qFatal("%s was not traced in time", qPrintable(view->objectName()));
    return view->shown();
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
    QTRY_VERIFY(!checkWindow()->matches().searching());
}

// The severe curve the rough estimate reads at about half its depth.
EstimateScreen severeCurve() {
    return calculated(TurnedEdge, {2, 0}, {"0.9", "0.3", "0.25"});
}

// Types into a box of the window and presses Return; answers the error box, if one comes, with
// what it said.
QString typeAndReturn(QLineEdit* box, const QString& typed) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, typed);
    QTimer closer;
    QString seen;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* error = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = error->text();
            error->button(QMessageBox::Ok)->click();
        }
    });
    closer.start();
    QTest::keyClick(box, Qt::Key_Return);
    closer.stop();
    return seen;
}

QString spokenName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

const QRegularExpression kNumber(QStringLiteral("\\d"));

// The check window's help as the program holds it, on one line: its line breaks and runs of
// spaces single spaces.
QString checkHelpText() {
    QFile file(QStringLiteral(":/help/texts/check-window.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).simplified()
                                          : QString();
}

// What the first match of `pattern` in `text` captures; nothing where it does not match.
QStringList captured(const QString& text, const QString& pattern) {
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    return m.hasMatch() ? m.capturedTexts().mid(1) : QStringList();
}

// The photograph the tests open: a traced disc off-centre in a larger frame, its bands turned,
// lit unevenly, blurred and noisy.
const photo::Scene kScene{.centre = {300, 250},
                          .diameter = 260,
                          .bands = 60,
                          .unevenness = 0.3,
                          .blur = 1.2,
                          .noise = 0.03};

// The files the dialogs and drops hand the window, in a folder of their own, and the dialogs
// answering with them.
struct Photographs {
    QTemporaryDir folder;
    QString chosen; // what the open dialog answers
    QString saveAs; // what the save dialog answers
    int saveAsked = 0;

    Photographs() : before(estimate::photoDialogs()) {
        estimate::photoDialogs() = {[this](QWidget*) { return chosen; },
                                    [this](QWidget*, const QString&) {
                                        ++saveAsked;
                                        return saveAs;
                                    }};
    }
    ~Photographs() { estimate::photoDialogs() = before; }
    const estimate::PhotoDialogs before; // the window's own, put back at the end

    QString write(const QString& name, const QByteArray& contents) {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    QString write(const QString& name, const QImage& image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, QFileInfo(name).suffix().toLatin1().constData());
        return write(name, bytes);
    }
    QString scene() {
        static const QImage image = photo::photograph(kScene);
        return write(QStringLiteral("mirror.png"), image);
    }
};

// A user's click on "Open photograph...", the dialog answering `path`.
void openByButton(Photographs& files, const QString& path) {
    files.chosen = path;
    QTest::mouseClick(checkWindow()->photograph().OpenButton, Qt::LeftButton);
    QTRY_VERIFY(!checkWindow()->photograph().workflow().opening());
}

// A file dragged from a file manager and dropped on the window.
void dropOn(QWidget* window, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPointF at = QRectF(window->rect()).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    QVERIFY(drop.isAccepted());
}

// Dropped, and opened once the worker is done.
void dropAndWait(const QString& path) {
    dropOn(checkWindow(), path);
    QTRY_VERIFY(!checkWindow()->photograph().workflow().opening());
}

QImage painted(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the window shows of a photograph, to tell that something changed none of it.
struct PhotoState {
    qint64 photograph = 0;
    QString disc, label, description;
    QImage picture;
    bool operator==(const PhotoState&) const = default;
};

PhotoState photoState(TKestrovaCheckForm* check) {
    const auto& disc = check->photograph().workflow().disc();
    return {check->photograph().PhotoPicture->photograph().cacheKey(),
            disc ? QStringLiteral("%1 %2 %3 %4")
                       .arg(disc->centre.x())
                       .arg(disc->centre.y())
                       .arg(disc->radius)
                       .arg(check->photograph().workflow().bands().value_or(-1))
                 : QString(),
            check->photograph().PhotoLabel->text(),
            check->photograph().PhotoPicture->accessibleDescription(),
            painted(check->photograph().PhotoPicture)};
}

// A click on the picture of the whole photograph at a point of the photograph.
void clickPhoto(TKestrovaCheckForm* check, QPointF at) {
    QTest::mouseClick(check->photograph().PhotoPicture, Qt::LeftButton, {},
                      check->photograph().PhotoPicture->fromPhoto(at).toPoint());
}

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
    void linePairsDrawADefectAsSeen();
    void linePairsRefused_data();
    void linePairsRefused();
    void closesByEscape_data();
    void closesByEscape();
    void keepsTheScreensUntouched();
    void aboveTheScreenThatOpenedIt();
    void newResultIsCheckedAtOnce();
    void helpOpensFromItsQuestionMark_data();
    void helpOpensFromItsQuestionMark();
    void aberrationIsSaidAgainstBestFocus_data();
    void aberrationIsSaidAgainstBestFocus();
    void diffractionIsSaidAsTheModelHasIt();
    void showsTheLastPictureSet();
    void opensAPhotograph_data();
    void opensAPhotograph();
    void measuresItsPhotograph();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void clicksGiveTheDisc();
    void blendLaysOneOverTheOther();
    void savesTheComparison();
    void closingForgetsThePhotograph();
    void tracedPicturesTakeThePhotographsAxisBand();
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
    // It covers nothing of the screen and has the room a button needs: its caption with the
    // style's margins, and the spacing Qt's layouts keep between neighbours, from every other
    // control and from the window's edges.
    QPushButton* button = screen.form->CheckButton;
    const QRect check = button->geometry();
    QStyle* style = button->style();
    const int spacing = style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    QVERIFY(spacing > 0);
    const QRect withRoom = check.adjusted(-spacing, -spacing, spacing, spacing);
    for (QWidget* other : screen.form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(other == button || !other->geometry().intersects(withRoom),
                 qPrintable(other->objectName()));
    QVERIFY2(screen.form->rect().contains(withRoom),
             qPrintable(QStringLiteral("%1 px to the right edge, %2 px to the bottom")
                            .arg(screen.form->width() - check.right() - 1)
                            .arg(screen.form->height() - check.bottom() - 1)));
    const int caption = button->fontMetrics().horizontalAdvance(button->text()) +
                        2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                        2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    QVERIFY2(check.width() >= caption, qPrintable(QString::number(check.width())));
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
    QCOMPARE(check->checked(), &screen.form->info());
    QVERIFY(check->matches().match().found);

    const QImage estimatePicture = traced(check->matches().EstimatePicture);
    const QImage matchPicture = traced(check->matches().MatchPicture);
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
    QCOMPARE(check->matches().MatchTitle->text(), QStringLiteral("The match"));
    // Only a defect's screen leaves the number of bands unasked.
    QCOMPARE(check->byHand().LinePairs->isVisible(), estimate->kind.takesLinePairs());

    // Both results as the result line writes them: the same sign, two numbers each.
    const QRegularExpression written(
        QStringLiteral("^%1: wavefront (-?\\d+\\.\\d{3}), surface (-?\\d+\\.\\d{3})$"));
    const auto rough = QRegularExpression(written.pattern().arg("estimate"))
                           .match(check->matches().RoughLabel->text());
    const auto matched = QRegularExpression(written.pattern().arg("matched"))
                             .match(check->matches().MatchedLabel->text());
    QVERIFY2(rough.hasMatch(), qPrintable(check->matches().RoughLabel->text()));
    QVERIFY2(matched.hasMatch(), qPrintable(check->matches().MatchedLabel->text()));
    QVERIFY(screen.result->text().contains(rough.captured(1)));
    // Not cut like the result line: the matched error's own three decimals.
    QCOMPARE(matched.captured(1), QString::number(check->matches().match().W, 'f', 3));
    QVERIFY(std::abs(matched.captured(1).toDouble() - 2 * matched.captured(2).toDouble()) < 1.5e-3);
    QCOMPARE(matched.captured(1).startsWith('-'), rough.captured(1).startsWith('-'));
    if (biased)
        QVERIFY(std::abs(matched.captured(1).toDouble()) > std::abs(rough.captured(1).toDouble()));
    QCOMPARE(spokenName(check->matches().MatchedLabel),
             QStringLiteral("Matched: wavefront error %1 waves, surface error %2 waves")
                 .arg(matched.captured(1), matched.captured(2)));
    // Under them, what the numbers measure on the surface.
    QVERIFY(check->matches().ErrorLabel->isVisible());
    QCOMPARE(check->matches().ErrorLabel->text(), QString::fromUtf8(estimate->errorInWords));
    // The pictures are described for those who cannot see them.
    for (BandView* picture : {check->matches().EstimatePicture, check->matches().MatchPicture}) {
        QVERIFY(!spokenName(picture).isEmpty());
        QVERIFY(picture->accessibleDescription().contains(QStringLiteral("Marked:")));
    }
}

void CheckTest::followsTheSlider() {
    openCheck(severeCurve());
    TKestrovaCheckForm* check = checkWindow();
    QSlider* slider = check->byHand().Slider;
    QCOMPARE(QApplication::focusWidget(), slider);
    const QImage estimateBefore = traced(check->matches().EstimatePicture);
    QImage before = traced(check->matches().MatchPicture);
    const double matched = check->matches().match().W;
    QCOMPARE(check->byHand().byHand(), matched);
    QCOMPARE(check->byHand().Entry->text(), QString::number(matched, 'f', 3));

    // Each key redraws the right-hand picture for the slider's error and writes it in the entry.
    for (const Qt::Key key : {Qt::Key_PageUp, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Home}) {
        const int position = slider->value();
        QTest::keyClick(slider, key);
        QVERIFY(slider->value() != position);
        const double W = check->byHand().byHand();
        QCOMPARE(W, slider->value() * 0.001);
        QCOMPARE(check->byHand().Entry->text(), QString::number(W, 'f', 3));
        QCOMPARE(check->matches().MatchTitle->text(), QStringLiteral("By hand"));
        const QImage after = traced(check->matches().MatchPicture);
        QVERIFY(after != before);
        before = after;
    }
    QCOMPARE(check->byHand().byHand(),
             slider->minimum() * 0.001); // Home: the far side of the range
    QVERIFY(check->byHand().byHand() < 0 && slider->maximum() == -slider->minimum());
    QVERIFY(-check->byHand().byHand() >= 3 * std::abs(matched));
    QCOMPARE(traced(check->matches().EstimatePicture), estimateBefore);
    QVERIFY(check->matches().MatchedLabel->text().startsWith(QStringLiteral("matched: ")));
}

void CheckTest::entrySetsTheError_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("error"); // of the error box, if any
    QTest::newRow("a number") << "-0.25"
                              << "-0.250" << QString();
    QTest::newRow("beyond the slider") << "-5"
                                       << "-5.000" << QString();
    // A 25-inch paraboloid at f/2.6 against its sphere: drawn as typed, not cut at a reach.
    QTest::newRow("a fast mirror's aberration") << "-127.4"
                                                << "-127.400" << QString();
    QTest::newRow("the furthest") << "1e3"
                                  << "1000.000" << QString();
    QTest::newRow("beyond the furthest")
        << "-1000.5" << QString()
        << "Enter an error by hand of at most 1000 waves of wavefront "
           "either way.";
    QTest::newRow("letters") << "x" << QString() // the last error stays
                             << "'x' is not a valid floating point value.";
}

void CheckTest::entrySetsTheError() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    openCheck(severeCurve());
    TKestrovaCheckForm* check = checkWindow();
    const QString before = check->byHand().Entry->text();
    const QImage pictureBefore = traced(check->matches().MatchPicture);
    QCOMPARE(typeAndReturn(check->byHand().Entry, typed), error);
    if (shown.isEmpty()) {
        QCOMPARE(check->byHand().Entry->text(), before);
        QCOMPARE(traced(check->matches().MatchPicture), pictureBefore);
        return;
    }
    QCOMPARE(check->byHand().Entry->text(), shown);
    QCOMPARE(check->byHand().byHand(), shown.toDouble());
    QCOMPARE(check->byHand().Slider->value(), qRound(shown.toDouble() * 1000));
    QVERIFY(traced(check->matches().MatchPicture) != pictureBefore);
}

void CheckTest::noMatchInWords() {
    // Band 1 closer at the edge by 0.95 of the span: no conic bends it so far.
    const EstimateScreen screen = calculated(SphericalAberration, {0}, {"0.25", "0.95"});
    const QStringList before = stateOf(screen);
    QVERIFY(!screen.result->text().trimmed().isEmpty());
    openCheck(screen);
    TKestrovaCheckForm* check = checkWindow();
    QVERIFY(!check->matches().match().found);
    const QString said = check->matches().MatchedLabel->text();
    QVERIFY2(said.startsWith(QStringLiteral("no match: ")), qPrintable(said));
    QVERIFY2(!said.contains(kNumber), qPrintable(said));
    QVERIFY(spokenName(check->matches().MatchedLabel).startsWith(QStringLiteral("No match: ")));
    QCOMPARE(check->matches().MatchTitle->text(), QStringLiteral("By hand"));
    // The right-hand picture is the estimate's own surface until the slider moves.
    QCOMPARE(check->byHand().byHand(), screen.form->lastResult().W);
    QCOMPARE(traced(check->matches().MatchPicture), traced(check->matches().EstimatePicture));
    QTest::keyClick(check->byHand().Slider, Qt::Key_PageUp);
    QVERIFY(traced(check->matches().MatchPicture) != traced(check->matches().EstimatePicture));
    QCOMPARE(stateOf(screen), before);
}

namespace {

// A wave-high hill a tenth of the diameter wide, read off its picture with 10 line pairs across
// the mirror (grating 0.2 mm, F-number 10, inside): the bands close into rings over its steepest
// part, and the displacement left to read is a fraction of what an unfolded picture shows.
EstimateScreen foldedDefect() {
    enterEssentialData("0.2", "10", 0);
    const double wavelength =
        platform::strToFloat(shell::TKestrovaMainForm::instance()->StringGrid1->text(0)) / 1000.0;
    const core::EssentialData essential{
        .Wavelength = wavelength, .g = 0.2, .FNO = 10.0, .IsInside = true};
    const optics::Family seen(optics::defectKind(), essential, {{0.0, 0.1}, {0.0}}, 10.0);
    const double displacement = seen.readingOf(1.0);
    const double extent = seen.shapeReadingOf(1.0);
    [&] { QVERIFY(std::isfinite(displacement) && std::isfinite(extent)); }();
    const EstimateScreen screen = enterReadings(
        IsolatedDefect, {displacement < 0.0 ? 0 : 1},
        {QString::number(std::abs(displacement), 'f', 3), QString::number(extent, 'f', 3)});
    QTest::mouseClick(screen.calculate, Qt::LeftButton);
    return screen;
}

} // namespace

void CheckTest::linePairsDrawADefectAsSeen() {
    const EstimateScreen screen = foldedDefect();
    const QStringList before = stateOf(screen);
    openCheck(screen);
    TKestrovaCheckForm* check = checkWindow();
    QVERIFY(check->byHand().LinePairs->isVisible());
    QCOMPARE(check->byHand().LinePairs->text(), QString());
    // Not told how many bands there are, the search draws enough not to fold and finds a
    // smaller defect that shows the same displacement.
    QVERIFY(check->matches().match().found);
    const double unfolded = check->matches().match().W;
    QVERIFY2(unfolded < 0.8, qPrintable(QString::number(unfolded)));
    const QImage estimateUnfolded = traced(check->matches().EstimatePicture);

    // Told, it draws the tester's own picture, and says the rings hide what is needed.
    QCOMPARE(typeAndReturn(check->byHand().LinePairs, QStringLiteral("10")), QString());
    QCOMPARE(check->byHand().linePairs(), 10.0);
    QTRY_VERIFY(!check->matches().searching());
    QVERIFY(!check->matches().match().found);
    QVERIFY2(check->matches().MatchedLabel->text().startsWith(QStringLiteral("no match: ")) &&
                 check->matches().MatchedLabel->text().contains(QStringLiteral("rings")),
             qPrintable(check->matches().MatchedLabel->text()));
    QTRY_VERIFY(check->matches().EstimatePicture->upToDate());
    QVERIFY(traced(check->matches().EstimatePicture) != estimateUnfolded);
    QCOMPARE(stateOf(screen), before);

    // Blank again: back to the unfolded pictures and their match.
    QCOMPARE(typeAndReturn(check->byHand().LinePairs, QString()), QString());
    QCOMPARE(check->byHand().linePairs(), 0.0);
    QTRY_VERIFY(!check->matches().searching());
    QVERIFY(check->matches().match().found);
    QCOMPARE(check->matches().match().W, unfolded);
    QTRY_VERIFY(check->matches().EstimatePicture->upToDate());
    QCOMPARE(traced(check->matches().EstimatePicture), estimateUnfolded);
    QCOMPARE(stateOf(screen), before);
}

void CheckTest::linePairsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    const QString range = QStringLiteral(
        "Enter the line pairs seen across the mirror as a number from 1 to 40, or leave the box "
        "blank.");
    QTest::newRow("letters") << "ten"
                             << "'ten' is not a valid floating point value.";
    QTest::newRow("none") << "0" << range;
    QTest::newRow("negative") << "-6" << range;
    QTest::newRow("too many") << "41" << range;
}

void CheckTest::linePairsRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, error);
    openCheck(calculated(IsolatedDefect, {1}, {"0.5", "0.2"}));
    TKestrovaCheckForm* check = checkWindow();
    QCOMPARE(typeAndReturn(check->byHand().LinePairs, QStringLiteral("12")), QString());
    QTRY_VERIFY(!check->matches().searching());
    const QImage picture = traced(check->matches().EstimatePicture);
    const optics::Match match = check->matches().match();

    QCOMPARE(typeAndReturn(check->byHand().LinePairs, typed), error);
    QCOMPARE(check->byHand().linePairs(), 12.0);
    QCOMPARE(check->matches().match().W, match.W);
    QCOMPARE(traced(check->matches().EstimatePicture), picture);
    // The box shows the count in use again.
    QCOMPARE(check->byHand().LinePairs->text(), QStringLiteral("12"));
    QCOMPARE(typeAndReturn(check->byHand().LinePairs, QString()), QString());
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
    QCOMPARE(check->byHand().byHand(), check->matches().match().W);
}

void CheckTest::keepsTheScreensUntouched() {
    const EstimateScreen screen = severeCurve();
    const QStringList before = stateOf(screen);
    openCheck(screen);
    TKestrovaCheckForm* check = checkWindow();
    QTest::keyClick(check->byHand().Slider, Qt::Key_PageUp);
    check->byHand().Entry->setFocus();
    check->byHand().Entry->selectAll();
    QTest::keyClicks(check->byHand().Entry, "0.5");
    QTest::keyClick(check->byHand().Entry, Qt::Key_Return);
    QTest::mouseClick(check->HelpButton, Qt::LeftButton);
    QVERIFY(help::TKestrovaCheckHelpForm::instance()->isVisible());
    help::TKestrovaCheckHelpForm::instance()->close();
    QTest::keyClick(check->byHand().Slider, Qt::Key_Escape);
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
    const QSize smaller = traced(check->matches().EstimatePicture).size();
    check->resize(check->size() + QSize(200, 200));
    QTRY_VERIFY(traced(check->matches().EstimatePicture).width() > smaller.width());

    // Opened from another screen, it follows that one.
    const EstimateScreen other = calculated(IsolatedDefect, {0}, {"0.5", "0.1"});
    openCheck(other);
    QCOMPARE(check->checked(), &other.form->info());
    QCOMPARE(check->windowHandle()->transientParent(), other.form->windowHandle());
}

void CheckTest::newResultIsCheckedAtOnce() {
    const EstimateScreen screen = severeCurve();
    openCheck(screen);
    TKestrovaCheckForm* check = checkWindow();
    const QString first = check->matches().MatchedLabel->text();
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
    QTRY_VERIFY(!check->matches().searching());
    const core::Outcome& last = screen.form->lastResult();
    const optics::Match alone =
        optics::match(optics::turnedEdgeKind(), last.essential, last.readings, last.W);
    QCOMPARE(check->matches().match().W, alone.W);
    QVERIFY(check->matches().MatchedLabel->text() != first);
    const QString wavefront = check->matches().RoughLabel->text().section(' ', 2, 2).chopped(1);
    QVERIFY2(screen.result->text().contains(' ' + wavefront + ' '),
             qPrintable(check->matches().RoughLabel->text()));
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
    for (const QString& line : lines)
        QVERIFY2(widestAdvance(box->font(), line) < box->viewport()->width(), qPrintable(line));
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
}

void CheckTest::aberrationIsSaidAgainstBestFocus_data() {
    QTest::addColumn<double>("fNumber");
    QTest::addColumn<double>("W");
    QTest::newRow("F:6, -1 wave") << 6.0 << -1.0;
    QTest::newRow("F:10, -4 waves") << 10.0 << -4.0;
    QTest::newRow("F:20, 2 waves") << 20.0 << 2.0;
}

void CheckTest::aberrationIsSaidAgainstBestFocus() {
    // The spherical aberration result is the rim's departure from the vertex sphere; the words
    // under the check window's numbers and its help say what that is at best focus, where a
    // tester's other measures take it, as the surface the kind draws for W has it.
    QFETCH(double, fNumber);
    QFETCH(double, W);
    const optics::Setup setup{.fNumber = fNumber};
    const optics::Surface surface = optics::aberrationKind().surface(setup, {}, {}, W);
    const optics::Surface vertexSphere(optics::kDiameter, setup.radius());
    // The wavefront over the pupil against the vertex sphere, less its best fit of piston and
    // focus, c0 + c2 rho²: by least squares over an even grid.
    const double a = optics::kDiameter / 2.0;
    std::vector<std::pair<double, double>> samples; // rho², waves of wavefront
    constexpr int kAcross = 201;
    for (int i = 0; i < kAcross; ++i)
        for (int j = 0; j < kAcross; ++j) {
            const double x = a * (2.0 * i / (kAcross - 1) - 1.0),
                         y = a * (2.0 * j / (kAcross - 1) - 1.0);
            if (x * x + y * y <= a * a)
                samples.emplace_back((x * x + y * y) / (a * a),
                                     2.0 * (surface.sag(x, y) - vertexSphere.sag(x, y)) /
                                         setup.wavelength);
        }
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [r2, w] : samples) {
        n += 1;
        sx += r2;
        sy += w;
        sxx += r2 * r2;
        sxy += r2 * w;
    }
    const double c2 = (n * sxy - sx * sy) / (n * sxx - sx * sx), c0 = (sy - c2 * sx) / n;
    double low = INFINITY, high = -INFINITY, squares = 0;
    for (const auto& [r2, w] : samples) {
        const double left = w - c0 - c2 * r2;
        low = std::min(low, left);
        high = std::max(high, left);
        squares += left * left;
    }
    const double rim = 2.0 * (surface.sag(a, 0.0) - vertexSphere.sag(a, 0.0)) / setup.wavelength;
    QVERIFY(std::abs(rim - W) < 1e-9 * std::abs(W));
    const QString peakToValley = QString::number(std::lround(std::abs(W) / (high - low)));
    const QString rms = QString::number(std::lround(std::abs(W) / std::sqrt(squares / n)));

    QCOMPARE(captured(QString::fromUtf8(SphericalAberration->errorInWords),
                      "about W/(\\d+) peak to valley and W/(\\d+) RMS"),
             QStringList({peakToValley, rms}));
    QCOMPARE(captured(checkHelpText(), "W is about (\\d+) times the wavefront's peak to valley "
                                       "at best focus and (\\d+) times its RMS"),
             QStringList({peakToValley, rms}));
    QCOMPARE(peakToValley, QStringLiteral("4")); // so -1 is a quarter wave, as both say
    QVERIFY(checkHelpText().contains("a wavefront of -1.0 is about a quarter wave peak to valley"));
    QVERIFY(QString::fromUtf8(SphericalAberration->errorInWords)
                .contains("W = -1 is about a quarter wave peak to valley"));
}

void CheckTest::diffractionIsSaidAsTheModelHasIt() {
    // Where the pictures hold, in the help's words, is where the reader and the diffraction model
    // put it: the shear the reader reads band ends by, and the bands' fading with it.
    const QString help = checkHelpText();
    const QStringList shear = captured(
        help, "the shear is λN/p, N the F-number of the test beam: (0\\.\\d+) at F:(\\d+) "
              "with (\\d+) line pairs per inch and (0\\.\\d+) µm, twice that at F:(\\d+) or "
              "with (\\d+) line pairs per inch");
    QCOMPARE(shear.size(), 6);
    const auto fraction = [&](double fNumber, double linesPerInch) {
        const optics::Setup setup{.wavelength = shear[3].toDouble() * 1e-3,
                                  .period = 25.4 / linesPerInch,
                                  .fNumber = fNumber};
        // The reader's shear, in millimetres on the mirror, as a fraction of the diameter.
        const double reader = setup.rules().shear / optics::kDiameter;
        const double model =
            optics::shearInRadiiOfBeam(fNumber, setup.period, setup.wavelength) / 2.0;
        return std::abs(reader - model) < 1e-12 ? reader : NAN;
    };
    const double said = fraction(shear[1].toDouble(), shear[2].toDouble());
    QCOMPARE(QString::number(said, 'f', 3), shear[0]);
    QCOMPARE(fraction(shear[4].toDouble(), shear[2].toDouble()), 2.0 * said);
    QCOMPARE(fraction(shear[1].toDouble(), shear[5].toDouble()), 2.0 * said);

    const QStringList fading = captured(
        help,
        "fade as cos\\(π s / b\\), s the shear and b the width of a line pair of bands on the "
        "mirror, to half their contrast at b = (\\d) s and to nothing at b = (\\d) s");
    QCOMPARE(fading.size(), 2);
    QVERIFY(std::abs(optics::firstHarmonicContrast(1.0, fading[0].toDouble()) - 0.5) < 1e-12);
    QVERIFY(std::abs(optics::firstHarmonicContrast(1.0, fading[1].toDouble())) < 1e-12);
}

void CheckTest::showsTheLastPictureSet() {
    // Pictures set faster than they are traced: what the widget paints, once the worker is done,
    // is the last one, traced at the widget's size, whatever order the traces end in.
    BandView view(nullptr, "View", QStringLiteral("Bands"));
    view.resize(240, 240);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const core::Readings readings{{0.9, 0.3, 0.25}, {2, 0}};
    const optics::Family family(optics::turnedEdgeKind(), {0.55e-3, 0.2, 10, true}, readings);
    for (double W : {-0.2, -0.4, -0.6, -0.8, -1.0})
        view.setPicture(family.picture(W), {});
    // At the screen's own density, which QT_SCALE_FACTOR=2 doubles.
    const int scale = qRound(view.devicePixelRatioF());
    const QImage last =
        bandImage(family.picture(-1.0), 240, scale, view.palette().color(QPalette::Window))
            .convertToFormat(QImage::Format_RGB32);
    QTRY_COMPARE(view.grab().toImage().convertToFormat(QImage::Format_RGB32), last);
    QCOMPARE(traced(&view).convertToFormat(QImage::Format_RGB32), last);
    view.clear();
    QVERIFY(traced(&view).isNull());
}

void CheckTest::opensAPhotograph_data() {
    QTest::addColumn<bool>("dropped");
    QTest::newRow("by the button") << false;
    QTest::newRow("dropped on the window") << true;
}

void CheckTest::opensAPhotograph() {
    QFETCH(bool, dropped);
    Photographs files;
    openCheck(severeCurve());
    TKestrovaCheckForm* check = checkWindow();
    QVERIFY(check->width() <= 760 && check->height() <= 600); // no larger than it opens
    QVERIFY(!check->photograph().PhotoPicture->hasPhotograph());
    QVERIFY(!check->photograph().SaveButton->isEnabled() &&
            !check->photograph().BlendSlider->isEnabled());
    const QString path = files.scene();
    if (dropped)
        dropAndWait(path);
    else
        openByButton(files, path);

    QVERIFY(check->photograph().workflow().disc() && check->photograph().workflow().bands());
    const photo::Circle disc = *check->photograph().workflow().disc();
    QVERIFY(std::hypot(disc.centre.x() - kScene.centre.x(), disc.centre.y() - kScene.centre.y()) <=
            0.01 * kScene.diameter);
    QVERIFY(std::abs(2 * disc.radius - kScene.diameter) <= 0.01 * kScene.diameter);
    QVERIFY2(std::abs(*check->photograph().workflow().bands() - kScene.bands) <= 2.0,
             qPrintable(QString::number(*check->photograph().workflow().bands())));
    QVERIFY(check->photograph().PhotoPicture->showsComparison());
    QVERIFY2(check->photograph().PhotoLabel->text().startsWith(QStringLiteral("mirror.png: disc ")),
             qPrintable(check->photograph().PhotoLabel->text()));
    QVERIFY(check->photograph().SaveButton->isEnabled() &&
            check->photograph().BlendSlider->isEnabled());
    QVERIFY(check->photograph().PhotoPicture->accessibleDescription().contains(
        QStringLiteral("mirror.png")));

    // The disc at the traced picture's scale, beside it: a square as large as the picture, clear
    // outside the disc, with bands inside.
    const int side = std::min(check->photograph().PhotoPicture->width(),
                              check->photograph().PhotoPicture->height());
    QCOMPARE(side, std::min(check->matches().MatchPicture->width(),
                            check->matches().MatchPicture->height()));
    const QImage shown = check->photograph().PhotoPicture->discImage();
    QCOMPARE(shown.width(), side * int(std::ceil(check->devicePixelRatioF())));
    QCOMPARE(qAlpha(shown.pixel(1, 1)), 0);
    const QImage grey = shown.convertToFormat(QImage::Format_Grayscale8);
    int brightest = 0, darkest = 255;
    for (int x = shown.width() / 4; x < shown.width() * 3 / 4; ++x) {
        brightest = std::max<int>(brightest, grey.constScanLine(shown.height() / 2)[x]);
        darkest = std::min<int>(darkest, grey.constScanLine(shown.height() / 2)[x]);
    }
    QVERIFY2(brightest - darkest > 100,
             qPrintable(QStringLiteral("%1 %2").arg(darkest).arg(brightest)));

    // Every control is named and fits the window at its size; Tab reaches them after the entry.
    for (QWidget* control : {static_cast<QWidget*>(check->photograph().OpenButton),
                             static_cast<QWidget*>(check->photograph().AdjustButton),
                             static_cast<QWidget*>(check->photograph().BlendSlider),
                             static_cast<QWidget*>(check->photograph().SaveButton),
                             static_cast<QWidget*>(check->photograph().PhotoPicture)}) {
        QVERIFY2(!spokenName(control).isEmpty(), qPrintable(control->objectName()));
        QVERIFY2(check->rect().contains(QRect(control->mapTo(check, QPoint()), control->size())),
                 qPrintable(control->objectName()));
        QVERIFY2(control->width() >= control->minimumSizeHint().width(),
                 qPrintable(control->objectName()));
    }
    QStringList order;
    check->byHand().Entry->setFocus();
    for (int step = 0; step < 6; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, QStringList({"OpenButton", "AdjustButton", "BlendSlider", "SaveButton",
                                 "MeasureButton", "HelpButton"}));
}

void CheckTest::measuresItsPhotograph() {
    Photographs files;
    openCheck(severeCurve());
    TKestrovaCheckForm* check = checkWindow();
    QVERIFY(!check->photograph().MeasureButton->isEnabled());
    openByButton(files, files.scene());
    QVERIFY(check->photograph().MeasureButton->isEnabled());
    QTest::mouseClick(check->photograph().MeasureButton, Qt::LeftButton);
    auto* window = measure::TKestrovaMeasureForm::instance();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The set-up is asked for, the photograph kept until it is given.
    QVERIFY(window->setup().SetupLabel->text().startsWith(QStringLiteral("Clear diameter: ")));
    const std::pair<QLineEdit*, QString> typed[] = {{window->setup().DiameterEntry, "200mm"},
                                                    {window->setup().RadiusEntry, "2400mm"},
                                                    {window->setup().GratingEntry, "100lpi"},
                                                    {window->setup().TargetEntry, "sphere"}};
    for (const auto& [entry, text] : typed) {
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Tab);
    }
    QTRY_VERIFY_WITH_TIMEOUT(window->result() && !window->busy(), 120000);
    QVERIFY2(window->result()->measured(), qPrintable(window->result()->why));
    // Measured on the disc the check window found, a sphere as a sphere.
    QCOMPARE(window->result()->disc->centre, check->photograph().workflow().disc()->centre);
    QCOMPARE(window->result()->name, QStringLiteral("mirror.png"));
    QVERIFY2(window->result()->report->rms.value < 0.03,
             qPrintable(window->report().RmsLabel->text()));
}

void CheckTest::refusesBadFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents"); // none: no such file
    QTest::addColumn<QString>("reason");
    QImage small(200, 150, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo::photograph(kScene).save(&buffer, "png");
    QByteArray dot;
    QBuffer dotBuffer(&dot);
    dotBuffer.open(QIODevice::WriteOnly);
    small.copy(0, 0, 1, 1).save(&dotBuffer, "png");
    QTest::newRow("not a picture")
        << "readings.txt" << QByteArray("0.85 0.35 0.27\n") << "is not a picture";
    QTest::newRow("zero bytes") << "empty.jpg" << QByteArray("") << "is an empty file";
    QTest::newRow("cut short") << "cut.png" << png.left(png.size() / 2) << "cut short";
    QTest::newRow("30000 x 30000") << "bomb.png" << photo::pngClaiming(30000, 30000)
                                   << "is larger than 8192 × 8192 pixels: it is 30000 × 30000";
    QTest::newRow("one pixel") << "dot.png" << dot << "is too small: it is 1 × 1 pixels";
    QTest::newRow("no such file") << "gone.png" << QByteArray() << "does not exist";
    QTest::newRow("unreadable") << "locked.png" << png << "no permission";
}

void CheckTest::refusesBadFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    const bool locked = name == QStringLiteral("locked.png");
    if (locked) {
        QTemporaryDir folder;
        const QString probe = folder.filePath(QStringLiteral("probe"));
        QFile file(probe);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QFile::setPermissions(probe, QFileDevice::WriteOwner));
        if (file.open(QIODevice::ReadOnly))
            QSKIP("a file stays readable: the superuser reads every file, and Windows has no "
                  "read permission to take away");
    }
    Photographs files;
    openCheck(severeCurve());
    TKestrovaCheckForm* check = checkWindow();
    for (const bool first : {true, false}) {
        // Before any photograph, and with one shown: what the window showed stays.
        if (!first)
            openByButton(files, files.scene());
        QTRY_VERIFY(check->matches().MatchPicture->upToDate()); // the picture under the photograph
        const PhotoState before = photoState(check);
        const QString file = (first ? QString() : QStringLiteral("again-")) + name;
        QString path = files.folder.filePath(file);
        if (!contents.isNull())
            path = files.write(file, contents);
        if (locked)
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        dropAndWait(path);
        const QString said = check->photograph().PhotoLabel->text();
        QVERIFY2(said.startsWith(file + ' ') && said.contains(reason), qPrintable(said));
        PhotoState after = photoState(check);
        after.label = before.label;
        QVERIFY(after == before);
        QVERIFY(!QApplication::activeModalWidget());
        // The error moved by hand, or a match coming in, redraws the pictures: the refusal stays
        // said until the photograph changes.
        QTest::keyClick(check->byHand().Slider, Qt::Key_PageDown);
        QCOMPARE(check->matches().MatchTitle->text(), QStringLiteral("By hand"));
        QCOMPARE(check->photograph().PhotoLabel->text(), said);
    }
}

void CheckTest::clicksGiveTheDisc() {
    // An evenly lit photograph: neither a disc nor bands to find.
    Photographs files;
    openCheck(severeCurve());
    TKestrovaCheckForm* check = checkWindow();
    QImage even(400, 300, QImage::Format_RGB32);
    even.fill(QColor(90, 90, 90));
    openByButton(files, files.write(QStringLiteral("even.png"), even));
    QVERIFY(check->photograph().PhotoPicture->hasPhotograph());
    QVERIFY(!check->photograph().workflow().disc() &&
            !check->photograph().PhotoPicture->showsComparison());
    QVERIFY2(check->photograph().PhotoLabel->text().contains(QStringLiteral("even.png")),
             qPrintable(check->photograph().PhotoLabel->text()));
    QVERIFY(!check->photograph().SaveButton->isEnabled());

    // Three points on a circle about (200, 150) of radius 100.
    const QPointF centre(200, 150);
    for (const double angle : {0.3, 2.2, 4.4}) {
        clickPhoto(check, centre + 100 * QPointF(std::cos(angle), std::sin(angle)));
        QVERIFY(!check->photograph().workflow().disc() == (angle != 4.4));
    }
    // Within what a pixel of the widget is on the photograph.
    const double pixel = 400.0 / check->photograph().PhotoPicture->width() + 1;
    QVERIFY2(std::hypot(check->photograph().workflow().disc()->centre.x() - 200,
                        check->photograph().workflow().disc()->centre.y() - 150) <= pixel,
             qPrintable(QStringLiteral("%1 %2")
                            .arg(check->photograph().workflow().disc()->centre.x())
                            .arg(check->photograph().workflow().disc()->centre.y())));
    QVERIFY(std::abs(check->photograph().workflow().disc()->radius - 100) <= pixel);
    // No bands to find either: two clicks along one.
    QVERIFY(!check->photograph().workflow().bands());
    QVERIFY2(check->photograph().PhotoLabel->text().contains(QStringLiteral("band")),
             qPrintable(check->photograph().PhotoLabel->text()));
    clickPhoto(check, {150, 100});
    QVERIFY(!check->photograph().workflow().bands());
    clickPhoto(check, {250, 200});
    QVERIFY(check->photograph().workflow().bands());
    QVERIFY(std::abs(*check->photograph().workflow().bands() - 45) <= 2);
    QVERIFY(check->photograph().PhotoPicture->showsComparison());
    QVERIFY(check->photograph().SaveButton->isEnabled());

    // Adjusted: the circle dragged from inside moves; by its rim it grows.
    QTest::mouseClick(check->photograph().AdjustButton, Qt::LeftButton);
    QVERIFY(!check->photograph().PhotoPicture->showsComparison());
    const photo::Circle before = *check->photograph().workflow().disc();
    PhotoView* view = check->photograph().PhotoPicture;
    const QPoint from = view->fromPhoto(before.centre).toPoint();
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(20, 0)),
                     view->mapToGlobal(QPointF(from + QPoint(20, 0))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(20, 0));
    const double across = 20 * 400.0 / view->width(); // widget pixels on the photograph
    QVERIFY(std::abs(check->photograph().workflow().disc()->centre.x() - before.centre.x() -
                     across) <= pixel);
    QCOMPARE(check->photograph().workflow().disc()->radius, before.radius);
    const photo::Circle moved = *check->photograph().workflow().disc();
    const QPoint rim = view->fromPhoto(moved.centre + QPointF(moved.radius, 0)).toPoint();
    QTest::mousePress(view, Qt::LeftButton, {}, rim);
    QMouseEvent outwards(QEvent::MouseMove, QPointF(rim + QPoint(10, 0)),
                         view->mapToGlobal(QPointF(rim + QPoint(10, 0))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &outwards);
    QTest::mouseRelease(view, Qt::LeftButton, {}, rim + QPoint(10, 0));
    QVERIFY(std::abs(check->photograph().workflow().disc()->radius - moved.radius -
                     10 * 400.0 / view->width()) <= pixel);
    QCOMPARE(check->photograph().workflow().disc()->centre, moved.centre);
    QTest::mouseClick(check->photograph().AdjustButton, Qt::LeftButton);
    QVERIFY(check->photograph().PhotoPicture->showsComparison());
}

void CheckTest::blendLaysOneOverTheOther() {
    Photographs files;
    openCheck(severeCurve());
    TKestrovaCheckForm* check = checkWindow();
    openByButton(files, files.scene());
    QVERIFY(check->photograph().PhotoPicture->showsComparison());
    QTRY_VERIFY(check->matches().MatchPicture->upToDate());
    const qint64 disc = check->photograph().PhotoPicture->discImage().cacheKey();
    QSlider* blend = check->photograph().BlendSlider;
    QCOMPARE(blend->value(), 100);
    const QImage photograph = painted(check->photograph().PhotoPicture);
    blend->setFocus();
    QTest::keyClick(blend, Qt::Key_Home);
    QCOMPARE(blend->value(), 0);
    // At none of the photograph the traced picture alone, and the readings on it, as the picture
    // beside it paints them.
    const QImage traced = painted(check->photograph().PhotoPicture);
    QCOMPARE(check->photograph().PhotoPicture->size(), check->matches().MatchPicture->size());
    QCOMPARE(traced, painted(check->matches().MatchPicture));
    QVERIFY(traced != photograph);
    QTest::keyClick(blend, Qt::Key_PageUp);
    QTest::keyClick(blend, Qt::Key_PageUp);
    QCOMPARE(blend->value(), 50);
    const QImage half = painted(check->photograph().PhotoPicture);
    QVERIFY(half != traced && half != photograph);
    // Halfway in each pixel, as far as rounding goes.
    const QPoint middle(half.width() / 2, half.height() / 2);
    for (const QPoint at : {middle, middle + QPoint(half.width() / 5, 0)})
        QVERIFY(std::abs(qGray(half.pixel(at)) -
                         (qGray(traced.pixel(at)) + qGray(photograph.pixel(at))) / 2) <= 2);
    QVERIFY(check->photograph().PhotoPicture->accessibleDescription().contains(
        QStringLiteral("50 percent")));
    // Nothing was traced or drawn again for it: both pictures are the ones already made.
    QCOMPARE(check->photograph().PhotoPicture->discImage().cacheKey(), disc);
    QVERIFY(check->matches().MatchPicture->upToDate());
}

void CheckTest::savesTheComparison() {
    Photographs files;
    openCheck(severeCurve());
    TKestrovaCheckForm* check = checkWindow();
    openByButton(files, files.scene());
    const QStringList before = QDir(files.folder.path()).entryList(QDir::Files);
    // Cancelled: nothing is written.
    files.saveAs.clear();
    QTest::mouseClick(check->photograph().SaveButton, Qt::LeftButton);
    QCOMPARE(files.saveAsked, 1);
    QCOMPARE(QDir(files.folder.path()).entryList(QDir::Files), before);

    // Named without its suffix, it is written as a PNG picture.
    files.saveAs = files.folder.filePath(QStringLiteral("comparison"));
    QTest::mouseClick(check->photograph().SaveButton, Qt::LeftButton);
    const QString path = files.saveAs + QStringLiteral(".png");
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage saved = reader.read().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(saved.size(), estimate::kComparisonSize);
    QVERIFY(check->photograph().PhotoLabel->text().contains(QStringLiteral("comparison.png")));
    // The traced picture on the left, black and white bands; the photograph's disc on the right,
    // in its own greys; words under both.
    const auto tones = [&](int left, int top, int width, int height) {
        QSet<int> seen;
        for (int y = top; y < top + height; y += 3)
            for (int x = left; x < left + width; x += 3)
                seen.insert(qGray(saved.pixel(x, y)));
        return seen;
    };
    const int w = saved.width();
    const QSet<int> traced = tones(w / 4 - 60, 200, 120, 60);
    QVERIFY(traced.contains(0) && traced.contains(255));
    QVERIFY(tones(3 * w / 4 - 60, 200, 120, 60).size() > 20);
    QVERIFY(tones(16, saved.height() - 150, w - 32, 130).size() > 2);
    QCOMPARE(saved, check->comparison());
    QCOMPARE(QDir(files.folder.path()).entryList(QDir::Files).size(), before.size() + 1);
}

void CheckTest::closingForgetsThePhotograph() {
    Photographs files;
    const EstimateScreen screen = severeCurve();
    openCheck(screen);
    TKestrovaCheckForm* check = checkWindow();
    const QString empty = check->photograph().PhotoLabel->text();
    const QImage nothing = painted(check->photograph().PhotoPicture);
    openByButton(files, files.scene());
    QVERIFY(check->photograph().PhotoPicture->showsComparison());
    QTest::keyClick(check->byHand().Slider, Qt::Key_Escape);
    QVERIFY(!check->isVisible());
    QVERIFY(!check->photograph().workflow().disc() && !check->photograph().workflow().bands());
    QVERIFY(!check->photograph().PhotoPicture->hasPhotograph());
    QVERIFY(check->comparison().isNull());
    screen.form->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), screen.form);
    openCheck(screen);
    QCOMPARE(check->photograph().PhotoLabel->text(), empty);
    QCOMPARE(painted(check->photograph().PhotoPicture), nothing);
    QVERIFY(!check->photograph().SaveButton->isEnabled());

    // Closed while the photograph is still being opened: what the worker finds is dropped.
    dropOn(check, files.scene());
    QVERIFY(check->photograph().workflow().opening());
    QTest::keyClick(check->byHand().Slider, Qt::Key_Escape);
    fixture::waitForWorkers();
    QCoreApplication::processEvents();
    QVERIFY(!check->photograph().workflow().opening() &&
            !check->photograph().PhotoPicture->hasPhotograph() &&
            !check->photograph().workflow().disc());
}

void CheckTest::tracedPicturesTakeThePhotographsAxisBand() {
    Photographs files;
    const EstimateScreen screen = severeCurve();
    openCheck(screen);
    TKestrovaCheckForm* check = checkWindow();
    BandView* const views[] = {check->matches().EstimatePicture, check->matches().MatchPicture};
    // The tone at the middle of a traced picture, where the axis band lies, as it is painted.
    const auto middle = [](BandView* view) {
        const QImage image = traced(view);
        return qGray(image.pixel(image.width() / 2, image.height() / 2));
    };
    for (BandView* view : views) {
        QCOMPARE(view->picture()->axisBand(), optics::AxisBand::Bright);
        QCOMPARE(middle(view), 255);
    }

    // A photograph with a dark band on the axis: both pictures are traced again with one.
    photo::Scene dark = kScene;
    dark.axisBand = optics::AxisBand::Dark;
    openByButton(files, files.write(QStringLiteral("dark.png"), photo::photograph(dark)));
    QCOMPARE(check->photograph().workflow().axisBand(), optics::AxisBand::Dark);
    QVERIFY2(
        check->photograph().PhotoLabel->text().endsWith(QStringLiteral(", dark band on the axis.")),
        qPrintable(check->photograph().PhotoLabel->text()));
    for (BandView* view : views) {
        QCOMPARE(view->picture()->axisBand(), optics::AxisBand::Dark);
        QCOMPARE(middle(view), 0);
    }
    // And so does the error by hand, and the traced picture of the comparison, whose middle lies
    // a margin of 16 pixels and half its 360 in from the left, and under a title of 24.
    QTest::keyClick(check->byHand().Slider, Qt::Key_PageDown);
    QCOMPARE(check->matches().MatchTitle->text(), QStringLiteral("By hand"));
    QCOMPARE(middle(check->matches().MatchPicture), 0);
    const QImage saved = check->comparison();
    QCOMPARE(saved.size(), estimate::kComparisonSize);
    QCOMPARE(qGray(saved.pixel(16 + 180, 16 + 24 + 180)), 0);

    // Forgotten as the window closes: bright again, and so when it opens next.
    QTest::keyClick(check->byHand().Slider, Qt::Key_Escape);
    QVERIFY(!check->isVisible());
    for (BandView* view : views)
        QCOMPARE(view->picture()->axisBand(), optics::AxisBand::Bright);
    screen.form->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), screen.form);
    openCheck(screen);
    for (BandView* view : views)
        QCOMPARE(middle(view), 255);
}

QTEST_MAIN(CheckTest)
#include "tst_check.moc"
