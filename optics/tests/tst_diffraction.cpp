// The diffraction picture: the transform it is built on, agreement with the ray trace where the
// grating's shear is small against the bands, and what only diffraction shows where it is not.

#include "optics/diffraction.h"
#include "optics/fft.h"
#include "optics/ronchigram.h"

#include <QtTest>

#include <cmath>
#include <complex>
#include <map>
#include <random>
#include <vector>

using namespace optics;

namespace {

std::vector<Complex> randomValues(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<Complex> values(count);
    for (Complex& v : values)
        v = Complex(value(generator), value(generator));
    return values;
}

// The two-dimensional discrete Fourier transform summed term by term.
std::vector<Complex> directDft(const std::vector<Complex>& in, std::size_t rows,
                               std::size_t columns, double sign) {
    std::vector<Complex> out(in.size());
    for (std::size_t kr = 0; kr < rows; ++kr)
        for (std::size_t kc = 0; kc < columns; ++kc) {
            Complex sum = 0.0;
            for (std::size_t r = 0; r < rows; ++r)
                for (std::size_t c = 0; c < columns; ++c) {
                    const double turns =
                        double(kr * r % rows) / rows + double(kc * c % columns) / columns;
                    sum += in[r * columns + c] * std::polar(1.0, sign * 2.0 * M_PI * turns);
                }
            out[kr * columns + kc] = sum;
        }
    return out;
}

double largestDifference(const std::vector<Complex>& a, const std::vector<Complex>& b) {
    double largest = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// The grid points of a row of the picture inside the mirror and at least `margin` mm in from its
// rim.
std::vector<int> columnsInside(const DiffractionRonchigram& picture, double a, int row,
                               double margin) {
    const double y = picture.rowY(row);
    const double reach = std::sqrt(std::max(0.0, a * a - y * y)) - margin;
    std::vector<int> columns;
    for (int c = 0; c < picture.size(); ++c)
        if (std::abs(picture.columnX(c)) < reach)
            columns.push_back(c);
    return columns;
}

// Where the bands of the diffraction picture lie against the traced ones on one row: for each
// band the traced crossing sweeps whole through (fringe k - 1/2 to k + 1/2), the phase of the
// intensity against the traced fringe, in bands. 0 when the picture is brightest where the
// traced rays cross the middle of a clear strip.
std::vector<double> bandShifts(const DiffractionRonchigram& picture, const Ronchigram& traced,
                               int row, double margin) {
    const double a = traced.surface().apertureRadius();
    const double axisFringe = traced.axisBand() == AxisBand::Bright ? 0.0 : 0.5;
    struct Band {
        Complex sum = 0.0;
        double lowest = 1e9, highest = -1e9;
    };
    std::map<long, Band> bands;
    for (int c : columnsInside(picture, a, row, margin)) {
        const double fringe = traced.fringe(picture.columnX(c), picture.rowY(row)) - axisFringe;
        Band& band = bands[std::lround(fringe)];
        band.sum += picture.intensity(c, row) * std::polar(1.0, -2.0 * M_PI * fringe);
        band.lowest = std::min(band.lowest, fringe - std::round(fringe));
        band.highest = std::max(band.highest, fringe - std::round(fringe));
    }
    std::vector<double> shifts;
    for (const auto& [k, band] : bands)
        if (band.lowest < -0.45 && band.highest > 0.45)
            shifts.push_back(std::arg(band.sum) / (2.0 * M_PI));
    return shifts;
}

// The h-th harmonic of the intensity along the traced fringe, over the part of the rows
// |y| < a / 2 at least `margin` inside the rim across the lines.
Complex harmonic(const std::vector<double>& intensity, const DiffractionRonchigram& picture,
                 const Ronchigram& traced, double margin, int h) {
    const double a = traced.surface().apertureRadius();
    return fringeHarmonic(
        intensity, picture, traced,
        [&](double x, double y) { return std::abs(y) <= 0.5 * a && std::hypot(x, y) < a - margin; },
        h);
}

// The traced tones on the picture's grid: bright 1, dark and outside 0.
std::vector<double> tracedIntensities(const DiffractionRonchigram& picture,
                                      const Ronchigram& traced) {
    std::vector<double> tones(picture.intensities().size());
    for (int row = 0; row < picture.size(); ++row)
        for (int c = 0; c < picture.size(); ++c)
            tones[std::size_t(row) * picture.size() + c] =
                traced.tone(picture.columnX(c), picture.rowY(row)) == Tone::Bright ? 1.0 : 0.0;
    return tones;
}

// The offset outside at which the shear is `ratio` band widths: s / b = 2 d wavelength (R + d) /
// (p^2 R).
double offsetForShearOverBand(double ratio, double radius, double period, double wavelength) {
    const double c = ratio * period * period * radius / (2.0 * wavelength);
    return 0.5 * (-radius + std::sqrt(radius * radius + 4.0 * c));
}

} // namespace

class TestDiffraction : public QObject {
    Q_OBJECT

private slots:
    void fftMatchesTheDirectSum_data();
    void fftMatchesTheDirectSum();
    void fftRefusesLengthsOtherThanPowersOfTwo();
    void shearLimitsTheReadableRim_data();
    void shearLimitsTheReadableRim();
    void pictureIsTheFocalPlaneRoundTripAndTheShearedCopies();
    void bandsSitWhereTheTracedRaysCrossTheGrating_data();
    void bandsSitWhereTheTracedRaysCrossTheGrating();
    void bandContrastFollowsTheCosineOfPiShearOverBand_data();
    void bandContrastFollowsTheCosineOfPiShearOverBand();
    void slitSpreadsTheBandsOverItsWidth_data();
    void slitSpreadsTheBandsOverItsWidth();
    void lightOutsideTheRimLiesAlongTheShear();
    void bandsFadeWithinAShearOfTheRimAcrossTheLines();
    void turnedEdgeShowsOneShearInsideItself();
};

void TestDiffraction::fftMatchesTheDirectSum_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("2") << 1 << 2;
    QTest::newRow("8") << 1 << 8;
    QTest::newRow("64") << 1 << 64;
    QTest::newRow("4 x 8") << 4 << 8;
    QTest::newRow("16 x 2") << 16 << 2;
    QTest::newRow("8 x 8") << 8 << 8;
}

