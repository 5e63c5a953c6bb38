/*
 * Builds test set-ups, finds where the middle of a fringe lies on the mirror, and paints marks and
 * discs on a canvas. The measurements stack: fringeX solves a single row, and fringeLowerEnd and
 * fringeContour step through rows by calling it. Positions stay in mirror millimetres, y upwards,
 * until a MirrorView turns them into pixels.
 */
#include "scenes.h"

#include <QFont>
#include <QFontMetrics>

#include <cmath>

namespace picturegen {

double offsetFor(double linePairs, bool inside, double radius, double period) {
    return optics::offsetForLinePairs(optics::Surface(kDiameter, radius), period, linePairs,
                                      inside);
}

optics::Surface aberratedSphere(double shift) {
    // w = A (r/a)^4 moves the centre of curvature by -R² w'/r = -4 A R² r² / a⁴.
    const double edgeHeight = -shift * kAperture * kAperture / (4.0 * kRadius * kRadius);
    // A shift of 4.1 gives a rim height of -4.1 * 100² / (4 * 2000²) = -0.00256 mm.
    optics::Surface s(kDiameter, kRadius);
    s.add(optics::sphericalAberration(kAperture, edgeHeight));
    return s;
}

optics::Ronchigram bendAmountExample() {
    return optics::Ronchigram(aberratedSphere(4.1), kPeriod, -3.6, optics::AxisBand::Bright);
}

double fringeX(const optics::Ronchigram& r, double target, double y, int side) {
    const double a = r.surface().apertureRadius();
    // Half the chord on row y: 60 for y = 80 and a = 100. The clamp gives 0, not NaN, for a row
    // beyond the rim.
    const double reach = std::sqrt(std::max(0.0, a * a - y * y));
    return side < 0 ? r.solveRow(target, y, -reach, 0.0) : r.solveRow(target, y, 0.0, reach);
}

QPointF fringeLowerEnd(const optics::Ronchigram& r, double target, int side, double rimMargin) {
    const double a = r.surface().apertureRadius();
    QPointF last(fringeX(r, target, 0.0, side), 0.0);
    // With a = 100 and a margin of 0.03, rows are 0.25 mm apart and the walk ends once the fringe
    // is more than 97 mm from the centre. If row 0 already lacks the fringe, the returned x is
    // NaN.
    for (double y = 0.0; y > -a; y -= a / 400.0) {
        const double x = fringeX(r, target, y, side);
        if (std::isnan(x) || std::hypot(x, y) > a * (1.0 - rimMargin))
            break;
        last = {x, y};
    }
    return last;
}

QPolygonF fringeContour(const optics::Ronchigram& r, const MirrorView& view, double target,
                        int side, double yFrom, double yTo, int steps) {
    QPolygonF points;
    for (int i = 0; i <= steps; ++i) {
        const double y = yFrom + (yTo - yFrom) * i / steps;
        const double x = fringeX(r, target, y, side);
        // Rows without the fringe are left out, so a line through the points bridges the gap.
        if (!std::isnan(x))
            points << view.toPixel(x, y);
    }
    return points;
}

void drawRim(Canvas& c, const MirrorView& view, double aperture, int width) {
    const double radius = view.toPixels(aperture);
    c.painter().setPen(QPen(c.ink(), width));
    c.painter().setBrush(Qt::NoBrush);
    c.painter().drawEllipse(view.centre, radius, radius);
}

void boxedLabel(Canvas& c, QPointF centre, const QString& text, int pixelSize, bool bold) {
    QFont font("Liberation Sans");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    const QFontMetrics metrics(font);
    const QRect box(int(std::round(centre.x())) - metrics.horizontalAdvance(text) / 2 - 2,
                    int(std::round(centre.y())) - metrics.ascent() / 2 - 3,
                    metrics.horizontalAdvance(text) + 4, metrics.ascent() + 5);
    c.painter().fillRect(box, c.ink() == Qt::white ? Qt::black : Qt::white);
    c.text(centre, text, pixelSize, Qt::AlignCenter, bold);
}

void drawDisc(Canvas& c, const optics::Ronchigram& r, QPointF centre, double radiusPx,
              const BandStyle& style) {
    c.drawBands(r, MirrorView::disc(r.surface(), centre, radiusPx), style);
}

} // namespace picturegen
