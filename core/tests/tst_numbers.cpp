// The number rules: the text-to-number grammar and its messages, the general
// and fixed formats, and the error box's full stop.
#include "core/errors.h"
#include "core/numbers.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace core;

// Checks how numbers pass between text and double, and when a message gains a closing full stop.
// Qt Test runs a slot once for each row filled by the slot of the same name with _data, and QFETCH
// takes the row's cells by column name, so a column renamed in one must be renamed in the other.
// Expected failures travel through an error column: empty means a value is due, other text is the
// message of the PlatformError that must be thrown. The read-back test writes a number, reads the
// text and writes it again.
class NumbersTest : public QObject {
    Q_OBJECT
private slots:
    void textToFloat_data();
    void textToFloat();
    void formatGeneral_data();
    void formatGeneral();
    void formatFixed_data();
    void formatFixed();
    void readBack_data();
    void readBack();
    void fullStop_data();
    void fullStop();
};

void NumbersTest::textToFloat_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("error"); // empty: the text is a number

    const QString notANumber = QStringLiteral("'%1' is not a valid floating point value");
    const auto accepted = [](const char* name, const char* text, const char* separator,
                             double value) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(separator) << value
                            << QString();
    };
    // The expected message quotes the text as entered, surrounding blanks included. The 0.0 fills
    // the value column and is not compared, since the exception skips that check.
    const auto rejected = [&](const char* name, const char* text, const char* separator) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(separator) << 0.0
                            << notANumber.arg(QString::fromUtf8(text));
    };

    accepted("point", "0.55", ".", 0.55);
    accepted("comma", "0,55", ",", 0.55);
    accepted("spaces around", "  0.55  ", ".", 0.55);
    accepted("plus sign", "+2", ".", 2.0);
    accepted("minus sign", "-0.2", ".", -0.2);
    accepted("no integer digits", ".5", ".", 0.5);
    accepted("no fraction digits", "5.", ".", 5.0);
    accepted("exponent", "1.5E3", ".", 1500.0);
    accepted("small exponent", "25e-2", ".", 0.25);
    accepted("signed exponent", "2E+1", ".", 20.0);
    accepted("comma with exponent", "-1,25e1", ",", -12.5);
    // Underflow gives zero without an error, whereas overflow is reported.
    accepted("too small becomes zero", "1e-400", ".", 0.0);
    accepted("zero with huge exponent", "0e999", ".", 0.0);

    rejected("empty", "", ".");
    rejected("spaces only", "   ", ".");
    rejected("lone separator", ".", ".");
    rejected("letters", "abc", ".");
    rejected("trailing letter", "0.5x", ".");
    // Spaces around a number are trimmed, but a tab on either side makes the text invalid.
    rejected("tab before", "\t0.5", ".");
    rejected("tab after", "0.5\t", ".");
    // The point is no fallback: with a comma as separator, 1.5 is refused just as 1,5 is with a
    // point.
    rejected("other separator under comma", "1.5", ",");
    rejected("other separator under point", "1,5", ".");
    rejected("thousands separator", "1,000.5", ".");
    rejected("hexadecimal", "0x10", ".");
    rejected("infinity", "INF", ".");
    rejected("not a number", "NAN", ".");
    rejected("exponent without digits", "1e", ".");
    rejected("exponent sign without digits", "1e+", ".");
    rejected("two signs", "--1", ".");
    rejected("space inside", "1 5", ".");
    rejected("non-Latin digits", "١٢", ".");
    rejected("sign only", "-", ".");
    // Takes QString where the helper above takes const char*, since a C string would end at the
    // NUL and the long texts are built at run time. The quoted part is given apart because it may
    // be a shortened form of the text.
    const auto rejectedText = [&](const char* name, const QString& text, const QString& quoted) {
        QTest::newRow(name) << text << "." << 0.0 << notANumber.arg(quoted);
    };
    const QString nul = QStringLiteral("1") + QChar(0) + QStringLiteral("2");
    rejectedText("NUL inside", nul, nul);
    const QString x200(200, QLatin1Char('x'));
    rejectedText("200 characters quoted whole", x200, x200);
    // Past 200 characters the message keeps the first 60 and adds an ellipsis: here the y and 59
    // of the x.
    rejectedText("201 characters cut", "y" + x200, "y" + x200.left(59) + QChar(0x2026));
    rejectedText("cell limit cut", QString(32767, QLatin1Char('7')) + "x",
                 QString(60, QLatin1Char('7')) + QChar(0x2026));
    const QString wide(300, QChar(0x00E9)); // two bytes each in UTF-8
    // The cut counts characters, not UTF-8 bytes: the 60 kept here take 120 bytes.
    rejectedText("cut between characters", wide, wide.left(60) + QChar(0x2026));

    QTest::newRow("too large") << "1e400"
                               << "." << 0.0 << "Floating point overflow";
    QTest::newRow("too large negative") << "-123456e999"
                                        << "." << 0.0 << "Floating point overflow";

    // The whole exponent counts, however many leading zeros it has.
    const QString overflow = QStringLiteral("Floating point overflow");
    const QString zeros400(400, QLatin1Char('0'));
    QTest::newRow("zero-padded exponent too large") << "1e+00000000400"
                                                    << "." << 0.0 << overflow;
    QTest::newRow("zero-padded exponent just too large") << "1e00000000309"
                                                         << "." << 0.0 << overflow;
    QTest::newRow("long zero-padded exponent") << "1e000000000400"
                                               << "." << 0.0 << overflow;
    // 1 and 400 zeros is 1e400; the exponent -800 makes it 1e-400, which is too small for a double
    // and reads as zero.
    QTest::newRow("many digits, zero-padded exponent makes it tiny")
        << "1" + zeros400 + "e-00000000800"
        << "." << 0.0 << QString();
    // The 1 stands in the 401st decimal place, 1e-401; the exponent 800 makes it 1e399, past the
    // largest double.
    QTest::newRow("many fraction zeros, zero-padded exponent makes it huge")
        << "0." + zeros400 + "1e+00000000800"
        << "." << 0.0 << overflow;
    QTest::newRow("zero-padded exponent too small") << "1e-000000000400"
                                                    << "." << 0.0 << QString();
    // The exponent does not fit a 64-bit integer, so its size has to be judged without wrapping
    // round to a small or negative number.
    QTest::newRow("exponent beyond any integer") << "1e99999999999999999999999"
                                                 << "." << 0.0 << overflow;
    QTest::newRow("negative exponent beyond any integer") << "-1e-99999999999999999999999"
                                                          << "." << 0.0 << QString();
    QTest::newRow("zero with an exponent beyond any integer") << "0.0e99999999999999999999999"
                                                              << "." << 0.0 << QString();
    // 1e400 is out of range by itself, yet with the exponent -390 the number is 1e10: the range
    // applies to the whole number, not to its digits alone.
    QTest::newRow("many digits, in range") << "1" + zeros400 + "e-00000000390"
                                           << "." << 1e10 << QString();
}

