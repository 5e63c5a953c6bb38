// The fifteen help screens: their window traits, pictures, text lists and
// the "?" buttons that open them.
#include "estimate/isolatedform.h"
#include "estimate/saform.h"
#include "estimate/turnededgeform.h"
#include "heapinuse.h"
#include "help/helpscreens.h"
#include "platform/picture.h"
#include "screenfixture.h"
#include "shell/screenregistry.h"

#include <QListWidget>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <memory>

using namespace fixture;
using namespace estimate;
using namespace help;
using namespace shell;

namespace {

QString dashes(int count) {
    return QString(count, QLatin1Char('-'));
}
QString spaces(int count) {
    return QString(count, QLatin1Char(' '));
}

// A heading: leading spaces, dashes, spaces, title, spaces, dashes.
QString heading(int lead, int left, int gapBefore, const char* title, int gapAfter, int right) {
    // The first position help row, heading(0, 35, 4, ..., 4, 36), gives 35 dashes, 4 spaces, a
    // title of 23 characters, 4 spaces and 36 dashes: 102 characters in all. The list's line must
    // match to the character, since it is found by equality.
    return spaces(lead) + dashes(left) + spaces(gapBefore) + QLatin1String(title) +
           spaces(gapAfter) + dashes(right);
}

// Null has two causes: no screen has the class name, or the one that has it is not a HelpForm.
HelpForm* helpScreen(const QString& className, const ScreenRegistry& screens) {
    for (const auto& screen : screens.screens())
        if (classNameOf(screen.get()) == className)
            return qobject_cast<HelpForm*>(screen.get());
    return nullptr;
}

// One letter per line: H the heading, _ empty, s a single space, t text.
QString arrangement(const QStringList& lines, const QString& headingLine) {
    // The heading is tested first, then the blank kinds. A line of two or more spaces counts as
    // text, so an empty line, the heading, "abc" and a single space give "_Hts".
    QString letters;
    for (const QString& line : lines)
        letters += line == headingLine ? QLatin1Char('H')
                   : line.isEmpty()    ? QLatin1Char('_')
                   : line == spaces(1) ? QLatin1Char('s')
                                       : QLatin1Char('t');
    return letters;
}

// The picture's place on the form and the size of its bitmap are kept apart because they differ:
// the position help has a frame of 649 by 137 for a bitmap of 649 by 138.
struct Frame {
    QRect frame;
    QSize bitmap;
};

// Picks the help screens by type and keeps the registry's order; the other screens fail the cast
// and are left out.
QList<HelpForm*> allHelpScreens(const ScreenRegistry& screens) {
    QList<HelpForm*> help;
    for (const auto& screen : screens.screens())
        if (auto* form = qobject_cast<HelpForm*>(screen.get()))
            help << form;
    return help;
}

// A list line painted the stock way, by the style, less the focus frame: what
// the list's own painting must match pixel for pixel. Row sizes stay the list's.
class StockLine : public QStyledItemDelegate {
public:
    // Keeps a plain pointer to the list's own delegate and does not own it; that delegate must
    // outlive this one.
    explicit StockLine(QAbstractItemDelegate* own) : own_(own) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Row heights must be equal in both pictures, or the lines would stand at different places
        // and the comparison would say nothing about the painting.
        return own_->sizeHint(option, index);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The option passed in is const, so the text, font and state are filled into a copy.
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        // Without this the style could draw a frame round the current line, which the expected
        // picture is meant to lack.
        item.state &= ~QStyle::State_HasFocus;
        // Comes after initStyleOption(), which may put the model's font into the option and would
        // undo an earlier change.
        item.font = platform::lineFont(item.font); // the lists' own hinting
        const QWidget* widget = item.widget;
        // CE_ItemViewItem lets the style draw the whole line, the background and the selection
        // included, so those are compared along with the text.
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    }

private:
    QAbstractItemDelegate* own_;
};

// Tells a painted list from a blank one: one pixel with a grey value below 160 on the scale of 0
// to 255 is enough, and the search stops there. An image without pixels gives false.
bool hasDarkPixels(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}

} // namespace

