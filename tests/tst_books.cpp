// The help book and the information book: their pages against the running
// window, what survives hiding, scrolling, pictures and their clipping, the
// line widths, and the help book's listing of the three estimates against
// the program's own code.
#include "estimate/isolatedform.h"
#include "estimate/saform.h"
#include "estimate/turnededgeform.h"
#include "help/books.h"
#include "screenfixture.h"
#include "shell/standaloneform.h"

#include "core/formulas.h"
#include "core/version.h"

#include <QFile>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>
#include <cmath>

using namespace fixture;
using namespace estimate;
using namespace help;
using namespace shell;

namespace {

// What a page must show for one picture. Frame and bitmap are kept apart because they may differ:
// Image4 of the help book has a frame of 297 by 105 and a bitmap of 295 by 126, so its lower rows
// are cut.
struct Frame {
    QString name;
    // Position and size in the coordinates of the page, not of the window.
    QRect frame;
    QSize bitmap;
};

QStringList linesOf(const QListWidget* list) {
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

QString dashes(int count) {
    return QString(count, QLatin1Char('-'));
}
QString spaces(int count) {
    return QString(count, QLatin1Char(' '));
}

// Every list of a page shows each of its prose lines whole; only a heading
// framed by dashes may be cut at the list's right edge.
void everyLineFits(QWidget* page) {
    // A failed QVERIFY2 returns from this helper only. The failure is recorded, but the caller
    // goes on to its next page.
    for (auto* list : page->findChildren<platform::LineList*>()) {
        // The viewport already leaves out the frame and a visible scroll bar. The style's margin
        // is taken off at both sides, so a margin of 3 pixels costs 6.
        const int usable = list->viewport()->width() -
                           2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
        for (const QString& line : linesOf(list))
            QVERIFY2(line.contains(QStringLiteral("-----")) ||
                         widestAdvance(list->font(), line) <= usable,
                     qPrintable(list->objectName() + ": " + line));
    }
}

// The statements of a function, one per line, without comments or indentation.
QStringList statements(const QStringList& lines) {
    QStringList kept;
    // Taken by value, since each line is cut and trimmed before it is kept.
    for (QString line : lines) {
        // Keeps what stands before the first "//". A line that is only a comment becomes empty and
        // is dropped, so the page and the source may be commented differently.
        line = line.section(QStringLiteral("//"), 0, 0).trimmed();
        if (!line.isEmpty())
            kept << line;
    }
    return kept;
}

// A function in the one form that both the page and the source are brought to. Both lists stay
// empty when the function is not found.
struct Listing {
    QStringList parameters; // "bool IsInside", "double g", ...
    QStringList body;
};

// The page writes a function as "double Name(", one parameter per line, a
// line of asterisks, then its body between braces.
Listing listingOnPage(const QStringList& page, const QString& function) {
    Listing listing;
    // QStringList::indexOf compares whole lines, so the function's name must stand alone on its
    // line, with nothing before "double" or after the parenthesis.
    int line = static_cast<int>(page.indexOf(QStringLiteral("double ") + function + '('));
    if (line < 1 || !page[line - 1].startsWith(QStringLiteral("// *****")))
        return listing;
    // The comma or parenthesis must follow the name directly. "bool IsInside, // note" gives the
    // type "bool" and the name "IsInside", and the rest of the line is ignored.
    static const QRegularExpression parameter(QStringLiteral("^\\s*(bool|double) (\\w+)[,)]"));
    // Steps past the name first, then reads up to the closing line of asterisks and leaves its
    // index in `line` for the search for the body.
    while (++line < page.size() && !page[line].startsWith(QStringLiteral("// *****"))) {
        const auto match = parameter.match(page[line]);
        if (match.hasMatch())
            listing.parameters << match.captured(1) + ' ' + match.captured(2);
    }
    // Only a brace alone on its line and without indentation matches, so an indented brace inside
    // the body does not end it early.
    const int open = static_cast<int>(page.indexOf(QStringLiteral("{"), line));
    const int close = static_cast<int>(page.indexOf(QStringLiteral("}"), open));
    if (open == line + 1 && close > open)
        listing.body = statements(page.mid(open + 1, close - open - 1));
    return listing;
}

// The same function as the program's source writes it, in the page's notation:
// a double where the source has its checked real, the plain quotient returned.
Listing listingInSource(const QString& source, const QString& function) {
    Listing listing;
    // Finds the function by its layout: the return type and name on one line, ") {" at a line's
    // end, and a closing brace in the first column. The line ends must be plain newlines.
    const int start = static_cast<int>(source.indexOf(QStringLiteral("double ") + function + '('));
    const int open = static_cast<int>(source.indexOf(QStringLiteral(") {\n"), start));
    const int close = static_cast<int>(source.indexOf(QStringLiteral("\n}\n"), open));
    if (start < 0 || open < 0 || close < 0)
        return listing;
    // Everything after the first parenthesis: "double F(bool a, Real b" leaves "bool a, Real b".
    const QString signature = source.mid(start, open - start).section('(', 1);
    for (QString parameter : signature.split(',')) {
        // A parameter on a line of its own brings its newline and indentation along, and these are
        // removed here.
        parameter = parameter.simplified();
        // Dropping the four letters of "Real" keeps the space after it, so "Real g" becomes
        // "double g".
        listing.parameters << (parameter.startsWith(QStringLiteral("Real "))
                                   ? QStringLiteral("double") + parameter.mid(4)
                                   : parameter);
    }
    // The 4 is the length of ") {" with its newline, so the text begins at the first line of the
    // body and ends before the newline of the closing brace.
    for (QString statement : statements(source.mid(open + 4, close - open - 4).split('\n'))) {
        // Only these two statements may differ between source and page. Any other difference in
        // wording is left to fail the comparison.
        statement.replace(QStringLiteral("Real Wo;"), QStringLiteral("double Wo;"));
        statement.replace(QStringLiteral("return (Wo / Wavelength).value();"),
                          QStringLiteral("return Wo / Wavelength;"));
        listing.body << statement;
    }
    return listing;
}

// The lines of a page of the information book.
QStringList informationLines(const QString& caption) {
    QTabWidget* pages = TKestrovaInformationForm::instance()->PageControl1.get();
    // Pages are found by the text on their tab, because their object names do not follow the order
    // of the tabs. An unknown caption gives no lines, and the callers' counts then fail.
    for (int page = 0; page < pages->count(); ++page)
        if (pages->tabText(page) == caption)
            return linesOf(pages->widget(page)->findChild<platform::LineList*>());
    return {};
}

// The page as one run of words, so that a sentence broken over lines reads as one.
QString informationPage(const QString& caption) {
    // Joining the lines with spaces and collapsing the gaps lets a pattern match a sentence
    // wherever the list breaks it.
    return informationLines(caption).join(' ').simplified();
}

// Every capture of `pattern` in `text`, in order.
QStringList capturesOf(const QString& text, const QString& pattern) {
    // The groups of all matches go into one flat list. A pattern with two groups that matches
    // twice gives four strings, with the second match at indexes 2 and 3. Callers check the size
    // before they index.
    QStringList found;
    auto matches = QRegularExpression(pattern).globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        // Group 0 is the whole match and is left out.
        for (int group = 1; group <= match.lastCapturedIndex(); ++group)
            found << match.captured(group);
    }
    return found;
}

// Chooses the radio item with this caption.
void chooseItem(platform::RadioGroup* group, const QString& caption) {
    // The caption must match exactly. Reaching the end means no item has it, and QFAIL then leaves
    // this helper but not the test that called it.
    for (int index = 0; index < group->items().size(); ++index)
        if (group->item(index)->text() == caption)
            return choose(group, index);
    QFAIL(qPrintable("no item " + caption));
}

TKestrovaHelpForm* helpBook() {
    return TKestrovaHelpForm::instance();
}
TKestrovaInformationForm* informationBook() {
    return TKestrovaInformationForm::instance();
}

} // namespace

