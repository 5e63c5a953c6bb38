// A measurement's set-up as testers type it: lengths, gratings, wavelengths and conics with their
// units, the checks of a set-up, the main menu's F-number against it, and the measuring tool's
// command line.
#include "core/measuresetup.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace core;

// Drives the parsers, the set-up check, the F-number comparison and the argument parser from
// tables of typed input and expected results. Qt Test calls each function ending in _data to fill
// a table, then runs the function of the same name once per row, which fetches the columns by
// name. Refusals are matched by the entry they name or by a fragment of their text, so the wording
// in the tables is part of what is tested. Rows share no state: set-ups start from a new tenInch()
// or a default MeasureSetup. The macro lets a table column hold a MeasureSetup.
Q_DECLARE_METATYPE(core::MeasureSetup)

namespace {

// A 10-inch f/4 paraboloid (R/D 8) tested with a 100 lines-per-inch grating, inside.
MeasureSetup tenInch() {
    // Only three fields are set: 2032 / 254 gives the R/D of 8, and 25.4 / 100 gives the period of
    // 0.254mm. The side, source, wavelengths, conic and obstruction keep the defaults of
    // MeasureSetup and the offset stays empty, so comparing a parsed command line with this set-up
    // also tests what the parser leaves alone.
    MeasureSetup setup;
    setup.diameter = 254.0;
    setup.radiusOfCurvature = 2032.0;
    setup.gratingPeriod = 0.254;
    return setup;
}

// The code under test takes standard strings while the tables hold Qt ones. toStdString() encodes
// as UTF-8, and the order is kept, which the comparison of photograph lists relies on.
std::vector<std::string> toStrings(const QStringList& list) {
    std::vector<std::string> strings;
    for (const QString& item : list)
        strings.push_back(item.toStdString());
    return strings;
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test needs its slot here, and its
// table needs the same name with _data added. The column names and types in a table must match the
// QFETCH lines of its test.
class MeasureSetupTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void check_data();
    void check();
    void fNumberMismatch_data();
    void fNumberMismatch();
    void arguments_data();
    void arguments();
    void pairArguments_data();
    void pairArguments();
    void refusedArguments_data();
    void refusedArguments();
};

// One table serves four parsers: the first column picks the one to call. Accepted rows give the
// value expected, refused rows a piece of the message.
void MeasureSetupTest::parse_data() {
    QTest::addColumn<QString>("parser");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("millimetres");
    QTest::addColumn<QString>("words"); // empty: the text is read

    // The text goes through fromUtf8 because some units, such as the micro sign and the angstrom
    // letter, lie outside ASCII.
    const auto accepted = [](const char* name, const char* parser, const char* text,
                             double millimetres) {
        QTest::newRow(name) << parser << QString::fromUtf8(text) << millimetres << QString();
    };
    // Takes the text as a QString so that a row can build it, as the one with 300 digits does. The
    // 0.0 only fills the column: parse() does not compare the value of a refused row.
    const auto refused = [](const char* name, const char* parser, const QString& text,
                            const char* words) {
        QTest::newRow(name) << parser << text << 0.0 << QString::fromUtf8(words);
    };

    accepted("millimetres", "length", "254mm", 254.0);
    accepted("space before the unit", "length", "254 mm", 254.0);
    accepted("spaces around", "length", "  254 mm  ", 254.0);
    accepted("centimetres", "length", "25.4cm", 254.0);
    accepted("metres", "length", "0.254m", 254.0);
    accepted("inches", "length", "10in", 254.0);
    accepted("inches spaced, capitals", "length", "10 IN", 254.0);
    accepted("inch mark", "length", "10\"", 254.0);
    // The sign must survive the conversion, -0.3 * 25.4 = -7.62, because a negative length is how
    // an offset inside the centre of curvature is written.
    accepted("negative inches", "length", "-0.3in", -7.62);
    accepted("inch written out", "length", "0.25 inch", 6.35);
    // A single comma counts as the decimal mark, so 0,25 inches is 0.25 * 25.4 = 6.35mm. The
    // refused row with 1,000.5 covers the other side: a comma together with a point is not taken
    // as a thousands separator.
    accepted("inches written out, decimal comma", "length", "0,25 inches", 6.35);
    accepted("exponent", "length", "2.54e2mm", 254.0);
    accepted("spacing in millimetres", "grating", "0.254mm", 0.254);
    accepted("spacing in inches", "grating", "0.01in", 0.254);
    // One line here means one line pair, so the period is 25.4 / 100 = 0.254mm. Counting a dark
    // and a clear line separately would double it to 0.508mm.
    accepted("lines per inch are line pairs", "grating", "100lpi", 0.254);
    accepted("lines per inch spaced", "grating", "100 LPI", 0.254);
    accepted("line pairs per inch", "grating", "50lp/in", 0.508);
    accepted("line pairs per millimetre", "grating", "4lpmm", 0.25);
    // The expected value is 1 / 3.94 written out. QCOMPARE allows doubles a relative difference of
    // about one part in 10^12, so the last digit need not agree.
    accepted("line pairs per millimetre, slash", "grating", "3.94 lp/mm", 0.2538071065989848);
    accepted("nanometres", "wavelength", "550nm", 0.55e-3);
    accepted("micrometres", "wavelength", "0.55um", 0.55e-3);
    // The micro sign and the Greek letter mu look alike but are different characters with
    // different UTF-8 bytes. Keyboards and copied text give either, so each has its own row; do
    // not merge them.
    accepted("micro sign", "wavelength", "0.55µm", 0.55e-3);
    accepted("Greek mu", "wavelength", "0.55μm", 0.55e-3);
    accepted("microns", "wavelength", "0.6328 microns", 0.6328e-3);
    // An angstrom is 1e-7mm: 5500 * 1e-7 = 0.55e-3, the same wavelength as 550nm.
    accepted("angstroms", "wavelength", "5500A", 0.55e-3);
    accepted("angstrom letter", "wavelength", "5893 Å", 0.5893e-3);
    // A conic has no unit, so for these rows the column named millimetres holds the plain
    // constant.
    accepted("conic number", "conic", "-1.2", -1.2);
    accepted("conic, decimal comma", "conic", "-0,5", -0.5);
    accepted("paraboloid", "conic", " Paraboloid ", -1.0);
    accepted("sphere", "conic", "sphere", 0.0);

    refused("nothing", "length", "", "Nothing is entered");
    refused("spaces only", "length", "   ", "Nothing is entered");
    refused("bare number", "length", "254", "'254' has a unit missing");
    refused("unit only", "length", "mm", "'mm' has no number");
    refused("unknown unit", "length", "254ft", "has an unknown unit, 'ft'");
    // Each parser has its own set of units: lpi is good for a grating but unknown to a length, as
    // mm is good for a length but unknown to a wavelength.
    refused("a grating's unit is no length", "length", "100lpi", "an unknown unit, 'lpi'");
    refused("thousands separator", "length", "1,000.5mm",
            "'1,000.5' is not a valid floating point value");
    refused("two points", "length", "2.5.4mm", "'2.5.4' is not a valid floating point value");
    // 1e999 is already beyond the largest double, about 1.8e308, so reading the number fails
    // before any unit is applied.
    refused("number overflows", "length", "1e999mm", "Floating point overflow");
    // Here the number itself fits a double, but 1e308 * 25.4 does not. The result of the
    // conversion has to be tested too, and the message quotes the whole entry.
    refused("millimetres overflow", "length", "1e308in", "'1e308in' is out of range");
    // Three hundred nines still fit a double, so only the unit is at fault. The expected words
    // show an ellipsis just before the closing quotation mark: a long entry is cut to keep the
    // message readable.
    refused("long text quoted short", "length", QString(300, QLatin1Char('9')) + "ft",
            "999\u2026' has an unknown unit");
    refused("bare grating", "grating", "100", "'100' has a unit missing");
    refused("lines are no unit", "grating", "100 lines", "an unknown unit, 'lines'");
    // Zero line pairs would mean dividing by zero, and a negative count would give a negative
    // period; both get the same refusal.
    refused("no line pairs", "grating", "0lpi", "has no period");
    refused("negative line pairs", "grating", "-100lpi", "has no period");
    // 1e-320 is a tiny but non-zero double, so it passes as a count above zero. The period, 25.4 /
    // 1e-320, then overflows.
    refused("period overflows", "grating", "1e-320lpi", "is out of range");
    // The wavelength parser itself insists on a unit. The command line is more lenient:
    // arguments_data() has a row where a bare 589 is read as nanometres.
    refused("bare wavelength", "wavelength", "550", "'550' has a unit missing");
    refused("wavelength in millimetres", "wavelength", "0.00055mm", "an unknown unit, 'mm'");
    refused("conic word", "conic", "flat", "'flat' is not a conic");
    refused("conic blank", "conic", "", "'' is not a conic");
}

void MeasureSetupTest::parse() {
    QFETCH(QString, parser);
    QFETCH(QString, text);
    QFETCH(double, millimetres);
    QFETCH(QString, words);

    // The view does not own its characters, so the bytes need a named variable that lives until
    // the parser has returned. A view of the temporary from toUtf8() would dangle.
    const QByteArray typed = text.toUtf8();
    const std::string_view view(typed.constData(), typed.size());
    Parsed parsed;
    QString example; // every refusal shows how to write it
    if (parser == "length") {
        parsed = parseLength(view);
        example = "such as 254mm or 10in.";
    } else if (parser == "grating") {
        parsed = parseGrating(view);
        example = "such as 100lpi, 3.94lpmm or 0.254mm.";
    } else if (parser == "wavelength") {
        parsed = parseWavelength(view);
        example = "such as 550nm or 0.55um.";
    } else {
        // Handles the conic rows and any parser name not matched above, so a new parser needs its
        // own branch before this one.
        parsed = parseConic(view);
        example = "such as -1, paraboloid or sphere.";
    }

    const QString error = QString::fromStdString(parsed.error);
    if (words.isEmpty()) {
        // Compared before the value, so that an unexpected refusal shows its message in the test
        // output instead of a puzzling number.
        QCOMPARE(error, QString());
        QCOMPARE(parsed.value, millimetres);
    } else {
        QVERIFY2(error.contains(words), qPrintable(error));
        // The example must close the message, not just occur in it, so text added after it fails
        // the refused rows of that parser.
        QVERIFY2(error.endsWith(example), qPrintable(error));
    }
}

// Each row is the ten-inch set-up with one thing changed, except where the order of the checks is
// the subject. The accepted rows sit on or just inside a limit and the refused ones on or just
// past it, which fixes whether the limit itself is allowed.
void MeasureSetupTest::check_data() {
    QTest::addColumn<MeasureSetup>("setup");
    QTest::addColumn<int>("entry"); // a SetupEntry, -1 where the set-up is accepted
    QTest::addColumn<QString>("words");

    // The change is applied to a new copy of the ten-inch set-up, so no row sees the edits of
    // another. The auto parameter lets each row pass its own lambda.
    const auto row = [](const char* name, auto change, int entry, const char* words) {
        MeasureSetup setup = tenInch();
        change(setup);
        QTest::newRow(name) << setup << entry << QString::fromUtf8(words);
    };
    const auto accepted = [&](const char* name, auto change) { row(name, change, -1, ""); };
    const auto refused = [&](const char* name, auto change, SetupEntry entry, const char* words) {
        row(name, change, static_cast<int>(entry), words);
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();

    accepted("ten-inch f/4", [](MeasureSetup&) {});
    accepted("R just above D", [](MeasureSetup& s) { s.radiusOfCurvature = 254.1; });
    // A tenth of 2032 is 203.2, and the limit itself is allowed on both sides of the centre. The
    // refused rows use 203.3 and -203.3.
    accepted("offset a tenth of R inside", [](MeasureSetup& s) { s.offset = -203.2; });
    accepted("offset a tenth of R outside", [](MeasureSetup& s) { s.offset = 203.2; });
    accepted("obstruction just below D", [](MeasureSetup& s) { s.obstruction = 253.9; });
    // Both ends of the range from 300nm to 1100nm are allowed. Wavelengths are held in
    // millimetres, so 300nm is 0.3e-3.
    accepted("shortest wavelength", [](MeasureSetup& s) { s.testWavelength = 0.3e-3; });
    accepted("longest wavelength", [](MeasureSetup& s) { s.reportWavelength = 1.1e-3; });
    accepted("hyperboloid", [](MeasureSetup& s) { s.targetConic = -3.0; });

    refused(
        "diameter zero", [](MeasureSetup& s) { s.diameter = 0.0; }, SetupEntry::Diameter,
        "The diameter, 0mm, is not above zero");
    refused(
        "diameter negative", [](MeasureSetup& s) { s.diameter = -254.0; }, SetupEntry::Diameter,
        "The diameter, -254mm");
    // Comparisons with NaN are false, so a check written as "zero or less" would let it through.
    // This row keeps the check in a form that refuses it.
    refused(
        "diameter not a number", [&](MeasureSetup& s) { s.diameter = nan; }, SetupEntry::Diameter,
        "The diameter");
    // R/D must be strictly above 1, so 254 / 254 is refused. The suggested radius is eight times
    // the diameter entered: 8 * 254 = 2032.
    refused(
        "R equal to D", [](MeasureSetup& s) { s.radiusOfCurvature = 254.0; },
        SetupEntry::RadiusOfCurvature,
        "The radius of curvature, 254mm, is not above the diameter, 254mm: R/D must be above "
        "1, such as a radius of curvature of 2032mm");
    // The set-up stores the radius even when a focal length was typed: 200 is twice the 100mm
    // entered. The flag changes only the wording, which then speaks in focal lengths and suggests
    // 1016mm, half of 2032.
    refused(
        "focal length below the diameter",
        [](MeasureSetup& s) {
            s.radiusOfCurvature = 200.0;
            s.enteredAsFocalLength = true;
        },
        SetupEntry::RadiusOfCurvature,
        "(twice the focal length entered, 100mm), is not above the diameter, 254mm: R/D must be "
        "above 1, such as a focal length of 1016mm");
    refused(
        "grating zero", [](MeasureSetup& s) { s.gratingPeriod = 0.0; }, SetupEntry::GratingPeriod,
        "The grating's line-pair period, 0mm, is not above zero");
    refused(
        "grating negative", [](MeasureSetup& s) { s.gratingPeriod = -0.254; },
        SetupEntry::GratingPeriod, "The grating's line-pair period, -0.254mm");
    refused(
        "offset beyond a tenth of R outside", [](MeasureSetup& s) { s.offset = 203.3; },
        SetupEntry::Offset,
        "The grating's offset, 203.3mm, lies beyond a tenth of the radius of curvature "
        "(203.2mm)");
    refused(
        "offset beyond a tenth of R inside", [](MeasureSetup& s) { s.offset = -203.3; },
        SetupEntry::Offset, "The grating's offset, -203.3mm, lies beyond");
    refused(
        "obstruction as wide as the mirror", [](MeasureSetup& s) { s.obstruction = 254.0; },
        SetupEntry::Obstruction,
        "The central obstruction, 254mm, is not smaller than the diameter, 254mm");
    refused(
        "obstruction negative", [](MeasureSetup& s) { s.obstruction = -1.0; },
        SetupEntry::Obstruction, "The central obstruction, -1mm, is below zero");
    refused(
        "test wavelength too short", [](MeasureSetup& s) { s.testWavelength = 0.299e-3; },
        SetupEntry::TestWavelength, "The test wavelength, 299nm, lies outside 300nm to 1100nm");
    refused(
        "test wavelength too long", [](MeasureSetup& s) { s.testWavelength = 1.101e-3; },
        SetupEntry::TestWavelength, "The test wavelength, 1101nm");
    refused(
        "reporting wavelength too long", [](MeasureSetup& s) { s.reportWavelength = 1.2e-3; },
        SetupEntry::ReportWavelength, "The reporting wavelength, 1200nm, lies outside");
    refused(
        "conic not a number", [&](MeasureSetup& s) { s.targetConic = nan; },
        SetupEntry::TargetConic, "The target conic is not a number");
    refused(
        "conic infinite", [&](MeasureSetup& s) { s.targetConic = infinity; },
        SetupEntry::TargetConic, "The target conic is not a number");
    // The grating is spoiled first in the code, yet the diameter is expected: the order of the
    // checks decides which fault is reported, not the order of the changes.
    refused(
        "the first entry at fault is named",
        [](MeasureSetup& s) {
            s.gratingPeriod = 0.0;
            s.diameter = 0.0;
        },
        SetupEntry::Diameter, "The diameter");
}

void MeasureSetupTest::check() {
    QFETCH(MeasureSetup, setup);
    QFETCH(int, entry);
    QFETCH(QString, words);

    // The qualifier is needed: inside this class a plain check would find the test slot of the
    // same name, which takes no arguments.
    const auto fault = core::check(setup);
    if (entry < 0) {
        QVERIFY2(!fault, fault ? fault->reason.c_str() : "");
        return;
    }
    // A failed QVERIFY returns from the function, so the lines below can rely on a fault being
    // present.
    QVERIFY(fault);
    QCOMPARE(static_cast<int>(fault->entry), entry);
    const QString reason = QString::fromStdString(fault->reason);
    QVERIFY2(reason.contains(words), qPrintable(reason));
    // Applied to each refused row on top of its own words: a refusal must also show an acceptable
    // entry.
    QVERIFY2(reason.contains("such as"), qPrintable(reason));
}

void MeasureSetupTest::fNumberMismatch_data() {
    QTest::addColumn<double>("menuFNumber");
    QTest::addColumn<double>("radiusOfCurvature");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<QString>("words"); // empty: they agree

    QTest::newRow("the same") << 8.0 << 2032.0 << 254.0 << QString();
    QTest::newRow("within 1% above") << 8.07 << 2032.0 << 254.0 << QString();
    QTest::newRow("within 1% below") << 7.93 << 2032.0 << 254.0 << QString();
    QTest::newRow("another mirror")
        << 10.0 << 2032.0 << 254.0
        << "The main menu's F-number 10 differs from this set-up's R/D of 8.0.";
    QTest::newRow("over 1% above")
        << 8.09 << 2032.0 << 254.0
        << "The main menu's F-number 8.09 differs from this set-up's R/D of 8.0.";
    QTest::newRow("over 1% below")
        << 7.91 << 2032.0 << 254.0
        << "The main menu's F-number 7.91 differs from this set-up's R/D of 8.0.";
    // 4.049 would show as 4.0 with one decimal, the main menu's own number.
    QTest::newRow("two decimals where one shows the menu's")
        << 4.0 << 809.8 << 200.0
        << "The main menu's F-number 4 differs from this set-up's R/D of 4.05.";
}

void MeasureSetupTest::fNumberMismatch() {
    QFETCH(double, menuFNumber);
    QFETCH(double, radiusOfCurvature);
    QFETCH(double, diameter);
    QFETCH(QString, words);

    // Only the radius and the diameter are filled in, since the comparison is about their ratio.
    // The other fields keep their defaults.
    MeasureSetup setup;
    setup.radiusOfCurvature = radiusOfCurvature;
    setup.diameter = diameter;
    const auto mismatch = core::fNumberMismatch(menuFNumber, setup);
    // The whole sentence is compared, unlike the fragments used elsewhere, because the number of
    // decimals shown is what some rows are about.
    QCOMPARE(mismatch ? QString::fromStdString(*mismatch) : QString(), words);
}

void MeasureSetupTest::arguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<MeasureSetup>("setup");
    QTest::addColumn<bool>("json");
    QTest::addColumn<QStringList>("photos");

    QTest::newRow("the options needed")
        << QStringList{"--diameter", "254mm",  "--roc",    "2032mm",
                       "--grating",  "100lpi", "--inside", "mirror.jpg"}
        << tenInch() << false << QStringList{"mirror.jpg"};

    // Different units reach the same set-up: 10in is 254mm, and a focal length of 40in is 1016mm,
    // doubled to a radius of 2032mm. No side is given; the negative offset, -0.3in or -7.62mm,
    // places the grating inside.
    MeasureSetup every = tenInch();
    every.enteredAsFocalLength = true;
    every.offset = -7.62;
    every.source = Source::Fixed;
    every.testWavelength = 0.589e-3;
    every.reportWavelength = 0.6328e-3;
    every.targetConic = 0.0;
    every.obstruction = 50.8;
    QTest::newRow("every option") << QStringList{"--json",   "--diameter",
                                                 "10in",     "--focal",
                                                 "40in",     "--grating",
                                                 "0.254mm",  "--offset",
                                                 "-0.3in",   "--source",
                                                 "fixed",    "--wavelength",
                                                 "589nm",    "--report-wavelength",
                                                 "0.6328um", "--target",
                                                 "sphere",   "--obstruction",
                                                 "2in",      "a.jpg",
                                                 "b.png"}
                                  << every << true << QStringList{"a.jpg", "b.png"};

    // The side is given without a distance, so the offset stays empty while inside turns false.
    // The target of -1.2 begins with a dash and must still be taken as a value, not as an option.
    MeasureSetup outside = tenInch();
    outside.inside = false;
    outside.gratingPeriod = 0.25;
    outside.testWavelength = 0.589e-3;
    outside.source = Source::Moving;
    outside.targetConic = -1.2;
    QTest::newRow("outside, bare nanometres, photograph first")
        << QStringList{"mirror.jpg", "--outside", "--wavelength", "589",       "--diameter",
                       "254mm",      "--roc",     "2032mm",       "--grating", "4lpmm",
                       "--source",   "moving",    "--target",     "-1.2"}
        << outside << false << QStringList{"mirror.jpg"};

    // A positive offset alone has to turn inside to false. The two wavelengths are the allowed
    // ends of the range, here reached through the command line.
    MeasureSetup offsetOutside = tenInch();
    offsetOutside.offset = 7.62;
    offsetOutside.inside = false;
    offsetOutside.testWavelength = 1.1e-3;
    offsetOutside.reportWavelength = 0.3e-3;
    QTest::newRow("offset outside, wavelengths at the ends of the range")
        << QStringList{"--diameter",
                       "254mm",
                       "--roc",
                       "2032mm",
                       "--grating",
                       "100lpi",
                       "--offset",
                       "0.3in",
                       "--wavelength",
                       "1100nm",
                       "--report-wavelength",
                       "300nm",
                       "mirror.jpg"}
        << offsetOutside << false << QStringList{"mirror.jpg"};

    // 1.1um and 11000A must both come out as 1.1e-3mm and still pass the upper limit. A conversion
    // that rounded slightly upwards would get an allowed wavelength refused.
    MeasureSetup longest = tenInch();
    longest.testWavelength = 1.1e-3;
    longest.reportWavelength = 1.1e-3;
    QTest::newRow("the longest wavelength in micrometres and angstroms")
        << QStringList{"--diameter", "254mm",     "--roc",        "2032mm", "--grating",
                       "100lpi",     "--inside",  "--wavelength", "1.1um",  "--report-wavelength",
                       "11000A",     "mirror.jpg"}
        << longest << false << QStringList{"mirror.jpg"};

    // A lone -- ends the options: --json after it is a file name, and the json flag is expected to
    // stay false.
    QTest::newRow("after --, photographs whatever they begin with")
        << QStringList{"--diameter", "254mm",    "--roc", "2032mm",   "--grating",
                       "100lpi",     "--inside", "--",    "-odd.jpg", "--json"}
        << tenInch() << false << QStringList{"-odd.jpg", "--json"};
}

void MeasureSetupTest::arguments() {
    QFETCH(QStringList, args);
    QFETCH(MeasureSetup, setup);
    QFETCH(bool, json);
    QFETCH(QStringList, photos);

    const auto parsed = parseMeasureArguments(toStrings(args));
    // On a refusal QFAIL prints the entry and the reason and returns, so std::get below finds the
    // accepted arguments and does not throw.
    if (const auto* fault = std::get_if<ArgumentFault>(&parsed))
        QFAIL(qPrintable(QString::fromStdString(fault->entry + ": " + fault->reason)));
    const MeasureArguments& accepted = std::get<MeasureArguments>(parsed);
    const MeasureSetup& actual = accepted.setup;
    // Compared field by field so that a failure names the field. A field added to MeasureSetup
    // needs a line here, or its parsing goes untested by these rows.
    QCOMPARE(actual.diameter, setup.diameter);
    QCOMPARE(actual.radiusOfCurvature, setup.radiusOfCurvature);
    QCOMPARE(actual.enteredAsFocalLength, setup.enteredAsFocalLength);
    QCOMPARE(actual.gratingPeriod, setup.gratingPeriod);
    // Presence is compared first: an offset missing on one side fails here, before either optional
    // is dereferenced.
    QCOMPARE(actual.offset.has_value(), setup.offset.has_value());
    if (setup.offset)
        QCOMPARE(*actual.offset, *setup.offset);
    QCOMPARE(actual.inside, setup.inside);
    QCOMPARE(actual.source, setup.source);
    QCOMPARE(actual.testWavelength, setup.testWavelength);
    QCOMPARE(actual.reportWavelength, setup.reportWavelength);
    QCOMPARE(actual.targetConic, setup.targetConic);
    QCOMPARE(actual.obstruction, setup.obstruction);
    QCOMPARE(accepted.json, json);
    QCOMPARE(accepted.photos, toStrings(photos));
}

void MeasureSetupTest::pairArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("mirrorTurned");
    // The required options without a photograph, so that the rows can place the file names before
    // or after them.
    const QStringList needed{"--diameter", "254mm",  "--roc",   "2032mm",
                             "--grating",  "100lpi", "--inside"};
    // b.jpg is the value of --second, which leaves a.jpg as the only photograph even though it
    // comes later on the line.
    QTest::newRow("the grating turned")
        << needed + QStringList{"--second", "b.jpg", "a.jpg"} << "a.jpg"
        << "b.jpg" << false;
    // --mirror-turned takes the second photograph as its value, just as --second does, and also
    // sets the flag. No --second is needed beside it.
    QTest::newRow("the mirror turned, the first photograph before it")
        << QStringList{"a.jpg", "--mirror-turned", "b.jpg"} + needed << "a.jpg"
        << "b.jpg" << true;
}

