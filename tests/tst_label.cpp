// The screens' label, which lays its text out once, against QLabel: for every
// kind of text the screens show it takes the same size and draws the same
// pixels, and what it leaves to QLabel (wrapped, several lines, right-aligned,
// with a mnemonic, selectable, disabled or taking the focus) comes out as
// QLabel's too.

#include "platform/controls.h"

#include <QApplication>
#include <QtTest>

using platform::Label;

namespace {

// What one label reports and what its parent shows, held by value so that the two label classes
// can be compared after their widgets are destroyed. A default-made one, with a null image, is
// what draw() returns when the window was not exposed in time.
struct Drawn {
    QSize size, sizeHint, minimumSizeHint;
    QImage pixels;
};

// A label set up as the screens set theirs up, on a teal parent, sized to its
// text (an empty box) or placed in `box`, and what its parent then shows.
template <class L>
Drawn draw(const QString& text, int pixelSize, bool bold, int alignment, const QColor& background,
           const QRect& box, bool enabled, bool selectable, bool wrapped, bool focused) {
    // Owns the label made below, which is deleted with it when draw() returns.
    QWidget parent;
    parent.resize(360, 90);
    platform::setBackground(&parent, platform::clTeal);
    auto* label = new L(&parent);
    if (focused)
        label->setFocusPolicy(Qt::StrongFocus);
    label->setFont(platform::screenFont(pixelSize, bold));
    label->setTextFormat(Qt::PlainText);
    label->setMargin(0);
    // A default QColor is invalid; such a row leaves the label without a background set here, on
    // the parent's teal.
    if (background.isValid())
        platform::setBackground(label, background);
    label->setText(text);
    // 0 would pass an alignment with no flags at all, so the call is skipped and the class keeps
    // the alignment it starts with.
    if (alignment)
        label->setAlignment(Qt::Alignment(alignment));
    label->setWordWrap(wrapped);
    if (selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setEnabled(enabled);
    label->move(10, 10);
    // Sizing comes after the text, font, margin and wrapping, because adjustSize() takes its size
    // from the hint those produce. It keeps the position (10, 10) set above, whereas a box
    // replaces both position and size.
    if (box.isNull())
        label->adjustSize();
    else
        label->setGeometry(box);
    if (focused) {
        // Shown and given the focus, as a screen gives it to its first control.
        parent.show();
        label->setFocus();
        if (!QTest::qWaitForWindowExposed(&parent))
            return {};
    }
    // Grabbing the parent rather than the label also compares where the label sits and what
    // surrounds it. grab() renders widgets that were never shown, so only the focused rows need a
    // window on screen.
    return {label->size(), label->sizeHint(), label->minimumSizeHint(), parent.grab().toImage()};
}

} // namespace

class LabelTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with drawsAsQLabel by the _data suffix and runs that test once for each
    // row added here.
    void drawsAsQLabel_data();
    void drawsAsQLabel();
    void followsItsTextAndFont();
};

// Each row streams ten values in the order of the columns, and each must have its column's type,
// which is why the alignments are ints. The four flags that end a row are enabled, selectable,
// wrapped and focused.
void LabelTest::drawsAsQLabel_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("alignment"); // 0: QLabel's own
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QRect>("box"); // empty: sized to the text
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("selectable");
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<bool>("focused");

    const QColor none;
    const QColor white = platform::clWhite;
    const QRect sized;
    const int centre = Qt::AlignCenter;
    const int top = Qt::AlignLeft | Qt::AlignTop;
    const QString sentence = QStringLiteral("Read the information section of this program (with "
                                            "examples) carefully about how to apply it");
    // What the screens show.
    QTest::newRow("11 px") << "Allows quick but rough estimates" << 11 << false << 0 << none
                           << sized << true << false << false << false;
    QTest::newRow("11 px bold") << sentence << 11 << true << 0 << none << sized << true << false
                                << false << false;
    QTest::newRow("13 px bold, spaced letters")
        << "K E S T R O V A S    O F     W A V E     E R R O R S" << 13 << true << 0 << none
        << sized << true << false << false << false;
    QTest::newRow("19 px bold on white, spaces around")
        << " O K " << 19 << true << 0 << white << sized << true << false << false << false;
    QTest::newRow("16 px bold on white") << "  TURNED EDGE  " << 16 << true << 0 << white << sized
                                         << true << false << false << false;
    QTest::newRow("24 px bold") << "W A V E F R O N T" << 24 << true << 0 << none << sized << true
                                << false << false << false;
    QTest::newRow("32 px bold") << "=" << 32 << true << 0 << none << sized << true << false << false
                                << false;
    QTest::newRow("a result") << "-0.600 waves  -0.300 waves" << 13 << false << 0 << white << sized
                              << true << false << false << false;
    QTest::newRow("a single space")
        << " " << 13 << true << 0 << none << sized << true << false << false << false;
    // Placed in a box rather than sized to the text.
    QTest::newRow("box larger, centred")
        << "W A R N I N G" << 16 << true << centre << white << QRect(20, 8, 160, 31) << true
        << false << false << false;
    // In a box 101 px wide, text of an even width leaves an odd number of pixels to share between
    // the two sides, so the rounding of the half pixel has to match QLabel's.
    QTest::newRow("box of odd size, centred")
        << "Edge shape" << 11 << false << centre << white << QRect(20, 8, 101, 20) << true << false
        << false << false;
    QTest::newRow("box larger, top left")
        << "Band width" << 13 << false << top << white << QRect(20, 8, 150, 40) << true << false
        << false << false;
    // An 11 px font in a box 9 px high and 120 px wide, so the text is cut in both directions.
    QTest::newRow("box smaller: clipped")
        << sentence << 11 << false << 0 << white << QRect(20, 8, 120, 9) << true << false << false
        << false;
    QTest::newRow("box smaller, centred: clipped")
        << sentence << 13 << true << centre << none << QRect(5, 8, 200, 10) << true << false
        << false << false;
    // Left to QLabel.
    QTest::newRow("disabled") << "Allows quick but rough estimates" << 11 << false << 0 << none
                              << sized << false << false << false << false;
    QTest::newRow("selectable") << "-0.600 waves" << 13 << false << 0 << white << sized << true
                                << true << false << false;
    QTest::newRow("right-aligned")
        << "Edge shape" << 11 << false << int(Qt::AlignRight | Qt::AlignVCenter) << white
        << QRect(20, 8, 150, 20) << true << false << false << false;
    QTest::newRow("a mnemonic") << "&Help" << 13 << false << 0 << none << sized << true << false
                                << false << false;
    QTest::newRow("two lines") << "first line\nsecond line" << 11 << false << 0 << none << sized
                               << true << false << false << false;
    QTest::newRow("a tab") << "wavelength\t0.55" << 11 << false << 0 << none << sized << true
                           << false << false << false;
    QTest::newRow("wrapped") << sentence << 11 << false << 0 << none << QRect(10, 10, 200, 40)
                             << true << false << true << false;
    QTest::newRow("taking the focus, on white")
        << " O K " << 19 << true << 0 << white << sized << true << false << false << true;
    QTest::newRow("taking the focus, in a box")
        << "W A R N I N G" << 16 << true << centre << white << QRect(20, 8, 160, 31) << true
        << false << false << true;
    QTest::newRow("empty") << "" << 11 << false << 0 << white << sized << true << false << false
                           << false;
}

