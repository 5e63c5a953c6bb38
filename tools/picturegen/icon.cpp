#include "icon.h"

#include "optics/ronchigram.h"
#include "scenes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace picturegen {

namespace {

using optics::AxisBand;
using optics::Ronchigram;
using optics::Surface;

// The drawing is laid out on a square of 256 units.
constexpr double kSide = 256.0;
constexpr double kCentre = kSide / 2.0;
constexpr double kMirrorRadius = 110.0; // the face of the mirror
constexpr double kRimWidth = 10.0;      // the ring of the cell around it

const QColor kBright(0xf4, 0xe4, 0x9c); // light through the grating
const QColor kDark(0x1c, 0x27, 0x36);
const QColor kRim(0x5b, 0x66, 0x73);

// An f/3 paraboloid 200 mm across, 2 mm inside its centre of curvature, through a grating of
// 50 line pairs per inch: a dark band on the axis and one on either side, bowed outwards.
Ronchigram iconRonchigram() {
    return Ronchigram(Surface(kDiameter, 1200.0, -1.0), 0.508, -2.0, AxisBand::Dark);
}

QPointF toIcon(double x, double y) {
    const double scale = kMirrorRadius / kAperture;
    return {kCentre + x * scale, kCentre - y * scale};
}

// Each dark band as an outline, down one edge and back up the other, cut to the mirror's disc so
// that its ends follow the rim.
std::vector<QPainterPath> darkBands() {
    const Ronchigram ronchigram = iconRonchigram();
    const double reach = 1.05 * kAperture, search = 1.6 * kAperture;
    const int rows = 48;
    QPainterPath disc;
    disc.addEllipse(QPointF(kCentre, kCentre), kMirrorRadius, kMirrorRadius);
    // Dark stripes are the even ones, stripe k spanning fringes k/2 - 1/4 to k/2 + 1/4.
    const int outermost = int(std::floor(2.0 * std::abs(ronchigram.fringe(kAperture, 0.0))));
    std::vector<QPainterPath> bands;
    for (int stripe = -outermost; stripe <= outermost; ++stripe) {
        if (stripe % 2 != 0)
            continue;
        QPolygonF outline;
        for (double edge : {stripe / 2.0 - 0.25, stripe / 2.0 + 0.25}) {
            const bool down = outline.isEmpty();
            for (int i = 0; i <= rows; ++i) {
                const double y = reach * (down ? 1.0 - 2.0 * i / rows : -1.0 + 2.0 * i / rows);
                const double x = ronchigram.solveRow(edge, y, -search, search);
                if (std::isnan(x))
                    throw std::runtime_error("an icon band edge leaves the search range");
                outline << toIcon(x, y);
            }
        }
        QPainterPath band;
        band.addPolygon(outline);
        band.closeSubpath();
        bands.push_back(band.intersected(disc));
    }
    return bands;
}

QString number(double value) {
    return QString::number(value, 'f', 2);
}

QString colour(const QColor& c) {
    return c.name(QColor::HexRgb);
}

// The path data of an SVG path element.
QString svgPathData(const QPainterPath& path) {
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString point = number(e.x) + QLatin1Char(' ') + number(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (!parts.isEmpty())
                parts << QStringLiteral("Z");
            parts << QStringLiteral("M") + point;
            break;
        case QPainterPath::LineToElement:
            parts << QStringLiteral("L") + point;
            break;
        case QPainterPath::CurveToElement:
            parts << QStringLiteral("C") + point;
            break;
        case QPainterPath::CurveToDataElement:
            parts << point;
            break;
        }
    }
    parts << QStringLiteral("Z");
    return parts.join(QLatin1Char(' '));
}

} // namespace

QString iconSvg() {
    QString svg;
    svg += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    svg += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" "
                          "height=\"256\" viewBox=\"0 0 256 256\">\n");
    svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%1\" r=\"%2\" fill=\"%3\"/>\n")
               .arg(number(kCentre), number(kMirrorRadius), colour(kBright));
    for (const QPainterPath& band : darkBands())
        svg += QStringLiteral("  <path fill=\"%1\" d=\"%2\"/>\n")
                   .arg(colour(kDark), svgPathData(band));
    svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%1\" r=\"%2\" fill=\"none\" stroke=\"%3\" "
                          "stroke-width=\"%4\"/>\n")
               .arg(number(kCentre), number(kMirrorRadius + kRimWidth / 2.0), colour(kRim),
                    number(kRimWidth));
    svg += QStringLiteral("</svg>\n");
    return svg;
}

QImage iconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kSide, size / kSide);
    const QPointF centre(kCentre, kCentre);

    painter.setPen(Qt::NoPen);
    painter.setBrush(kBright);
    painter.drawEllipse(centre, kMirrorRadius, kMirrorRadius);
    painter.setBrush(kDark);
    for (const QPainterPath& band : darkBands())
        painter.drawPath(band);

    // The ring stays at least a pixel wide at the smallest sizes.
    const double rimWidth = std::max(kRimWidth, kSide / size);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kRim, rimWidth));
    const double rimRadius = kMirrorRadius + rimWidth / 2.0;
    painter.drawEllipse(centre, rimRadius, rimRadius);
    painter.end();
    return image;
}

} // namespace picturegen
