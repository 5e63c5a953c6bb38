/*
 * Draws two-tone pictures into a 32-bit image and reduces them to one bit at the end. Lines, text,
 * frames and arrowheads go through the painter in picture units, while band patterns, dots, dashes
 * and inverted pixels are written straight to image pixels, with the scale applied by hand. Both
 * routes share the current ink, and later drawing overwrites earlier. MirrorView converts between
 * picture units and mirror millimetres, so that band drawing can ask the optics model about each
 * pixel. toMono() ends the painter, so it comes after all painter drawing.
 */
#include "canvas.h"

#include <QFont>
#include <QImageWriter>
#include <QPolygonF>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace picturegen {

MirrorView MirrorView::disc(const optics::Surface& surface, QPointF centre, double radiusPx) {
    return {centre, radiusPx / surface.apertureRadius()};
}

QPointF MirrorView::toPixel(double x, double y) const {
    return {centre.x() + x * pixelsPerMm, centre.y() - y * pixelsPerMm};
}

// Undoes toPixel(), flipping y because picture y grows downwards. With the centre at (50, 50) and
// 2 pixels per mm, mirror point (10, 5) lies at pixel (70, 40) and comes back as (10, 5).
QPointF MirrorView::toMirror(QPointF point) const {
    return {(point.x() - centre.x()) / pixelsPerMm, (centre.y() - point.y()) / pixelsPerMm};
}

double pixelNoise(int x, int y, unsigned seed) {
    // A small integer hash (after Wang and Jenkins): stable across platforms and runs.
    unsigned h = static_cast<unsigned>(x) * 0x27d4eb2dU ^ static_cast<unsigned>(y) * 0x165667b1U ^
                 seed * 0x9e3779b9U;
    h = (h ^ 61U) ^ (h >> 16);
    h *= 9U;
    h ^= h >> 4;
    h *= 0x27d4eb2dU;
    h ^= h >> 15;
    // The low 24 bits over 2^24 keep the result below 1: the largest is 16777215 / 16777216.
    return (h & 0xffffffU) / double(0x1000000);
}

bool fillIsWhite(Fill fill, QPoint pixel) {
    switch (fill) {
    case Fill::White:
        return true;
    case Fill::Black:
        return false;
    case Fill::Stipple:
        // If the noise is evenly spread, about 38 pixels in 100 stay white here and 94 in 100 for
        // the speckle below. The different seeds keep the two patterns from lining up.
        return pixelNoise(pixel.x(), pixel.y(), 1) >= 0.62;
    case Fill::LightSpeckle:
        return pixelNoise(pixel.x(), pixel.y(), 2) >= 0.06;
    }
    return true;
}

// The unit vector from `from` to `to` and the unit normal to it; false if the points coincide.
static bool direction(QPointF from, QPointF to, QPointF& unit, QPointF& normal) {
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    if (length == 0.0)
        return false;
    unit = along / length;
    normal = QPointF(-unit.y(), unit.x());
    return true;
}

// Sizes are in picture units: 300 by 200 at scale 2 holds 600 by 400 image pixels. painter_ is
// declared after image_ and so is destroyed first, while the image it paints on still exists.
Canvas::Canvas(int width, int height, bool blackGround, int scale)
    : image_(width * scale, height * scale, QImage::Format_RGB32), scale_(scale) {
    image_.fill(blackGround ? Qt::black : Qt::white);
    // The painter then takes picture units and draws at the image's resolution.
    image_.setDevicePixelRatio(scale);
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    setInk(blackGround ? Qt::white : Qt::black);
}

void Canvas::setInk(QColor ink) {
    ink_ = ink;
    painter_.setPen(QPen(ink, 1));
    painter_.setBrush(Qt::NoBrush);
}

// Takes image pixels, not picture units, and the caller keeps them inside the image. Grey 127
// counts as black, 128 as white.
bool Canvas::isWhite(int imageX, int imageY) const {
    return qGray(image_.pixel(imageX, imageY)) >= 128;
}