// Draws the row with QLabel and then with Label in the same process, so no stored picture is
// needed and the fonts and style are the same for both.
void LabelTest::drawsAsQLabel() {
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(int, alignment);
    QFETCH(QColor, background);
    QFETCH(QRect, box);
    QFETCH(bool, enabled);
    QFETCH(bool, selectable);
    QFETCH(bool, wrapped);
    QFETCH(bool, focused);

    const Drawn qt = draw<QLabel>(text, pixelSize, bold, alignment, background, box, enabled,
                                  selectable, wrapped, focused);
    const Drawn ours = draw<Label>(text, pixelSize, bold, alignment, background, box, enabled,
                                   selectable, wrapped, focused);
    // Two failed draws would be equal in all their fields and pass the comparisons below, so null
    // images are ruled out first.
    QVERIFY(!qt.pixels.isNull() && !ours.pixels.isNull());
    // The sizes go before the pixels, since QCOMPARE stops at the first mismatch and a wrong size
    // says more than two differing pictures.
    QCOMPARE(ours.size, qt.size);
    QCOMPARE(ours.sizeHint, qt.sizeHint);
    QCOMPARE(ours.minimumSizeHint, qt.minimumSizeHint);
    QCOMPARE(ours.pixels, qt.pixels);
}

void LabelTest::followsItsTextAndFont() {
    // The layout it keeps is the text's and the font's of the moment.
    QWidget parent;
    // The parent is declared before the labels so that it is destroyed after them; the other way
    // round it would delete children that live on the stack.
    parent.resize(360, 90);
    Label ours(&parent);
    QLabel qt(&parent);
    // The cast gives the list one element type. It also means setText() and setFont(), which are
    // not virtual, are called as QLabel's own, so Label has to notice the changes without
    // overloads of its own.
    for (QLabel* label : {static_cast<QLabel*>(&ours), &qt}) {
        label->setTextFormat(Qt::PlainText);
        label->setFont(platform::screenFont(11));
        label->setText(QStringLiteral("short"));
        label->adjustSize();
    }
    const QSize shortSize = ours.size();
    QCOMPARE(shortSize, qt.size());
    for (QLabel* label : {static_cast<QLabel*>(&ours), &qt}) {
        label->setText(QStringLiteral("a much longer text"));
        label->adjustSize();
    }
    // A layout kept from "short" would leave the width as it was.
    QVERIFY(ours.width() > shortSize.width());
    QCOMPARE(ours.size(), qt.size());
    QCOMPARE(ours.grab().toImage(), qt.grab().toImage());
    // Only the font changes here, from 11 px to 19 px bold, so a layout renewed only for a new
    // text would fail the comparisons below.
    for (QLabel* label : {static_cast<QLabel*>(&ours), &qt}) {
        label->setFont(platform::screenFont(19, true));
        label->adjustSize();
    }
    QCOMPARE(ours.size(), qt.size());
    QCOMPARE(ours.grab().toImage(), qt.grab().toImage());
}

// Creates the QApplication that widgets need before any test runs.
QTEST_MAIN(LabelTest)
#include "tst_label.moc"