void TestDiffraction::fftMatchesTheDirectSum() {
    QFETCH(int, rows);
    QFETCH(int, columns);
    const std::vector<Complex> input = randomValues(std::size_t(rows * columns), 7u + rows);
    const std::vector<Complex> expected = directDft(input, rows, columns, -1.0);

    std::vector<Complex> data = input;
    if (rows == 1)
        fft(data, FftDirection::Forward);
    else
        fft2(data, rows, columns, FftDirection::Forward);
    QCOMPARE_LT(largestDifference(data, expected), 1e-12 * rows * columns);

    // The inverse is the conjugate sum over N, and brings the values back.
    std::vector<Complex> inverseExpected = directDft(data, rows, columns, 1.0);
    for (Complex& v : inverseExpected)
        v /= double(rows * columns);
    if (rows == 1)
        fft(data, FftDirection::Inverse);
    else
        fft2(data, rows, columns, FftDirection::Inverse);
    QCOMPARE_LT(largestDifference(data, inverseExpected), 1e-12 * rows * columns);
    QCOMPARE_LT(largestDifference(data, input), 1e-12 * rows * columns);
}

void TestDiffraction::fftRefusesLengthsOtherThanPowersOfTwo() {
    std::vector<Complex> six(6);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, fft(six, FftDirection::Forward));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, fft2(six, 2, 3, FftDirection::Forward));
    std::vector<Complex> four(4);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Fft(8, FftDirection::Forward)(four));
    std::vector<Complex> none;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, fft(none, FftDirection::Forward));
}

void TestDiffraction::shearLimitsTheReadableRim_data() {
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("period");
    QTest::addColumn<double>("shear");
    // 200 mm mirrors in green light; a mirror of focal ratio f/4 is tested in a beam of F 8.
    QTest::newRow("f/4, 50 line pairs per inch") << 1600.0 << 0.508 << 1.73;
    QTest::newRow("f/8, 200 line pairs per inch") << 3200.0 << 0.127 << 13.86;
}

void TestDiffraction::shearLimitsTheReadableRim() {
    QFETCH(double, radius);
    QFETCH(double, period);
    QFETCH(double, shear);
    QCOMPARE_LT(std::abs(gratingShear(kGreenWavelength, radius, period) - shear), 0.01);
    const Surface mirror(200.0, radius);
    QCOMPARE_LT(std::abs(shearInRadii(mirror, period) - shear / 100.0), 1e-4);
    QCOMPARE_LT(std::abs(shearInRadiiOfBeam(radius / 200.0, period) - shear / 100.0), 1e-4);
    QCOMPARE_LT(std::abs(outermostReadableRadius(mirror, period) - (1.0 - shear / 100.0)), 1e-4);
    // A shear wider than the aperture radius leaves no band end readable.
    QCOMPARE_LT(std::abs(outermostReadableRadius(Surface(20.0, radius), period) -
                         std::max(0.0, 1.0 - shear / 10.0)),
                0.002);
}

