// The accuracy page's template and its renderer: how names, tables, figures and claims are
// filled or refused, the numbers file, where the README's summary is written, and the committed
// page and README against their templates and numbers.

#include "claim.h"
#include "format.h"
#include "pagetemplate.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <stdexcept>

using namespace accuracy;

namespace {

// Shared by the render cases. A whole page must show each text, table and figure in here, so one
// more of them needs a place in kTail and kTailFilled too. Numbers may go unshown.
PageValues fixture() {
    PageValues v;
    // The rows count on these values: m prints as 0.64 or 0.6, s as 29%, tiny rounds to zero from
    // below, and the two pairs shares give a pattern one larger and one smaller match.
    v.numbers = {{QStringLiteral("m"), 0.64},
                 {QStringLiteral("s"), 0.294},
                 {QStringLiteral("n"), 1696.0},
                 {QStringLiteral("tiny"), -0.0004},
                 {QStringLiteral("pairs.3.share"), 0.26},
                 {QStringLiteral("pairs.8.share"), 0.22}};
    v.texts = {{QStringLiteral("problems"), QStringLiteral("no turn to see (3)")}};
    v.tables = {{QStringLiteral("short"), {QStringLiteral("| a |"), QStringLiteral("|---|")}}};
    v.figures = {{QStringLiteral("examples"), QStringLiteral("accuracy/examples.png")}};
    return v;
}

// Every fixture's text, table and figure must be on the page; the cases put them at the end.
const QString kTail = QStringLiteral("{table:short}\n{problems}\n![x]({figure:examples})\n");
// What kTail turns into with the fixture's values; a table's strings come out as one line each.
// Change it together with kTail and fixture().
const QString kTailFilled =
    QStringLiteral("| a |\n|---|\nno turn to see (3)\n![x](accuracy/examples.png)\n");

// A file that cannot be opened reads as empty, so the tests below see it as differing or unmatched
// text and not as an error of its own.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Empty where `filled` is `committed`; else the first line that differs, rather than two whole
// documents.
QString firstDifference(const QString& filled, const QString& committed) {
    // Without this early return, equal texts would run the loop to the end and be reported as
    // differing one line past it.
    if (filled == committed)
        return {};
    const QStringList ours = filled.split(QLatin1Char('\n')),
                      theirs = committed.split(QLatin1Char('\n'));
    qsizetype i = 0;
    while (i < ours.size() && i < theirs.size() && ours[i] == theirs[i])
        ++i;
    // value() gives an empty string past the end of the shorter text, where an index would be out
    // of range. The two lines go in through one arg() call, so a "%3" inside the first is not
    // taken for a placeholder.
    return QStringLiteral("from line %1:\n  filled:    %2\n  committed: %3")
        .arg(i + 1)
        .arg(ours.value(i), theirs.value(i));
}

// Taken from the constants the code under test uses, so the README cases follow when the marker
// lines change.
const QString kBegin = QLatin1String(kSummaryBegin), kEnd = QLatin1String(kSummaryEnd);

} // namespace

// Qt Test runs each slot that has a _data partner once per row of it. The render, numbers file and
// summary cases work on text in memory; the last three tests read files whose paths come in as
// KESTROVA_ macros, so they also fail when those files fall out of step with each other.
class AccuracyPageTest : public QObject {
    Q_OBJECT
private slots:
    void fillsThePage_data();
    void fillsThePage();
    void refusesThePage_data();
    void refusesThePage();
    void numbersReadBackExactly();
    void refusesAMalformedNumbersFile_data();
    void refusesAMalformedNumbersFile();
    void partShowsOnlyWhatItNames();
    void placesTheSummary_data();
    void placesTheSummary();
    void committedPageIsItsTemplateFilled();
    void committedReadmeHoldsItsSummaryFilled();
    void checkWindowHelpQuotesTheStudy_data();
    void checkWindowHelpQuotesTheStudy();
};