void Canvas::setPixel(int x, int y, bool white) {
    dot(QPointF(x, y), white);
}

void Canvas::dot(QPointF at, bool white) {
    // Rounding down rather than towards zero puts a dot at x = -0.5 in column -1 at scale 1, where
    // it is clipped; a cast alone would draw it in column 0. At scale 2, x = 2.5 covers image
    // columns 5 and 6.
    const int left = int(std::floor(at.x() * scale_)), top = int(std::floor(at.y() * scale_));
    for (int y = top; y < top + scale_; ++y)
        for (int x = left; x < left + scale_; ++x)
            if (image_.valid(x, y))
                image_.setPixel(x, y, white ? 0xffffffffU : 0xff000000U);
}

void Canvas::invertPixel(int x, int y) {
    for (int iy = y * scale_; iy < (y + 1) * scale_; ++iy)
        for (int ix = x * scale_; ix < (x + 1) * scale_; ++ix)
            if (image_.valid(ix, iy))
                image_.setPixel(ix, iy, isWhite(ix, iy) ? 0xff000000U : 0xffffffffU);
}

void Canvas::paintPixels(QRect area,
                         const std::function<bool(QPointF centre, QPoint pixel)>& white) {
    // Clipping here lets the loops write without a bounds check. An area wholly off the picture
    // becomes an empty rectangle, and nothing is painted.
    const QRect pixels = QRect(area.topLeft() * scale_, area.size() * scale_) & image_.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            image_.setPixel(x, y,
                            white(QPointF((x + 0.5) / scale_, (y + 0.5) / scale_), QPoint(x, y))
                                ? 0xffffffffU
                                : 0xff000000U);
}

void Canvas::drawBands(const optics::Ronchigram& ronchigram, const MirrorView& view,
                       const BandStyle& style, QRect area) {
    if (area.isNull()) {
        const double r = view.toPixels(ronchigram.surface().apertureRadius());
        // Rounds outwards and adds a pixel on each side, so the rim is not cut: centre 100 and
        // radius 50.5 cover pixels 48 to 151.
        area = QRectF(view.centre - QPointF(r, r), view.centre + QPointF(r, r))
                   .toAlignedRect()
                   .adjusted(-1, -1, 1, 1);
    }
    paintPixels(area, [&](QPointF centre, QPoint pixel) {
        optics::Tone tone =
            optics::toneAt(ronchigram, {view.centre.x(), view.centre.y(), view.pixelsPerMm},
                           centre.x(), centre.y());
        const QPointF m = view.toMirror(centre);
        // Only bright stripes are offered to showStripe, and an empty function shows them all. A
        // hidden stripe turns dark, while pixels outside the mirror keep their own fill.
        if (tone == optics::Tone::Bright && style.showStripe &&
            !style.showStripe(ronchigram.stripe(m.x(), m.y())))
            tone = optics::Tone::Dark;
        const Fill fill = tone == optics::Tone::Outside  ? style.outside
                          : tone == optics::Tone::Bright ? style.bright
                                                         : style.dark;
        return fillIsWhite(fill, pixel);
    });
}

