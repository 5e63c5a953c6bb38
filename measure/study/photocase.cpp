#include "measure/study/photocase.h"

#include "optics/diffraction.h"
#include "optics/ronchigram.h"

#include <QBuffer>
#include <QColor>

#include <algorithm>
#include <cmath>
#include <random>

namespace measure::study {

namespace {

// The diffraction picture is worked out at about one sample to the photograph's pixel, but with
// no more than this across: a window of 1024 samples, a few tenths of a second a picture (the
// photograph's pixels between the samples are interpolated).
constexpr int kMostSamplesAcross = 512;

// A number from `low` to `high` from the generator's own output, which is the same on every
// platform where a standard distribution's is not.
double between(std::mt19937& random, double low, double high) {
    return low + (high - low) * (double(random()) / 4294967296.0);
}

double median(std::vector<double> values) {
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

double trueDeparture(const optics::Surface& surface, double rho) {
    const double r = rho * surface.apertureRadius();
    return surface.sag(r, 0.0) -
           optics::Surface(surface.diameter(), surface.radiusOfCurvature()).sag(r, 0.0);
}

double PhotoCase::offset() const {
    return optics::offsetForLinePairs(optics::Surface(setup.diameter, setup.radiusOfCurvature),
                                      setup.gratingPeriod, linePairs, setup.inside);
}

core::MeasureSetup setupOf(double diameter, double focalRatio, double linesPerInch, bool inside,
                           double targetConic) {
    core::MeasureSetup s;
    s.diameter = diameter;
    s.radiusOfCurvature = 2.0 * focalRatio * diameter;
    s.gratingPeriod = 25.4 / linesPerInch;
    s.inside = inside;
    s.targetConic = targetConic;
    return s;
}

void drawCamera(PhotoCase& c, double pixels, unsigned seed) {
    std::mt19937 random(seed);
    // Landscape and portrait frames of phones and cameras, as testers send them, of those that
    // hold the disc with 20 pixels to spare all round.
    static const QSize frames[] = {{640, 480}, {800, 600}, {1000, 750}, {750, 1000}, {960, 960}};
    std::vector<QSize> holding;
    for (const QSize& f : frames)
        if (std::min(f.width(), f.height()) >= pixels + 40)
            holding.push_back(f);
    if (holding.empty())
        holding.push_back({1000, 1000});
    const QSize frame = holding[random() % holding.size()];
    pixels = std::min(pixels, double(std::min(frame.width(), frame.height()) - 40));
    photo::Scene& scene = c.camera;
    scene.frame = frame;
    scene.diameter = pixels;
    // The disc anywhere in the frame.
    const double spareX = frame.width() - pixels - 40, spareY = frame.height() - pixels - 40;
    scene.centre = QPointF(20 + pixels / 2 + between(random, 0.0, spareX),
                           20 + pixels / 2 + between(random, 0.0, spareY));
    scene.bands = between(random, 0.0, 180.0);
    scene.unevenness = between(random, 0.0, 0.35);
    scene.blur = between(random, 0.5, 2.0);
    scene.noise = between(random, 0.01, 0.04);
    // White light, or a lamp's yellowish one.
    scene.light = random() % 2 ? QColor(Qt::white) : QColor(255, 226, 160);
    scene.seed = seed;
    c.jpegQuality = int(std::lround(between(random, 70.0, 95.0)));
}

QImage photographOf(const PhotoCase& c) {
    const optics::Surface& surface = c.mirror;
    const double a = c.setup.diameter / 2.0;
    const int across = std::clamp(int(std::lround(c.camera.diameter)), 160, kMostSamplesAcross);
    // A slit's positions close enough that the band edges they spread over its width move by at
    // most half a sample from one to the next: fewer would draw the spread as steps.
    const double slit = c.source == Source::Slit ? c.slit : 0.0;
    const int samples = optics::diffractionSampling(surface, c.setup.gratingPeriod, c.offset(),
                                                    c.setup.testWavelength, across)
                            .samplesAcross;
    const optics::DiffractionRonchigram picture(
        surface, c.setup.gratingPeriod, c.offset(),
        {.wavelength = c.setup.testWavelength,
         .samplesAcross = across,
         .slit = slit,
         .slitPositions = std::clamp(int(std::ceil(2.0 * slit * samples / c.linePairs)), 3, 96)});
    return cameraPhotograph(picture, a, c.camera, c.jpegQuality);
}

QImage cameraPhotograph(const optics::DiffractionRonchigram& picture, double radius,
                        const photo::Scene& camera, int jpegQuality) {
    const double a = radius;
    const QImage image = photo::photograph(camera, [&](double tx, double ty) {
        const double x = (2.0 * tx - 1.0) * a, y = -(2.0 * ty - 1.0) * a;
        if (x * x + y * y > a * a)
            return -1.0;
        return photo::kDarkBand +
               (photo::kBrightBand - photo::kDarkBand) * std::min(1.5, picture.intensityAt(x, y));
    });
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", jpegQuality);
    return QImage::fromData(jpeg, "jpeg");
}

bool Assessment::withinBounds() const {
    return measured && differenceRms <= Goals::differenceRms && differencePv <= Goals::differencePv;
}

bool Assessment::rmsWithin() const {
    return measured && std::abs(rms.value - truth.rms) <=
                           std::max(Goals::rmsFloor, Goals::rmsShare * truth.rms);
}

Assessment assess(const PhotoCase& c, const PhotoResult& result) {
    Assessment a;
    if (!result.measured()) {
        a.why = result.why;
        return a;
    }
    const optics::MirrorReport& report = *result.report;
    a.measured = true;
    a.reach = report.measuredRadius;
    a.residual = report.fit.residual;
    a.readingError = report.readingError;
    a.conic = report.conic;
    a.pv = report.pv;
    a.rms = report.rms;
    a.strehl = report.strehl;
    const optics::Surface& made = c.mirror;
    const double inner = std::clamp(c.setup.obstruction / c.setup.diameter, 0.0, 0.9);
    const auto truth = [&](double rho) { return trueDeparture(made, rho); };
    a.truth = optics::profileNumbers(c.setup, truth, inner, a.reach);
    a.trueStrehl = optics::strehlOf(a.truth.rms);
    // Measured less true against a sphere's target is the difference itself, piston and focus
    // taken out as the report takes them out of the error.
    core::MeasureSetup against = c.setup;
    against.targetConic = 0.0;
    const optics::ProfileNumbers difference = optics::profileNumbers(
        against, [&](double rho) { return report.fit.departure(rho) - truth(rho); }, inner,
        a.reach);
    a.differenceRms = difference.rms;
    a.differencePv = difference.pv;
    const std::vector<optics::ProfilePoint> band =
        optics::errorProfile(report, c.setup, kProfilePoints);
    const std::vector<double> error =
        optics::profileError(c.setup, truth, inner, a.reach, kProfilePoints);
    int held = 0;
    for (std::size_t k = 0; k < band.size(); ++k)
        held += band[k].low <= error[k] && error[k] <= band[k].high;
    a.profileHeld = double(held) / double(band.size());
    return a;
}

Assessment measureCase(const PhotoCase& c) {
    return assess(c, measureImage(c.setup, photographOf(c), QStringLiteral("mirror.jpg")));
}

PhotoSummary summarize(const std::vector<const Assessment*>& assessments) {
    PhotoSummary s;
    std::vector<double> rms, pv;
    int within = 0, rmsWithin = 0, conic = 0, pvHeld = 0, rmsHeld = 0, strehl = 0;
    double profile = 0.0;
    for (const Assessment* a : assessments) {
        ++s.photographs;
        if (!a->measured)
            continue;
        ++s.measured;
        rms.push_back(a->differenceRms);
        pv.push_back(a->differencePv);
        within += a->withinBounds();
        rmsWithin += a->rmsWithin();
        conic += a->conicHeld();
        pvHeld += a->pvHeld();
        rmsHeld += a->rmsHeld();
        strehl += a->strehlHeld();
        profile += a->profileHeld;
    }
    if (s.measured == 0)
        return s;
    const double n = s.measured;
    s.withinBounds = within / n;
    s.medianDifferenceRms = median(rms);
    s.medianDifferencePv = median(pv);
    s.worstDifferenceRms = *std::max_element(rms.begin(), rms.end());
    s.worstDifferencePv = *std::max_element(pv.begin(), pv.end());
    s.rmsWithin = rmsWithin / n;
    s.conicHeld = conic / n;
    s.pvHeld = pvHeld / n;
    s.rmsHeld = rmsHeld / n;
    s.strehlHeld = strehl / n;
    s.profileHeld = profile / n;
    return s;
}

} // namespace measure::study
