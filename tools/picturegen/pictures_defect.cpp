// Local defects: hills, craters and a raised ridge, and the readings taken from them.

#include "pictures.h"
#include "scenes.h"

#include <cmath>

namespace picturegen {

using optics::AxisBand;
using optics::Ronchigram;
using optics::Surface;

namespace {

Surface sphereWithBump(double x0, double y0, double radius, double height) {
    Surface s(kDiameter, kRadius);
    s.add(optics::bump(kAperture, x0, y0, radius, height));
    return s;
}

// The extent of the disturbance along row y: where the fringe differs from the undisturbed
// sphere's by more than `tolerance` periods. Returns {first x, last x}.
std::pair<double, double> disturbedSpan(const Ronchigram& disturbed, const Ronchigram& plain,
                                        double y, double tolerance) {
    double first = NAN, last = NAN;
    for (double x = -kAperture; x <= kAperture; x += 0.1) {
        if (!disturbed.surface().contains(x, y))
            continue;
        if (std::abs(disturbed.fringe(x, y) - plain.fringe(x, y)) > tolerance) {
            if (std::isnan(first))
                first = x;
            last = x;
        }
    }
    return {first, last};
}

void barWithLabel(Canvas& c, QPointF a, QPointF b, const QString& label, QPointF labelOffset) {
    c.dimension(a, b, 4, 1);
    c.text((a + b) / 2.0 + labelOffset, label, 14, Qt::AlignCenter, true);
}

} // namespace

void drawWiderNarrower(Canvas& c) {
    // Grating inside. A central crater widens the bright band on the axis into a lens; a central
    // hill squeezes the dark band on the axis to a thin line.
    const double offset = offsetFor(6.0, true);
    const Ronchigram crater(sphereWithBump(0, 0, 0.3, -6.0e-4), kPeriod, offset, AxisBand::Bright);
    const Ronchigram hill(sphereWithBump(0, 0, 0.32, 1.6e-3), kPeriod, offset, AxisBand::Dark);
    BandStyle style;
    style.outside = Fill::Black;
    drawDisc(c, crater, {73, 71}, 67, style);
    drawDisc(c, hill, {234, 71}, 67, style);
    c.painter().fillRect(QRect(151, 0, 6, c.height()), Qt::white);
}

void drawMaxDeformation(Canvas& c) {
    // A 80 mm patch in the middle of a mirror showing 20 line pairs, grating inside, with a
    // crater centred on the bright band in the middle of the patch.
    const QRect patch(20, 42, 224, 240);
    const double linePairs = 20.0, spacing = kDiameter / linePairs;
    const double scale = patch.width() / (8.0 * spacing);
    const MirrorView view{QPointF(patch.center().x() + 0.5, patch.center().y() + 0.5), scale};
    const Ronchigram plain(Surface(kDiameter, kRadius), kPeriod, offsetFor(linePairs, true));
    const Ronchigram dented(sphereWithBump(0, 0, 0.21, -6.2e-4), kPeriod,
                            offsetFor(linePairs, true));
    BandStyle style;
    style.bright = Fill::LightSpeckle;
    c.drawBands(dented, view, style, patch);
    c.frame(patch);

    // b: one period, where the bands are undisturbed; a: the largest sideways shift, which the
    // third dark band from the left shows in the middle.
    const double top = view.toMirror(0, patch.top()).y();
    const double third = fringeX(plain, -1.5, top, -1);
    double deviation = 0.0;
    for (double y = top; y > -top; y -= 0.25)
        deviation = std::max(deviation, std::abs(fringeX(dented, -1.5, y, -1) - third));
    const QPointF b0 = view.toPixel(fringeX(plain, -3.5, top, -1), top);
    barWithLabel(c, {b0.x(), 28}, {b0.x() + spacing * scale, 28}, "b", {0, -12});
    const double thirdPx = view.toPixel(third, 0).x();
    barWithLabel(c, {thirdPx - deviation * scale, 296}, {thirdPx, 296}, "a", {-18, 0});

    // The caption points at the foot of the bright band between the second and third dark bands.
    const QPointF foot(view.toPixel(fringeX(plain, -2.0, top, -1), 0).x(), patch.bottom() + 1);
    c.line({foot.x() + 30, 318}, foot);
    c.line({foot.x() + 44, 318}, foot);
    c.text({foot.x() + 48, 320}, "Max deformation band", 12, Qt::AlignLeft | Qt::AlignVCenter);
}

void drawDefectExtent(Canvas& c) {
    // 20 line pairs, grating inside, a small crater up and to the left centred on a bright band.
    const double linePairs = 20.0, spacing = kDiameter / linePairs;
    const double x0 = -3.0 * spacing / kAperture, y0 = 0.3;
    const Ronchigram plain(Surface(kDiameter, kRadius), kPeriod, offsetFor(linePairs, true));
    const Ronchigram dented(sphereWithBump(x0, y0, 0.09, -5.3e-4), kPeriod,
                            offsetFor(linePairs, true));
    const MirrorView view = MirrorView::disc(plain.surface(), {115, 134}, 100);
    c.drawBands(dented, view, {});
    drawRim(c, view, kAperture);

    const auto [from, to] = disturbedSpan(dented, plain, y0 * kAperture, 0.1);
    const double left = view.toPixel(from, 0).x(), right = view.toPixel(to, 0).x();
    barWithLabel(c, {left, 22}, {right, 22}, "a", {0, -12});
    c.dottedLine({left, 26}, view.toPixel(from, y0 * kAperture));
    c.dottedLine({right, 26}, view.toPixel(to, y0 * kAperture));
    barWithLabel(c, {15, 248}, {215, 248}, "d", {0, 12});
}

void drawDefectPhotograph(Canvas& c) {
    // A negative of a photograph: 24 line pairs, grating inside, a hollow up and to the left and
    // a smaller one near the centre below it. Soft band edges plus grain, thresholded.
    Surface surface(kDiameter, kRadius);
    surface.add(optics::bump(kAperture, -0.42, 0.4, 0.2, -1.35e-3));
    surface.add(optics::bump(kAperture, -0.12, 0.02, 0.06, -1.6e-4));
    const Ronchigram ronchigram(surface, kPeriod, offsetFor(24.0, true), AxisBand::Bright);
    const MirrorView view = MirrorView::disc(surface, {111, 109}, 100);
    c.paintPixels(QRect(0, 0, c.width(), c.height()), [&](QPointF centre, QPoint pixel) {
        const QPointF m = view.toMirror(centre);
        double light = 0.0;
        if (surface.contains(m.x(), m.y()))
            light = 0.5 + 0.5 * std::cos(2.0 * M_PI * ronchigram.fringe(m.x(), m.y()));
        // Fine and coarse grain over the soft bands, and the odd bright speck of dust.
        const int px = pixel.x(), py = pixel.y();
        const double grain = 0.5 * (pixelNoise(px, py, 7) + pixelNoise(px / 2, py / 2, 8)) - 0.5;
        const bool speck = pixelNoise(px, py, 9) > 0.993;
        return light + 0.9 * grain > 0.55 || speck;
    });
}

void drawRidgeSlope(Canvas& c) {
    // A raised zone centred on 72% of the radius, flanks steepest at 57% and 87%; 4.4 line pairs,
    // grating inside, a dark band down the middle.
    Surface surface(kDiameter, kRadius);
    surface.add(optics::raisedZone(kAperture, 0.72, 0.30, 4.5e-4));
    const Ronchigram ronchigram(surface, kPeriod, offsetFor(4.4, true), AxisBand::Dark);
    const QPointF centre(175, 170);
    const double radiusPx = 150;
    const MirrorView view = MirrorView::disc(surface, centre, radiusPx);
    BandStyle style;
    style.dark = Fill::Stipple;
    c.drawBands(ronchigram, view, style);

    // The grid and zone circles every 20% of the radius, and the scale along the top.
    for (int k = -5; k <= 5; ++k) {
        const double offset = k * radiusPx / 5;
        c.line({centre.x() + offset, centre.y() - radiusPx},
               {centre.x() + offset, centre.y() + radiusPx});
        c.line({centre.x() - radiusPx, centre.y() + offset},
               {centre.x() + radiusPx, centre.y() + offset});
        c.text({centre.x() + offset, 9}, QString::number(std::abs(k) * 20), 10, Qt::AlignCenter);
    }
    for (int zone = 1; zone <= 5; ++zone)
        c.dottedCircle(centre, zone * radiusPx / 5, 3.0);
    drawRim(c, view, kAperture);

    // Band portions on the outer flank (1) and the inner flank (2) in the upper left quarter:
    // where the zone circle crosses the middle of a band, or, for `edges`, also a band edge.
    auto labelCrossings = [&](double zone, const QString& label, int count, bool edges) {
        const double steps = edges ? 4.0 : 2.0;
        auto level = [&](double angle) {
            const double x = zone * kAperture * std::cos(angle * M_PI / 180.0);
            const double y = zone * kAperture * std::sin(angle * M_PI / 180.0);
            return std::floor(steps * ronchigram.fringe(x, y));
        };
        int placed = 0;
        for (double angle = 95.0; angle <= 178.0 && placed < count; angle += 0.25) {
            if (level(angle) == level(angle - 0.25))
                continue;
            const double radians = angle * M_PI / 180.0;
            boxedLabel(c,
                       view.toPixel(zone * kAperture * std::cos(radians),
                                    zone * kAperture * std::sin(radians)),
                       label, 11, true);
            ++placed;
        }
    };
    labelCrossings(0.9, "1", 4, false);
    labelCrossings(0.57, "2", 2, true);

    // Height and absolute slope across the diameter, each scaled to its own peak.
    auto profile = [&](bool slope, double baseline, double peak) {
        QPolygonF points;
        double largest = 0.0;
        for (int px = -int(radiusPx); px <= int(radiusPx); ++px) {
            const double x = px / radiusPx * kAperture;
            largest = std::max(largest,
                               slope ? std::abs(surface.errorSlope(x, 0).dx) : surface.error(x, 0));
        }
        for (int px = -int(radiusPx); px <= int(radiusPx); ++px) {
            const double x = px / radiusPx * kAperture;
            const double value =
                slope ? std::abs(surface.errorSlope(x, 0).dx) : surface.error(x, 0);
            points << QPointF(centre.x() + px, baseline - value / largest * peak);
        }
        c.polyline(points, 2);
    };
    profile(false, 370, 30);
    profile(true, 412, 30);
    c.text({centre.x(), 352}, "HEIGHT", 11, Qt::AlignCenter, true);
    c.text({centre.x(), 396}, "SLOPE", 11, Qt::AlignCenter, true);
    const auto peakLabel = [&](double zone, double y, const char* label) {
        c.text({centre.x() - zone * radiusPx, y}, label, 11, Qt::AlignCenter, true);
    };
    peakLabel(0.72, 332, "C");
    peakLabel(0.87, 374, "A");
    peakLabel(0.57, 374, "B");
}

} // namespace picturegen