// Both columns leave out the tail, which the test adds to the template and, filled, to the page.
void AccuracyPageTest::fillsThePage_data() {
    QTest::addColumn<QString>("pageTemplate");
    QTest::addColumn<QString>("page");
    // The format after the bar is a count of decimals or "%": 0.294 becomes 29%. A value that
    // rounds to zero loses its sign, so -0.0004 at three decimals is 0.000 and not -0.000.
    QTest::newRow("numbers in their formats")
        << "Median {m|2} ({m|1}), {s|%} within; {n|0} cases; {tiny|3}.\n"
        << "Median 0.64 (0.6), 29% within; 1696 cases; 0.000.\n";
    // Only the opening brace is doubled; a closing one without a partner stands for itself.
    QTest::newRow("a brace") << "a {{literal} brace\n"
                             << "a {literal} brace\n";
    // Note and claim lines go together with their line breaks, while the blank line after the
    // claim stays, so the paragraphs remain apart.
    QTest::newRow("notes and claims left out")
        << "%% a note to the author\nEdges come out low: {m|2}.\n"
           "%claim \"come out low\": {m} < 0.8\n\nNext.\n"
        << "Edges come out low: 0.64.\n\nNext.\n";
    // With the fixture this is 0.5 < 0.64 <= max(0.294, 1) - 0.3 = 0.7, which holds. The blank
    // line between the sentence and its claim stays on the page.
    QTest::newRow("a claim below a blank line, chained, with arithmetic")
        << "Between a half and seven tenths.\n\n"
           "%claim \"Between a half\": 0.5 < {m} <= max({s}, 1) - 0.3\n"
        << "Between a half and seven tenths.\n\n";
    // The star matches both pairs.3.share (0.26) and pairs.8.share (0.22). Exact equality works
    // here because max() hands back one of the stored values unchanged.
    QTest::newRow("a claim over every number a pattern matches")
        << "Three is best.\n%claim \"Three is best\": {pairs.3.share} == max({pairs.*.share})\n"
        << "Three is best.\n";
    QTest::newRow("a claim on a text")
        << "Only one reason.\n%claim \"one reason\": {problems} == \"no turn to see (3)\"\n"
        << "Only one reason.\n";
}

void AccuracyPageTest::fillsThePage() {
    QFETCH(QString, pageTemplate);
    QFETCH(QString, page);
    // The tail keeps the fixture's text, table and figure on the page; without it each row would
    // also collect errors for leaving them out.
    const Rendering r = render(pageTemplate + kTail, fixture());
    QCOMPARE(r.errors, QStringList());
    QCOMPARE(r.page, page + kTailFilled);
}

// Each row has one mistake, and its message lists parts that must all occur in the one error it
// causes. Rows end in kTail so that nothing left off the page adds a second error.
void AccuracyPageTest::refusesThePage_data() {
    QTest::addColumn<QString>("pageTemplate");
    QTest::addColumn<QStringList>("message");
    QTest::newRow("unknown name") << "Text.\nSee {edge.nothing|2}.\n" + kTail
                                  << QStringList{"template:2:", "no number or text named "
                                                                "\"edge.nothing\""};
    QTest::newRow("missing table")
        << "{table:nothing}\n" + kTail << QStringList{"template:1:", "no table named \"nothing\""};
    QTest::newRow("unknown figure")
        << "![y]({figure:nothing})\n" + kTail << QStringList{"no figure named \"nothing\""};
    // The message has to offer both ways of writing the number, with decimals and as a per cent.
    QTest::newRow("number without format") << "{m}\n" + kTail << QStringList{"{m|2}", "{m|%}"};
    QTest::newRow("text with a format")
        << "{problems|2}\n" + kTail << QStringList{"\"problems\" is a text"};
    QTest::newRow("table inside a sentence")
        << "See {table:short}.\n" + kTail << QStringList{"on a line of its own"};
    QTest::newRow("unclosed brace") << "{m|2\n" + kTail << QStringList{"template:1:", "\"{{\""};
    // The tail is spelt out here without its table line, so that the table alone is left off.
    QTest::newRow("table left off the page") << "{problems}\n![x]({figure:examples})\n"
                                             << QStringList{"table \"short\" is not on the page"};
    // 0.64 < 0.5 is false. The error carries the claim's line, the value used and the sentence as
    // the template has it, unfilled; the closing quote after "{m|2}." shows that the sentence ends
    // there and "Next sentence." is not part of it.
    QTest::newRow("failing claim")
        << "Curved edges come out low: {m|2}. Next sentence.\n"
           "%claim \"come out low\": {m} < 0.5\n" +
               kTail
        << QStringList{"template:2:", "no longer support \"come out low\"", "m = 0.64",
                       "The sentence: \"Curved edges come out low: {m|2}.\""};
    // 0 < 0.64 holds but 0.64 < 0.294 does not, and one failing link fails the whole chain. The
    // values of all names in it are listed.
    QTest::newRow("one failing comparison of a chain")
        << "Low.\n%claim \"Low\": 0 < {m} < {s}\n" + kTail
        << QStringList{"\"Low\"", "m = 0.64, s = 0.294"};
    // 0.22 is not the maximum of 0.26 and 0.22. The claim reaches pairs.3.share only through the
    // star, yet the message must show it, since that is the number that beats it.
    QTest::newRow("failing claim over a pattern")
        << "Eight is best.\n%claim \"Eight is best\": {pairs.8.share} == max({pairs.*.share})\n" +
               kTail
        << QStringList{"no longer support \"Eight is best\"", "pairs.3.share = 0.26"};
    // A pattern without a match is an error of its own, so a claim cannot pass or fail on a
    // maximum of nothing.
    QTest::newRow("pattern matching nothing")
        << "Low.\n%claim \"Low\": {m} < max({edge.*.median})\n" + kTail
        << QStringList{"no number matches \"edge.*.median\""};
    // The comparison itself holds (0.64 < 0.8); the refusal is for the wording alone. It names the
    // claim's line, 2, and the sentence's, 1.
    QTest::newRow("claim whose words are not in the sentence")
        << "Edges come out well.\n%claim \"come out low\": {m} < 0.8\n" + kTail
        << QStringList{"template:2:", "\"come out low\" is not used", "line 1"};
    QTest::newRow("claim without a sentence")
        << "%claim \"low\": {m} < 0.8\n" + kTail << QStringList{"has no sentence above it"};
    QTest::newRow("claim without a comparison")
        << "Low.\n%claim \"Low\": {m} + 1\n" + kTail << QStringList{"no comparison"};
    QTest::newRow("claim on an unknown name")
        << "Low.\n%claim \"Low\": {nope} < 1\n" + kTail
        << QStringList{"cannot be checked", "no number or text is named \"nope\""};
    QTest::newRow("text ordered against a number")
        << "Low.\n%claim \"Low\": {problems} < 1\n" + kTail
        << QStringList{"a text can only be compared with a text"};
    // A misspelt keyword must be an error: if the line were dropped like a note, its claim would
    // go unchecked without a word.
    QTest::newRow("misspelt claim")
        << "Low.\n%clam \"Low\": {m} < 1\n" + kTail << QStringList{"template:2:", "(\"%claim\")"};
}

