// Turned edges: on a sphere, where the bands hook or flare at the rim, and on a paraboloid,
// where the overall bending of the bands hides the turn.

#include "pictures.h"
#include "scenes.h"

#include <cmath>
#include <vector>

namespace picturegen {

using optics::AxisBand;
using optics::Ronchigram;
using optics::Surface;

namespace {

// A sphere whose edge rolls off from `start` of the radius by `depth` mm with the power law.
Surface sphereWithTurnedEdge(double start, double depth, double power, double radius = kRadius,
                             double conic = 0.0) {
    Surface s(kDiameter, radius, conic);
    s.add(optics::turnedEdge(kAperture, start, depth, power));
    return s;
}

// The edge shared by the sphere and the paraboloid of the edge-direction pictures.
Surface directionEdge(double radius, double conic) {
    return sphereWithTurnedEdge(0.8, 1.25e-3, 3.0, radius, conic);
}

// The offsets at which the paraboloid of the edge-direction pictures, R = 1200 mm, is seen inside
// and outside: -2 mm lies inside the centre of curvature of every zone, +8 mm beyond that of the
// rim, which is a²/2R = 4.2 mm beyond the vertex's.
constexpr double kAsphericInside = -2.0, kAsphericOutside = 8.0;

// A paraboloid whose edge falls steeply over the outer tenth: fine fringes crowd along the rim.
Surface paraboloidWithSteepEdge(double radius, double depth) {
    return sphereWithTurnedEdge(0.9, depth, 2.0, radius, -1.0);
}

// Where fringe `target` passes between neighbouring pixel centres of `area` on the mirror, in
// picture coordinates: the middle of a band, to a fraction of a pixel and in any direction.
std::vector<QPointF> fringeMiddle(const Ronchigram& r, const MirrorView& view, double target,
                                  QRect area) {
    const int w = area.width(), h = area.height();
    std::vector<double> offTarget(std::size_t(w) * h, std::nan(""));
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const QPointF m = view.toMirror(area.left() + i, area.top() + j);
            if (r.surface().contains(m.x(), m.y()))
                offTarget[std::size_t(j) * w + i] = r.fringe(m.x(), m.y()) - target;
        }
    }
    std::vector<QPointF> points;
    auto cross = [&](int i1, int j1, int i2, int j2) {
        const double a = offTarget[std::size_t(j1) * w + i1];
        const double b = offTarget[std::size_t(j2) * w + i2];
        if (std::isnan(a) || std::isnan(b) || (a < 0.0) == (b < 0.0))
            return;
        const double t = a / (a - b);
        points.emplace_back(area.left() + i1 + 0.5 + t * (i2 - i1),
                            area.top() + j1 + 0.5 + t * (j2 - j1));
    };
    for (int j = 0; j < h; ++j)
        for (int i = 0; i + 1 < w; ++i)
            cross(i, j, i + 1, j);
    for (int j = 0; j + 1 < h; ++j)
        for (int i = 0; i < w; ++i)
            cross(i, j, i, j + 1);
    return points;
}

// Paints white every pixel of `area` on the mirror whose centre lies within `halfWidth` pixels of
// one of the points of `middle`: a band of even width along a line.
void strokeBand(Canvas& c, const Surface& surface, const MirrorView& view,
                const std::vector<QPointF>& middle, double halfWidth, QRect area) {
    for (int py = area.top(); py <= area.bottom(); ++py) {
        for (int px = area.left(); px <= area.right(); ++px) {
            const QPointF m = view.toMirror(px, py);
            if (!surface.contains(m.x(), m.y()))
                continue;
            const QPointF centre(px + 0.5, py + 0.5);
            for (const QPointF& p : middle) {
                const QPointF d = p - centre;
                if (d.x() * d.x() + d.y() * d.y() <= halfWidth * halfWidth) {
                    c.setPixel(px, py, true);
                    break;
                }
            }
        }
    }
}

// A measuring mark that reads over white and black bands alike: a line with end ticks.
void invertedDimension(Canvas& c, QPointF a, QPointF b, double tick = 4.0) {
    c.invertLine(a, b);
    c.invertLine(a + QPointF(0, -tick), a + QPointF(0, -1));
    c.invertLine(a + QPointF(0, 1), a + QPointF(0, tick));
    c.invertLine(b + QPointF(0, -tick), b + QPointF(0, -1));
    c.invertLine(b + QPointF(0, 1), b + QPointF(0, tick));
}

void dimensionWithLabel(Canvas& c, QPointF a, QPointF b, const QString& label, int size = 12) {
    c.dimension(a, b, 4);
    boxedLabel(c, (a + b) / 2.0, label, size, true);
}

} // namespace