// Finds the line as a change of side: each pixel centre is classed as 1 (at or above the target),
// -1 (below it) or 0 (off the mirror), and a pixel is marked where its right or lower neighbour
// has the opposite sign.
void Canvas::drawFringeLine(const optics::Ronchigram& ronchigram, const MirrorView& view,
                            double target, QRect area, bool halo) {
    // Worked out on image pixels; the line and its halo are one unit wide at any scale.
    const QRect pixels = QRect(area.topLeft() * scale_, area.size() * scale_) & image_.rect();
    const auto mirrorAt = [&](int x, int y) {
        return view.toMirror(QPointF((x + 0.5) / scale_, (y + 0.5) / scale_));
    };
    // Which side of the target each pixel centre lies on, with a one-pixel border around.
    const int w = pixels.width() + 2, h = pixels.height() + 2;
    std::vector<signed char> side(std::size_t(w) * h, 0);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // Index 1 is the area's first pixel; index 0 and the last index are the border. The
            // area's last row and column compare with that border, so a crossing at the edge is
            // still found.
            const QPointF m = mirrorAt(pixels.left() + i - 1, pixels.top() + j - 1);
            if (ronchigram.surface().contains(m.x(), m.y()))
                side[std::size_t(j) * w + i] = ronchigram.fringe(m.x(), m.y()) >= target ? 1 : -1;
        }
    }
    std::vector<QPoint> line;
    for (int j = 1; j < h - 1; ++j) {
        for (int i = 1; i < w - 1; ++i) {
            const signed char here = side[std::size_t(j) * w + i];
            const signed char right = side[std::size_t(j) * w + i + 1];
            const signed char below = side[std::size_t(j + 1) * w + i];
            // Looking only right and down marks a crossing once: sides -1, -1, 1, 1 in a row mark
            // just the second pixel. The zero tests keep the mirror's rim from passing for a
            // crossing.
            if (here != 0 && ((right != 0 && right != here) || (below != 0 && below != here)))
                line.emplace_back(pixels.left() + i - 1, pixels.top() + j - 1);
        }
    }
    const auto paint = [&](QPoint from, int size, bool white) {
        for (int y = from.y(); y < from.y() + size; ++y)
            for (int x = from.x(); x < from.x() + size; ++x)
                if (pixels.contains(x, y))
                    image_.setPixel(x, y, white ? 0xffffffffU : 0xff000000U);
    };
    const bool ink = ink_ == Qt::white;
    // All halo blocks go down before any line pixel, since a later block would wipe its
    // neighbours' ink. At scale 2 a block is 6 by 6 image pixels around a 2 by 2 mark.
    if (halo)
        for (const QPoint& p : line)
            paint(p - QPoint(scale_, scale_), 3 * scale_, !ink);
    for (const QPoint& p : line)
        paint(p, scale_, ink);
}

void Canvas::text(QPointF anchor, const QString& text, int pixelSize, Qt::Alignment align,
                  bool bold) {
    QFont font("Liberation Sans");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    painter_.setFont(font);
    painter_.setPen(QPen(ink_, 1));
    // A generous box around the anchor; the alignment picks which side of it the text hugs.
    const double big = 1000.0;
    // With left and vertical-centre alignment at (100, 50), the box ends up running from x 100 to
    // 1100 and y -950 to 1050, so the text starts at 100 and is centred on 50.
    QRectF box(anchor.x() - big, anchor.y() - big, 2 * big, 2 * big);
    if (align & Qt::AlignLeft)
        box.setLeft(anchor.x());
    if (align & Qt::AlignRight)
        box.setRight(anchor.x());
    if (align & Qt::AlignTop)
        box.setTop(anchor.y());
    if (align & Qt::AlignBottom)
        box.setBottom(anchor.y());
    painter_.drawText(box, int(align), text);
}