void AccuracyPageTest::refusesThePage() {
    QFETCH(QString, pageTemplate);
    QFETCH(QStringList, message);
    const Rendering r = render(pageTemplate, fixture());
    // Exactly one error, so a mistake may not set off follow-on messages. The check also leaves
    // the test before errors[0] is read from an empty list.
    QCOMPARE(r.errors.size(), 1);
    for (const QString& part : message)
        QVERIFY2(r.errors[0].contains(part), qPrintable(r.errors[0]));
}

// Writes values to JSON, reads them back and writes them again. The added numbers need all their
// digits: 0.1 + 0.2 is not the double 0.3, and 0.004999999999999999 would turn into 0.005 if it
// were written shorter.
void AccuracyPageTest::numbersReadBackExactly() {
    PageValues v = fixture();
    v.numbers[QStringLiteral("third")] = 1.0 / 3.0;
    v.numbers[QStringLiteral("sum")] = 0.1 + 0.2;
    v.numbers[QStringLiteral("small")] = 0.004999999999999999;
    // Quotes must be escaped in JSON, and the signs outside ASCII must survive the encoding.
    v.texts[QStringLiteral("quoted")] = QStringLiteral("\"fold\" (12); ± 20% r⁶");
    const QByteArray json = toJson(v);
    const PageValues back = fromJson(json);
    // Comparing whole containers compares their doubles with ==. QCOMPARE on two single doubles
    // would let a small relative difference pass.
    QCOMPARE(back.numbers, v.numbers);
    QCOMPARE(back.texts, v.texts);
    QCOMPARE(back.tables, v.tables);
    QCOMPARE(back.figures, v.figures);
    // The same values must give the same bytes, so writing an unchanged study again leaves its
    // file as it was.
    QCOMPARE(toJson(back), json);
}

void AccuracyPageTest::refusesAMalformedNumbersFile_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not JSON") << QByteArray("numbers = 1");
    // The figures section is absent here; a section with nothing in it still has to be written as
    // an empty one.
    QTest::newRow("a section missing")
        << QByteArray(R"({"numbers": {}, "texts": {}, "tables": {}})");
    QTest::newRow("a number as text")
        << QByteArray(R"({"numbers": {"m": "0.64"}, "texts": {}, "tables": {}, "figures": {}})");
    // A table is a list of lines, so a single string is refused even when the table has one line.
    QTest::newRow("a table as one text")
        << QByteArray(R"({"numbers": {}, "texts": {}, "tables": {"t": "| a |"}, "figures": {}})");
}