void drawEdgeShapes(Canvas& c) {
    // Double frame and the 3 x 2 grid of cells.
    c.painter().setPen(QPen(Qt::white, 1));
    c.painter().drawRect(1, 1, c.width() - 3, c.height() - 3);
    c.painter().drawRect(4, 4, c.width() - 9, c.height() - 9);
    const int left = 5, top = 5, right = c.width() - 6, bottom = c.height() - 6;
    const double cellWidth = (right - left) / 3.0;
    const int middle = (top + bottom) / 2;

    const char* names[] = {"STRAIGHT", "CURVED", "HOOKED"};
    // The same edge depth in every column, falling by power laws 2, 3 and 4: the hooked edge is no
    // deeper than the straight one, its fall only gathered into the outer 8% of the radius.
    const double powers[] = {2.0, 3.0, 4.0};
    const double starts[] = {0.66, 0.68, 0.92};
    const double depth = 5e-4, linePairs = 6.67;
    const double yTop = -0.36 * kAperture, yBottom = -1.03 * kAperture;
    // Band 1 runs this far from the centre line where the surface is good.
    const double spacing = kDiameter / linePairs;
    for (int column = 0; column < 3; ++column) {
        const Surface surface = sphereWithTurnedEdge(starts[column], depth, powers[column]);
        for (int row = 0; row < 2; ++row) {
            const bool inside = row == 0;
            const Ronchigram ronchigram(surface, kPeriod, offsetFor(linePairs, inside));
            const QRect cell(int(left + column * cellWidth) + 1, row == 0 ? top : middle + 1,
                             int(cellWidth) - 1, (bottom - top) / 2 - 1);
            const double scale = cell.height() / (yTop - yBottom);
            // The central band sits a quarter of the way across the cell.
            const MirrorView view{
                QPointF(cell.left() + 0.25 * cell.width(), cell.top() + yTop * scale), scale};

            // Each band is drawn as a stroke of even width along its middle, which is what the
            // reading follows. A real band also narrows (inside) or widens (outside) near a
            // turned edge, the central one as much as the others, and at this size that would
            // hide the course of the middles. The central band's middle is the centre line: the
            // crossing is zero there on every row, the surface being round. Band 1's middle, on
            // the right, is where the crossing is one period: +1 inside, where the crossing rises
            // to the right, and -1 outside, where it falls.
            std::vector<QPointF> centreLine;
            for (int py = cell.top(); py <= cell.bottom(); ++py)
                centreLine.emplace_back(view.centre.x(), py + 0.5);
            const double halfWidth = view.toPixels(0.15 * spacing);
            strokeBand(c, surface, view, centreLine, halfWidth, cell);
            strokeBand(c, surface, view, fringeMiddle(ronchigram, view, inside ? 1.0 : -1.0, cell),
                       halfWidth, cell);
        }
        c.setInk(Qt::white);
        if (column > 0)
            c.line(QPointF(left + column * cellWidth, top),
                   QPointF(left + column * cellWidth, bottom));
    }
    c.line(QPointF(left, middle), QPointF(right, middle));
    for (int column = 0; column < 3; ++column) {
        const QPointF centre(left + (column + 0.5) * cellWidth, middle);
        const QRect box(int(centre.x()) - 38, middle - 8, 76, 17);
        c.painter().fillRect(box, Qt::white);
        c.setInk(Qt::black);
        c.text(centre + QPointF(0, 1), names[column], 11, Qt::AlignCenter, true);
        c.setInk(Qt::white);
    }
}

void drawEdgeDirectionSphere(Canvas& c) {
    const Surface surface = directionEdge(kRadius, 0.0);
    // Inside, the bands turn in; outside, with fewer bands, they flare and close into ovals.
    drawDisc(c, Ronchigram(surface, kPeriod, offsetFor(6.67, true), AxisBand::Dark), {88, 87}, 82);
    drawDisc(c, Ronchigram(surface, kPeriod, offsetFor(4.6, false), AxisBand::Dark), {262, 87}, 82);
}

void drawEdgeDirectionAspheric(Canvas& c) {
    // The same edge depth on a fast paraboloid, inside: the bands are barrels from end to end.
    const double radius = 1200.0;
    const Surface surface = directionEdge(radius, -1.0);
    drawDisc(c, Ronchigram(surface, kPeriod, kAsphericInside, AxisBand::Dark), {88, 85}, 80);
}

