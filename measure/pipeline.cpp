#include "measure/pipeline.h"

#include "photo/bands.h"
#include "photo/load.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace measure {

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
    std::vector<optics::PhaseSample> samples;
    for (int j = step / 2; j < phase.size; j += step)
        for (int i = step / 2; i < phase.size; i += step) {
            const float f = phase.at(i, j);
            if (std::isfinite(f))
                samples.push_back({phase.x(i), phase.y(j), double(f)});
        }
    return samples;
}

PhotoResult measureImage(const core::MeasureSetup& setup, const QImage& image, const QString& name,
                         const std::optional<photo::Circle>& givenDisc,
                         std::optional<double> givenBands) {
    PhotoResult result;
    result.name = name;
    const photo::Result<photo::Circle> disc =
        givenDisc ? photo::Result<photo::Circle>{givenDisc, {}} : photo::findDisc(image, name);
    if (!disc) {
        result.why = disc.message;
        return result;
    }
    result.disc = disc.value;
    const photo::Result<double> bands = givenBands ? photo::Result<double>{givenBands, {}}
                                                   : photo::findBands(image, *disc.value, name);
    if (!bands) {
        result.why = bands.message;
        return result;
    }
    result.bands = *bands.value;
    const photo::Result<photo::PhaseMap> phase =
        photo::readPhase(image, *disc.value, result.bands, rimMargin(setup), name);
    if (!phase) {
        result.why = phase.message;
        return result;
    }
    result.phase = *phase.value;
    std::string why;
    result.report = optics::measure(setup, samplesOf(result.phase), why);
    if (!result.report)
        result.why = name + QStringLiteral(": ") + QString::fromStdString(why);
    return result;
}

PhotoResult measureFile(const core::MeasureSetup& setup, const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const photo::Result<QImage> image = photo::load(path);
    if (!image) {
        PhotoResult result;
        result.name = name;
        result.why = image.message;
        return result;
    }
    return measureImage(setup, *image.value, name);
}

} // namespace measure