// The picture three ways on a small grid, for a surface with nothing to mirror it: as built; by
// the full two-dimensional transform to the grating plane, the grating, and back; and as the
// sum of the pupil's copies moved across by whole shears, c_m P(x + m s), with the grating's
// Fourier coefficients for the dark axis band (1/2, and -sin(pi m / 2) / (pi m)).
void TestDiffraction::pictureIsTheFocalPlaneRoundTripAndTheShearedCopies() {
    Surface surface(60.0, 1600.0, -0.5);
    surface.add(bump(30.0, 0.3, 0.2, 0.2, 1e-4));
    const double period = 0.254, offset = -6.0;
    const DiffractionOptions options{.samplesAcross = 40, .axisBand = AxisBand::Dark};
    const DiffractionRonchigram picture(surface, period, offset, options);
    const DiffractionSampling& sampling = picture.sampling();
    const int n = sampling.size, j = sampling.shearSamples;
    QCOMPARE_GT(j, 1);
    QCOMPARE_LT(std::abs(picture.shear() - gratingShear(kGreenWavelength, 1600.0 + offset, period)),
                1e-12);

    const std::vector<Complex> pupil = pupilFunction(surface, offset, options.wavelength, sampling);
    std::vector<Complex> field = pupil;
    fft2(field, n, n, FftDirection::Forward);
    const std::vector<Complex> grating = gratingTransmission(sampling, options.axisBand);
    for (int row = 0; row < n; ++row)
        for (int k = 0; k < n; ++k)
            field[std::size_t(row) * n + k] *= grating[std::size_t(k)];
    fft2(field, n, n, FftDirection::Inverse);

    double roundTrip = 0.0, copies = 0.0;
    for (int row = 0; row < n; ++row)
        for (int c = 0; c < n; ++c) {
            Complex sum = 0.5 * pupil[std::size_t(row) * n + c];
            for (int m = 1; 2 * m * j < n; ++m) {
                const double coefficient = -std::sin(M_PI * m / 2.0) / (M_PI * m);
                for (int moved : {c + m * j, c - m * j})
                    sum += coefficient * pupil[std::size_t(row) * n + (moved + n) % n];
            }
            const double value = picture.intensity(c, row);
            roundTrip =
                std::max(roundTrip, std::abs(std::norm(field[std::size_t(row) * n + c]) - value));
            copies = std::max(copies, std::abs(std::norm(sum) - value));
        }
    QCOMPARE_LT(roundTrip, 1e-12);
    QCOMPARE_LT(copies, 1e-12);
}

void TestDiffraction::bandsSitWhereTheTracedRaysCrossTheGrating_data() {
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("conic");
    QTest::addColumn<double>("period");
    QTest::addColumn<double>("offset");
    QTest::addColumn<AxisBand>("axisBand");
    // Shear over band width from about 0.03 to 0.1.
    QTest::newRow("sphere f/6 100 lpi outside 6")
        << 200.0 << 2400.0 << 0.0 << 0.254 << 6.0 << AxisBand::Bright;
    QTest::newRow("sphere f/6 100 lpi inside 6 dark axis")
        << 200.0 << 2400.0 << 0.0 << 0.254 << -6.0 << AxisBand::Dark;
    QTest::newRow("sphere f/4 50 lpi inside 10")
        << 200.0 << 1600.0 << 0.0 << 0.508 << -10.0 << AxisBand::Bright;
    QTest::newRow("sphere f/8 100 lpi outside 8")
        << 150.0 << 2400.0 << 0.0 << 0.254 << 8.0 << AxisBand::Bright;
    // Whether the conic bows the bands one way or the other depends on the offset's side.
    QTest::newRow("paraboloid f/4 100 lpi inside 4")
        << 200.0 << 1600.0 << -1.0 << 0.254 << -4.0 << AxisBand::Bright;
    QTest::newRow("paraboloid f/4 100 lpi outside 8")
        << 200.0 << 1600.0 << -1.0 << 0.254 << 8.0 << AxisBand::Dark;
}