// Lets a QVariant carry the list, as the test data table needs. The macro has to stand outside
// every namespace.
Q_DECLARE_METATYPE(QList<Frame>)

class BooksTest : public ScreenTest {
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void helpBookFirstShowing();
    void helpBookComesBackAsItWasLeft();
    void informationBookComesBackOnItsTab();
    void informationBookScrollsOnASmallScreen();
    void informationBookOffersOnlyTheCloseBox();
    void pagesWithAndWithoutScrollBars();
    void pictureClippingOnTheTurnedEdgePage();
    void everyLineOfEveryBookFits();
    void theoryListsTheProgramsOwnFormulas_data();
    void theoryListsTheProgramsOwnFormulas();
    void oneVersionEverywhere();
    void workedReadingsEndAsTheBookSays_data();
    void workedReadingsEndAsTheBookSays();
    void turnedEdgeShapesCompareAsTheBookSays();
    void paraboloidFiguresFitTheirWavelength();
    void quotedRowsAreTheScreensLabels();
    void bandWidthIsReadOffThePicture_data();
    void bandWidthIsReadOffThePicture();
};

void BooksTest::pages_data() {
    QTest::addColumn<bool>("helpBook"); // or the information book
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QRect>("listRect");
    QTest::addColumn<int>("lineCount"); // -1 where the book leaves it open
    QTest::addColumn<int>("firstAt");   // the first line of text, after blank lines
    QTest::addColumn<QString>("first"); // a heading, whole; or how a quoted line begins
    QTest::addColumn<QList<Frame>>("pictures");

    // The help book's rows give an exact number of lines. The pictures come last and may be left
    // out, which then requires a page without any.
    const auto help = [](int position, const char* sheet, const char* caption, const char* list,
                         QRect rect, int lines, int headingAt, const QString& heading,
                         QList<Frame> pictures = {}) {
        QTest::addRow("help %s", caption) << true << position << sheet << caption << list << rect
                                          << lines << headingAt << heading << pictures;
    };
    // Passes -1 as the line count, so pages() skips that comparison for the information book.
    const auto info = [](int position, const char* sheet, const char* caption, const char* list,
                         QRect rect, int at, const QString& first, QList<Frame> pictures = {}) {
        QTest::addRow("information %s", caption) << false << position << sheet << caption << list
                                                 << rect << -1 << at << first << pictures;
    };
    // Read as: tab 0, the sheet's object name, the tab's text, the list's name, its x, y, width
    // and height, 50 lines, and the heading at index 1. The spaces and dashes are counted because
    // a heading is compared whole.
    help(0, "TabSheet1", "Program", "ListBox1", {16, 40, 617, 593}, 50, 1,
         spaces(10) + dashes(36) + spaces(3) + "GENERAL  INFORMATION" + spaces(2) + dashes(47));
    help(1, "TabSheet2", "Position", "ListBox5", {16, 88, 617, 545}, 28, 1,
         spaces(8) + dashes(39) + spaces(4) + "INSIDE   OR   OUTSIDE" + spaces(4) + dashes(40),
         {{"Image6", {48, 8, 545, 73}, {542, 65}}});
    help(2, "TabSheet3", "Why", "ListBox4", {16, 8, 617, 625}, 87, 1,
         spaces(10) + dashes(36) + spaces(3) + "BACKGROUND" + spaces(2) + dashes(47));
    help(3, "TabSheet4", "Author", "ListBox3", {112, 40, 425, 201}, 13, 1,
         spaces(29) + dashes(29) + spaces(4) + "AUTHOR" + spaces(4) + dashes(30));
    help(4, "TabSheet5", "Theory", "ListBox2", {24, 24, 601, 609}, 141, 0,
         spaces(36) + dashes(16) + spaces(2) + "THEORY AND SOURCE OF METHOD " + dashes(17));
    help(5, "TabSheet6", "Closed", "ListBox6", {16, 160, 617, 473}, 19, 1,
         spaces(33) + dashes(40) + spaces(4) + "CLOSED    RONCHI    BANDS" + spaces(4) + dashes(41),
         {{"Image7", {184, 8, 297, 145}, {297, 145}}});
    help(6, "TabSheet7", "Slope", "ListBox10", {8, 424, 633, 217}, 66, 3,
         spaces(39) + dashes(11) + " SLOPE  ANALYSIS  OF  SURFACE  FROM   RONCHI  IMAGE " +
             dashes(13),
         {{"Image1", {160, 0, 353, 417}, {351, 419}}});
    help(7, "TabSheet8", "Analysis", "ListBox8", {8, 104, 633, 529}, 126, 3,
         spaces(5) + dashes(17) + "  ANALYSIS OF SURFACE FROM THE RONCHI IMAGE " + dashes(17),
         {{"Image2", {80, 8, 481, 89}, {482, 88}}});
    help(8, "TabSheet9", "Correct", "ListBox7", {8, 16, 633, 625}, 47, 0,
         spaces(2) + dashes(19) + "  SOME BRIEF SUGGESTIONS FOR CORRECTING SURFACES  " +
             dashes(15));
    help(9, "TabSheet10", "TDE", "ListBox9", {8, 224, 633, 417}, 46, 1,
         spaces(34) + dashes(38) + spaces(4) + "TURNED EDGE" + spaces(4) + dashes(42),
         {{"Image3", {8, 8, 313, 97}, {311, 99}},
          {"Image4", {344, 0, 297, 105}, {295, 126}},
          {"Image5", {136, 120, 361, 97}, {360, 95}}});
    help(10, "TabSheet11", "Accuracy", "ListBox11", {8, 8, 633, 633}, 62, 1,
         spaces(22) + dashes(37) + spaces(4) + "A C C U R A C Y" + spaces(7) + dashes(35));
    help(11, "TabSheet12", "TDE + Aspheric", "ListBox12", {8, 176, 633, 465}, 26, 1,
         spaces(15) + dashes(41) + spaces(4) + "TURNED EDGE ON AN ASPHERIC SURFACE" + spaces(5) +
             dashes(42),
         {{"Image8", {0, 8, 641, 161}, {639, 156}}});
    help(12, "TabSheet13", "Centres", "ListBox13", {8, 200, 633, 433}, 13, 1,
         spaces(41) + dashes(37) + spaces(2) + "FRINGE CENTRES" + spaces(2) + dashes(37),
         {{"Image9", {120, 0, 425, 193}, {418, 185}}});
    // Sheet names do not follow the tabs in this book: tab 0 is "TabSheet6" and tab 3 is
    // "TabSheet1". The same name can mean another page in the help book.
    info(0, "TabSheet6", "General", "ListBox5", {192, 16, 577, 649}, 0,
         spaces(10) + dashes(36) + spaces(3) + "GENERAL  INFORMATION" + spaces(2) + dashes(47));
    info(1, "TabSheet5", "Essential Data", "ListBox6", {184, 248, 585, 425}, 1,
         spaces(22) + dashes(32) + spaces(3) + "ESSENTIAL  ENTRY  ITEMS" + spaces(2) + dashes(36),
         {{"Image2", {352, 16, 225, 217}, {222, 219}}});
    info(2, "TabSheet2", "Spherical Aberration", "ListBox3", {176, 288, 585, 393}, 1,
         spaces(19) + dashes(28) + spaces(2) + "SPHERICAL  ABERRATION" + spaces(2) + dashes(31),
         {{"Image1", {352, 0, 225, 281}, {226, 283}}});
    // This line has no run of dashes, so only its beginning is compared, unlike the framed
    // headings.
    info(3, "TabSheet1", "Turned Edge", "ListBox1", {192, 288, 593, 385}, 0,
         "The above shows a turned down edge (Ronchi Screen inside focus)",
         {{"Image3", {376, 8, 225, 273}, {226, 276}}});
    info(4, "TabSheet4", "Isolated Defect", "ListBox4", {152, 240, 649, 433}, 1,
         "The above photograph shows an isolated defect.",
         {{"Image4", {360, 16, 217, 217}, {222, 218}}});
    info(5, "TabSheet3", "Theory", "ListBox2", {40, 8, 577, 593}, 0,
         spaces(36) + dashes(16) + spaces(2) + "THEORY AND SOURCE OF METHOD " + dashes(17));
}

