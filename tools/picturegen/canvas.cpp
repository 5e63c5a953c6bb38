#include "canvas.h"

#include <QFont>
#include <QImageWriter>
#include <QPolygonF>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace picturegen {

MirrorView MirrorView::disc(const ronchi::Surface& surface, QPointF centre, double radiusPx) {
    return {centre, radiusPx / surface.apertureRadius()};
}

QPointF MirrorView::toPixel(double x, double y) const {
    return {centre.x() + x * pixelsPerMm, centre.y() - y * pixelsPerMm};
}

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
    return (h & 0xffffffU) / double(0x1000000);
}

bool fillIsWhite(Fill fill, QPoint pixel) {
    switch (fill) {
    case Fill::White:
        return true;
    case Fill::Black:
        return false;
    case Fill::Stipple:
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

Canvas::Canvas(int width, int height, bool blackGround, int scale)
    : m_image(width * scale, height * scale, QImage::Format_RGB32), m_scale(scale) {
    m_image.fill(blackGround ? Qt::black : Qt::white);
    // The painter then takes picture units and draws at the image's resolution.
    m_image.setDevicePixelRatio(scale);
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    setInk(blackGround ? Qt::white : Qt::black);
}

void Canvas::setInk(QColor ink) {
    m_ink = ink;
    m_painter.setPen(QPen(ink, 1));
    m_painter.setBrush(Qt::NoBrush);
}

bool Canvas::isWhite(int imageX, int imageY) const {
    return qGray(m_image.pixel(imageX, imageY)) >= 128;
}

void Canvas::setPixel(int x, int y, bool white) {
    dot(QPointF(x, y), white);
}

void Canvas::dot(QPointF at, bool white) {
    const int left = int(std::floor(at.x() * m_scale)), top = int(std::floor(at.y() * m_scale));
    for (int y = top; y < top + m_scale; ++y)
        for (int x = left; x < left + m_scale; ++x)
            if (m_image.valid(x, y))
                m_image.setPixel(x, y, white ? 0xffffffffU : 0xff000000U);
}

void Canvas::invertPixel(int x, int y) {
    for (int iy = y * m_scale; iy < (y + 1) * m_scale; ++iy)
        for (int ix = x * m_scale; ix < (x + 1) * m_scale; ++ix)
            if (m_image.valid(ix, iy))
                m_image.setPixel(ix, iy, isWhite(ix, iy) ? 0xff000000U : 0xffffffffU);
}

void Canvas::paintPixels(QRect area,
                         const std::function<bool(QPointF centre, QPoint pixel)>& white) {
    const QRect pixels = QRect(area.topLeft() * m_scale, area.size() * m_scale) & m_image.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            m_image.setPixel(x, y,
                             white(QPointF((x + 0.5) / m_scale, (y + 0.5) / m_scale), QPoint(x, y))
                                 ? 0xffffffffU
                                 : 0xff000000U);
}

void Canvas::drawBands(const ronchi::Ronchigram& ronchigram, const MirrorView& view,
                       const BandStyle& style, QRect area) {
    if (area.isNull()) {
        const double r = view.toPixels(ronchigram.surface().apertureRadius());
        area = QRectF(view.centre - QPointF(r, r), view.centre + QPointF(r, r))
                   .toAlignedRect()
                   .adjusted(-1, -1, 1, 1);
    }
    paintPixels(area, [&](QPointF centre, QPoint pixel) {
        const QPointF m = view.toMirror(centre);
        ronchi::Tone tone = ronchigram.tone(m.x(), m.y());
        if (tone == ronchi::Tone::Bright && style.showStripe &&
            !style.showStripe(ronchigram.stripe(m.x(), m.y())))
            tone = ronchi::Tone::Dark;
        const Fill fill = tone == ronchi::Tone::Outside  ? style.outside
                          : tone == ronchi::Tone::Bright ? style.bright
                                                         : style.dark;
        return fillIsWhite(fill, pixel);
    });
}

void Canvas::drawFringeLine(const ronchi::Ronchigram& ronchigram, const MirrorView& view,
                            double target, QRect area, bool halo) {
    // Worked out on image pixels; the line and its halo are one unit wide at any scale.
    const QRect pixels = QRect(area.topLeft() * m_scale, area.size() * m_scale) & m_image.rect();
    const auto mirrorAt = [&](int x, int y) {
        return view.toMirror(QPointF((x + 0.5) / m_scale, (y + 0.5) / m_scale));
    };
    // Which side of the target each pixel centre lies on, with a one-pixel border around.
    const int w = pixels.width() + 2, h = pixels.height() + 2;
    std::vector<signed char> side(std::size_t(w) * h, 0);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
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
            if (here != 0 && ((right != 0 && right != here) || (below != 0 && below != here)))
                line.emplace_back(pixels.left() + i - 1, pixels.top() + j - 1);
        }
    }
    const auto paint = [&](QPoint from, int size, bool white) {
        for (int y = from.y(); y < from.y() + size; ++y)
            for (int x = from.x(); x < from.x() + size; ++x)
                if (pixels.contains(x, y))
                    m_image.setPixel(x, y, white ? 0xffffffffU : 0xff000000U);
    };
    const bool ink = m_ink == Qt::white;
    if (halo)
        for (const QPoint& p : line)
            paint(p - QPoint(m_scale, m_scale), 3 * m_scale, !ink);
    for (const QPoint& p : line)
        paint(p, m_scale, ink);
}

