/*
 * Turns photographs of a mirror into a fitted report, or into words saying why there is none. An
 * image goes through disc, bands' direction and phase in that order, since each step needs the one
 * before, and the phase is then thinned to samples for the fit. Two photographs are read side by
 * side, checked against each other and fitted together. Failure travels in the result's `why`,
 * which is tested before the fit uses what the reading filled in.
 */
#include "measure/pipeline.h"

#include "photo/bands.h"
#include "photo/load.h"
#include "photo/picture.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <future>
#include <numbers>

namespace measure {

// A share of the disc's radius, so the lengths must all be in one unit: a wavelength of 0.00055, a
// radius of curvature of 2400 and a period of 0.1 give a shear of 13.2, and on a diameter of 200 a
// margin of 0.132.
double rimMargin(const core::MeasureSetup& setup) {
    const double shear = setup.testWavelength * setup.radiusOfCurvature / setup.gratingPeriod;
    return shear / (setup.diameter / 2.0);
}

std::vector<optics::PhaseSample> samplesOf(const photo::PhaseMap& phase, int most) {
    std::size_t read = 0;
    for (float f : phase.fringe)
        read += std::isfinite(f) ? 1 : 0;
    // Every `step`-th sample across and down keeps at most `most`.
    const int step = std::max(1, int(std::ceil(std::sqrt(double(read) / std::max(1, most)))));
    // With 250000 finite readings and `most` at 2500 the step is the root of 100, 10, and the walk
    // starts at 5, in the middle of the first cell. With nothing read the step is 1 and the list
    // comes back empty.
    std::vector<optics::PhaseSample> samples;
    for (int j = step / 2; j < phase.size; j += step)
        for (int i = step / 2; i < phase.size; i += step) {
            const float f = phase.at(i, j);
            if (std::isfinite(f))
                samples.push_back({phase.x(i), phase.y(j), double(f)});
        }
    return samples;
}

namespace {

// The disc, the bands' direction and their phase, each found where not given; false, with why in
// the result, where one cannot be.
bool readImage(const core::MeasureSetup& setup, const QImage& image, PhotoResult& result,
               const std::optional<photo::Circle>& givenDisc, std::optional<double> givenBands) {
    // The caller must have set the name: the steps below are given it for their messages.
    const QString& name = result.name;
    const photo::Result<photo::Circle> disc =
        givenDisc ? photo::Result<photo::Circle>{givenDisc, {}} : photo::findDisc(image, name);
    if (!disc) {
        result.why = disc.message;
        return false;
    }
    // Kept even where a later step fails, so a result with a `why` may still hold its disc and
    // bands.
    result.disc = disc.value;
    const photo::Result<double> bands = givenBands ? photo::Result<double>{givenBands, {}}
                                                   : photo::findBands(image, *disc.value, name);
    if (!bands) {
        result.why = bands.message;
        return false;
    }
    result.bands = *bands.value;
    const photo::Result<photo::PhaseMap> phase =
        photo::readPhase(image, *disc.value, result.bands, rimMargin(setup), name);
    if (!phase) {
        result.why = phase.message;
        return false;
    }
    result.phase = *phase.value;
    return true;
}

std::optional<QImage> opened(const QString& path, PhotoResult& result) {
    // Set before loading, so that a file that cannot be opened still has its name in the result.
    result.name = QFileInfo(path).fileName();
    const photo::Result<QImage> image = photo::load(path);
    if (!image) {
        result.why = image.message;
        return std::nullopt;
    }
    return *image.value;
}

} // namespace

PhotoResult measureImage(const core::MeasureSetup& setup, const QImage& image, const QString& name,
                         const std::optional<photo::Circle>& givenDisc,
                         std::optional<double> givenBands) {
    PhotoResult result;
    result.name = name;
    if (!readImage(setup, image, result, givenDisc, givenBands))
        return result;
    // The fit is not told the photograph's name, so it is put before its words here; the reading
    // steps were given it, and their messages go in as they are.
    std::string why;
    result.report = optics::measure(setup, samplesOf(result.phase), why);
    if (!result.report)
        result.why = name + QStringLiteral(": ") + QString::fromStdString(why);
    return result;
}

QString pairMismatch(const PhotoResult& first, const PhotoResult& second, optics::SecondTurn turn) {
    // Both discs must have been found: they are read without a test, which is why pairOf looks at
    // each `why` first. Radii of 400 and 432 give 1.08, over the tolerance, and the words say 8%
    // larger.
    const double scale = second.disc->radius / first.disc->radius;
    if (std::abs(scale - 1.0) > kPairScaleTolerance)
        return QStringLiteral("The mirror's disc is %1% %2 in %3 than in %4: take both "
                              "photographs from the same place, with the camera at the grating.")
            .arg(QString::number(std::abs(scale - 1.0) * 100.0, 'f', 0),
                 scale > 1.0 ? QStringLiteral("larger") : QStringLiteral("smaller"), second.name,
                 first.name);
    // The bands' directions apart, 0 to 90 degrees either way.
    double apart = std::fmod(std::abs(second.bands - first.bands), 180.0);
    // Directions repeat every half turn: 5 and 175 degrees differ by 170 but lie only 10 apart. A
    // turned grating then needs 80 or more, a turned mirror 10 or less.
    apart = std::min(apart, 180.0 - apart);
    if (turn == optics::SecondTurn::Grating && apart < 90.0 - kPairTurnTolerance)
        return QStringLiteral(
                   "The bands in %1 run %2 degrees from those in %3, not a quarter turn: "
                   "turn the grating a quarter turn for the second photograph, or, "
                   "where the mirror was turned instead, say so with --mirror-turned.")
            .arg(second.name, QString::number(apart, 'f', 0), first.name);
    if (turn == optics::SecondTurn::Mirror && apart > kPairTurnTolerance)
        return QStringLiteral("The bands in %1 run %2 degrees from those in %3: with the mirror "
                              "turned and the grating left as it was they run the same way; "
                              "where the grating was turned instead, give the photograph with "
                              "--second.")
            .arg(second.name, QString::number(apart, 'f', 0), first.name);
    return {};
}

namespace {

PairResult pairOf(const core::MeasureSetup& setup, PairResult result) {
    // The first photograph's failure is the one told where both failed.
    for (PhotoResult* photo : {&result.first, &result.second})
        if (!photo->why.isEmpty()) {
            result.why = photo->why;
            return result;
        }
    result.why = pairMismatch(result.first, result.second, result.turn);
    if (!result.why.isEmpty())
        return result;
    // Each phase is read turned to its own bands, so the angle of that turn, in radians, has to go
    // to the fit with the samples.
    const auto samplesFor = [](const PhotoResult& photo) {
        return optics::PhotoSamples{samplesOf(photo.phase),
                                    photo::turnFor(photo.bands) * std::numbers::pi / 180.0};
    };
    std::string why;
    result.report = optics::measurePair(setup, samplesFor(result.first), samplesFor(result.second),
                                        result.turn, why);
    if (!result.report)
        result.why = result.names() + QStringLiteral(": ") + QString::fromStdString(why);
    return result;
}

} // namespace

PairResult measurePair(const core::MeasureSetup& setup, const QImage& first,
                       const QString& firstName, const QImage& second, const QString& secondName,
                       optics::SecondTurn turn) {
    PairResult result;
    result.turn = turn;
    result.first.name = firstName;
    result.second.name = secondName;
    // Each photograph read on its own thread: the two do not share anything until the fit.
    auto reading = std::async(std::launch::async, [&] {
        return readImage(setup, second, result.second, std::nullopt, std::nullopt);
    });
    readImage(setup, first, result.first, std::nullopt, std::nullopt);
    // Waited for before the result is moved from, since the other thread writes into it. The
    // return values are dropped because pairOf goes by each photograph's `why`.
    reading.get();
    return pairOf(setup, std::move(result));
}

PairResult measurePairFiles(const core::MeasureSetup& setup, const QString& firstPath,
                            const QString& secondPath, optics::SecondTurn turn) {
    PairResult result;
    result.turn = turn;
    const std::optional<QImage> first = opened(firstPath, result.first);
    const std::optional<QImage> second = opened(secondPath, result.second);
    if (!first || !second) {
        result.why = first ? result.second.why : result.first.why;
        return result;
    }
    // Only the names go on from here: measurePair starts a result of its own.
    return measurePair(setup, *first, result.first.name, *second, result.second.name, turn);
}

PhotoResult measureFile(const core::MeasureSetup& setup, const QString& path) {
    PhotoResult result;
    const std::optional<QImage> image = opened(path, result);
    if (!image)
        return result;
    return measureImage(setup, *image, result.name);
}

} // namespace measure
