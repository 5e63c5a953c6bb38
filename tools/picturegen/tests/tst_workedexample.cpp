// The information book's worked example of spherical aberration against the picture it is read
// from: what its words say of the surface the picture shows, of the readings taken off that
// picture as the help teaches, and of what the formula makes of them.
#include "core/estimates.h"
#include "optics/kind.h"
#include "optics/reader.h"
#include "scenes.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

using namespace optics;

namespace {

constexpr double kWavelength = 0.55e-3; // the default, in millimetres

// The example's page as one line, its line breaks and runs of spaces made single spaces.
QString examplePage() {
    QFile file(QStringLiteral(KESTROVA_HELP_TEXTS "/info-spherical-aberration.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).simplified();
}

// The numbers the first match of `pattern` captures on the page; none where it does not match.
QStringList said(const QString& pattern) {
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(examplePage());
    return m.hasMatch() ? m.capturedTexts().mid(1) : QStringList();
}

QString fixed(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// The rim's departure from the sphere of the vertex, in waves of surface (negative: low).
double rimDeparture(const Surface& surface) {
    const double a = surface.apertureRadius();
    const Surface vertexSphere(surface.diameter(), surface.radiusOfCurvature());
    return (surface.sag(a, 0.0) - vertexSphere.sag(a, 0.0)) / kWavelength;
}

// The wave error the spherical aberration screen computes, before the result line cuts it: the
// main screen's 0.254, 10 and Inside with the default wavelength, and band 1 closer at the edge.
double estimated(double span, double bend) {
    const core::Estimate& estimate = core::kSphericalAberration;
    double closer = 0.0;
    for (const core::Item& item : estimate.form.choices[0].items)
        if (item.caption == "Closer at edge")
            closer = item.value;
    const core::Outcome outcome =
        core::evaluate(estimate, {kWavelength, 0.254, 10.0, true},
                       {.cells = {span, std::abs(bend)}, .choices = {closer}}, ".");
    return outcome.kind == core::Outcome::Kind::Result ? outcome.W : NAN;
}

} // namespace

class WorkedExampleTest : public QObject {
    Q_OBJECT
private slots:
    void wordsSayWhatThePictureShows();
};

void WorkedExampleTest::wordsSayWhatThePictureShows() {
    QVERIFY(!examplePage().isEmpty());
    const Ronchigram picture = picturegen::bendAmountExample();
    const Surface& surface = picture.surface();
    const Setup setup{.wavelength = kWavelength, .period = picture.period(), .fNumber = 10.0};
    QCOMPARE(surface.radiusOfCurvature(), setup.radius()); // the F:5 mirror the page names

    // The surface: its rim below the vertex sphere, against an F:5 paraboloid's.
    const double truth = rimDeparture(surface);
    const double paraboloid =
        rimDeparture(Surface(surface.diameter(), surface.radiusOfCurvature(), -1.0));
    QCOMPARE(said("its rim lies (\\d+\\.\\d\\d) waves below the sphere of its vertex, "
                  "(-\\d+\\.\\d\\d) waves of wavefront"),
             QStringList({fixed(-truth, 2), fixed(2.0 * truth, 2)}));
    QCOMPARE(said("(\\d\\.\\d\\d) times the (\\d\\.\\d\\d) waves of an F:5 paraboloid"),
             QStringList({fixed(truth / paraboloid, 2), fixed(-paraboloid, 2)}));

    // The readings the page gives are those the picture gives, read as the help teaches, within
    // the eye's errors the accuracy study assumes: 0.05 band on a bend, 0.02 on a fraction.
    const AberrationReading read = readAberration(picture, setup.rules());
    QVERIFY2(read.readable, read.problem.c_str());
    const QStringList bend = said("The reading is a / b, about (-0\\.\\d+) here");
    const QStringList span = said("b is about (0\\.\\d+) of the diameter");
    QCOMPARE(bend.size(), 1);
    QCOMPARE(span.size(), 1);
    QVERIFY2(std::abs(bend[0].toDouble() - read.bend) <= 0.05, qPrintable(fixed(read.bend, 3)));
    QVERIFY2(std::abs(span[0].toDouble() - read.span) <= 0.02, qPrintable(fixed(read.span, 3)));

    // What the formula makes of the page's readings, against the truth.
    const double W = estimated(span[0].toDouble(), bend[0].toDouble());
    QCOMPARE(said("The formula makes (-\\d+\\.\\d\\d) waves of wavefront of these readings"),
             QStringList{fixed(W, 2)});
    QCOMPARE(said("\\(shown cut to -\\d\\.\\d+\\), (\\d\\.\\d\\d) of the truth"),
             QStringList{fixed(W / (2.0 * truth), 2)});

    // An F:5 paraboloid seen with bands as wide: the grating where its span is the picture's.
    const Surface parabolic(surface.diameter(), surface.radiusOfCurvature(), -1.0);
    const auto spanAt = [&](double offset) {
        return readAberration(Ronchigram(parabolic, picture.period(), offset), setup.rules()).span;
    };
    double near = -2.0, far = -8.0; // the span narrows as the grating moves in
    QVERIFY(spanAt(near) > read.span && spanAt(far) < read.span);
    for (int step = 0; step < 40; ++step)
        (spanAt((near + far) / 2.0) > read.span ? near : far) = (near + far) / 2.0;
    const AberrationReading seen =
        readAberration(Ronchigram(parabolic, picture.period(), near), setup.rules());
    QVERIFY2(seen.readable, seen.problem.c_str());
    QCOMPARE(said("band 1 bent by about (0\\.\\d\\d), which gives (-\\d+\\.\\d) for the wavefront "
                  "against its (-\\d\\.\\d\\d)"),
             QStringList({fixed(-seen.bend, 2), fixed(estimated(seen.span, seen.bend), 1),
                          fixed(2.0 * paraboloid, 2)}));
}

QTEST_GUILESS_MAIN(WorkedExampleTest)
#include "tst_workedexample.moc"
