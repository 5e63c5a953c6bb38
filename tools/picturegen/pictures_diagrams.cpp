// Diagrams: where the grating stands, what its spacing is, how the F-number of the test beam is
// taken, and cross-sections of turned edges.

#include "pictures.h"
#include "scenes.h"

#include <QPainterPath>

#include <cmath>

namespace picturegen {

using optics::AxisBand;
using optics::Ronchigram;
using optics::Surface;

namespace {

// A concave mirror seen edge-on at x, its face towards `facing` (-1 left, +1 right).
void drawConcaveMirror(Canvas& c, double x, double axisY, double halfHeight, int facing = -1) {
    QPolygonF face, back;
    for (int i = 0; i <= 20; ++i) {
        const double t = -1.0 + i / 10.0;
        const double y = axisY + t * halfHeight;
        face << QPointF(x + facing * 5.0 * t * t, y);
        back << QPointF(x - facing * 5.0, y);
    }
    c.polyline(face, 3);
    c.line(back.first(), back.last());
    for (int i = 0; i < 6; ++i) {
        const double y = axisY - halfHeight + (2 * halfHeight) * (i + 0.5) / 6;
        c.line({x - facing * 5.0, y}, {x - facing * 9.0, y + 4});
    }
}

void drawLens(Canvas& c, double x, double axisY, double halfHeight) {
    QPainterPath path;
    path.moveTo(x, axisY - halfHeight);
    path.quadTo(x + 12, axisY, x, axisY + halfHeight);
    path.quadTo(x - 12, axisY, x, axisY - halfHeight);
    c.painter().setPen(QPen(c.ink(), 2));
    c.painter().drawPath(path);
}

// An eye seen from the side, its pupil at `pupil`, looking towards +x.
void drawEye(Canvas& c, QPointF pupil, double size = 1.0) {
    QPainterPath lids;
    const QPointF corner = pupil - QPointF(22 * size, 0);
    lids.moveTo(corner);
    lids.quadTo(pupil + QPointF(-10 * size, -13 * size), pupil + QPointF(1, 0));
    lids.quadTo(pupil + QPointF(-10 * size, 13 * size), corner);
    c.painter().setPen(QPen(c.ink(), 1));
    c.painter().setBrush(Qt::NoBrush);
    c.painter().drawPath(lids);
    c.painter().drawEllipse(pupil - QPointF(6 * size, 0), 5 * size, 5 * size);
    c.painter().setBrush(c.ink());
    c.painter().drawEllipse(pupil - QPointF(4 * size, 0), 2.5 * size, 2.5 * size);
    c.painter().setBrush(Qt::NoBrush);
}

// A grating seen edge-on: a dotted upright line.
void drawGratingEdgeOn(Canvas& c, double x, double axisY, double halfHeight) {
    c.dottedLine({x, axisY - halfHeight}, {x, axisY + halfHeight}, 2.0);
}

void doubleArrow(Canvas& c, QPointF a, QPointF b) {
    const QPointF middle = (a + b) / 2.0;
    c.arrow(middle, a, 6.0);
    c.arrow(middle, b, 6.0);
}

void label(Canvas& c, QPointF at, const QString& text) {
    c.text(at, text, 13, Qt::AlignCenter, true);
}

} // namespace

void drawGratingPositionPatterns(Canvas& c) {
    const double axisY = 46, mirrorX = 624, halfHeight = 36, focusX = 330;
    c.line({6, axisY}, {mirrorX, axisY});
    drawConcaveMirror(c, mirrorX, axisY, halfHeight);
    // The cone from the rim of the mirror through the convergence point and out again.
    for (int side : {-1, 1}) {
        const QPointF rim(mirrorX - 5, axisY + side * halfHeight);
        const QPointF focus(focusX, axisY);
        const QPointF beyond = focus + (focus - rim) * (focusX - 12) / (rim.x() - focusX);
        c.line(rim, beyond);
    }
    c.line({focusX - 4, axisY - 4}, {focusX + 4, axisY + 4}, 2);
    c.line({focusX - 4, axisY + 4}, {focusX + 4, axisY - 4}, 2);
    c.text({165, 12}, "OUTSIDE", 13, Qt::AlignCenter, true);
    c.text({480, 12}, "INSIDE", 13, Qt::AlignCenter, true);
    drawGratingEdgeOn(c, 352, axisY, 26);

    // What a perfect sphere shows at four grating positions: few broad bands near the
    // convergence point, more and narrower ones farther away, on either side.
    const Surface sphere(kDiameter, kRadius);
    const struct {
        double x;
        double linePairs;
        bool inside;
    } positions[] = {{110, 4.2, false}, {250, 1.7, false}, {420, 1.7, true}, {545, 4.2, true}};
    for (const auto& p : positions) {
        const QPointF centre(p.x, 114);
        const Ronchigram r(sphere, kPeriod, offsetFor(p.linePairs, p.inside), AxisBand::Dark);
        drawDisc(c, r, centre, 20);
        drawRim(c, MirrorView::disc(sphere, centre, 20), kAperture);
        c.arrow({p.x, 91}, {p.x, axisY + 3}, 7.0);
    }
}

void drawGratingSpacing(Canvas& c) {
    const int barWidth = 18, period = 44, left = 24, top = 56, bottom = 122;
    for (int i = 0; i < 6; ++i)
        c.painter().fillRect(QRect(left + i * period, top, barWidth, bottom - top), Qt::black);

    // Each bracket spans exactly one period from a different starting point.
    const auto bracket = [&](double from, double y, double leaderFrom) {
        const double to = from + period;
        c.line({from, leaderFrom}, {from, y + (y < leaderFrom ? -4 : 4)});
        c.line({to, leaderFrom}, {to, y + (y < leaderFrom ? -4 : 4)});
        doubleArrow(c, {from + 1, y}, {to - 1, y});
    };
    bracket(left + barWidth / 2.0, 42, top - 3);                                    // bar centres
    bracket(left + 2 * period + barWidth + (period - barWidth) / 2.0, 20, top - 3); // gap middles
    bracket(left + period, 140, bottom + 3);                                        // left edges
}

void drawTestArrangements(Canvas& c) {
    const double mirrorX = 392, halfHeight = 30;
    for (int k = 0; k < 4; ++k) {
        const double axisY = 42 + 94 * k;
        label(c, {12, axisY - 30}, QString::number(k + 1));
        double gratingX = 84;
        if (k == 0) {
            // The eye behind the grating, the source beside it; out to the mirror and back.
            const QPointF source(gratingX, axisY + 12);
            drawEye(c, {gratingX - 10, axisY});
            drawConcaveMirror(c, mirrorX, axisY, halfHeight);
            c.painter().setBrush(c.ink());
            c.painter().drawEllipse(source, 2.5, 2.5);
            c.painter().setBrush(Qt::NoBrush);
            label(c, source + QPointF(0, 12), "S");
            for (int side : {-1, 1}) {
                c.dottedLine(source, {mirrorX - 5, axisY + side * halfHeight});
                c.dottedLine({mirrorX - 5, axisY + side * halfHeight}, {gratingX, axisY});
            }
        } else if (k == 1) {
            // A lens lit from its far side, its light converging on the grating.
            const double lensX = 300, sourceX = 418;
            drawEye(c, {gratingX - 10, axisY});
            drawLens(c, lensX, axisY, halfHeight);
            c.painter().setBrush(c.ink());
            c.painter().drawEllipse(QPointF(sourceX, axisY), 2.5, 2.5);
            c.painter().setBrush(Qt::NoBrush);
            label(c, {sourceX, axisY - 13}, "S");
            for (int side : {-1, 1}) {
                c.dottedLine({sourceX, axisY}, {lensX, axisY + side * halfHeight});
                c.dottedLine({lensX, axisY + side * halfHeight}, {gratingX, axisY});
            }
        } else if (k == 2) {
            // Source and grating together; the mirror returns a parallel beam to the eye.
            gratingX = 250;
            drawEye(c, {48, axisY});
            drawConcaveMirror(c, mirrorX, axisY, halfHeight);
            c.painter().setBrush(c.ink());
            c.painter().drawEllipse(QPointF(gratingX, axisY + 8), 2.5, 2.5);
            c.painter().setBrush(Qt::NoBrush);
            label(c, {gratingX + 12, axisY + 12}, "S");
            for (int side : {-1, 1}) {
                c.dottedLine({gratingX, axisY + 8}, {mirrorX - 5, axisY + side * halfHeight});
                c.dottedLine({mirrorX - 5, axisY + side * halfHeight},
                             {34, axisY + side * halfHeight});
            }
        } else {
            // Parallel light from a star; the eye with the grating in front of the mirror.
            gratingX = 210;
            c.text({22, axisY - 8}, "Star", 12, Qt::AlignCenter, true);
            label(c, {22, axisY + 9}, "S");
            drawEye(c, {gratingX - 10, axisY});
            drawConcaveMirror(c, mirrorX, axisY, halfHeight);
            for (int side : {-1, 1}) {
                c.dottedLine({42, axisY + side * halfHeight},
                             {mirrorX - 5, axisY + side * halfHeight});
                c.dottedLine({mirrorX - 5, axisY + side * halfHeight}, {gratingX, axisY});
            }
        }
        const double opticX = k == 1 ? 300 : mirrorX - 5;
        drawGratingEdgeOn(c, gratingX, axisY, 15);
        label(c, {gratingX, axisY - 24}, "G");
        doubleArrow(c, {gratingX, axisY + 38}, {opticX, axisY + 38});
        label(c, {(gratingX + opticX) / 2, axisY + 28}, "d");
        const double dX = k == 1 ? opticX + 22 : opticX + 26;
        doubleArrow(c, {dX, axisY - halfHeight}, {dX, axisY + halfHeight});
        label(c, {dX + 12, axisY}, "D");
    }
    c.text({216, 392}, "In all cases   FNO = d / D", 14, Qt::AlignCenter, true);
}

void drawEyeInsideOutside(Canvas& c) {
    const double axisY = 32, spread = 26;
    // Left: the cone converges on the pupil; the grating stands just before it (inside).
    const QPointF pupilLeft(48, axisY);
    drawEye(c, pupilLeft, 1.1);
    for (int i = -2; i <= 2; ++i)
        c.line({262, axisY + i * spread / 2}, pupilLeft + QPointF(2, 0));
    drawGratingEdgeOn(c, 74, axisY, 28);
    // Right: the rays cross well before the grating and spread through it into the eye
    // (outside).
    const QPointF pupilRight(312, axisY), crossing(430, axisY);
    drawEye(c, pupilRight, 1.1);
    for (int i = -2; i <= 2; ++i) {
        const QPointF start(538, axisY + i * spread / 2);
        const QPointF end = crossing + (crossing - start) * ((crossing.x() - pupilRight.x() - 4) /
                                                             (start.x() - crossing.x()));
        c.line(start, end);
    }
    drawGratingEdgeOn(c, 360, axisY, 28);
    c.line({272, 2}, {272, 63});
}

namespace {

// Maps a surface section to the picture: r across, height up, heights much exaggerated.
struct Section {
    double centreX, rimY, pixelsPerMm, pixelsPerMmHeight, rimSag;
    QPointF at(double r, double sag) const {
        return {centreX + r * pixelsPerMm, rimY + (rimSag - sag) * pixelsPerMmHeight};
    }
};

QPolygonF sectionCurve(const Section& s, double from, double to,
                       const std::function<double(double)>& sag) {
    QPolygonF points;
    for (int i = 0; i <= 200; ++i) {
        const double r = from + (to - from) * i / 200.0;
        points << s.at(r, sag(r));
    }
    return points;
}

// The blank: its sides, its back and the figured face.
void drawBlank(Canvas& c, const QPolygonF& face, double backY) {
    c.polyline(face, 2);
    c.line(face.first(), {face.first().x(), backY});
    c.line(face.last(), {face.last().x(), backY});
    c.line({face.first().x(), backY}, {face.last().x(), backY});
}

void dottedCurve(Canvas& c, const QPolygonF& points) {
    c.dashedPolyline(points, 1.0, 2.0);
}

} // namespace

void drawTwoSpheresSection(Canvas& c) {
    // A deeper sphere polished into the centre out to 55% of the radius.
    const double junction = 0.5 * kAperture, depth = 1.1;
    Surface surface(kDiameter, kRadius);
    surface.add(optics::centralSphere(kAperture, junction / kAperture, depth));
    const Section s{155, 16, 1.42, 14, surface.sag(kAperture, 0)};
    const auto actual = [&](double r) { return surface.sag(r, 0); };
    const auto outer = [&](double r) { return Surface(kDiameter, kRadius).sag(r, 0); };
    const auto inner = [&](double r) {
        return outer(r) - depth * (1 - r * r / (junction * junction));
    };
    drawBlank(c, sectionCurve(s, -kAperture, kAperture, actual), 90);
    // Each sphere carried on past the junction: the outer across the centre, the inner up past
    // the edge.
    dottedCurve(c, sectionCurve(s, -junction, junction, outer));
    for (int side : {-1, 1}) {
        QPolygonF up = sectionCurve(s, side * junction, side * 1.12 * kAperture, inner);
        while (up.size() > 2 && up.last().y() < 2)
            up.removeLast();
        dottedCurve(c, up);
    }
}

void drawRolledEdgeSections(Canvas& c) {
    // An extreme turned edge: the face rolls over and falls away from 70% of the radius.
    Surface surface(kDiameter, kRadius);
    surface.add(optics::turnedEdge(kAperture, 0.7, 1.2, 3.0));
    const Section dish{147, 12, 1.35, 16, Surface(kDiameter, kRadius).sag(kAperture, 0)};
    c.polyline(
        sectionCurve(dish, -kAperture, kAperture, [&](double r) { return surface.sag(r, 0); }), 2);
    for (int side : {-1, 1})
        dottedCurve(c, sectionCurve(dish, side * 0.72 * kAperture, side * kAperture, [](double r) {
                        return Surface(kDiameter, kRadius).sag(r, 0);
                    }));
    // The same edge with the sphere taken away: flat on top, its ends falling off steeply.
    const Section error{147, 72, 1.35, 45, 0.0};
    c.polyline(
        sectionCurve(error, -kAperture, kAperture, [&](double r) { return surface.error(r, 0); }),
        2);
}

void drawEdgeRemovalLines(Canvas& c) {
    // A turned edge steep enough to leave a shoulder just inside the rim.
    Surface surface(kDiameter, kRadius);
    surface.add(optics::turnedEdge(kAperture, 0.82, 1.2, 2.0));
    const Surface sphere(kDiameter, kRadius);
    const double rimDrop = surface.error(kAperture, 0);
    const Section s{180, 4, 1.6, 20, sphere.sag(kAperture, 0)};
    drawBlank(
        c, sectionCurve(s, -kAperture, kAperture, [&](double r) { return surface.sag(r, 0); }), 93);

    // A: polish down to a curve that leaves the rim and meets the face towards the centre.
    // B: the sphere lowered until it passes through the fallen rim.
    const double meet = 0.4 * kAperture;
    const auto lineA = [&](double r) {
        const double t = std::max(0.0, (std::abs(r) - meet) / (kAperture - meet));
        return sphere.sag(r, 0) + rimDrop * t * t;
    };
    const auto lineB = [&](double r) { return sphere.sag(r, 0) + rimDrop; };
    dottedCurve(c, sectionCurve(s, -kAperture, kAperture, lineA));
    dottedCurve(c, sectionCurve(s, -kAperture, kAperture, lineB));
    label(c, s.at(-0.62 * kAperture, lineA(0.62 * kAperture)) + QPointF(0, 12), "A");
    label(c, s.at(-0.25 * kAperture, lineB(0.25 * kAperture)) + QPointF(0, 9), "B");
}

} // namespace picturegen
