#pragma once

#include "optics/bands.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QString>

#include <functional>

namespace picturegen {

// Places a mirror in a picture: the pixel of its centre and the scale. Mirror y points up.
struct MirrorView {
    QPointF centre;
    double pixelsPerMm = 1.0;

    // A view that draws the whole mirror as a disc of `radiusPx` pixels around `centre`.
    static MirrorView disc(const optics::Surface& surface, QPointF centre, double radiusPx);

    QPointF toPixel(double x, double y) const;
    QPointF toMirror(QPointF point) const;
    QPointF toMirror(int px, int py) const { return toMirror(QPointF(px + 0.5, py + 0.5)); }
    double toPixels(double mm) const { return mm * pixelsPerMm; }
};

enum class Fill { White, Black, Stipple, LightSpeckle };

struct BandStyle {
    Fill bright = Fill::White;
    Fill dark = Fill::Black;
    Fill outside = Fill::White;
    // Stripes (Ronchigram::stripe) for which this returns false are painted as dark.
    std::function<bool(int stripe)> showStripe;
};

// A picture drawn in black and white; written out as a 1-bit image.
//
// Everything is drawn in picture units, the pixels of the picture at its normal size. At scale 2
// the image has twice as many pixels each way: the painter draws lines and lettering at that
// resolution, and band patterns and grain are worked out for every one of its pixels, so the
// picture is drawn again in finer detail rather than enlarged.
class Canvas {
public:
    Canvas(int width, int height, bool blackGround = false, int scale = 1);

    QPainter& painter() { return painter_; }
    int width() const { return image_.width() / scale_; }
    int height() const { return image_.height() / scale_; }
    QColor ink() const { return ink_; }

    // Ink is what lines and labels are drawn with: black, or white on a black ground.
    void setInk(QColor ink);
    // Sets, or flips, the unit square at (x, y): scale x scale image pixels.
    void setPixel(int x, int y, bool white);
    void invertPixel(int x, int y);
    // A dot one unit across with its top-left corner at `at`, placed to the image pixel.
    void dot(QPointF at, bool white);

    // Sets every image pixel of `area` as `white` says. It gets the pixel's centre in picture
    // units and the image pixel itself, which seeds grain and stipple.
    void paintPixels(QRect area, const std::function<bool(QPointF centre, QPoint pixel)>& white);

    // Paints the band pattern of `ronchigram` over the pixels of `area` (default: the mirror's
    // bounding square).
    void drawBands(const optics::Ronchigram& ronchigram, const MirrorView& view,
                   const BandStyle& style, QRect area = {});

    // Marks the pixels of `area` where the fringe passes through `target`: a one-pixel line of any
    // direction, e.g. the middle of a band. With `halo` its neighbours are cleared to white first.
    void drawFringeLine(const optics::Ronchigram& ronchigram, const MirrorView& view, double target,
                        QRect area, bool halo = false);

    void text(QPointF anchor, const QString& text, int pixelSize,
              Qt::Alignment align = Qt::AlignCenter, bool bold = false);
    void line(QPointF from, QPointF to, int width = 1);
    // A dimension bar: a line between a and b with short end ticks across it.
    void dimension(QPointF a, QPointF b, int tick = 4, int width = 1);
    void arrow(QPointF from, QPointF to, double headLength = 7.0, int width = 1);
    // Dotted lines and circles put single dots `spacing` pixels apart, which stays crisp at 1 bit.
    void dottedLine(QPointF from, QPointF to, double spacing = 3.0);
    void dottedCircle(QPointF centre, double radius, double spacing = 3.0);
    // Flips every pixel along the line, so that it shows over both tones of a band pattern.
    void invertLine(QPointF from, QPointF to);
    void dashedPolyline(const QPolygonF& points, double dash = 4.0, double gap = 3.0);
    void polyline(const QPolygonF& points, int width = 1);
    // A line one unit wide in ink just outside `inside`. Drawn as fills, it meets what is inside
    // at every scale, where a stroked rectangle would lie half a unit off at scale 2. Throws
    // std::logic_error if the line would leave the picture.
    void frame(QRect inside);

    // Ends painting and returns the picture thresholded to 1 bit (black = 0, white = 1).
    QImage toMono();

private:
    bool isWhite(int imageX, int imageY) const;

    QImage image_;
    int scale_;
    QPainter painter_;
    QColor ink_;
};

// A deterministic value in [0, 1) for a pixel; drives stipple and grain.
double pixelNoise(int x, int y, unsigned seed = 0);

// Whether `fill` leaves image pixel `pixel` white.
bool fillIsWhite(Fill fill, QPoint pixel);

// Writes `image` as a PNG; throws on failure.
void savePng(const QImage& image, const QString& path);

} // namespace picturegen
