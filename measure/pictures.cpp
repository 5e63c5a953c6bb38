#include "measure/pictures.h"

#include "optics/ronchigram.h"
#include "photo/picture.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace measure {

namespace {

// The shade over the parts of the disc the bands were not read in.
const QColor kNotRead(255, 140, 0, 120);
// Where nothing is drawn.
const QColor kNothing(128, 128, 128);

// The phase, in line pairs, at which the photograph's bands are brightest, against the fitted
// fringe: the photograph's own, read off it, so that the traced pictures show its bright bands
// where it has them, whichever kind lies on the axis.
double brightPhase(const QImage& turned, const PhotoResult& result) {
    const photo::PhaseMap& map = result.phase;
    double c = 0.0, s = 0.0;
    for (int j = 0; j < map.size; ++j)
        for (int i = 0; i < map.size; ++i) {
            if (!std::isfinite(map.at(i, j)))
                continue;
            const QColor pixel = turned.pixelColor(i, j);
            if (pixel.alpha() == 0)
                continue;
            const double angle = 2.0 * std::numbers::pi * map.at(i, j);
            c += pixel.valueF() * std::cos(angle);
            s += pixel.valueF() * std::sin(angle);
        }
    return std::atan2(s, c) / (2.0 * std::numbers::pi);
}

// A square image `size` across at `scale`, each pixel inside the disc given by `colour` at its
// place in radii of the disc (x across the lines, y down); outside it transparent.
template <typename Colour> QImage drawDisc(int size, int scale, Colour colour) {
    const int pixels = size * scale;
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int py = 0; py < pixels; ++py) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        const double y = (py + 0.5) * 2.0 / pixels - 1.0;
        for (int px = 0; px < pixels; ++px) {
            const double x = (px + 0.5) * 2.0 / pixels - 1.0;
            if (x * x + y * y <= 1.0)
                line[px] = colour(x, y).rgba();
        }
    }
    image.setDevicePixelRatio(scale);
    return image;
}

// The band phase read nearest (x, y); NaN where it was not read.
double readAt(const photo::PhaseMap& map, double x, double y) {
    const int i = std::clamp(int((x + 1.0) * 0.5 * map.size), 0, map.size - 1);
    const int j = std::clamp(int((y + 1.0) * 0.5 * map.size), 0, map.size - 1);
    return map.at(i, j);
}

QColor toneColour(const optics::Ronchigram& tones, double fringe) {
    return tones.toneOfFringe(fringe) == optics::Tone::Bright ? Qt::white : Qt::black;
}

// Tells tones apart as the traced pictures do: bright where the fringe is near a whole number.
optics::Ronchigram tonesOf(const core::MeasureSetup& setup) {
    return optics::Ronchigram(optics::Surface(setup.diameter, setup.radiusOfCurvature),
                              setup.gratingPeriod, 0.0);
}

QImage nulled(const PhotoResult& result, const core::MeasureSetup& setup, double bright, int size,
              int scale) {
    const optics::SurfaceFit& fit = result.report->fit;
    const optics::Surface target = optics::targetSurface(setup);
    const optics::Ronchigram tones = tonesOf(setup);
    return drawDisc(size, scale, [&](double x, double y) {
        const double read = readAt(result.phase, x, y);
        if (!std::isfinite(read))
            return kNothing;
        const double against = read - optics::fringeAt(fit, setup, target, x, y) +
                               optics::straightFringeAt(fit, setup, x, y);
        return toneColour(tones, against - bright);
    });
}

} // namespace

QColor differenceColour(double share) {
    share = std::clamp(share, -1.0, 1.0);
    const int fade = int(std::lround(255.0 * (1.0 - std::abs(share))));
    return share >= 0.0 ? QColor(255, fade, fade) : QColor(fade, fade, 255);
}

MeasurePictures drawPictures(const QImage& image, const PhotoResult& result,
                             const core::MeasureSetup& setup, int size, int scale) {
    MeasurePictures pictures;
    if (!result.measured() || !result.disc)
        return pictures;
    const photo::PhaseMap& map = result.phase;
    const QImage turned = photo::discPicture(image, *result.disc, result.bands, map.size)
                              .convertToFormat(QImage::Format_ARGB32);
    const double bright = brightPhase(turned, result);
    const optics::SurfaceFit& fit = result.report->fit;

    pictures.photograph = photo::discPicture(image, *result.disc, result.bands, size, scale);
    {
        QPainter painter(&pictures.photograph);
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        const double cell = double(size) / map.size;
        for (int j = 0; j < map.size; ++j)
            for (int i = 0; i < map.size; ++i)
                if (!std::isfinite(map.at(i, j)))
                    painter.fillRect(QRectF(i * cell, j * cell, cell, cell), kNotRead);
    }

    const optics::Surface surface = optics::fittedSurface(fit, setup);
    const optics::Ronchigram tones = tonesOf(setup);
    pictures.fitted = drawDisc(size, scale, [&](double x, double y) {
        return toneColour(tones, optics::fringeAt(fit, setup, surface, x, y) - bright);
    });

    // Three times the fit's scatter, and no less than a twentieth of a line pair, spans the
    // colours: a sound fit shows pale noise, a fault the fit missed a patch of strong colour.
    pictures.differenceRange = std::max(0.05, 3.0 * fit.residual);
    pictures.difference = drawDisc(size, scale, [&](double x, double y) {
        const double read = readAt(map, x, y);
        if (!std::isfinite(read))
            return kNothing;
        return differenceColour((read - optics::fringeAt(fit, setup, surface, x, y)) /
                                pictures.differenceRange);
    });
    pictures.nulled = nulled(result, setup, bright, size, scale);
    return pictures;
}

QImage nulledPicture(const QImage& image, const PhotoResult& result,
                     const core::MeasureSetup& setup, int size, int scale) {
    if (!result.measured() || !result.disc)
        return {};
    const QImage turned = photo::discPicture(image, *result.disc, result.bands, result.phase.size)
                              .convertToFormat(QImage::Format_ARGB32);
    return nulled(result, setup, brightPhase(turned, result), size, scale);
}

} // namespace measure