void BooksTest::pages() {
    QFETCH(bool, helpBook);
    QFETCH(int, position);
    QFETCH(QString, sheet);
    QFETCH(QString, caption);
    QFETCH(QString, list);
    QFETCH(QRect, listRect);
    QFETCH(int, lineCount);
    QFETCH(int, firstAt);
    QFETCH(QString, first);
    QFETCH(QList<Frame>, pictures);

    // The fetched bool hides the function of the same name, hence the "::" before it.
    QTabWidget* pages =
        helpBook ? ::helpBook()->PageControl1.get() : informationBook()->PageControl1.get();
    QCOMPARE(pages->count(), helpBook ? 13 : 6);
    QCOMPARE(pages->geometry(), helpBook ? QRect(16, 8, 657, 673) : QRect(24, 8, 977, 713));
    auto* page = qobject_cast<TabSheet*>(pages->widget(position));
    QVERIFY(page);
    QCOMPARE(page->objectName(), sheet);
    QCOMPARE(pages->tabText(position), caption);
    // Each sheet carries an image index equal to its position, yet the tab shows no icon.
    QCOMPARE(page->imageIndex(), position);
    QVERIFY(pages->tabIcon(position).isNull());

    auto* box = page->findChild<platform::LineList*>(list);
    QVERIFY(box);
    QCOMPARE(box->geometry(), listRect);
    const QStringList lines = linesOf(box);
    if (lineCount >= 0)
        QCOMPARE(lines.size(), lineCount);
    // Makes the indexing below valid, also where the number of lines is left open.
    QVERIFY(lines.size() > firstAt);
    for (int blank = 0; blank < firstAt; ++blank)
        QVERIFY(lines[blank].isEmpty() || helpBook); // a caption may come before a heading
    // The dashes tell a heading from prose. A heading must match to the last character, and prose
    // need only begin as given.
    if (first.contains(QStringLiteral("-----")))
        QCOMPARE(lines[firstAt], first);
    else
        QVERIFY2(lines[firstAt].startsWith(first), qPrintable(lines[firstAt]));

    // The count is compared before the names, so a picture that the table does not list fails as
    // well.
    QCOMPARE(page->findChildren<platform::Picture*>().size(), pictures.size());
    for (const Frame& frame : pictures) {
        auto* picture = page->findChild<platform::Picture*>(frame.name);
        QVERIFY2(picture, qPrintable(frame.name));
        QCOMPARE(picture->geometry(), frame.frame);
        // The bitmap keeps its own size whatever its frame is, so clipping or empty space shows up
        // as a difference between the two.
        QCOMPARE(picture->pixmap().size(), frame.bitmap);
    }
}

