// The calculation sequence on the texts a user enters, for each estimate:
// which check speaks first, what a result captures, and what each choice means.
#include "core/estimates.h"

#include <QTest>

using namespace core;

// Follows entered texts through calculate to an Outcome: the essential data are checked and
// converted first, then the readings, then impossible readings are refused, and last the formula
// runs. The kind and the text of the outcome show where the sequence stopped. Entries hold cell
// texts and choice indices, while evaluate starts later, from numbers and choice values. The
// metatype declarations let these types stand in the columns of the data table.
Q_DECLARE_METATYPE(const core::Estimate*)
Q_DECLARE_METATYPE(core::Outcome::Kind)
Q_DECLARE_METATYPE(core::Entries)

namespace {

// 0.55 microns, 0.2 mm, F-number 10, grating inside.
const Entries kInside{{"0.55", "0.2", "10"}, {0}};

QString resultLine(const QString& wavefront, const QString& surface) {
    const QString six(6, QLatin1Char(' '));
    return six + wavefront + QString(23, QLatin1Char(' ')) + surface + six;
}

} // namespace

class SequenceTest : public QObject {
    Q_OBJECT
private slots:
    void outcome_data();
    void outcome();
    void resultKeepsWhatItCaptured();
    void choicesGiveTheirValues();
    void numbersSkipTheConversion();
};

void SequenceTest::outcome_data() {
    QTest::addColumn<const Estimate*>("estimate");
    QTest::addColumn<Entries>("essential");
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<Outcome::Kind>("kind");
    QTest::addColumn<QString>("text");

    // Stores the address of the estimate, so it must be an object that outlives the table, as the
    // shared estimates do, not a temporary.
    const auto row = [](const char* name, const Estimate& estimate, const Entries& essential,
                        const Entries& entries, Outcome::Kind kind, const QString& text) {
        QTest::newRow(name) << &estimate << essential << entries << kind << text;
    };
    const auto result = Outcome::Kind::Result;
    const auto warning = Outcome::Kind::Warning;
    const auto error = Outcome::Kind::Error;
    const QString missingEssential = QString::fromLatin1(kEssentialData.missingMessage);
    const QString missingEdge = QString::fromLatin1(kTurnedEdge.form.missingMessage);

    // W is -0.779; its half, -0.3895, is cut to -0.3 and doubled to -0.6.
    row("turned edge", kTurnedEdge, kInside, {{"0.9", "0.3", "0.25"}, {0, 0}}, result,
        resultLine("-0.600", "-0.300"));
    row("spherical aberration", kSphericalAberration, kInside, {{"0.25", "0.2"}, {0}}, result,
        resultLine("-2.200", "-1.100"));
    row("isolated defect", kIsolatedDefect, kInside, {{"0.5", "0.1"}, {0}}, result,
        resultLine("-0.400", "-0.200"));
    row("comma", kTurnedEdge, {{"0,55", "0,2", "10"}, {0}}, {{"0,9", "0,3", "0,25"}, {0, 0}},
        result, resultLine("-0,600", "-0,300"));

    // The essential data are checked and converted before the readings are looked at.
    row("no grid position", kTurnedEdge, {{"0.55", "0.2", "10"}, {-1}},
        {{"0.9", "0.3", "0.25"}, {0, 0}}, warning, missingEssential);
    // The readings are empty too, which would give a warning of its own; the essential message
    // shows which check came first.
    row("essential cell of spaces", kIsolatedDefect, {{"0.55", "   ", "10"}, {0}}, {{}, {}},
        warning, missingEssential);
    row("essential letters before blank readings", kIsolatedDefect, {{"abc", "0.2", "10"}, {0}},
        {{"", ""}, {-1}}, error, "'abc' is not a valid floating point value");

    // Every cell and every choice is needed; an index beyond the items is no choice.
    row("blank reading", kTurnedEdge, kInside, {{"0.9", " ", "0.25"}, {0, 0}}, warning,
        missingEdge);
    row("direction not chosen", kTurnedEdge, kInside, {{"0.9", "0.3", "0.25"}, {0, -1}}, warning,
        missingEdge);
    // The shape has three items, indices 0 to 2, so 3 is the first index past the end.
    row("shape beyond the items", kTurnedEdge, kInside, {{"0.9", "0.3", "0.25"}, {3, 0}}, warning,
        missingEdge);
    row("fewer cells than the form", kTurnedEdge, kInside, {{"0.9", "0.3"}, {0, 0}}, warning,
        missingEdge);
    row("cells converted top to bottom", kTurnedEdge, kInside, {{"0.9", "x", "y"}, {0, 0}}, error,
        "'x' is not a valid floating point value");

    // Refused before the formula runs, else the formula's own faults.
    row("inward turn of a band", kTurnedEdge, kInside, {{"0.9", "-1", "0.25"}, {0, 0}}, warning,
        QString::fromLatin1(kTurnedEdge.impossibleMessage));
    row("outward turn of a band", kTurnedEdge, kInside, {{"0.9", "1", "0.25"}, {0, 1}}, result,
        resultLine("0.800", "0.400"));
    row("bands closing by a span", kSphericalAberration, kInside, {{"0.25", "1.5"}, {0}}, warning,
        QString::fromLatin1(kSphericalAberration.impossibleMessage));
    row("defect as wide as the mirror", kIsolatedDefect, kInside, {{"0.5", "1"}, {1}}, warning,
        QString::fromLatin1(kIsolatedDefect.impossibleMessage));
    // The check passes a negative extent and the formula takes its magnitude: W is -6.82, half is
    // -3.41, cut to -3.4.
    row("negative extent passes", kIsolatedDefect, kInside, {{"0.5", "-1.5"}, {0}}, result,
        resultLine("-6.800", "-3.400"));
    row("F-number 0", kSphericalAberration, {{"0.55", "0.2", "0"}, {1}}, {{"0.25", "0.2"}, {0}},
        error, "Floating point division by zero");
}