void drawGoodFraction(Canvas& c) {
    const Surface surface = sphereWithTurnedEdge(0.8, 1.0e-3, 2.0);
    const Ronchigram ronchigram(surface, kPeriod, offsetFor(3.6, true));
    const QPointF centre(142, 120);
    const double radiusPx = 108;
    const MirrorView view = MirrorView::disc(surface, centre, radiusPx);
    c.drawBands(ronchigram, view, {});

    // Grid lines 0.4 of the radius apart and the zone circles, inverted so they show on both
    // band tones.
    const double step = 0.4 * radiusPx;
    auto invert = [&](int x, int y) { c.invertPixel(x, y); };
    for (int k = -2; k <= 2; ++k) {
        for (int t = int(centre.y() - radiusPx); t <= int(centre.y() + radiusPx); ++t)
            if (t % 2 == 0)
                invert(int(centre.x() + k * step), t);
        for (int t = int(centre.x() - radiusPx); t <= int(centre.x() + radiusPx); ++t)
            if (t % 2 == 0)
                invert(t, int(centre.y() + k * step));
    }
    for (double zone : {0.4, 0.8, 1.0}) {
        const int dots = int(2 * M_PI * zone * radiusPx / 3);
        for (int i = 0; i < dots; ++i) {
            const double angle = 2 * M_PI * i / dots;
            invert(int(std::floor(centre.x() + zone * radiusPx * std::cos(angle))),
                   int(std::floor(centre.y() + zone * radiusPx * std::sin(angle))));
        }
    }

    // The surface profile below, heights much exaggerated: flat, then falling at both edges.
    const double profileTop = 256, drop = 24;
    const double edgeDepth = -surface.error(kAperture, 0.0);
    QPolygonF profile;
    for (int px = int(centre.x() - radiusPx); px <= int(centre.x() + radiusPx); ++px) {
        const double x = (px - centre.x()) / radiusPx * kAperture;
        profile << QPointF(px, profileTop - surface.error(x, 0.0) / edgeDepth * drop);
    }
    c.polyline(profile, 3);

    const double goodEnd = centre.x() + 0.8 * radiusPx, edge = centre.x() + radiusPx;
    dimensionWithLabel(c, {centre.x(), 298}, {goodEnd, 298}, "r");
    dimensionWithLabel(c, {centre.x(), 326}, {edge, 326}, "R");
    c.dottedLine({goodEnd, profileTop + 4}, {goodEnd, 292});
    c.dottedLine({edge, profileTop + drop + 4}, {edge, 320});
    c.dottedLine({centre.x(), profileTop + 4}, {centre.x(), 320});
}

namespace {

// The sphere of the edge-turn and band-width help: a turned edge from 0.85 of the radius,
// 3.85 line pairs, a bright band on the axis, grating inside.
Ronchigram hookedSphere() {
    return Ronchigram(sphereWithTurnedEdge(0.85, 4.2e-4, 2.0), kPeriod, offsetFor(3.85, true),
                      AxisBand::Bright);
}

// Draws that sphere with "1 0 1" on its bright bands and the spacing y from band 0 to the left
// band 1; returns the view and the x of the band 1 line.
MirrorView drawSphereReadings(Canvas& c, const Ronchigram& ronchigram, double lineBottom) {
    const MirrorView view = MirrorView::disc(ronchigram.surface(), {113, 111}, 103);
    BandStyle style;
    style.dark = Fill::Stipple;
    c.drawBands(ronchigram, view, style);
    drawRim(c, view, kAperture);

    const double labelY = 0.45 * kAperture;
    for (int band : {-1, 0, 1}) {
        const double x = band == 0 ? 0.0 : fringeX(ronchigram, band, labelY, band);
        boxedLabel(c, view.toPixel(x, labelY), band == 0 ? "0" : "1", 13, true);
    }
    const double band1 = fringeX(ronchigram, -1.0, 0.0, -1);
    const QPointF top0 = view.toPixel(0.0, 0.0), top1 = view.toPixel(band1, 0.0);
    c.line(top0, {top0.x(), lineBottom});
    c.line(top1, {top1.x(), lineBottom});
    dimensionWithLabel(c, {top1.x(), lineBottom - 6}, {top0.x(), lineBottom - 6}, "y");
    return view;
}

} // namespace

void drawEdgeHookSphere(Canvas& c) {
    const Ronchigram ronchigram = hookedSphere();
    const MirrorView view = drawSphereReadings(c, ronchigram, 250);

    // Where the middle of band 1 has moved to at its lower end, against its straight line.
    const double band1 = fringeX(ronchigram, -1.0, 0.0, -1);
    const QPointF end = fringeLowerEnd(ronchigram, -1.0, -1, 0.05);
    const QPointF mark = view.toPixel(end.x(), end.y());
    const double straight = view.toPixel(band1, 0.0).x();
    c.line(mark + QPointF(0, -9), mark + QPointF(0, 9), 2);
    c.dimension({straight, mark.y() + 14}, {mark.x(), mark.y() + 14}, 3);
    boxedLabel(c, {straight - 9, mark.y() + 14}, "x", 13, true);
}