void Canvas::line(QPointF from, QPointF to, int width) {
    painter_.setPen(QPen(ink_, width, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(from, to);
}

void Canvas::polyline(const QPolygonF& points, int width) {
    painter_.setPen(QPen(ink_, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.drawPolyline(points);
}

void Canvas::frame(QRect inside) {
    const QRect outside = inside.adjusted(-1, -1, 1, 1);
    // Painting clips silently; a border cut off by the picture's edge is a drawing mistake.
    if (!QRect(0, 0, width(), height()).contains(outside))
        throw std::logic_error("a frame runs off the picture");
    painter_.fillRect(QRect(outside.left(), outside.top(), outside.width(), 1), ink_);
    painter_.fillRect(QRect(outside.left(), outside.bottom(), outside.width(), 1), ink_);
    painter_.fillRect(QRect(outside.left(), inside.top(), 1, inside.height()), ink_);
    painter_.fillRect(QRect(outside.right(), inside.top(), 1, inside.height()), ink_);
}

// The tick length counts to each side, so the default 4 makes end marks 8 units long. Coinciding
// points have no direction and get no ticks.
void Canvas::dimension(QPointF a, QPointF b, int tick, int width) {
    line(a, b, width);
    QPointF unit, normal;
    if (!direction(a, b, unit, normal))
        return;
    line(a - normal * tick, a + normal * tick);
    line(b - normal * tick, b + normal * tick);
}

void Canvas::arrow(QPointF from, QPointF to, double headLength, int width) {
    line(from, to, width);
    QPointF unit, normal;
    if (!direction(from, to, unit, normal))
        return;
    const QPointF base = to - unit * headLength;
    QPolygonF head;
    head << to << base + normal * (headLength * 0.45) << base - normal * (headLength * 0.45);
    painter_.setPen(QPen(ink_, 1));
    painter_.setBrush(ink_);
    painter_.drawPolygon(head);
    painter_.setBrush(Qt::NoBrush);
}

void Canvas::dottedLine(QPointF from, QPointF to, double spacing) {
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    // Counts gaps, not dots, and stretches them so that both ends get a dot: length 10 at spacing
    // 3 gives 3 gaps of 3.33 and 4 dots. The spacing must be above zero.
    const int dots = std::max(1, int(std::floor(length / spacing)));
    for (int i = 0; i <= dots; ++i)
        dot(from + along * (double(i) / dots), ink_ == Qt::white);
}

void Canvas::dottedCircle(QPointF centre, double radius, double spacing) {
    // Rounding to a whole number of dots closes the ring evenly: radius 10 at spacing 3 gives 62.8
    // / 3, so 21 dots.
    const int dots = std::max(8, int(std::round(2.0 * M_PI * radius / spacing)));
    for (int i = 0; i < dots; ++i) {
        const double angle = 2.0 * M_PI * i / dots;
        dot(centre + radius * QPointF(std::cos(angle), std::sin(angle)), ink_ == Qt::white);
    }
}

void Canvas::invertLine(QPointF from, QPointF to) {
    const QPointF along = to - from;
    const int steps =
        std::max(1, int(std::ceil(std::max(std::abs(along.x()), std::abs(along.y())))));
    for (int i = 0; i <= steps; ++i) {
        const QPointF p = from + along * (double(i) / steps);
        invertPixel(int(std::floor(p.x())), int(std::floor(p.y())));
    }
}

void Canvas::dashedPolyline(const QPolygonF& points, double dash, double gap) {
    // Walks the polyline and draws alternate stretches of `dash` and `gap` pixels.
    double travelled = 0.0;
    const double period = dash + gap;
    for (int i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1], b = points[i];
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        const int steps = std::max(1, int(std::ceil(length)));
        for (int s = 0; s < steps; ++s) {
            // Adding the length of earlier segments carries the pattern round corners instead of
            // restarting it. With a dash of 4 and a gap of 3, 10 units travelled gives phase 3,
            // still inside a dash.
            const double phase = std::fmod(travelled + length * s / steps, period);
            if (phase < dash)
                dot(a + (b - a) * (double(s) / steps), ink_ == Qt::white);
        }
        travelled += length;
    }
}

QImage Canvas::toMono() {
    if (painter_.isActive())
        painter_.end();
    QImage mono(image_.size(), QImage::Format_Mono);
    // In a 1-bit image setPixel() takes an index into this table, so its order makes 0 black and 1
    // white.
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // A new image's memory is not cleared, and the spare bits at the end of each row would
    // otherwise reach the file and make it differ from run to run.
    mono.fill(0);
    for (int y = 0; y < image_.height(); ++y)
        for (int x = 0; x < image_.width(); ++x)
            mono.setPixel(x, y, isWhite(x, y) ? 1 : 0);
    return mono;
}

void savePng(const QImage& image, const QString& path) {
    QImageWriter writer(path, "png");
    if (!writer.write(image))
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 writer.errorString().toStdString());
}

} // namespace picturegen