void SequenceTest::outcome() {
    QFETCH(const Estimate*, estimate);
    QFETCH(Entries, essential);
    QFETCH(Entries, entries);
    QFETCH(Outcome::Kind, kind);
    QFETCH(QString, text);
    // The separator is taken from the first essential cell, so a row with commas has to write its
    // wavelength with one. Emptiness is tested first because cells[0] needs a cell.
    const bool comma =
        !essential.cells.empty() && essential.cells[0].find(',') != std::string::npos;
    const Outcome outcome = calculate(*estimate, essential, entries, comma ? "," : ".");
    QCOMPARE(QString::fromStdString(outcome.text), text);
    QCOMPARE(outcome.kind, kind);
}

void SequenceTest::resultKeepsWhatItCaptured() {
    const Outcome outcome =
        calculate(kTurnedEdge, {{"0.55", "0.2", "10"}, {1}}, {{"0.9", "0.3", "0.25"}, {2, 0}}, ".");
    QCOMPARE(outcome.kind, Outcome::Kind::Result);
    QCOMPARE(outcome.essential.Wavelength, 0.00055);
    QCOMPARE(outcome.essential.g, 0.2);
    QCOMPARE(outcome.essential.FNO, 10.0);
    QVERIFY(!outcome.essential.IsInside);
    QCOMPARE(outcome.readings.cells, (std::vector<double>{0.9, 0.3, 0.25}));
    // Choices are captured as values, not indices: shape index 2 became 4 and direction index 0
    // became 1.
    QCOMPARE(outcome.readings.choices, (std::vector<double>{4, 1})); // severe curve, inwards
    // W stays uncut, while shown holds the shortened pair. The grating outside makes it positive,
    // and the power 4 halves the 0.779 of power 2.
    QVERIFY(std::fabs(outcome.W - 0.390) < 0.001);
    QCOMPARE(outcome.shown.Wavefront, 2 * outcome.shown.Surface);
}

void SequenceTest::choicesGiveTheirValues() {
    // The turned edge's shape is the power law of the turn; the rest say yes or no.
    QCOMPARE(kTurnedEdge.form.choices[0].symbol, std::string_view("K"));
    QList<double> powers;
    for (const Item& item : kTurnedEdge.form.choices[0].items)
        powers << item.value;
    QCOMPARE(powers, (QList<double>{2, 3, 4}));
    // Every estimate ends its form with a yes-or-no choice, which the rows above rely on when they
    // write index 0 for a true flag.
    for (const Estimate* estimate : estimates()) {
        const Choice& last = estimate->form.choices.back();
        QCOMPARE(last.items.size(), std::size_t(2));
        QCOMPARE(last.items[0].value, 1.0); // the first item sets the flag
        QCOMPARE(last.items[1].value, 0.0);
        QCOMPARE(estimate->form.cells.size(), estimate == &kTurnedEdge ? 3u : 2u);
    }
}

void SequenceTest::numbersSkipTheConversion() {
    const EssentialData inside{.Wavelength = 0.00055, .g = 0.2, .FNO = 10, .IsInside = true};
    // The readings hold choice values here, not indices: 1 is yes, and the 0 in the second call is
    // no. The -1.0 is judged by its magnitude, a closing by a whole span, and so is refused.
    const Outcome refused = evaluate(kSphericalAberration, inside, {{0.25, -1.0}, {1}}, ".");
    QCOMPARE(refused.kind, Outcome::Kind::Warning);
    // W is 1.515; its half, 0.7576, is cut to 0.7 and doubled to 1.4.
    const Outcome shown = evaluate(kSphericalAberration, inside, {{0.25, 0.2}, {0}}, ".");
    QCOMPARE(QString::fromStdString(shown.text), resultLine("1.400", "0.700"));
}

QTEST_GUILESS_MAIN(SequenceTest)
#include "tst_sequence.moc"