// Qt Test keeps table values in a form that needs the type known to the meta-type system;
// addColumn and QFETCH below use it for the pictures. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(QList<Frame>)

class HelpScreensTest : public ScreenTest {
    Q_OBJECT
private slots:
    void screens_data();
    void screens();
    void spacingTable();
    void questionMarks_data();
    void questionMarks();
    void scrollPositionSurvivesHiding();
    void reopeningAddsNothing();
    void linesPaintAsTheStyleDoes_data();
    void linesPaintAsTheStyleDoes();
    void helpLeavesTheEstimateUntouched();
};

void HelpScreensTest::screens_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QList<Frame>>("pictures");
    QTest::addColumn<QRect>("list");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("headingLine");
    QTest::addColumn<QString>("pattern"); // the arrangement, as a regular expression
    QTest::addColumn<bool>("scrolls");

    // Streams the values in the order of the addColumn calls above; the two must be changed
    // together. The class name serves as the row's tag and as its first value. The rectangles are
    // given as left, top, width and height.
    const auto row = [](const char* className, const char* caption, QRect bounds,
                        QList<Frame> pictures, QRect list, int lines, const QString& headingLine,
                        const char* pattern, bool scrolls) {
        QTest::newRow(className) << className << caption << bounds << pictures << list << lines
                                 << headingLine << pattern << scrolls;
    };

    row("TKestrovaPositionHelpForm", "Kestrova Position Help", {192, 27, 696, 560},
        {{{24, 0, 649, 137}, {649, 138}}}, {16, 144, 657, 369}, 26,
        heading(0, 35, 4, "INSIDE    OR    OUTSIDE", 4, 36), "H_(t{1,3}_){6}t{1,3}_{7}", false);
    // An empty picture list says that the form has neither Image1 nor Image2. In the pattern, t+
    // can stand for one line only, as the other parts take 18 of the 19.
    row("TKestrovaWavelengthHelpForm", "Kestrova Wavelength Help", {192, 107, 696, 480}, {},
        {32, 8, 617, 257}, 19, heading(40, 37, 4, "WAVELENGTH", 4, 40), "H__t+__(t_){4}t_s__",
        false);
    row("TKestrovaSpacingHelpForm", "Kestrova Spacing Help", {192, 26, 696, 561},
        {{{200, 0, 281, 161}, {278, 157}}}, {32, 168, 633, 329}, 22,
        heading(0, 28, 4, "SPACING OF RONCHI GRATING LINES", 4, 31), "_H__(t_){4}t_t_t{5}_", false);
    // At 13 pixels a row, which screens() checks, 21 lines need 273 pixels and the list is 233
    // high, so it scrolls.
    row("TKestrovaFNOHelpForm", "Kestrova F:NO Help", {168, 2, 727, 676},
        {{{136, 0, 441, 409}, {433, 405}}}, {8, 408, 705, 233}, 21,
        heading(37, 41, 4, "F:NO", 4, 39), "_H__t_t_t_t_ttt_t_t__", true);
    row("TKestrovaEdgeShapeForm", "Kestrova Edge Shape", {158, 1, 730, 688},
        {{{8, 0, 713, 385}, {704, 392}}}, {16, 392, 697, 257}, 32,
        heading(0, 36, 3, "RONCHI BAND EDGE SHAPE", 4, 39), "_H_t_t_tt_t_t_tttt_ttt_tt_{7}", true);
    row("TKestrovaEdgeDirectionHelpForm", "Kestrova Edge Direction Help", {192, 23, 696, 564},
        {{{56, 8, 353, 177}, {350, 175}}, {{456, 8, 177, 177}, {176, 170}}}, {16, 192, 657, 297},
        21, heading(37, 39, 4, "DIRECTION OF TURN OF EDGE FRINGES", 4, 36), "_H__t_tt_tt_t_t_tt___",
        false);
    // The closest fit of the lists that do not scroll: 20 rows of 13 pixels take 260 of the 265
    // pixels of height. One more line would bring up the scroll bar.
    row("TKestrovaGoodFractionHelpForm", "Ronchi Turned Edge Good Fraction Help",
        {192, 27, 696, 649}, {{{192, 0, 289, 345}, {285, 346}}}, {8, 352, 673, 265}, 20,
        heading(0, 37, 4, "FRACTION WITHOUT TURNED EDGE", 4, 41), "_H_tt_tt_tt_t_t_tt__", false);
    // The 17 empty lines at the end belong to the list and are counted in the 47, so they also
    // lengthen the way it scrolls.
    row("TRonchiEdgeTurnAmountHelpForm", "Ronchi Edge Turn Amount Help", {190, 14, 708, 679},
        {{{48, 0, 225, 273}, {226, 276}}, {{296, 56, 345, 169}, {340, 166}}}, {8, 280, 689, 361},
        47, heading(0, 37, 4, "AMOUNT OF TURN", 4, 40), "_H_t_t_t_ttt_t_t_tt_t_t_t_tttt_{17}",
        true);
    // The order is Image1, then Image2, and not left to right: here Image1 starts at 384 and
    // Image2 at 80.
    row("TRonchiReferenceBandWidthHelpForm", "Ronchi Reference Band Width Help",
        {202, 107, 696, 512}, {{{384, 24, 225, 249}, {219, 244}}, {{80, 8, 225, 273}, {226, 276}}},
        {8, 288, 673, 185}, 12, heading(0, 41, 4, "REFERENCE BAND WIDTH", 4, 39), "_H_t_tt_tttt",
        false);
    row("TRonchiSABendAmountHelpForm", "Ronchi Spherical Aberration Help", {202, 48, 696, 641},
        {{{232, 8, 233, 249}, {226, 283}}}, {8, 272, 673, 321}, 24,
        heading(15, 29, 4, "Spherical Aberration", 4, 36), "_H(_t){8}_tt___", false);
    row("TRonchiCentreSpanHelpForm", "Ronchi Centre Span Help", {202, 30, 701, 481},
        {{{240, 8, 225, 225}, {222, 219}}}, {8, 240, 673, 201}, 13,
        heading(2, 40, 2, "CENTRE SPAN FRACTION", 4, 38), "_H_t{5}_t_tt", false);
    row("TRonchiIsolatedDefectShapeHelpForm", "Ronchi Isolated Defect Shape Help",
        {202, 107, 696, 480}, {{{184, 8, 313, 145}, {307, 143}}}, {8, 192, 673, 257}, 10,
        heading(0, 41, 4, "ISOLATED DEFECT SHAPE", 4, 36), "_H(_t){4}", false);
    // The s at the end is a line that holds one space. An empty line there would give _ and fail
    // the match.
    row("TRonchiIsolatedMaxDeformationHelpForm", "Ronchi Isolated Maximum Deformation Help",
        {202, 10, 696, 683}, {{{224, 0, 273, 345}, {263, 338}}}, {8, 344, 673, 297}, 22,
        heading(0, 36, 4, "MAXIMUM FRACTIONAL FRINGE DISPLACEMENT", 4, 39),
        "_H_t_tt_t_t_t__tt_t__s", false);
    row("TRonchiIsolatedExtentHelpForm", "Ronchi Isolated Extent Help", {202, 107, 696, 480},
        {{{232, 8, 233, 273}, {230, 270}}}, {8, 288, 673, 161}, 6,
        heading(0, 39, 3, "ESTENT OF ISOLATED DEFECT", 4, 43), "_H_t_t", false);
    row("TRonchiSAdirectionHelpForm", "SPHERICAL ABERRATION DIRECTION HELP", {192, 107, 696, 480},
        {{{200, 24, 281, 129}, {277, 129}}}, {56, 200, 553, 217}, 13,
        heading(20, 37, 4, "SPHERICAL ABERRATION DIRECTION", 4, 27), "_H____t_ttt_t", false);
}