void TestDiffraction::bandsSitWhereTheTracedRaysCrossTheGrating() {
    QFETCH(double, diameter);
    QFETCH(double, radius);
    QFETCH(double, conic);
    QFETCH(double, period);
    QFETCH(double, offset);
    QFETCH(AxisBand, axisBand);
    const Surface surface(diameter, radius, conic);
    const double a = surface.apertureRadius();
    const DiffractionRonchigram picture(surface, period, offset, {.axisBand = axisBand});
    const Ronchigram traced(surface, period, offset, axisBand);
    const int n = picture.size();

    // Every whole band at least two shears inside the rim, on rows across the mirror.
    int bandsSeen = 0;
    double worst = 0.0;
    for (double yOverA : {0.0, 0.3, -0.6, 0.8}) {
        const int row = n / 2 - int(std::lround(yOverA * a / picture.step()));
        for (double shift : bandShifts(picture, traced, row, 2.0 * picture.shear())) {
            worst = std::max(worst, std::abs(shift));
            ++bandsSeen;
        }
    }
    QVERIFY2(bandsSeen >= 6, qPrintable(QString("%1 bands").arg(bandsSeen)));
    QVERIFY2(worst < 0.03, qPrintable(QString("a band %1 of a band off").arg(worst)));

    // Both the sphere and the paraboloid are mirrored left to right and top to bottom, and so
    // is the picture, to rounding.
    double asymmetry = 0.0;
    for (int row = 1; row < n; ++row)
        for (int c = 1; c < n; ++c) {
            const double here = picture.intensity(c, row);
            asymmetry = std::max({asymmetry, std::abs(here - picture.intensity(n - c, row)),
                                  std::abs(here - picture.intensity(c, n - row))});
        }
    QCOMPARE_LT(asymmetry, 1e-9);

    // The light the grating lets through is, but for what diffraction spreads, the share of the
    // traced rays that meet its clear strips.
    double passed = 0.0;
    for (double value : picture.intensities())
        passed += value;
    const std::vector<double> tones = tracedIntensities(picture, traced);
    double bright = 0.0;
    for (double value : tones)
        bright += value;
    QCOMPARE_LT(std::abs(passed - bright) / picture.incidentLight(), 0.02);
}

void TestDiffraction::bandContrastFollowsTheCosineOfPiShearOverBand_data() {
    QTest::addColumn<double>("shearOverBand");
    QTest::newRow("a tenth") << 0.1;
    QTest::newRow("three tenths") << 0.3;
    QTest::newRow("a half: the bands double") << 0.5;
    QTest::newRow("seven tenths") << 0.7;
    QTest::newRow("a whole: bright and dark swap") << 1.0;
}

// The first harmonic of the bands against the traced fringe follows cos(pi s / b), which the
// ray trace knows nothing of: at half a band it vanishes and the ±1 copies beating together show
// bands of half the width; at a whole band the bright bands lie where the rays meet dark strips.
void TestDiffraction::bandContrastFollowsTheCosineOfPiShearOverBand() {
    QFETCH(double, shearOverBand);
    // 100 mm f/8 at 200 line pairs per inch: a shear of 6.9 mm.
    const Surface sphere(100.0, 1600.0);
    const double period = 0.127;
    const double offset = offsetForShearOverBand(shearOverBand, 1600.0, period, kGreenWavelength);
    const DiffractionRonchigram picture(sphere, period, offset);
    const Ronchigram traced(sphere, period, offset);
    const double margin = 2.0 * picture.shear();

    const Complex first = harmonic(picture.intensities(), picture, traced, margin, 1);
    const Complex second = harmonic(picture.intensities(), picture, traced, margin, 2);
    // The line-pair width on the mirror from the trace, near the axis.
    const double bandWidth = 2e-3 / std::abs(traced.fringe(1e-3, 0.0) - traced.fringe(-1e-3, 0.0));
    QCOMPARE_LT(std::abs(picture.shear() / bandWidth - shearOverBand), 0.01);
    const double expected = firstHarmonicContrast(picture.shear(), bandWidth) / M_PI;
    const QByteArray figures = QString("first %1%2%3i, second %4, expected %5")
                                   .arg(first.real())
                                   .arg(first.imag() < 0 ? "" : "+")
                                   .arg(first.imag())
                                   .arg(std::abs(second))
                                   .arg(expected)
                                   .toUtf8();
    QVERIFY2(std::abs(first - expected) < 0.02, figures.constData());
    if (shearOverBand == 0.5)
        QVERIFY2(std::abs(second) > 5.0 * std::abs(first), figures.constData());

    const std::vector<double> tones = tracedIntensities(picture, traced);
    QCOMPARE_LT(std::abs(harmonic(tones, picture, traced, margin, 1) - 1.0 / M_PI), 0.02);
}