void AccuracyPageTest::refusesAMalformedNumbersFile() {
    QFETCH(QByteArray, json);
    // The type matters: the tests on the committed files catch std::exception, which covers this
    // one, and turn it into a failure with its text.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, fromJson(json));
}

void AccuracyPageTest::partShowsOnlyWhatItNames() {
    // The README's summary names a few numbers; the whole page must show every text, table
    // and figure the study publishes.
    const Rendering part = render(QStringLiteral("Median {m|2}.\n"), fixture(),
                                  QStringLiteral("summary"), Shows::Part);
    QCOMPARE(part.errors, QStringList());
    QCOMPARE(part.page, QStringLiteral("Median 0.64.\n"));
    // The same template taken as a whole page gives three errors, one each for the fixture's text,
    // table and figure. The numbers it leaves out, such as s and n, give none.
    QCOMPARE(render(QStringLiteral("Median {m|2}.\n"), fixture()).errors.size(), 3);
}

void AccuracyPageTest::placesTheSummary_data() {
    QTest::addColumn<QString>("readme");
    QTest::addColumn<QString>("written"); // the README with the summary "New.", or empty: refused
    // Two old lines stand between the markers, so the new summary must replace all that is there
    // and not just one line.
    const QString around = "# Title\n\n" + kBegin + "\nOld,\nstale.\n" + kEnd + "\n\nAfter.\n";
    QTest::newRow("between its lines")
        << around << "# Title\n\n" + kBegin + "\nNew.\n" + kEnd + "\n\nAfter.\n";
    // The README ends right after the last marker, without a line break, and must not gain one.
    QTest::newRow("nothing between them yet") << kBegin + "\n" + kEnd << kBegin + "\nNew.\n" + kEnd;
    QTest::newRow("no last line") << "# Title\n" + kBegin + "\nOld.\n" << QString();
    QTest::newRow("in the wrong order") << kEnd + "\nOld.\n" + kBegin + "\n" << QString();
    // With two pairs of markers there is no telling which one is meant, so neither is written.
    QTest::newRow("twice") << around + around << QString();
    QTest::newRow("not on a line of its own") << "Text " + kBegin + "\nOld.\n" + kEnd + "\n"
                                              << QString();
}

void AccuracyPageTest::placesTheSummary() {
    QFETCH(QString, readme);
    QFETCH(QString, written);
    if (written.isEmpty()) {
        // Writing and reading must refuse the same READMEs. The return below is needed, as the
        // calls after it would throw on these rows.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, withSummary(readme, QStringLiteral("New.")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, summaryOf(readme));
        return;
    }
    QCOMPARE(withSummary(readme, QStringLiteral("New.")), written);
    // A summary with or without its final line break gives the same README, and summaryOf() reads
    // it back with one either way.
    QCOMPARE(withSummary(readme, QStringLiteral("New.\n")), written);
    QCOMPARE(summaryOf(written), QStringLiteral("New.\n"));
}

void AccuracyPageTest::committedPageIsItsTemplateFilled() {
    Rendering r;
    try {
        r = renderFolder(QStringLiteral(KESTROVA_ACCURACY_DOCS));
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    // Errors are checked before the text: a template that was refused says more by its messages
    // than by the first line that differs.
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join(QLatin1Char('\n'))));
    const QString committed = QString::fromUtf8(
        readFile(QDir(QStringLiteral(KESTROVA_ACCURACY_DOCS)).filePath(QLatin1String(kPage))));
    if (const QString difference = firstDifference(r.page, committed); !difference.isEmpty())
        QFAIL(qPrintable(QStringLiteral("docs/accuracy.md differs from its template filled, %1\n"
                                        "Run the target accuracy_page to write it again.")
                             .arg(difference)));
}

void AccuracyPageTest::committedReadmeHoldsItsSummaryFilled() {
    // The README's summary of the page is written from the page's numbers and checked by the
    // page's claims, so that it cannot say what the page no longer does.
    const QString readme = QString::fromUtf8(
        readFile(QDir(QStringLiteral(KESTROVA_ACCURACY_DOCS)).filePath(QLatin1String(kReadme))));
    Rendering r;
    QString written;
    try {
        r = renderSummary(QStringLiteral(KESTROVA_ACCURACY_DOCS));
        // The new summary goes into the committed README itself, so everything outside the markers
        // is the same on both sides. Only the summary can differ, and the line reported is the
        // README's own.
        written = withSummary(readme, r.page);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join(QLatin1Char('\n'))));
    if (const QString difference = firstDifference(written, readme); !difference.isEmpty())
        QFAIL(qPrintable(QStringLiteral("README.md's summary of the accuracy page differs from "
                                        "docs/accuracy-summary.md.in filled, %1\nRun the target "
                                        "accuracy_page to write it again.")
                             .arg(difference)));
}