void HelpScreensTest::screens() {
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(QRect, bounds);
    QFETCH(QList<Frame>, pictures);
    QFETCH(QRect, list);
    QFETCH(int, lineCount);
    QFETCH(QString, headingLine);
    QFETCH(QString, pattern);
    QFETCH(bool, scrolls);

    HelpForm* form = helpScreen(className, *screens_);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(form->traits().bounds, bounds);
    QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(form->traits().maximized);
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));

    const platform::Picture* images[] = {form->Image1, form->Image2};
    // Both image slots are visited for each screen, so a picture too many is caught as well as a
    // missing one: a slot beyond the expected list must be null.
    for (int index = 0; index < 2; ++index) {
        if (index >= pictures.size()) {
            QVERIFY(!images[index]);
            continue;
        }
        QVERIFY(images[index]);
        QCOMPARE(images[index]->geometry(), pictures[index].frame);
        QCOMPARE(images[index]->pixmap().size(), pictures[index].bitmap);
        QCOMPARE(images[index]->pixmap().depth() > 0, true);
    }

    QListWidget* box = form->ListBox1;
    // The designed place is read here, before showScreen() maximizes the form.
    QCOMPARE(box->geometry(), list);
    QStringList lines;
    for (int row = 0; row < box->count(); ++row)
        lines << box->item(row)->text();
    QCOMPARE(lines.size(), lineCount);
    QVERIFY2(lines.contains(headingLine), qPrintable(lines.join(QLatin1Char('\n'))));
    const QString letters = arrangement(lines, headingLine);
    // The anchors make the pattern cover the whole list; without them a match somewhere inside it
    // would do. On failure the letters are printed, which show at once where the arrangement
    // departs.
    QVERIFY2(QRegularExpression(QStringLiteral("^(%1)$").arg(pattern)).match(letters).hasMatch(),
             qPrintable(letters));

    // Shown, only the list takes the focus; it scrolls only when the lines do not fit,
    // and no line is wider than the list can show, however the font's advances are rounded.
    form->showScreen();
    // The scroll bar's visibility and the viewport's width are read below, so the window has to be
    // on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(form->isMaximized());
    // The row height decides which lists scroll. A font that gave taller rows would show up here
    // and not as a puzzling scroll bar.
    QCOMPARE(box->visualItemRect(box->item(0)).height(), 13);
    QCOMPARE(box->verticalScrollBar()->isVisible(), scrolls);
    // The list's direct children are let through, since a list widget has inner widgets, such as
    // its viewport, with focus policies of their own.
    for (const QWidget* child : form->findChildren<QWidget*>())
        QVERIFY2(child->focusPolicy() == Qt::NoFocus || child == box ||
                     child->parentWidget() == box,
                 qPrintable(child->objectName()));
    // The loop above would accept a list that takes no focus, so that is ruled out here.
    QVERIFY(box->focusPolicy() != Qt::NoFocus);
    // The width left for text is the viewport's, which a visible scroll bar has already narrowed,
    // less the style's margin on both sides.
    const int usable =
        box->viewport()->width() - 2 * box->style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
    for (const QString& line : lines)
        QVERIFY2(widestAdvance(box->font(), line) <= usable,
                 qPrintable(QStringLiteral("%1 px wide in %2 px: %3")
                                .arg(widestAdvance(box->font(), line))
                                .arg(usable)
                                .arg(line)));
}

