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

QPointF MirrorView::toMirror(int px, int py) const {
    return {(px + 0.5 - centre.x()) / pixelsPerMm, (centre.y() - (py + 0.5)) / pixelsPerMm};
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

Canvas::Canvas(int width, int height, bool blackGround)
    : m_image(width, height, QImage::Format_RGB32) {
    m_image.fill(blackGround ? Qt::black : Qt::white);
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

void Canvas::setPixel(int x, int y, bool white) {
    if (x >= 0 && y >= 0 && x < width() && y < height())
        m_image.setPixel(x, y, white ? 0xffffffffU : 0xff000000U);
}

bool Canvas::isWhite(int x, int y) const {
    return qGray(m_image.pixel(x, y)) >= 128;
}

void Canvas::fillPixel(int x, int y, Fill fill) {
    switch (fill) {
    case Fill::White:
        setPixel(x, y, true);
        break;
    case Fill::Black:
        setPixel(x, y, false);
        break;
    case Fill::Stipple:
        setPixel(x, y, pixelNoise(x, y, 1) >= 0.62);
        break;
    case Fill::LightSpeckle:
        setPixel(x, y, pixelNoise(x, y, 2) >= 0.06);
        break;
    }
}

void Canvas::drawBands(const ronchi::Ronchigram& ronchigram, const MirrorView& view,
                       const BandStyle& style, QRect area) {
    if (area.isNull()) {
        const double r = view.toPixels(ronchigram.surface().apertureRadius());
        area = QRectF(view.centre - QPointF(r, r), view.centre + QPointF(r, r))
                   .toAlignedRect()
                   .adjusted(-1, -1, 1, 1);
    }
    area &= m_image.rect();
    for (int py = area.top(); py <= area.bottom(); ++py) {
        for (int px = area.left(); px <= area.right(); ++px) {
            const QPointF m = view.toMirror(px, py);
            ronchi::Tone tone = ronchigram.tone(m.x(), m.y());
            if (tone == ronchi::Tone::Bright && style.showStripe &&
                !style.showStripe(ronchigram.stripe(m.x(), m.y())))
                tone = ronchi::Tone::Dark;
            const Fill fill = tone == ronchi::Tone::Outside  ? style.outside
                              : tone == ronchi::Tone::Bright ? style.bright
                                                             : style.dark;
            fillPixel(px, py, fill);
        }
    }
}

void Canvas::drawFringeLine(const ronchi::Ronchigram& ronchigram, const MirrorView& view,
                            double target, QRect area, bool halo) {
    area &= m_image.rect();
    // Which side of the target each pixel centre lies on, with a one-pixel border around.
    const int w = area.width() + 2, h = area.height() + 2;
    std::vector<signed char> side(std::size_t(w) * h, 0);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const QPointF m = view.toMirror(area.left() + i - 1, area.top() + j - 1);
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
                line.emplace_back(area.left() + i - 1, area.top() + j - 1);
        }
    }
    const bool ink = m_ink == Qt::white;
    if (halo)
        for (const QPoint& p : line)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (area.contains(p.x() + dx, p.y() + dy))
                        setPixel(p.x() + dx, p.y() + dy, !ink);
    for (const QPoint& p : line)
        setPixel(p.x(), p.y(), ink);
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
    for (int i = 0; i <= dots; ++i) {
        const QPointF p = from + along * (double(i) / dots);
        setPixel(int(std::floor(p.x())), int(std::floor(p.y())), m_ink == Qt::white);
    }
}

void Canvas::dottedCircle(QPointF centre, double radius, double spacing) {
    const int dots = std::max(8, int(std::round(2.0 * M_PI * radius / spacing)));
    for (int i = 0; i < dots; ++i) {
        const double angle = 2.0 * M_PI * i / dots;
        setPixel(int(std::floor(centre.x() + radius * std::cos(angle))),
                 int(std::floor(centre.y() + radius * std::sin(angle))), m_ink == Qt::white);
    }
}

void Canvas::invertLine(QPointF from, QPointF to) {
    const QPointF along = to - from;
    const int steps =
        std::max(1, int(std::ceil(std::max(std::abs(along.x()), std::abs(along.y())))));
    for (int i = 0; i <= steps; ++i) {
        const QPointF p = from + along * (double(i) / steps);
        const int x = int(std::floor(p.x())), y = int(std::floor(p.y()));
        if (x >= 0 && y >= 0 && x < width() && y < height())
            setPixel(x, y, !isWhite(x, y));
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
            if (phase < dash) {
                const QPointF p = a + (b - a) * (double(s) / steps);
                setPixel(int(std::floor(p.x())), int(std::floor(p.y())), m_ink == Qt::white);
            }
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
