#include "photo/picture.h"

#include "photo/bands.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace photo {

double turnFor(double bands) {
    double turn = std::fmod(kTracedBands - bands, 180.0);
    if (turn <= -90.0)
        turn += 180.0;
    else if (turn > 90.0)
        turn -= 180.0;
    return turn;
}

QImage discPicture(const QImage& image, const Circle& disc, double bands, int size, int scale) {
    const int pixels = std::max(1, size * scale);
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // The disc's square, a pixel wider all round, as far as the photograph reaches; beyond it the
    // picture stays transparent.
    const QRect square = disc.radius > 0 ? QRectF(disc.centre.x() - disc.radius - 1,
                                                  disc.centre.y() - disc.radius - 1,
                                                  2 * disc.radius + 2, 2 * disc.radius + 2)
                                               .intersected(QRectF(image.rect()))
                                               .toAlignedRect()
                                         : QRect();
    if (square.isEmpty()) {
        picture.setDevicePixelRatio(scale);
        return picture;
    }
    // The square is shrunk first by averaging, which keeps fine detail such as the grating's own
    // lines from turning into false patterns; the turn then only samples at about its own scale.
    const double zoom = pixels / (2.0 * disc.radius);
    QImage part = image.copy(square);
    if (zoom < 1.0)
        part = part.scaled(std::max(1, int(std::lround(square.width() * zoom))),
                           std::max(1, int(std::lround(square.height() * zoom))),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    painter.translate(pixels / 2.0, pixels / 2.0);
    painter.rotate(turnFor(bands));
    painter.scale(zoom, zoom);
    painter.translate(-disc.centre);
    painter.translate(square.topLeft());
    painter.scale(double(square.width()) / part.width(), double(square.height()) / part.height());
    painter.drawImage(QPointF(0, 0), part);
    painter.resetTransform();
    // Only the disc stays, with a smooth rim: what lies around it is wiped out.
    QPainterPath around;
    around.addRect(0, 0, pixels, pixels);
    around.addEllipse(QRectF(0, 0, pixels, pixels));
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(around, Qt::black);
    painter.end();
    picture.setDevicePixelRatio(scale);
    return picture;
}

} // namespace photo