void HelpScreensTest::spacingTable() {
    HelpForm* form = helpScreen("TKestrovaSpacingHelpForm", *screens_);
    QStringList lines;
    for (int row = 0; row < form->ListBox1->count(); ++row)
        lines << form->ListBox1->item(row)->text();
    // indexOf() looks for the exact line and gives -1 when it is not there, which the next check
    // turns down together with a table at the very top.
    const int top = static_cast<int>(lines.indexOf(QStringLiteral("line pairs per inch") +
                                                   spaces(22) + QStringLiteral("period in mm")));
    QVERIFY(top > 0);
    // The period is 25.4 mm divided by the line pairs per inch: 25.4 / 80 = 0.3175, and 25.4 / 150
    // = 0.1693, shown as 0.169.
    const QStringList rows = {
        spaces(9) + "50" + spaces(41) + "0.508", spaces(9) + "80" + spaces(41) + "0.3175",
        spaces(7) + "100" + spaces(41) + "0.254", spaces(7) + "150" + spaces(41) + "0.169",
        spaces(7) + "200" + spaces(41) + "0.127"};
    QCOMPARE(lines.mid(top + 2, 5), rows);
}

void HelpScreensTest::questionMarks_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("opens");

    // The screens are named here by objectName(), without the leading T, while the screens to open
    // are named by class.
    QTest::newRow("position") << "KestrovaMainForm"
                              << "Button5"
                              << "TKestrovaPositionHelpForm";
    QTest::newRow("wavelength") << "KestrovaMainForm"
                                << "Button4"
                                << "TKestrovaWavelengthHelpForm";
    QTest::newRow("spacing") << "KestrovaMainForm"
                             << "Button1"
                             << "TKestrovaSpacingHelpForm";
    QTest::newRow("F-number") << "KestrovaMainForm"
                              << "Button2"
                              << "TKestrovaFNOHelpForm";
    QTest::newRow("edge shape") << "RonchiTurnedEdgeEstimateForm"
                                << "Button5"
                                << "TKestrovaEdgeShapeForm";
    QTest::newRow("edge direction") << "RonchiTurnedEdgeEstimateForm"
                                    << "Button6"
                                    << "TKestrovaEdgeDirectionHelpForm";
    QTest::newRow("good fraction") << "RonchiTurnedEdgeEstimateForm"
                                   << "Button1"
                                   << "TKestrovaGoodFractionHelpForm";
    QTest::newRow("edge turn amount") << "RonchiTurnedEdgeEstimateForm"
                                      << "Button2"
                                      << "TRonchiEdgeTurnAmountHelpForm";
    QTest::newRow("edge band width") << "RonchiTurnedEdgeEstimateForm"
                                     << "Button3"
                                     << "TRonchiReferenceBandWidthHelpForm";
    QTest::newRow("sa direction") << "RonchiSAestimateForm"
                                  << "Button1"
                                  << "TRonchiSAdirectionHelpForm";
    // The button numbers do not follow the grid's rows: Button4 belongs to row 0 and Button2 to
    // row 1, so a swap of the two help screens would be caught here.
    QTest::newRow("centre span, row 0") << "RonchiSAestimateForm"
                                        << "Button4"
                                        << "TRonchiCentreSpanHelpForm";
    QTest::newRow("bend amount, row 1") << "RonchiSAestimateForm"
                                        << "Button2"
                                        << "TRonchiSABendAmountHelpForm";
    QTest::newRow("defect shape") << "RonchiIsolatedEstimateForm"
                                  << "Button1"
                                  << "TRonchiIsolatedDefectShapeHelpForm";
    QTest::newRow("max deformation, row 0") << "RonchiIsolatedEstimateForm"
                                            << "Button4"
                                            << "TRonchiIsolatedMaxDeformationHelpForm";
    QTest::newRow("extent, row 1") << "RonchiIsolatedEstimateForm"
                                   << "Button2"
                                   << "TRonchiIsolatedExtentHelpForm";
}