// Both outcomes are guarded: a result where an error was due fails on QVERIFY2, and an error where
// a number was due fails because its message is compared with the empty text.
void NumbersTest::textToFloat() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(double, value);
    QFETCH(QString, error);
    try {
        const double result = core::textToFloat(text.toStdString(), separator.toStdString());
        QVERIFY2(error.isEmpty(), "the text was accepted");
        // QCOMPARE lets doubles differ by a relative 1e-12 or so; with an expected 0.0 that leaves
        // no room, so the underflow rows need exactly zero.
        QCOMPARE(result, value);
    } catch (const PlatformError& failure) {
        QCOMPARE(QString::fromStdString(failure.message()), error);
    }
}

void NumbersTest::formatGeneral_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");

    QTest::newRow("default wavelength") << 0.55 << "."
                                        << "0.55";
    QTest::newRow("default wavelength, comma") << 0.55 << ","
                                               << "0,55";
    QTest::newRow("whole number") << 2.0 << "."
                                  << "2";
    QTest::newRow("fifteen digits") << 123456789012345.0 << "."
                                    << "123456789012345";
    // This needs sixteen digits before the point, one more than the 15 asked for, so the exponent
    // form takes over. Its exponent has no plus sign and no padding.
    QTest::newRow("large") << 1e15 << "."
                           << "1E15";
    QTest::newRow("small") << 1e-5 << "."
                           << "1E-5";
    QTest::newRow("still plain") << 0.0001 << "."
                                 << "0.0001";
    QTest::newRow("negative scientific") << -2.5e20 << ","
                                         << "-2,5E20";
    QTest::newRow("third") << 1.0 / 3 << "."
                           << "0.333333333333333";
}

void NumbersTest::formatGeneral() {
    QFETCH(double, value);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(core::formatGeneral(value, 15, separator.toStdString())), text);
}

// The calls ask for 6 significant digits and 3 decimals, and both limits apply. A number that
// needs more than six digits before the point changes to the exponent form, here with three
// exponent digits, as in 1E006, where the general format pads nothing.
void NumbersTest::formatFixed_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");

    QTest::newRow("three decimals") << 0.06 << "."
                                    << "0.060";
    QTest::newRow("negative") << -6.8 << "."
                              << "-6.800";
    QTest::newRow("comma") << -2.2 << ","
                           << "-2,200";
    // Six significant digits come first: 1234.5678 becomes 1234.57, and the third decimal is
    // filled with 0. Rounding straight to three decimals would show 1234.568.
    QTest::newRow("six significant digits") << 1234.5678 << "."
                                            << "1234.570";
    // 0.0625 is exact in binary, so this is a true half; rounding half to even would give 0.062.
    QTest::newRow("half away from zero") << 0.0625 << "."
                                         << "0.063";
    QTest::newRow("negative half away from zero") << -0.0625 << "."
                                                  << "-0.063";
    QTest::newRow("rounds up to a whole") << 0.9996 << "."
                                          << "1.000";
    QTest::newRow("small rounds up") << 0.0006 << "."
                                     << "0.001";
    QTest::newRow("rounds to zero, no sign") << -0.0004 << "."
                                             << "0.000";
    QTest::newRow("negative half of the last place") << -0.0005 << "."
                                                     << "-0.001";
    QTest::newRow("zero") << 0.0 << "."
                          << "0.000";
    QTest::newRow("negative zero") << -0.0 << "."
                                   << "0.000";
    QTest::newRow("tiny") << 1e-300 << "."
                          << "0.000";
    QTest::newRow("six digits before the point") << 999999.4 << "."
                                                 << "999999.000";
    // Rounding to six digits gives 1000000, which has seven, so the form is chosen from the
    // rounded number, not from 999999.5.
    QTest::newRow("rounds into seven digits") << 999999.5 << "."
                                              << "1E006";
    QTest::newRow("seven digits") << 1234567.0 << "."
                                  << "1.23457E006";
    QTest::newRow("eight digits") << 12000000.0 << "."
                                  << "1.2E007";
    QTest::newRow("large negative") << -12000000.0 << ","
                                    << "-1,2E007";
    QTest::newRow("huge") << 1e300 << "."
                          << "1E300";
}