void BooksTest::helpBookFirstShowing() {
    auto* menu = TKestrovaMainForm::instance();
    // The menu has to be the active window before its button is clicked, as it would be for a
    // person.
    activate(menu);
    QTest::mouseClick(menu->Button8, Qt::LeftButton);
    TKestrovaHelpForm* book = helpBook();
    QVERIFY(book->isVisible());
    // The window state is asked for only once the window is on the screen, because a window system
    // may apply it late.
    QVERIFY(QTest::qWaitForWindowExposed(book));
    QVERIFY(book->isMaximized());
    QVERIFY(book->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(book->PageControl1->currentWidget(), book->control<TabSheet>("TabSheet1"));
    QCOMPARE(book->PageControl1->geometry(), QRect(16, 8, 657, 673)); // not grown with the window
    // Covers the lists of all pages, not only of the page in front: each starts at its top with
    // nothing selected.
    for (auto* list : book->findChildren<platform::LineList*>()) {
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        QVERIFY(list->selectedItems().isEmpty());
    }
}

void BooksTest::helpBookComesBackAsItWasLeft() {
    auto* menu = TKestrovaMainForm::instance();
    TKestrovaHelpForm* book = helpBook();
    activate(menu);
    QTest::mouseClick(menu->Button8, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(book));
    book->PageControl1->setCurrentWidget(book->control<TabSheet>("TabSheet5"));
    platform::LineList* theory = book->control<platform::LineList>("ListBox2");
    // Scrolling comes before the click, because visualItemRect gives a row's place in the viewport
    // as it is scrolled now. Row 95 must lie inside the viewport for the click to reach it.
    theory->verticalScrollBar()->setValue(90);
    QTest::mouseClick(theory->viewport(), Qt::LeftButton, {},
                      theory->visualItemRect(theory->item(95)).center());
    QCOMPARE(theory->currentRow(), 95);

    // H E L P while the book shows changes nothing; closed and opened again, it is as it was.
    QTest::mouseClick(menu->Button8, Qt::LeftButton);
    QCOMPARE(book->PageControl1->currentWidget(), book->control<TabSheet>("TabSheet5"));
    // Closing must hide the book and not destroy it, as `book` and `theory` are both used
    // afterwards.
    book->close();
    QVERIFY(!book->isVisible());
    QTest::mouseClick(menu->Button8, Qt::LeftButton);
    QVERIFY(book->isVisible());
    QCOMPARE(book->PageControl1->currentWidget(), book->control<TabSheet>("TabSheet5"));
    // Page, scroll position and selected row are three separate states, and each has to survive
    // the closing.
    QCOMPARE(theory->verticalScrollBar()->value(), 90);
    QCOMPARE(theory->selectedItems().size(), 1);
    QCOMPARE(theory->selectedItems().first(), theory->item(95));
}

void BooksTest::informationBookComesBackOnItsTab() {
    auto* intro = TKestrovaStandaloneForm::instance();
    TKestrovaInformationForm* book = informationBook();
    activate(intro);
    QTest::mouseClick(intro->Button2, Qt::LeftButton);
    QVERIFY(book->isVisible());
    // On its first opening from here the book shows its last tab, not its first.
    QCOMPARE(book->PageControl1->tabText(book->PageControl1->currentIndex()),
             QStringLiteral("Theory"));
    // Moves away from the page that the button opened with, so that a button which chose its page
    // again would be noticed.
    book->PageControl1->setCurrentWidget(book->control<TabSheet>("TabSheet1"));
    book->control<platform::LineList>("ListBox1")->verticalScrollBar()->setValue(2);
    QTest::mouseClick(intro->Button2, Qt::LeftButton); // shown already: nothing changes
    QCOMPARE(book->PageControl1->currentWidget(), book->control<TabSheet>("TabSheet1"));
    book->close();
    QTest::mouseClick(intro->Button2, Qt::LeftButton);
    QCOMPARE(book->PageControl1->currentWidget(), book->control<TabSheet>("TabSheet1"));
    QCOMPARE(book->control<platform::LineList>("ListBox1")->verticalScrollBar()->value(), 2);
}

void BooksTest::informationBookScrollsOnASmallScreen() {
    TKestrovaInformationForm* book = informationBook();
    // Without its controls built the window would have no scroll area to find.
    book->buildControls();
    auto* scroller = book->findChild<QScrollArea*>();
    QVERIFY(scroller);
    // Smaller than the page control's right and bottom edges: both scroll bars.
    book->resize(800, 500);
    book->show();
    QVERIFY(QTest::qWaitForWindowExposed(book));
    // Leaves any maximized state. The size is set again afterwards, because a change of state can
    // bring another size with it.
    book->showNormal();
    book->resize(800, 500);
    // The layout follows a resize only after events are handled, so the first scroll bar is waited
    // for. The second one is then read at once.
    QTRY_VERIFY(scroller->horizontalScrollBar()->isVisible());
    QVERIFY(scroller->verticalScrollBar()->isVisible());
    // The page control keeps its size in the small window. It is scrolled and not squeezed.
    QCOMPARE(book->PageControl1->geometry(), QRect(24, 8, 977, 713));
    scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
    // Scrolled fully to the right, the control's right edge must meet the left edge of the
    // vertical bar. With a bar 15 pixels wide that is at 785 in a window of 800.
    QCOMPARE(book->PageControl1->mapTo(book, QPoint(977, 0)).x(),
             800 - scroller->verticalScrollBar()->width());
    // Large enough: none.
    book->resize(1100, 800);
    // 1100 by 800 is larger than the 1001 by 721 that the page control needs, so neither bar has a
    // reason to show.
    QTRY_VERIFY(!scroller->horizontalScrollBar()->isVisible());
    QVERIFY(!scroller->verticalScrollBar()->isVisible());
}

void BooksTest::informationBookOffersOnlyTheCloseBox() {
    const Qt::WindowFlags flags = informationBook()->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    // The book opens maximized even though it has no maximize button to get back to that size.
    QVERIFY(informationBook()->traits().maximized);
}

void BooksTest::pagesWithAndWithoutScrollBars() {
    TKestrovaHelpForm* book = helpBook();
    book->showScreen();
    QVERIFY(QTest::qWaitForWindowExposed(book));
    // A widget counts as visible only while its parents are shown. The page is brought to the
    // front first, or the missing scroll bar would be reported for a hidden page and prove
    // nothing.
    book->PageControl1->setCurrentWidget(book->control<TabSheet>("TabSheet4"));
    QVERIFY(!book->control<platform::LineList>("ListBox3")
                 ->verticalScrollBar()
                 ->isVisible()); // Author: 13 lines, all shown
    QCOMPARE(book->control<platform::LineList>("ListBox3")->count(), 13);
    book->PageControl1->setCurrentWidget(book->control<TabSheet>("TabSheet5"));
    QVERIFY(book->control<platform::LineList>("ListBox2")
                ->verticalScrollBar()
                ->isVisible()); // Theory: 141 lines
}

void BooksTest::pictureClippingOnTheTurnedEdgePage() {
    TKestrovaHelpForm* book = helpBook();
    book->showScreen();
    QVERIFY(QTest::qWaitForWindowExposed(book));
    book->PageControl1->setCurrentWidget(book->control<TabSheet>("TabSheet10"));
    const QList<platform::Picture*> pictures = {book->control<platform::Picture>("Image3"),
                                                book->control<platform::Picture>("Image4"),
                                                book->control<platform::Picture>("Image5")};
    // Starting b after a tests each pair once. Image3 ends at x 320 and Image4 begins at 344, and
    // both end above y 120, where Image5 begins.
    for (int a = 0; a < pictures.size(); ++a)
        for (int b = a + 1; b < pictures.size(); ++b)
            QVERIFY(!pictures[a]->geometry().intersects(pictures[b]->geometry()));
    // Image4 shows its bitmap from the top; the 21 rows below its frame do not show.
    platform::Picture* image4 = book->control<platform::Picture>("Image4");
    // grab() draws the widget as it appears, clipping included. The size compared next holds at a
    // device pixel ratio of 1.
    const QImage shown = image4->grab().toImage();
    QCOMPARE(shown.size(), QSize(297, 105));
    const QImage bitmap = image4->pixmap().toImage();
    QCOMPARE(bitmap.height() - shown.height(), 21);
    // Samples every seventh row and fifth column. The bitmap's 295 columns fit inside the 297 of
    // the frame, so both reads stay in range. Comparing only dark with light ignores small
    // differences in shade.
    for (int y = 0; y < shown.height(); y += 7)
        for (int x = 0; x < bitmap.width(); x += 5)
            QCOMPARE(qGray(shown.pixel(x, y)) > 127, qGray(bitmap.pixel(x, y)) > 127);
}

void BooksTest::everyLineOfEveryBookFits() {
    for (BookForm* book : QList<BookForm*>{helpBook(), informationBook()}) {
        book->showScreen();
        QVERIFY(QTest::qWaitForWindowExposed(book));
        for (int page = 0; page < book->PageControl1->count(); ++page) {
            // A list is measured while its page is in front, so that its width and scroll bar are
            // those a reader sees.
            book->PageControl1->setCurrentIndex(page);
            everyLineFits(book->PageControl1->currentWidget());
        }
    }
}

void BooksTest::theoryListsTheProgramsOwnFormulas_data() {
    QTest::addColumn<QString>("function");
    QTest::newRow("turned edge") << "TurnedEdgeVisual";
    QTest::newRow("spherical aberration") << "LSAVisual";
    QTest::newRow("isolated defect") << "RonchiLocal";
}

void BooksTest::theoryListsTheProgramsOwnFormulas() {
    QFETCH(QString, function);
    // The path comes from a macro that has to expand to a string literal. The file is opened
    // without text mode, so its line ends reach listingInSource unchanged.
    QFile file(QStringLiteral(KESTROVA_FORMULAS_SOURCE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Listing source = listingInSource(QString::fromUtf8(file.readAll()), function);
    const Listing page =
        listingOnPage(linesOf(helpBook()->control<platform::LineList>("ListBox2")), function);
    // Two listings that were not found would both be empty and compare equal. These lower bounds
    // make sure there is something to compare.
    QVERIFY(source.parameters.size() >= 7);
    QVERIFY(source.body.size() >= 10);
    QCOMPARE(page.parameters, source.parameters);
    QCOMPARE(page.body, source.body);
}

void BooksTest::oneVersionEverywhere() {
    const QString version = QString::fromLatin1(kProgramVersion);
    // The number is written out on purpose, so a change of the constant has to be made here too,
    // as well as in the books.
    QCOMPARE(version, QStringLiteral("1.01"));
    QVERIFY(TKestrovaStandaloneForm::instance()->Label4->text().endsWith(version));
    const QStringList program = linesOf(helpBook()->control<platform::LineList>("ListBox1"));
    // first() needs at least one line with "VERSION" in capitals. The earliest such line must hold
    // nothing besides the word and the number.
    QCOMPARE(program.filter(QStringLiteral("VERSION")).first().trimmed(), "VERSION " + version);
    QVERIFY(
        linesOf(helpBook()->control<platform::LineList>("ListBox3")).join('\n').contains(version));
}

void BooksTest::workedReadingsEndAsTheBookSays_data() {
    QTest::addColumn<QString>("estimate");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("shown"); // empty where the book's page says it
    QTest::newRow("spherical aberration 0.35") << "sa"
                                               << "0.35" << QString();
    QTest::newRow("spherical aberration -0.35") << "sa"
                                                << "-0.35" << QString();
    QTest::newRow("turned edge 0.2") << "edge"
                                     << "0.2" << QString();
    QTest::newRow("turned edge -0.2") << "edge"
                                      << "-0.2" << QString();
    // Both signs of this reading are expected to give the same pair, and the surface error is
    // again half the wavefront error: -3.400 / 2 = -1.700.
    QTest::newRow("isolated defect 1.2") << "defect"
                                         << "1.2"
                                         << "-3.400 -1.700";
    QTest::newRow("isolated defect -1.2") << "defect"
                                          << "-1.2"
                                          << "-3.400 -1.700";
}

// The information book's examples entered as its pages tell, with the band
// width they read off their pictures and the main menu's entries they name,
// end on what the pages say the screen shows. The photograph of the isolated
// defect names no grating; it is entered with the others' 100 line pairs per
// inch and F:10 beam.
void BooksTest::workedReadingsEndAsTheBookSays() {
    QFETCH(QString, estimate);
    QFETCH(QString, reading);
    QFETCH(QString, shown);
    const QString page = informationPage(estimate == "sa"     ? "Spherical Aberration"
                                         : estimate == "edge" ? "Turned Edge"
                                                              : "Isolated Defect");
    // Two captures, the grating's line pair spacing and then the F number, in the order
    // enterEssentialData takes them.
    QStringList essential = capturesOf(page, "With (\\d\\.\\d+) and (\\d+) on the main screen");
    if (estimate == "defect")
        essential = QStringList{"0.254", "10"};
    QCOMPARE(essential.size(), 2);
    // The escaped point at the end closes the sentence. It keeps "so enter 0.25." from being
    // captured with its full stop.
    const QStringList bandWidth = capturesOf(page, "so enter (0\\.\\d+)\\.");
    if (shown.isEmpty()) {
        const QStringList results =
            capturesOf(page, "(-?\\d\\.\\d{3}) for the wavefront and (-?\\d\\.\\d{3}) for the "
                             "surface");
        QVERIFY2(results.size() >= 2, qPrintable(page));
        // Only the page's first pair of results is used, and it serves the positive and the
        // negative reading alike. Later pairs on the page may belong to other examples.
        shown = results[0] + ' ' + results[1];
        // Checked only where the page supplies the band width. The isolated defect does not use it
        // and types its own value.
        QCOMPARE(bandWidth.size(), 1);
    }
    enterEssentialData(essential[0], essential[1], 0);

    QString result;
    if (estimate == "sa") {
        auto* form = TRonchiSAestimateForm::instance();
        chooseItem(form->RadioGroup1, "Closer at edge");
        typeIntoCell(form->StringGrid1, 0, bandWidth[0]);
        typeIntoCell(form->StringGrid1, 1, reading);
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        result = form->Label5->text();
    } else if (estimate == "edge") {
        auto* form = TRonchiTurnedEdgeEstimateForm::instance();
        chooseItem(form->RadioGroup1, "Straight");
        chooseItem(form->RadioGroup2, "Closer at edge");
        // The 0.85 is written here and not read from the page, so it has to be changed along with
        // the page's example.
        typeIntoCell(form->StringGrid1, 0, "0.85");
        typeIntoCell(form->StringGrid1, 1, reading);
        typeIntoCell(form->StringGrid1, 2, bandWidth[0]);
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        result = form->Label5->text();
    } else {
        auto* form = TRonchiIsolatedEstimateForm::instance();
        chooseItem(form->RadioGroup1, "Bands Wider");
        typeIntoCell(form->StringGrid1, 0, reading);
        typeIntoCell(form->StringGrid1, 1, "0.25");
        QTest::mouseClick(form->Button5, Qt::LeftButton);
        result = form->Label3->text();
    }
    // The label pads its numbers with spaces, and simplified() reduces them to one between the
    // two.
    QCOMPARE(result.simplified(), shown);
}

// The turned edge page compares "Straight" with "Slight curve": what the screen
// shows for each, what the formula gives before the cut to one digit, and the
// surface errors that the cut shortens.
void BooksTest::turnedEdgeShapesCompareAsTheBookSays() {
    const QString page = informationPage("Turned Edge");
    const QStringList shown =
        capturesOf(page, "(-?\\d\\.\\d{3}) for the wavefront and (-?\\d\\.\\d{3}) for the surface");
    const QStringList formula =
        capturesOf(page, "formula itself gives (-?\\d\\.\\d\\d) and (-?\\d\\.\\d\\d) waves");
    const QStringList surfaces =
        capturesOf(page, "surface errors of (-?\\d\\.\\d{3}) and (-?\\d\\.\\d{3}) waves");
    const QStringList bandWidth = capturesOf(page, "so enter (0\\.\\d+)\\.");
    // Two shapes with two numbers each: indexes 0 and 1 belong to "Straight", 2 and 3 to "Slight
    // curve".
    QCOMPARE(shown.size(), 4);
    QCOMPARE(formula.size(), 2);
    QCOMPARE(surfaces.size(), 2);
    QCOMPARE(bandWidth.size(), 1);

    const QStringList essential =
        capturesOf(page, "With (\\d\\.\\d+) and (\\d+) on the main screen");
    QCOMPARE(essential.size(), 2);
    enterEssentialData(essential[0], essential[1], 0);
    auto* form = TRonchiTurnedEdgeEstimateForm::instance();
    chooseItem(form->RadioGroup2, "Closer at edge");
    typeIntoCell(form->StringGrid1, 0, "0.85");
    typeIntoCell(form->StringGrid1, 1, "0.2");
    typeIntoCell(form->StringGrid1, 2, bandWidth[0]);
    // The menu gives microns and the formula takes millimetres, so 0.55 becomes 0.00055.
    const double wavelength =
        TKestrovaMainForm::instance()->StringGrid1->text(0).toDouble() / 1000; // the default, mm
    const QStringList shapes = {"Straight", "Slight curve"};
    // The index serves three purposes. For shape 1 it picks "Slight curve", the screen results at
    // 2 and 3, and 1 + 2 = 3 as the shape argument of the formula.
    for (int shape = 0; shape < shapes.size(); ++shape) {
        chooseItem(form->RadioGroup1, shapes[shape]);
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QCOMPARE(form->Label5->text().simplified(), shown[2 * shape] + ' ' + shown[2 * shape + 1]);
        // The arguments repeat what was typed into the form, so the only difference from the
        // screen is the cut the screen makes.
        const double wave = core::TurnedEdgeVisual(true, true, wavelength, essential[0].toDouble(),
                                                   bandWidth[0].toDouble(), 0.2, 0.85, shape + 2,
                                                   essential[1].toDouble());
        QCOMPARE(QString::number(wave, 'f', 2), formula[shape]);
        // Half the uncut wavefront error. The page quotes it with three digits to set it against
        // the shortened figure on the screen.
        QCOMPARE(QString::number(wave / 2, 'f', 3), surfaces[shape]);
    }
    // In the formula the two stand 3 to 2; on the screen, 2 to 1.
    QCOMPARE(shown[0].toDouble(), 2 * shown[2].toDouble());
}

// The General page's paraboloid: the surface deformation of its table and of
// the line after it, in waves of the wavelengths they name. A paraboloid
// departs from the sphere of its vertex by a^4 / (8 R^3) at the rim; a mirror
// short of it by d waves (of surface) has a balanced wavefront error of
// 2d / (6 sqrt 5) waves rms, and a Strehl ratio of exp(-(2 pi rms)^2).
void BooksTest::paraboloidFiguresFitTheirWavelength() {
    const QString page = informationPage("General");
    const QStringList mirror = capturesOf(page, "AN (\\d+) INCH F:(\\d+) PARABOLOIDAL MIRROR");
    QCOMPARE(mirror.size(), 2);
    const double diameter = mirror[0].toDouble() * 25.4; // mm
    // The focal length is the F number times the diameter, and the radius of curvature is twice
    // that.
    const double radius = 2 * mirror[1].toDouble() * diameter;
    // Worked for 10 inches at F:5: a = 127 mm and R = 2540 mm, so 127^4 / (8 * 2540^3) is about
    // 0.00198 mm, or 1.98 microns.
    const double departure =
        std::pow(diameter / 2, 4) / (8 * std::pow(radius, 3)) * 1000; // microns
    const auto deformation = [&](double microns, double strehl) {
        // Solves the Strehl formula for rms and then for d. A ratio of 0.8 gives rms 0.0752 and d
        // = 3 * sqrt 5 * 0.0752, about 0.50 waves. A ratio of 1 gives 0, the full paraboloid. The
        // ratio must be above 0.
        const double shortfall = 3 * std::sqrt(5.0) * std::sqrt(-std::log(strehl)) / (2 * M_PI);
        // The mirror may fall short of the full departure by that much. The sign is negative, as
        // the book writes it.
        return -(departure / microns - shortfall);
    };

    // The table, in waves of the wavelength its heading names.
    const QStringList heading =
        capturesOf(page, "FROM A SPHERE, IN WAVES OF [A-Z ]*?(0\\.\\d+) MICRONS");
    QCOMPARE(heading.size(), 1);
    const QStringList table = capturesOf(page, "(\\d\\.\\d) +(-\\d\\.\\d\\d) waves");
    // Three rows of two captures: the Strehl ratio at even indexes and the deformation at odd
    // ones.
    QCOMPARE(table.size(), 6);
    for (int row = 0; row < 3; ++row) {
        const double expected = deformation(heading[0].toDouble(), table[2 * row].toDouble());
        // The table has two decimals, so rounding alone can cost 0.005. The limit leaves one more
        // hundredth beyond that.
        QVERIFY2(std::fabs(table[2 * row + 1].toDouble() - expected) < 0.015,
                 qPrintable(table[2 * row] + ": " + QString::number(expected)));
    }
    // The same three at the program's default wavelength.
    const QStringList atDefault = capturesOf(
        page, "IN WAVES OF (0\\.\\d+) MICRONS, THE PROGRAM'S DEFAULT, THEY ARE (-\\d\\.\\d\\d), "
              "(-\\d\\.\\d\\d) AND (-\\d\\.\\d\\d)");
    QCOMPARE(atDefault.size(), 4);
    // Compared as text, so the book must write the default wavelength just as the menu does.
    QCOMPARE(atDefault[0], TKestrovaMainForm::instance()->StringGrid1->text(0));
    // Index 0 holds the wavelength, which shifts the three figures by one. The Strehl ratios still
    // come from the table above, but here the two decimals must match exactly.
    for (int row = 0; row < 3; ++row)
        QCOMPARE(atDefault[row + 1],
                 QString::number(deformation(atDefault[0].toDouble(), table[2 * row].toDouble()),
                                 'f', 2));
}

// A row of an estimate screen that the information book quotes is quoted as
// the screen labels it, without the spaces around the label.
void BooksTest::quotedRowsAreTheScreensLabels() {
    QStringList labels;
    for (platform::FormWindow* screen : QList<platform::FormWindow*>{
             TRonchiSAestimateForm::instance(), TRonchiTurnedEdgeEstimateForm::instance(),
             TRonchiIsolatedEstimateForm::instance()}) {
        // The labels exist only after the controls are built, and the screens need not be shown
        // for it.
        screen->buildControls();
        for (auto* label : screen->findChildren<QLabel*>())
            labels << label->text().trimmed();
    }
    int quoted = 0;
    QTabWidget* pages = informationBook()->PageControl1.get();
    for (int page = 0; page < pages->count(); ++page) {
        // The lines are joined but not simplified, so spaces inside a quoted label are compared as
        // they stand. The pattern's whitespace still lets the quotation begin on the next line.
        const QString text = informationLines(pages->tabText(page)).join('\n');
        for (const QString& row : capturesOf(text, "in the row\\s+\"([^\"]*)\"")) {
            QVERIFY2(labels.contains(row), qPrintable(pages->tabText(page) + ": '" + row + "'"));
            ++quoted;
        }
    }
    // If the book's wording changed and the pattern found nothing, the loop would pass unnoticed.
    // This bound prevents that.
    QVERIFY(quoted >= 5);
}

void BooksTest::bandWidthIsReadOffThePicture_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("image");
    QTest::newRow("spherical aberration") << "Spherical Aberration"
                                          << "Image1";
    QTest::newRow("turned edge") << "Turned Edge"
                                 << "Image3";
}

// The band width a worked reading enters is the one its picture shows: the
// two long upright lines mark the middles of bands 0 and 1, and the rim is
// the widest thing drawn.
void BooksTest::bandWidthIsReadOffThePicture() {
    QFETCH(QString, caption);
    QFETCH(QString, image);
    const QStringList bandWidth = capturesOf(informationPage(caption), "so enter (0\\.\\d+)\\.");
    QCOMPARE(bandWidth.size(), 1);

    auto* picture = informationBook()->control<platform::Picture>(qPrintable(image));
    // One byte for each pixel, so the scan line can be indexed by x directly.
    const QImage bitmap = picture->pixmap().toImage().convertToFormat(QImage::Format_Grayscale8);
    const auto dark = [&](int x, int y) { return bitmap.constScanLine(y)[x] < 128; };
    // Both start beyond the opposite end, so the first dark pixel sets them both.
    int left = bitmap.width(), right = -1;
    QList<QPair<int, int>> runs; // the longest upright run of dark pixels, and its column
    for (int x = 0; x < bitmap.width(); ++x) {
        int run = 0, longest = 0;
        for (int y = 0; y < bitmap.height(); ++y) {
            // A light pixel ends the run. Two dark pixels, a light one and three dark ones give a
            // longest run of 3.
            run = dark(x, y) ? run + 1 : 0;
            longest = std::max(longest, run);
            if (dark(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // One entry for every column, with the length first because the sort below goes by it.
        runs.append({longest, x});
    }
    // Longest first, so the two upright lines take the first two places. Each must be one pixel
    // wide, since a wider line would fill both places with neighbouring columns.
    std::sort(runs.begin(), runs.end(), std::greater<>());
    // If even the second run is longer than a third of the height, both are drawn lines and not
    // parts of the rim or of a letter. For a bitmap 283 high that means more than 94 pixels.
    QVERIFY(runs[1].first > bitmap.height() / 3);
    // The distance between the band middles as a fraction of the rim's width. Lines at columns 80
    // and 130 and a rim from 10 to 210 give 50 / 200 = 0.25. The sort does not order the columns
    // from left to right, hence the absolute value.
    const double measured = std::abs(runs[0].second - runs[1].second) / double(right - left);
    // Compared as text with two decimals, the precision at which the page tells the reader to
    // enter it.
    QCOMPARE(QString::number(measured, 'f', 2), bandWidth[0]);
}

QTEST_MAIN(BooksTest)
#include "tst_books.moc"