void HelpScreensTest::questionMarks() {
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(QString, opens);

    platform::FormWindow* owner = nullptr;
    for (const auto& candidate : screens_->screens())
        if (candidate->objectName() == screen)
            owner = candidate.get();
    QVERIFY(owner);
    activate(owner);
    auto* questionMark = owner->findChild<QAbstractButton*>(button);
    QCOMPARE(questionMark->text(), QStringLiteral("?"));
    QTest::mouseClick(questionMark, Qt::LeftButton);

    HelpForm* shown = nullptr;
    // Looks at each help screen, not just the expected one, so a button that opens a second one
    // fails too. A help screen still open from an earlier row would fail here as well.
    for (HelpForm* help : allHelpScreens(*screens_)) {
        const bool isTarget = classNameOf(help) == opens;
        QCOMPARE(help->isVisible(), isTarget);
        if (isTarget)
            shown = help;
    }
    QVERIFY(shown);
    QVERIFY(shown->isMaximized());
    // The maximized help screen lies over its owner but must not hide or close it.
    QVERIFY(owner->isVisible());

    // Pressed again while showing: the same screen, as it was.
    shown->ListBox1->setCurrentRow(shown->ListBox1->count() - 1);
    // The last line was chosen just before as a mark. If the second press built the list anew or
    // reset it, the chosen row would be lost; the geometry shows whether the window was placed
    // again.
    const QRect placed = shown->geometry();
    // The help screen has become the active window, so the owner is brought forward before its
    // button is pressed a second time.
    activate(owner);
    QTest::mouseClick(questionMark, Qt::LeftButton);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->geometry(), placed);
    QCOMPARE(shown->ListBox1->currentRow(), shown->ListBox1->count() - 1);
}