// The words are a regular expression matched against the help, with its literal brackets escaped.
// Each (\d+) pairs with the name at the same place in numbers, so the two must keep the same count
// and order.
void AccuracyPageTest::checkWindowHelpQuotesTheStudy_data() {
    QTest::addColumn<QString>("words");       // of the help, each per cent captured
    QTest::addColumn<QStringList>("numbers"); // the study's numbers those are
    QTest::addColumn<QString>("claim");       // what the words say of the numbers, if anything
    QTest::newRow("inside the kinds")
        << "it was within ± 20% of the truth in (\\d+)% of the study's cases \\(the estimates in "
           "(\\d+)%\\)"
        << QStringList{"matched.inside.within", "matched.inside.roughWithin"}
        << "{matched.inside.within} > {matched.inside.roughWithin}";
    // The words imply a clear drop, so the claim asks for more than 20 points between the two
    // shares and not just any difference.
    QTest::newRow("with the eye's errors")
        << "with the eye's errors the study assumes, in (\\d+)% of them"
        << QStringList{"matched.inside.eyeShare"}
        << "{matched.inside.eyeShare} < {matched.inside.within} - 0.2";
    // Without a claim only the quoted figures are checked.
    QTest::newRow("other edge powers")
        << "turned edges of other powers \\((\\d+)%, the estimates (\\d+)%\\)"
        << QStringList{"matched.otherEdge.within", "matched.otherEdge.roughWithin"} << QString();
    QTest::newRow("Gaussian bumps")
        << "Gaussian hills and hollows \\((\\d+)%, the estimates (\\d+)%\\)"
        << QStringList{"matched.gaussian.within", "matched.gaussian.roughWithin"} << QString();
    // "Hardly more often" is held to a lead of less than 10 points; a share that falls behind the
    // estimate's passes as well.
    QTest::newRow("r⁶ terms, hardly more often")
        << "within ± 20% in (\\d+)% of the cases, hardly more often than the estimate \\((\\d+)%\\)"
        << QStringList{"matched.sixth.within", "matched.sixth.roughWithin"}
        << "{matched.sixth.within} - {matched.sixth.roughWithin} < 0.1";
    // These words quote no figure, so both lists compared are empty and the claim alone does the
    // checking.
    QTest::newRow("r⁶ terms, in waves")
        << "and within ± 0.3 wave of surface less often" << QStringList()
        << "{matched.sixth.withinTolerance} < "
           "{matched.sixth.roughWithinTolerance}";
}

void AccuracyPageTest::checkWindowHelpQuotesTheStudy() {
    // The check window's help tells the tester how far the match is to be trusted, from the
    // study's numbers: what it quotes must be what the study last published, and what it says
    // of them must hold.
    QFETCH(QString, words);
    QFETCH(QStringList, numbers);
    QFETCH(QString, claim);
    // simplified() turns line breaks and runs of spaces into single spaces, so a sentence wrapped
    // over several lines of the help still matches.
    const QString help =
        QString::fromUtf8(readFile(QStringLiteral(KESTROVA_CHECK_HELP))).simplified();
    PageValues values;
    try {
        values = fromJson(readFile(
            QDir(QStringLiteral(KESTROVA_ACCURACY_DOCS)).filePath(QLatin1String(kPageNumbers))));
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    const QRegularExpressionMatch said = QRegularExpression(words).match(help);
    QVERIFY2(said.hasMatch(), qPrintable(words));
    QStringList published;
    for (const QString& name : numbers) {
        // Looked up first so that an unknown name fails with that name; at() would throw instead.
        QVERIFY2(values.numbers.count(name), qPrintable(name));
        published << percent(values.numbers.at(name));
    }
    QStringList quoted;
    // The first captured text is the whole match, so it is skipped. The groups hold digits only,
    // and the sign is added to compare with what percent() returns.
    for (const QString& number : said.capturedTexts().mid(1))
        quoted << number + QLatin1Char('%');
    QCOMPARE(quoted, published);
    if (!claim.isEmpty()) {
        // The same check the page's claims rest on, used here without a template. A claim that
        // cannot be worked out gives an error, one that is false gives its values, and the message
        // joins the two.
        const ClaimCheck check = checkClaim(claim, values);
        QVERIFY2(check.error.isEmpty() && check.holds, qPrintable(check.error + check.values));
    }
}

// Guiless: the tests run on a QCoreApplication and need no display. The moc include below is there
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(AccuracyPageTest)
#include "tst_accuracy_page.moc"