void drawBandWidthSphere(Canvas& c) {
    drawSphereReadings(c, hookedSphere(), 240);
    dimensionWithLabel(c, {10, 262}, {216, 262}, "D", 13);
}

void drawEdgeAsphericInsideOutside(Canvas& c) {
    // The paraboloid and edge of the edge-direction picture. Outside (left), beyond the centre of
    // curvature of every zone, the crossing along the middle rows rises to a peak short of the rim
    // and falls again, so the outer bands close into nested loops around two points of the
    // horizontal diameter, while the central bands bow apart and the fallen edge flares their
    // ends. Inside (right) the crossing only grows towards the rim, for the offset, the
    // paraboloid and an edge that falls ever more steeply all add to it: barrel-shaped bands that
    // cannot close into loops, their ends hooking in, fine fringes crowding along the rim. The
    // inside view is the edge-direction picture's, in white on black.
    const double radius = 1200.0;
    const Surface surface = directionEdge(radius, -1.0);
    const double goodZone = 0.8 * kAperture; // where the edge starts to fall
    BandStyle style;
    style.bright = Fill::White;
    style.dark = Fill::Black;
    style.outside = Fill::Black;
    const Ronchigram views[] = {{surface, kPeriod, kAsphericOutside, AxisBand::Bright},
                                {surface, kPeriod, kAsphericInside, AxisBand::Bright}};
    const double radiusPx = 74;
    const QPointF centres[] = {{84, 83}, {256, 83}};
    for (int i = 0; i < 2; ++i) {
        const Ronchigram& r = views[i];
        drawDisc(c, r, centres[i], radiusPx, style);

        // Marks across the central bands just inside the fallen edge: the full fringe spacing
        // there, from the middle of band 0 to the middle of band 1, on the lowest row on which
        // band 1 still lies in the good zone.
        const MirrorView view = MirrorView::disc(surface, centres[i], radiusPx);
        const double band = r.fringe(1.0, 0.0) > 0 ? 1.0 : -1.0;
        for (double y = -goodZone; y < -0.4 * kAperture; y += 0.01 * kAperture) {
            const double band1 = r.solveRow(band, y, 0.0, std::sqrt(goodZone * goodZone - y * y));
            if (std::isnan(band1))
                continue;
            invertedDimension(c, view.toPixel(0.0, y), view.toPixel(band1, y));
            break;
        }
    }
}

void drawBandWidthAspheric(Canvas& c) {
    const double radius = 1600.0;
    const Surface surface = paraboloidWithSteepEdge(radius, 1.2e-3);
    const Ronchigram ronchigram(surface, kPeriod, -2.5, AxisBand::Bright);
    BandStyle style;
    style.outside = Fill::Black;
    const MirrorView view = MirrorView::disc(surface, {109, 101}, 94);
    c.drawBands(ronchigram, view, style);

    // The band width at the outer edge of the good portion, low down: band 0 to band 1.
    c.setInk(Qt::white);
    const double y = -0.84 * kAperture;
    const double band1 = fringeX(ronchigram, 1.0, y, 1);
    const QPointF a = view.toPixel(0.0, y), b = view.toPixel(band1, y);
    invertedDimension(c, a, b);
    boxedLabel(c, b + QPointF(10, 0), "y", 12, true);
    c.dimension({15, 222}, {203, 222}, 4);
    boxedLabel(c, {109, 222}, "D", 13, true);
}

void drawParaboloidEdgeFourViews(Canvas& c) {
    const double radius = 1600.0;
    Surface perfect(kDiameter, radius, -1.0);
    // The edge begins just inside the 80% zone and falls evenly: the bands kink where it starts.
    const Surface edged = sphereWithTurnedEdge(0.78, 1.2e-3, 2.0, radius, -1.0);
    const double inside = -2.0, outside = 7.0;
    const Ronchigram views[] = {
        {edged, kPeriod, inside, AxisBand::Dark},
        {perfect, kPeriod, inside, AxisBand::Dark},
        {edged, kPeriod, outside, AxisBand::Dark},
        {perfect, kPeriod, outside, AxisBand::Dark},
    };
    for (int i = 0; i < 4; ++i) {
        const QPointF centre(80 + 160 * i, 80);
        drawDisc(c, views[i], centre, 70);
        drawRim(c, MirrorView::disc(perfect, centre, 70), kAperture);
        c.text(centre + QPointF(-72, -66), QString::number(i + 1), 13, Qt::AlignCenter, true);
    }
}

} // namespace picturegen