void HelpScreensTest::scrollPositionSurvivesHiding() {
    auto* help = TKestrovaFNOHelpForm::instance();
    help->showScreen();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QListWidget* box = help->ListBox1;
    box->setFocus();
    // End goes to the last of the 21 lines, row 20, and Up to row 19. That row is neither the
    // first nor the last, so a list that reopened at either end would be noticed.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Up);
    const int scrolled = box->verticalScrollBar()->value();
    const int row = box->currentRow();
    // With a scroll value of 0 the comparison after reopening would hold even if the position had
    // been lost.
    QVERIFY(scrolled > 0);
    QCOMPARE(row, box->count() - 2);

    help->close();
    QVERIFY(!help->isVisible());
    auto* menu = TKestrovaMainForm::instance();
    activate(menu);
    // Reopens the screen through the F-number "?", the way a user does, and not by calling
    // showScreen() directly.
    QTest::mouseClick(menu->findChild<QAbstractButton*>("Button2"), Qt::LeftButton);
    QVERIFY(help->isVisible());
    QVERIFY(help->isMaximized());
    // The box pointer taken before closing is still used here: the screen and its list must be the
    // same objects after hiding.
    QCOMPARE(box->verticalScrollBar()->value(), scrolled);
    QCOMPARE(box->currentRow(), row);
}

void HelpScreensTest::reopeningAddsNothing() {
    // Closing hides a help screen and keeps its native window. Were the
    // window destroyed, Qt would keep a connection to it for each time it had
    // the focus, and memory would grow with every opening.
    auto* help = TKestrovaWavelengthHelpForm::instance();
    // Waits for the window to be active because the growth to guard against comes with the focus.
    // A QVERIFY that fails in here leaves the lambda alone; the loops around it go on, but the
    // test is marked as failed.
    const auto openAndClose = [help] {
        help->showScreen();
        QVERIFY(QTest::qWaitForWindowActive(help));
        help->close();
        // Lets events queued by the closing be handled before the next opening or the next heap
        // reading.
        QCoreApplication::processEvents();
        QVERIFY(!help->isVisible());
    };
    openAndClose();
    // The native window must still be there after a close, which is the condition that keeps the
    // memory level.
    QVERIFY(help->windowHandle()->handle() != nullptr);

    // The 20 openings before the first reading let one-time allocations settle. The 200 after it
    // may then add less than 1600 bytes, 8 for each opening, so even a small block kept every time
    // would break the limit.
    constexpr int kOpenings = 200;
    for (int opening = 0; opening < 20; ++opening)
        openAndClose();
    const long before = heapInUse();
    for (int opening = 0; opening < kOpenings; ++opening)
        openAndClose();
    const long growth = heapInUse() - before;
    QVERIFY2(growth < kOpenings * 8, qPrintable(QStringLiteral("%1 bytes more").arg(growth)));
}

void HelpScreensTest::linesPaintAsTheStyleDoes_data() {
    // Line i of the screen's text is replaced by changed[i] unless that is null.
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<int>("chosen"); // -1: no line chosen
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<bool>("enabled");

    // Only the first seven lines can be affected, and the null entries keep the screen's own text
    // at rows 2, 3 and 5, so changed and unchanged lines stand side by side.
    const QStringList changed{
        QStringLiteral("short"),
        QStringLiteral("a line much wider than the list, cut at its right edge ") + dashes(120),
        QString(),
        QString(),
        QStringLiteral("  leading spaces and\ta tab"),
        QString(),
        QStringLiteral("")};
    QTest::newRow("the screen's text") << QStringList() << -1 << false << true;
    QTest::newRow("a chosen line, scrolled") << QStringList() << 8 << true << true;
    // A line is chosen here too, so the selection is also compared in its disabled look.
    QTest::newRow("disabled") << QStringList() << 2 << false << false;
    // Row 1, the line too wide for the list, is the chosen one, so the cut at the right edge is
    // tested on a selected line.
    QTest::newRow("lines changed: cut, tabbed, emptied") << changed << 1 << false << true;
}