void TestDiffraction::slitSpreadsTheBandsOverItsWidth_data() {
    QTest::addColumn<double>("width"); // across the lines, periods
    QTest::newRow("a quarter of a period") << 0.25;
    QTest::newRow("half a period") << 0.5;
    QTest::newRow("three quarters") << 0.75;
}

// A slit's points shine each on its own: its picture is the point source's spread evenly over
// the slit's width across the lines, which leaves the band middles where they were and lowers
// the bands' first harmonic by sin(pi w) / (pi w).
void TestDiffraction::slitSpreadsTheBandsOverItsWidth() {
    QFETCH(double, width);
    // 200 mm f/4 at 100 line pairs per inch, 8 line pairs across: a shear of a seventh of a band.
    const Surface sphere(200.0, 1600.0);
    const double period = 0.254;
    const double offset = offsetForLinePairs(sphere, period, 8.0, true);
    const DiffractionRonchigram point(sphere, period, offset);
    const DiffractionRonchigram slit(sphere, period, offset, {.slit = width, .slitPositions = 32});
    const Ronchigram traced(sphere, period, offset);
    const double margin = 2.0 * point.shear();
    const Complex alone = harmonic(point.intensities(), point, traced, margin, 1);
    const Complex spread = harmonic(slit.intensities(), slit, traced, margin, 1);
    const double expected = std::sin(M_PI * width) / (M_PI * width);
    const QByteArray figures = QString("%1%2%3i against %4%5%6i for the point, %7 of it expected")
                                   .arg(spread.real())
                                   .arg(spread.imag() < 0 ? "" : "+")
                                   .arg(spread.imag())
                                   .arg(alone.real())
                                   .arg(alone.imag() < 0 ? "" : "+")
                                   .arg(alone.imag())
                                   .arg(expected)
                                   .toUtf8();
    // Within what the other harmonics, spread alike, leave in the first over a zone that holds no
    // whole number of bands.
    QVERIFY2(std::abs(spread - expected * alone) < 0.03 * std::abs(alone), figures.constData());
}

// The grating's diffracted orders carry copies of the mirror's image sideways, across the
// lines, by whole shears: light beyond the rim across the lines, none along them.
void TestDiffraction::lightOutsideTheRimLiesAlongTheShear() {
    const Surface sphere(200.0, 2400.0);
    const double a = 100.0;
    const DiffractionRonchigram picture(sphere, 0.254, -6.0);
    const double s = picture.shear();
    QCOMPARE_GT(s, 5.0);

    double across = 0.0, along = 0.0, inside = 0.0;
    int acrossCount = 0, alongCount = 0, insideCount = 0;
    for (int row = 0; row < picture.size(); ++row)
        for (int c = 0; c < picture.size(); ++c) {
            const double x = picture.columnX(c), y = picture.rowY(row);
            const double value = picture.intensity(c, row);
            if (std::abs(y) < 0.2 * a && std::abs(x) > a + 1.0 && std::abs(x) < a + s) {
                across += value;
                ++acrossCount;
            } else if (std::abs(x) < 0.2 * a && std::abs(y) > a + 1.0 && std::abs(y) < a + s) {
                along = std::max(along, value);
                ++alongCount;
            } else if (x * x + y * y < a * a) {
                inside += value;
                ++insideCount;
            }
        }
    QVERIFY(acrossCount > 0 && alongCount > 0);
    // The first orders carry 1/pi^2 of the light each.
    QCOMPARE_GT(across / acrossCount, 0.3 * (inside / insideCount) / (M_PI * M_PI));
    QCOMPARE_LT(along, 1e-12);
}