void Canvas::text(QPointF anchor, const QString& text, int pixelSize, Qt::Alignment align,
                  bool bold) {
    QFont font("Liberation Sans");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    m_painter.setFont(font);
    m_painter.setPen(QPen(m_ink, 1));
    // A generous box around the anchor; the alignment picks which side of it the text hugs.
    const double big = 1000.0;
    QRectF box(anchor.x() - big, anchor.y() - big, 2 * big, 2 * big);
    if (align & Qt::AlignLeft)
        box.setLeft(anchor.x());
    if (align & Qt::AlignRight)
        box.setRight(anchor.x());
    if (align & Qt::AlignTop)
        box.setTop(anchor.y());
    if (align & Qt::AlignBottom)
        box.setBottom(anchor.y());
    m_painter.drawText(box, int(align), text);
}

void Canvas::line(QPointF from, QPointF to, int width) {
    m_painter.setPen(QPen(m_ink, width, Qt::SolidLine, Qt::FlatCap));
    m_painter.drawLine(from, to);
}

void Canvas::polyline(const QPolygonF& points, int width) {
    m_painter.setPen(QPen(m_ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    m_painter.drawPolyline(points);
}

void Canvas::frame(QRect inside) {
    const QRect outside = inside.adjusted(-1, -1, 1, 1);
    m_painter.fillRect(QRect(outside.left(), outside.top(), outside.width(), 1), m_ink);
    m_painter.fillRect(QRect(outside.left(), outside.bottom(), outside.width(), 1), m_ink);
    m_painter.fillRect(QRect(outside.left(), inside.top(), 1, inside.height()), m_ink);
    m_painter.fillRect(QRect(outside.right(), inside.top(), 1, inside.height()), m_ink);
}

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
    m_painter.setPen(QPen(m_ink, 1));
    m_painter.setBrush(m_ink);
    m_painter.drawPolygon(head);
    m_painter.setBrush(Qt::NoBrush);
}

void Canvas::dottedLine(QPointF from, QPointF to, double spacing) {
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    const int dots = std::max(1, int(std::floor(length / spacing)));
    for (int i = 0; i <= dots; ++i)
        dot(from + along * (double(i) / dots), m_ink == Qt::white);
}

void Canvas::dottedCircle(QPointF centre, double radius, double spacing) {
    const int dots = std::max(8, int(std::round(2.0 * M_PI * radius / spacing)));
    for (int i = 0; i < dots; ++i) {
        const double angle = 2.0 * M_PI * i / dots;
        dot(centre + radius * QPointF(std::cos(angle), std::sin(angle)), m_ink == Qt::white);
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
            const double phase = std::fmod(travelled + length * s / steps, period);
            if (phase < dash)
                dot(a + (b - a) * (double(s) / steps), m_ink == Qt::white);
        }
        travelled += length;
    }
}

QImage Canvas::toMono() {
    if (m_painter.isActive())
        m_painter.end();
    QImage mono(m_image.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // A new image's memory is not cleared, and the spare bits at the end of each row would
    // otherwise reach the file and make it differ from run to run.
    mono.fill(0);
    for (int y = 0; y < m_image.height(); ++y)
        for (int x = 0; x < m_image.width(); ++x)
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