void HelpScreensTest::linesPaintAsTheStyleDoes() {
    QFETCH(QStringList, changed);
    QFETCH(int, chosen);
    QFETCH(bool, scrolled);
    QFETCH(bool, enabled);
    platform::LineList* list = TKestrovaFNOHelpForm::instance()->ListBox1;
    // The screen's own lines painted once, so that changed lines must replace them.
    list->doItemsLayout();
    // This first painting lets the list keep layouts of its old lines. If setLines() left any of
    // them in use, the picture compared below would show the old text.
    QVERIFY(hasDarkPixels(list->grab().toImage()));
    if (!changed.isEmpty()) {
        // Builds a full list of the same length: a row takes its changed text if there is one and
        // otherwise the text it already has.
        QStringList lines;
        for (int row = 0; row < list->count(); ++row)
            lines << (row < changed.size() && !changed[row].isNull() ? changed[row]
                                                                     : list->item(row)->text());
        list->setLines(lines);
    }
    if (chosen >= 0)
        list->setCurrentRow(chosen);
    // Must come after setCurrentRow(), which scrolls the chosen line into view and could move the
    // list away from the middle.
    if (scrolled)
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    list->setEnabled(enabled);
    list->doItemsLayout(); // rows and scroll bar laid out before either picture

    const QImage own = list->grab().toImage();
    // Two blank pictures would be equal, so the list's own painting must have left something dark.
    QVERIFY(hasDarkPixels(own));
    QAbstractItemDelegate* ownDelegate = list->itemDelegate();
    // The view does not take ownership of a delegate, so one on the stack will do as long as it is
    // taken out again before the function ends.
    StockLine stock(ownDelegate);
    list->setItemDelegate(&stock);
    const QImage expected = list->grab().toImage();
    // The list's own delegate goes back before the comparison, because a failing QCOMPARE returns
    // at once and would leave the list with a pointer to a destroyed object.
    list->setItemDelegate(ownDelegate);
    QCOMPARE(own, expected);
    // Painting again from the kept layouts changes nothing.
    QCOMPARE(list->grab().toImage(), expected);
}

void HelpScreensTest::helpLeavesTheEstimateUntouched() {
    // The isolated defect form gets its own entries below; these are the ones made beforehand.
    enterEssentialData("0.2", "10", 0);
    auto* form = TRonchiIsolatedEstimateForm::instance();
    choose(form->RadioGroup1, 1);
    typeIntoCell(form->StringGrid1, 0, "0.5");
    typeIntoCell(form->StringGrid1, 1, "0.1");
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    const QString result = form->Label3->text();
    // Makes sure that a calculation took place. Otherwise the comparisons below could be between
    // two texts without a result.
    QVERIFY(result.contains(QStringLiteral("0.400")));

    // These three buttons open the help on the shape, on row 0 and on row 1. The form is activated
    // before each press because the help screen opened last is in front of it.
    for (QAbstractButton* questionMark : {form->Button1, form->Button4, form->Button2}) {
        activate(form);
        QTest::mouseClick(questionMark, Qt::LeftButton);
    }
    // Closes the help screens that were never opened as well, which saves keeping track of the
    // three.
    for (HelpForm* help : allHelpScreens(*screens_))
        help->close();
    QCOMPARE(form->RadioGroup1->itemIndex(), 1);
    QCOMPARE(form->StringGrid1->text(0), QStringLiteral("0.5"));
    QCOMPARE(form->StringGrid1->text(1), QStringLiteral("0.1"));
    QCOMPARE(form->Label3->text(), result);
    activate(form);
    // Calculating again shows that the values behind the form are unchanged too, and not just the
    // texts on it.
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    QCOMPARE(form->Label3->text(), result);
}

// Supplies main(), which creates the application object and runs the private slots. The moc file
// is included after it because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(HelpScreensTest)
#include "tst_helpscreens.moc"