// A turned edge 5 mm wide seen with a shear of nearly 14 mm. The trace changes the picture only
// on the turned zone; with diffraction the first orders carry the zone's light one shear in
// from it either way, and the missing even orders of a grating of equal strips leave two
// shears in untouched.
void TestDiffraction::turnedEdgeShowsOneShearInsideItself() {
    const double a = 100.0, start = 95.0, period = 0.127; // 200 line pairs per inch
    Surface plain(200.0, 3200.0);
    Surface turned = plain;
    turned.add(turnedEdge(a, start / a, 1e-4, 2.0));
    // Two line pairs across: bands a hundred millimetres wide.
    const double offset = offsetForLinePairs(plain, period, 2.0, true);
    const DiffractionRonchigram plainPicture(plain, period, offset);
    const DiffractionRonchigram turnedPicture(turned, period, offset);
    const Ronchigram plainTrace(plain, period, offset);
    const Ronchigram turnedTrace(turned, period, offset);
    const double s = plainPicture.shear();
    QCOMPARE_GT(s, 13.0);

    // The mean change of intensity, diffracted and traced, over the turned zone moved in by
    // `shears`, on the rows |y| < a / 4.
    auto changeAt = [&](double shears, bool diffracted) {
        double sum = 0.0;
        int count = 0;
        for (int row = 0; row < plainPicture.size(); ++row) {
            const double y = plainPicture.rowY(row);
            if (std::abs(y) > 0.25 * a)
                continue;
            const double from = std::sqrt(start * start - y * y) - shears * s;
            const double to = std::sqrt(a * a - y * y) - shears * s;
            for (int c = 0; c < plainPicture.size(); ++c) {
                const double x = plainPicture.columnX(c);
                if (std::abs(x) < from || std::abs(x) > to)
                    continue;
                sum +=
                    diffracted
                        ? std::abs(turnedPicture.intensity(c, row) - plainPicture.intensity(c, row))
                        : double(turnedTrace.tone(x, y) != plainTrace.tone(x, y));
                ++count;
            }
        }
        return sum / count;
    };
    QCOMPARE_GT(changeAt(0.0, false), 0.2); // the trace sees the edge on the zone
    QCOMPARE(changeAt(1.0, false), 0.0);    // and nothing inside it
    const double oneShearIn = changeAt(1.0, true);
    const double twoShearsIn = changeAt(2.0, true);
    QCOMPARE_GT(oneShearIn, 0.05);
    QCOMPARE_GT(oneShearIn, 5.0 * twoShearsIn);
}

// The sheared copies fall off the mirror within a shear of the rim across the lines, and there
// the bands fade; along the lines the rim costs them nothing. The eye cannot follow a band's end
// into the first, and the reader keeps band ends out of it.
void TestDiffraction::bandsFadeWithinAShearOfTheRimAcrossTheLines() {
    // 200 mm f/8 at 200 line pairs per inch: a shear of 14 mm; 4 line pairs, 50 mm wide.
    const Surface sphere(200.0, 3200.0);
    const double period = 0.127, a = 100.0;
    const double offset = offsetForLinePairs(sphere, period, 4.0, true);
    const DiffractionRonchigram picture(sphere, period, offset, {.samplesAcross = 300});
    const Ronchigram traced(sphere, period, offset);
    const double s = picture.shear();
    QCOMPARE_GT(s, 13.0);
    // The contrast of the bands over a zone, against the traced square wave's.
    const auto contrast = [&](const std::function<bool(double, double)>& zone) {
        return M_PI * std::abs(fringeHarmonic(picture.intensities(), picture, traced, zone));
    };
    const auto rimAcross = [&](double x, double y) {
        return std::abs(y) < 0.5 * a && std::abs(x) > std::sqrt(a * a - y * y) - s;
    };
    const auto rimAlong = [&](double x, double y) {
        return std::abs(x) < 0.25 * a && std::abs(y) > std::sqrt(a * a - x * x) - s;
    };
    const auto middle = [&](double x, double y) { return std::hypot(x, y) < 0.5 * a; };
    const double inMiddle = contrast(middle), across = contrast(rimAcross),
                 along = contrast(rimAlong);
    const QByteArray figures = QString("middle %1 (cos(pi s / b) %2), within a shear of the rim "
                                       "across the lines %3, along them %4")
                                   .arg(inMiddle)
                                   .arg(firstHarmonicContrast(s, 50.0))
                                   .arg(across)
                                   .arg(along)
                                   .toUtf8();
    QVERIFY2(std::abs(inMiddle - firstHarmonicContrast(s, 50.0)) < 0.05, figures.constData());
    QVERIFY2(across < 0.6 * inMiddle, figures.constData());
    QVERIFY2(std::abs(along - inMiddle) < 0.1 * inMiddle, figures.constData());
}

QTEST_GUILESS_MAIN(TestDiffraction)
#include "tst_diffraction.moc"