void NumbersTest::formatFixed() {
    QFETCH(double, value);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(core::formatFixed(value, 6, 3, separator.toStdString())), text);
}

void NumbersTest::readBack_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("fixed"); // false: the general format with 15 digits
    QTest::addColumn<QString>("error");

    using limits = std::numeric_limits<double>;
    const auto general = [](const char* name, double value, const QString& error = {}) {
        QTest::newRow(name) << value << false << error;
    };
    const auto fixed = [](const char* name, double value) {
        QTest::newRow(name) << value << true << QString();
    };
    general("general 0.55", 0.55);
    general("general third", 1.0 / 3);
    general("general large", -2.5e20);
    general("general small", 1e-5);
    // The 15-digit text, 2.2250738585072E-308, lies just below the smallest normal double, so the
    // reader has to return a subnormal; a zero would be written differently the second time.
    general("general smallest normal", limits::min());
    general("general smallest subnormal", limits::denorm_min());
    general("general just below the rounding edge", 1.797693134862314e308);
    // Within half a unit of the 15th digit of the largest double, the text
    // rounds up past it: 1.79769313486232E308 is too large for a double.
    general("general largest double", limits::max(), QStringLiteral("Floating point overflow"));
    general("general largest negative double", -limits::max(),
            QStringLiteral("Floating point overflow"));
    fixed("fixed six digits", 1234.5678);
    fixed("fixed negative half", -0.0005);
    fixed("fixed rounds into seven digits", 999999.5);
    fixed("fixed seven digits", -1234567.0);
    // Six digits round down to 1.79769E308, so here the largest double does read back, unlike in
    // the general format.
    fixed("fixed largest double", limits::max());
    fixed("fixed tiny", 1e-300);
}

// Texts are compared, since the doubles may differ: 1234.5678 is written as 1234,570 and reads
// back as 1234.57, which gives 1234,570 again.
void NumbersTest::readBack() {
    // A written number reads back as the number the text shows, which is
    // written the same way again.
    QFETCH(double, value);
    QFETCH(bool, fixed);
    QFETCH(QString, error);
    const auto write = [fixed](double number) {
        return fixed ? core::formatFixed(number, 6, 3, ",") : core::formatGeneral(number, 15, ",");
    };
    // Written outside the try block, so that an error from the formatting cannot pass for the
    // expected error from reading.
    const std::string text = write(value);
    try {
        const double read = core::textToFloat(text, ",");
        QVERIFY2(error.isEmpty(), text.c_str());
        QCOMPARE(write(read), text);
    } catch (const PlatformError& failure) {
        QCOMPARE(QString::fromStdString(failure.message()), error);
    }
}

// The last character decides. Those that gain a full stop here (letters, digits, colon, question
// mark) come after the full stop in ASCII; those left alone are the full stop itself or come
// before it, such as space, quote, bracket, dash and exclamation mark.
void NumbersTest::fullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("ends in a quote") << "'abc' is not a valid floating point value"
                                     << "'abc' is not a valid floating point value.";
    QTest::newRow("letter") << "Floating point division by zero"
                            << "Floating point division by zero.";
    QTest::newRow("digit") << "code 7"
                           << "code 7.";
    QTest::newRow("colon") << "reason:"
                           << "reason:.";
    QTest::newRow("question mark") << "why?"
                                   << "why?.";
    QTest::newRow("full stop already") << "done."
                                       << "done.";
    QTest::newRow("exclamation") << "stop!"
                                 << "stop!";
    QTest::newRow("bracket") << "(x)"
                             << "(x)";
    QTest::newRow("quote") << "'x'"
                           << "'x'";
    QTest::newRow("space") << "x "
                           << "x ";
    QTest::newRow("dash") << "x -"
                          << "x -";
    QTest::newRow("empty") << ""
                           << "";
}

void NumbersTest::fullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(withFullStop(message.toStdString())), shown);
}

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(NumbersTest)
#include "tst_numbers.moc"