void MeasureSetupTest::pairArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, mirrorTurned);
    const auto parsed = parseMeasureArguments(toStrings(args));
    if (const auto* fault = std::get_if<ArgumentFault>(&parsed))
        QFAIL(qPrintable(QString::fromStdString(fault->entry + ": " + fault->reason)));
    const MeasureArguments& accepted = std::get<MeasureArguments>(parsed);
    // The list must hold the first photograph alone; the second is returned separately and is not
    // added to it.
    QCOMPARE(accepted.photos, toStrings({first}));
    QCOMPARE(QString::fromStdString(accepted.second), second);
    QCOMPARE(accepted.mirrorTurned, mirrorTurned);
}

void MeasureSetupTest::refusedArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("words");

    // The required options are kept as separate pieces, so that a row can leave one out, repeat it
    // or replace it while the rest of the command line stays acceptable.
    const QStringList d{"--diameter", "254mm"};
    const QStringList r{"--roc", "2032mm"};
    const QStringList g{"--grating", "100lpi"};
    const QStringList in{"--inside"};
    const QStringList photo{"mirror.jpg"};
    const QStringList needed = d + r + g + in;
    const auto row = [](const char* name, const QStringList& args, const char* entry,
                        const char* words) { QTest::newRow(name) << args << entry << words; };

    // PHOTO is the entry named when a file name is missing, as there is no option to point to.
    row("no photograph", needed, "PHOTO", "no photograph: name one or more photographs");
    row("unknown option", needed + QStringList{"--diamter", "254mm"} + photo, "--diamter",
        "an unknown option: the options are --json, --diameter, --roc,");
    row("one dash", needed + QStringList{"-v"} + photo, "-v", "an unknown option");
    row("no value at the end", needed + photo + QStringList{"--obstruction"}, "--obstruction",
        "has no value: give the diameter of a central hole or obstruction to leave out, such "
        "as --obstruction 50mm.");
    // The next word is --roc, an option, so it is not swallowed as the diameter. Values such as
    // -0.3in or -1.2 also begin with a dash and are accepted, so a dash alone does not decide
    // this.
    row("no value before an option", QStringList{"--diameter"} + r + g + in + photo, "--diameter",
        "has no value: give the mirror's clear aperture, such as --diameter 254mm.");
    row("an option twice", d + needed + photo, "--diameter", "given twice");
    // The side option is the one reported, whether --offset comes after it, as here, or before it,
    // as in the next row.
    row("offset and inside", needed + QStringList{"--offset", "-0.3in"} + photo, "--inside",
        "given with --offset");
    row("offset and outside", d + r + g + QStringList{"--offset", "-0.3in", "--outside"} + photo,
        "--outside", "given with --offset");
    row("inside and outside", needed + QStringList{"--outside"} + photo, "--outside",
        "given with --inside");
    // With neither an offset nor a side the fault is put on --offset, and the message offers the
    // side options as the other way out.
    row("no side", d + r + g + photo, "--offset",
        "missing: give the grating's offset from the centre of curvature, negative inside, such "
        "as --offset -0.3in. Or give only the side, --inside or --outside.");
    row("radius and focal length", needed + QStringList{"--focal", "1016mm"} + photo, "--focal",
        "given with --roc");
    row("no diameter", r + g + in + photo, "--diameter",
        "missing: give the mirror's clear aperture, such as --diameter 254mm.");
    row("no radius", d + g + in + photo, "--roc",
        "missing: give the radius of curvature, such as --roc 2032mm. Or give the focal length, "
        "such as --focal 1016mm.");
    row("no grating", d + r + in + photo, "--grating",
        "missing: give the grating, such as --grating 100lpi.");
    row("bare diameter", QStringList{"--diameter", "254"} + r + g + in + photo, "--diameter",
        "'254' has a unit missing");
    row("grating in lines", d + r + QStringList{"--grating", "100 lines"} + in + photo, "--grating",
        "an unknown unit, 'lines'");
    row("source neither", needed + QStringList{"--source", "sideways"} + photo, "--source",
        "'sideways' is neither moving nor fixed");
    row("conic not a number", needed + QStringList{"--target", "flat"} + photo, "--target",
        "'flat' is not a conic");
    row("wavelength in millimetres", needed + QStringList{"--wavelength", "0.00055mm"} + photo,
        "--wavelength", "an unknown unit, 'mm'");
    // The bare 200 is read as 200nm and so gets as far as the range check. Its message shows the
    // unit that was assumed.
    row("bare wavelength out of range", needed + QStringList{"--wavelength", "200"} + photo,
        "--wavelength", "The test wavelength, 200nm, lies outside");
    row("reporting wavelength out of range",
        needed + QStringList{"--report-wavelength", "1200nm"} + photo, "--report-wavelength",
        "The reporting wavelength, 1200nm");
    // 10in is 254mm, above the 203.2mm allowed for this radius. Faults found by the set-up check
    // are reported under the option that was typed.
    row("offset beyond a tenth of R", d + r + g + QStringList{"--offset", "10in"} + photo,
        "--offset", "lies beyond a tenth of the radius of curvature");
    // The fault concerns the radius, 2 * 100 = 200mm against a diameter of 254mm, but --focal must
    // be named because --roc was not typed.
    row("focal length below the diameter", d + QStringList{"--focal", "100mm"} + g + in + photo,
        "--focal", "twice the focal length entered, 100mm");
    row("obstruction as wide as the mirror", needed + QStringList{"--obstruction", "10in"} + photo,
        "--obstruction", "is not smaller than the diameter");
    row("diameter zero", QStringList{"--diameter", "0mm"} + r + g + in + photo, "--diameter",
        "The diameter, 0mm, is not above zero");
    // A pair is made of exactly one photograph and its second, so a.jpg and c.jpg together are
    // refused.
    row("a second photograph with two first ones",
        needed + QStringList{"--second", "b.jpg", "a.jpg", "c.jpg"}, "--second",
        "given with 2 photographs: name one PHOTO");
    // The file given to --mirror-turned does not count as the first photograph.
    row("a second photograph alone", needed + QStringList{"--mirror-turned", "b.jpg"}, "PHOTO",
        "no photograph");
    row("the grating and the mirror turned",
        needed + QStringList{"--second", "b.jpg", "--mirror-turned", "c.jpg"} + photo,
        "--mirror-turned", "given with --second");
    row("a second photograph without its name", needed + photo + QStringList{"--second"},
        "--second", "has no value: give the second photograph");
}

void MeasureSetupTest::refusedArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, entry);
    QFETCH(QString, words);

    const auto parsed = parseMeasureArguments(toStrings(args));
    const auto* fault = std::get_if<ArgumentFault>(&parsed);
    // get_if gives a null pointer when the arguments were accepted. The check stops the test
    // there, before the pointer is used.
    QVERIFY(fault);
    // The entry is compared exactly, since it tells the user which option to correct; the reason
    // only has to contain the words of the row.
    QCOMPARE(QString::fromStdString(fault->entry), entry);
    const QString reason = QString::fromStdString(fault->reason);
    QVERIFY2(reason.contains(words), qPrintable(reason));
}

// The guiless form creates a QCoreApplication, so the tests run without a display. The moc output
// is included below because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(MeasureSetupTest)
#include "tst_measuresetup.moc"
