// Whole-surface patterns: spherical aberration, closed bands, the catalogue of five surfaces and
// the centres of wide bands.

#include "pictures.h"
#include "scenes.h"

#include <cmath>

namespace picturegen {

using optics::AxisBand;
using optics::Ronchigram;
using optics::Surface;

namespace {

BandStyle stippled() {
    BandStyle style;
    style.dark = Fill::Stipple;
    return style;
}

} // namespace

void drawConvergeDiverge(Canvas& c) {
    const Surface surface = aberratedSphere(1.3);
    // Inside, three bands that close in towards the rim; outside, three that spread, with slivers
    // of the next bands beside their middles.
    drawDisc(c, Ronchigram(surface, kPeriod, -2.5, AxisBand::Dark), {70, 64}, 58, stippled());
    drawDisc(c, Ronchigram(surface, kPeriod, 6.0, AxisBand::Dark), {207, 64}, 58, stippled());
}

void drawCentreSpan(Canvas& c) {
    const Ronchigram ronchigram(aberratedSphere(1.82), kPeriod, -4.28, AxisBand::Bright);
    const MirrorView view = MirrorView::disc(ronchigram.surface(), {111, 108}, 100);
    c.drawBands(ronchigram, view, stippled());
    drawRim(c, view, kAperture);

    const double labelY = 0.5 * kAperture;
    for (int band : {-1, 0, 1}) {
        const double x = band == 0 ? 0.0 : fringeX(ronchigram, band, labelY, band);
        boxedLabel(c, view.toPixel(x, labelY), band == 0 ? "0" : "1", 13, true);
    }
    // The diameter, and just above it the span from band 1 to band 0.
    const QPointF centre = view.toPixel(0.0, 0.0);
    c.line({centre.x() - 106, centre.y()}, {centre.x() + 106, centre.y()});
    const double band1 = view.toPixel(fringeX(ronchigram, -1.0, 0.0, -1), 0.0).x();
    c.painter().fillRect(QRectF(band1, centre.y() - 7, centre.x() - band1, 4), Qt::black);
}

void drawBendAmount(Canvas& c) {
    // The help screen shows only the top 249 rows, so the mirror, the bars and their labels all
    // fit there; the dotted scale below shows only in the information book's taller frame.
    const Ronchigram ronchigram = bendAmountExample();
    const MirrorView view = MirrorView::disc(ronchigram.surface(), {113, 102}, 98);
    c.drawBands(ronchigram, view, stippled());
    drawRim(c, view, kAperture);

    const double band1 = fringeX(ronchigram, -1.0, 0.0, -1);
    const double x0 = view.toPixel(0.0, 0.0).x(), x1 = view.toPixel(band1, 0.0).x();
    const double barA = 208, barB = 229;
    c.line({x0, 0}, {x0, barB + 4});
    c.line({x1, 0}, {x1, barB + 4});

    // The moved middle of band 1 near its lower end, carried down to the bar a.
    const QPointF end = fringeLowerEnd(ronchigram, -1.0, -1, 0.04);
    const QPointF mark = view.toPixel(end.x(), end.y());
    c.line(mark + QPointF(0, -10), mark + QPointF(0, 6), 2);
    c.dottedLine(mark + QPointF(0, 8), {mark.x(), barA});
    c.dimension({x1, barA}, {mark.x(), barA}, 4, 2);
    c.text({(x1 + mark.x()) / 2, barA + 10}, "a", 13, Qt::AlignCenter, true);
    c.dimension({x1, barB}, {x0, barB}, 4, 2);
    c.text({x1, barB + 11}, "1", 13, Qt::AlignCenter, true);
    c.text({(x0 + x1) / 2, barB + 11}, "b", 13, Qt::AlignCenter, true);
    c.text({x0, barB + 11}, "0", 13, Qt::AlignCenter, true);

    // A scale of dots a tenth of the radius apart across the diameter.
    for (int k = -10; k <= 10; ++k) {
        const QPointF p = view.toPixel(k * kAperture / 10.0, 0.0);
        c.painter().fillRect(QRectF(p.x() - 1, 262, 2, k % 5 == 0 ? 4 : 2), Qt::black);
    }
}

void drawClosedBands(Canvas& c) {
    // A fast paraboloid through a fine grating: towards the mirror the bands open; between the
    // paraxial and marginal centres they close into D-shaped loops around a broad central band.
    const double radius = 1200.0, period = 0.169;
    const Surface paraboloid(kDiameter, radius, -1.0);
    const Ronchigram open(paraboloid, period, -0.75, AxisBand::Dark);
    const Ronchigram closed(paraboloid, period, 3.0, AxisBand::Dark);
    for (const auto& [r, x] : {std::pair{&open, 74.0}, std::pair{&closed, 223.0}}) {
        drawDisc(c, *r, {x, 72}, 66);
        drawRim(c, MirrorView::disc(paraboloid, {x, 72}, 66), kAperture);
    }
}

void drawFiveSurfaces(Canvas& c) {
    Surface sphere(kDiameter, kRadius);
    Surface parabola(kDiameter, 1200.0, -1.0);
    Surface raisedZone(kDiameter, kRadius);
    raisedZone.add(optics::raisedZone(kAperture, 0.62, 0.12, 6e-5));
    Surface twoSpheres(kDiameter, kRadius);
    twoSpheres.add(optics::centralSphere(kAperture, 0.6, 1.5e-3));
    Surface turnedEdge(kDiameter, kRadius);
    turnedEdge.add(optics::turnedEdge(kAperture, 0.85, 1.2e-3, 4.0));

    const Ronchigram cases[] = {
        {sphere, kPeriod, offsetFor(3.6, true), AxisBand::Dark},
        {parabola, kPeriod, -2.0, AxisBand::Dark},
        {raisedZone, kPeriod, offsetFor(9.0, true), AxisBand::Dark},
        {twoSpheres, kPeriod, offsetFor(7.0, true), AxisBand::Dark},
        {turnedEdge, kPeriod, offsetFor(6.0, true), AxisBand::Dark},
    };
    for (int i = 0; i < 5; ++i) {
        const QPointF centre(52 + 95 * i, 46);
        drawDisc(c, cases[i], centre, 37);
        drawRim(c, MirrorView::disc(sphere, centre, 37), kAperture);
        c.text(centre + QPointF(-43, -34), QString(QChar('A' + i)), 13, Qt::AlignCenter, true);
    }
}

void drawFringeCentres(Canvas& c) {
    // Left: three wide bands over a central hill, the middle one pinched; dashed curves follow
    // the middles of the light bands.
    Surface hill(kDiameter, kRadius);
    hill.add(optics::bump(kAperture, 0.0, 0.0, 0.35, 3e-4));
    const Ronchigram pinched(hill, kPeriod, offsetFor(3.2, true), AxisBand::Dark);
    const MirrorView left = MirrorView::disc(hill, {92, 92}, 86);
    c.drawBands(pinched, left, stippled());
    drawRim(c, left, kAperture);
    for (int side : {-1, 1})
        c.dashedPolyline(
            fringeContour(pinched, left, 0.5 * side, side, kAperture, -kAperture, 120));

    // Right: enlarged pieces of the lower right quarter of a mirror, 14 to 66 mm from the centre
    // line. A sphere's straight band with its middle; the bare middle of a band of a paraboloid
    // seen outside, where the band passes the zone of least slope change; that band itself,
    // widening and sweeping sideways, its middle well off the middle of its stipple.
    const Ronchigram straight(Surface(kDiameter, kRadius), kPeriod, offsetFor(5.0, true),
                              AxisBand::Dark);
    const Ronchigram flaring(Surface(kDiameter, 1600.0, -1.0), kPeriod, 6.0, AxisBand::Dark);

    const double scale = 1.2, xFrom = 14.0, yFrom = 40.0;
    // Their borders lie just outside them and inside the picture's 418 units.
    const QRect pieces[] = {{200, 8, 62, 170}, {276, 8, 62, 170}, {352, 8, 62, 170}};
    auto viewOf = [&](const QRect& piece) {
        return MirrorView{QPointF(piece.left() - xFrom * scale, piece.top() + yFrom * scale),
                          scale};
    };
    c.drawBands(straight, viewOf(pieces[0]), stippled(), pieces[0]);
    c.drawFringeLine(straight, viewOf(pieces[0]), 1.0, pieces[0], true);
    c.drawFringeLine(flaring, viewOf(pieces[1]), -1.0, pieces[1]);
    c.drawBands(flaring, viewOf(pieces[2]), stippled(), pieces[2]);
    c.drawFringeLine(flaring, viewOf(pieces[2]), -1.0, pieces[2], true);
    c.setInk(Qt::black);
    for (const QRect& piece : pieces)
        c.frame(piece);
}

} // namespace picturegen
