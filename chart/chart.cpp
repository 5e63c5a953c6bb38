/*
 * Draws charts with QPainter: Figure holds a white image and the painter on it, and a Panel draws
 * one plot through the painter it is given. A Panel paints its grid, frame and labels while it is
 * constructed, so data drawn later lies on top, in the order of the calls. Data values reach
 * pixels through mapX() and mapY(), which share the panel's frame and its two axes; notes and
 * legends are placed in pixels from the frame's edges. finish() comes last, since it ends the
 * painting and hands out the image.
 */
#include "chart/chart.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainterPath>

#include <cmath>

namespace chart {

// Sized in pixels, not points, so that text keeps its proportion to the fixed pixel margins
// whatever the resolution of the paint device.
QFont chartFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Colours repeat after eight series: index 8 gets the blue of index 0. The index must not be
// negative, because % keeps the sign and would reach before the array.
QColor seriesColour(int index) {
    static const QColor colours[] = {QColor(0, 90, 181),   QColor(220, 50, 32), QColor(0, 150, 60),
                                     QColor(150, 80, 200), QColor(230, 140, 0), QColor(90, 90, 90),
                                     QColor(0, 170, 190),  QColor(170, 110, 60)};
    return colours[index % 8];
}

namespace {

// The shortest of 0 to 3 decimals that shows the value (0.6000000000000001 as "0.6").
QString defaultTick(double value) {
    // Rounding residue around zero, and negative zero, would otherwise be able to print with a
    // minus sign.
    if (std::abs(value) < 1e-12)
        return QStringLiteral("0");
    // 0.25 fails with 0 decimals (0.25 against 0) and with 1 (2.5 against 3), then passes with 2
    // (25) and prints "0.25". A value that needs more than three decimals is rounded to three.
    for (int decimals = 0; decimals < 3; ++decimals) {
        const double scaled = value * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6)
            return QString::number(value, 'f', decimals);
    }
    return QString::number(value, 'f', 3);
}

} // namespace

// The painter is held by reference and must outlive the panel. The margins are fixed: an area of
// 400 x 300 at the origin leaves a frame from (62, 26) to (388, 254). The axes must be in place
// before drawAxes(), which maps the ticks through them.
Panel::Panel(QPainter& painter, QRectF area, const QString& title, Axis x, Axis y)
    : painter_(painter), x_(std::move(x)), y_(std::move(y)) {
    // Room for the tick labels and axis labels on the left and below, the title above.
    frame_ = area.adjusted(62, 26, -12, -46);
    drawAxes(title);
}

// t is the fraction of the way from `from` to `to`; a logarithmic axis from 1 to 100 puts 10 at t
// = 0.5. An axis with from greater than to runs backwards without special care. The two ends must
// differ, and on a logarithmic axis the value and both ends must be positive. Nothing is clamped:
// a value beyond the axis maps outside the frame, and the callers clip or clamp.
double Panel::mapX(double x) const {
    const double t = x_.logarithmic ? std::log(x / x_.from) / std::log(x_.to / x_.from)
                                    : (x - x_.from) / (x_.to - x_.from);
    return frame_.left() + t * frame_.width();
}

double Panel::mapY(double y) const {
    const double t = y_.logarithmic ? std::log(y / y_.from) / std::log(y_.to / y_.from)
                                    : (y - y_.from) / (y_.to - y_.from);
    // Measured up from the bottom, since pixel rows count downwards.
    return frame_.bottom() - t * frame_.height();
}

QPointF Panel::toPixel(double x, double y) const {
    return {mapX(x), mapY(y)};
}

// Both ends count as inside, and sorting them first lets a reversed axis work too. NaN fails the
// comparisons and so is outside.
bool Panel::contains(double x, double y) const {
    const auto within = [](double v, const Axis& a) {
        const double low = std::min(a.from, a.to), high = std::max(a.from, a.to);
        return v >= low && v <= high && (!a.logarithmic || v > 0.0);
    };
    return within(x, x_) && within(y, y_);
}

// The grid goes first so that the black frame covers its ends. Nothing is clipped here, because
// tick marks and labels lie outside the frame; a tick beyond the axis range would therefore be
// drawn outside it as well.
void Panel::drawAxes(const QString& title) {
    painter_.save();
    painter_.setPen(QPen(QColor(225, 225, 225), 1));
    const auto ticksOf = [](const Axis& a) { return a.ticks; };
    for (double t : ticksOf(x_))
        painter_.drawLine(QPointF(mapX(t), frame_.top()), QPointF(mapX(t), frame_.bottom()));
    for (double t : ticksOf(y_))
        painter_.drawLine(QPointF(frame_.left(), mapY(t)), QPointF(frame_.right(), mapY(t)));

    painter_.setPen(QPen(Qt::black, 1));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(frame_);
    painter_.setFont(chartFont(11));
    const QFontMetrics metrics(painter_.font());
    for (std::size_t i = 0; i < x_.ticks.size(); ++i) {
        const double px = mapX(x_.ticks[i]);
        painter_.drawLine(QPointF(px, frame_.bottom()), QPointF(px, frame_.bottom() + 4));
        // Texts match ticks by position; when there are fewer texts than ticks, the remaining
        // ticks show their numbers.
        const QString text = i < x_.tickText.size() ? x_.tickText[i] : defaultTick(x_.ticks[i]);
        painter_.drawText(QRectF(px - 40, frame_.bottom() + 5, 80, 16), Qt::AlignHCenter, text);
    }
    for (std::size_t i = 0; i < y_.ticks.size(); ++i) {
        const double py = mapY(y_.ticks[i]);
        painter_.drawLine(QPointF(frame_.left() - 4, py), QPointF(frame_.left(), py));
        const QString text = i < y_.tickText.size() ? y_.tickText[i] : defaultTick(y_.ticks[i]);
        painter_.drawText(QRectF(frame_.left() - 50, py - 8, 44, 16),
                          Qt::AlignRight | Qt::AlignVCenter, text);
    }
    painter_.setFont(chartFont(12));
    painter_.drawText(QRectF(frame_.left(), frame_.bottom() + 22, frame_.width(), 18),
                      Qt::AlignHCenter, x_.label);
    painter_.save();
    // After the turn, local x runs up the page and local y to the right, so a rectangle centred on
    // x = 0 centres the label on the frame's height, reading upwards.
    painter_.translate(frame_.left() - 46, frame_.center().y());
    painter_.rotate(-90);
    painter_.drawText(QRectF(-frame_.height() / 2, -16, frame_.height(), 18), Qt::AlignHCenter,
                      y_.label);
    painter_.restore();
    painter_.setFont(chartFont(13, true));
    painter_.drawText(QRectF(frame_.left(), frame_.top() - 22, frame_.width(), 18),
                      Qt::AlignHCenter, title);
    painter_.restore();
}

// Clamped rather than clipped: on an axis from 0 to 10, a band from 8 to 15 ends at the frame's
// top, and one from 12 to 15 shrinks to no height. The extra pixel on the left spares the frame
// line.
void Panel::band(double yFrom, double yTo, QColor colour) {
    const double top = std::clamp(mapY(std::max(yFrom, yTo)), frame_.top(), frame_.bottom());
    const double bottom = std::clamp(mapY(std::min(yFrom, yTo)), frame_.top(), frame_.bottom());
    painter_.fillRect(QRectF(frame_.left() + 1, top, frame_.width() - 1, bottom - top), colour);
}

// The outline runs forwards along the highs and back along the lows, which closes it into one
// polygon. lows and highs need at least as many values as xs.
void Panel::area(const std::vector<double>& xs, const std::vector<double>& lows,
                 const std::vector<double>& highs, QColor colour) {
    QPolygonF outline;
    for (std::size_t i = 0; i < xs.size(); ++i)
        outline << toPixel(xs[i], highs[i]);
    for (std::size_t i = xs.size(); i-- > 0;)
        outline << toPixel(xs[i], lows[i]);
    painter_.save();
    painter_.setClipRect(frame_);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(colour);
    painter_.drawPolygon(outline);
    painter_.restore();
}

// Ticks at multiples of 1, 2 or 5 times a power of ten. `most` limits the steps, not the ticks: 0
// to 10 with most = 5 gives power 1, rejects step 1 (10 steps), takes step 2 and returns six
// ticks, 0 to 10. An empty, reversed or NaN range gives none.
std::vector<double> niceTicks(double from, double to, int most) {
    const double span = to - from;
    if (!(span > 0.0) || most < 1)
        return {};
    const double power = std::pow(10.0, std::floor(std::log10(span / most)));
    // Taken when even 5 is too fine: a span of 70 with most = 10 has power 1 and would need 14
    // steps of 5, so the step is 10.
    double step = 10.0 * power;
    for (double factor : {1.0, 2.0, 5.0})
        if (span / (factor * power) <= most) {
            step = factor * power;
            break;
        }
    std::vector<double> ticks;
    // The tolerance of a billionth of a step keeps a tick at either end that rounding would push
    // just past it; a sum that should be zero but is not quite is set to 0.
    for (double t = std::ceil(from / step - 1e-9) * step; t <= to + 1e-9 * step; t += step)
        ticks.push_back(std::abs(t) < 1e-9 * step ? 0.0 : t);
    return ticks;
}

void Panel::horizontalLine(double y, QColor colour, Qt::PenStyle style) {
    line(x_.from, y, x_.to, y, colour, 1.0, style);
}

// Only the two ends are mapped, so the line is straight in pixels; on a logarithmic axis that is
// not a straight line in the data. Parts outside the frame are cut off.
void Panel::line(double x0, double y0, double x1, double y1, QColor colour, double width,
                 Qt::PenStyle style) {
    painter_.save();
    painter_.setClipRect(frame_);
    painter_.setPen(QPen(colour, width, style));
    painter_.drawLine(toPixel(x0, y0), toPixel(x1, y1));
    painter_.restore();
}

// One path instead of separate lines, so that dashes run on across the points and the corners are
// rounded. A single point draws nothing. ys needs at least as many values as xs.
void Panel::polyline(const std::vector<double>& xs, const std::vector<double>& ys, QColor colour,
                     double width, Qt::PenStyle style) {
    QPainterPath path;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (i == 0)
            path.moveTo(toPixel(xs[i], ys[i]));
        else
            path.lineTo(toPixel(xs[i], ys[i]));
    }
    painter_.save();
    painter_.setClipRect(frame_);
    painter_.setPen(QPen(colour, width, style, Qt::RoundCap, Qt::RoundJoin));
    // A brush left set on the painter would fill the area under the curve.
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
    painter_.restore();
}

// A point beyond the x range is dropped, but one beyond the y range is kept at the nearest edge
// and drawn hollow: on an axis from 0 to 10, y = 14 appears as an unfilled marker at 10. Without a
// clip, markers on the edge stay whole.
void Panel::point(double x, double y, QColor colour, Marker marker, double size) {
    if (x < std::min(x_.from, x_.to) || x > std::max(x_.from, x_.to))
        return;
    const double low = std::min(y_.from, y_.to), high = std::max(y_.from, y_.to);
    const bool clipped = y < low || y > high;
    // Clamping comes before mapping, so on a logarithmic axis a y of zero or less never reaches
    // the logarithm.
    const QPointF c(mapX(x), mapY(std::clamp(y, low, high)));
    painter_.save();
    painter_.setPen(QPen(colour, 1.2));
    painter_.setBrush(clipped || marker == Marker::Circle ? QBrush(Qt::NoBrush) : QBrush(colour));
    switch (marker) {
    case Marker::Dot:
    case Marker::Circle:
        painter_.drawEllipse(c, size, size);
        break;
    case Marker::Square:
        painter_.drawRect(QRectF(c.x() - size, c.y() - size, 2 * size, 2 * size));
        break;
    case Marker::Triangle: {
        const QPointF corners[3] = {c + QPointF(0, -size * 1.2), c + QPointF(size * 1.1, size),
                                    c + QPointF(-size * 1.1, size)};
        painter_.drawPolygon(corners, 3);
        break;
    }
    case Marker::Diamond: {
        const QPointF corners[4] = {c + QPointF(0, -size * 1.3), c + QPointF(size * 1.3, 0),
                                    c + QPointF(0, size * 1.3), c + QPointF(-size * 1.3, 0)};
        painter_.drawPolygon(corners, 4);
        break;
    }
    case Marker::Cross:
        painter_.setPen(QPen(colour, 1.6));
        painter_.drawLine(c + QPointF(-size, -size), c + QPointF(size, size));
        painter_.drawLine(c + QPointF(-size, size), c + QPointF(size, -size));
        break;
    case Marker::Line:
    case Marker::DashedLine:
        painter_.setPen(QPen(colour, 1.5, marker == Marker::Line ? Qt::SolidLine : Qt::DashLine));
        painter_.drawLine(c + QPointF(-2 * size, 0), c + QPointF(2 * size, 0));
        break;
    }
    painter_.restore();
}

// The ends may come in either order and are cut to the y range. A cut end still gets its cap, and
// a bar wholly outside shrinks to a cap on the edge. x is not checked.
void Panel::errorBar(double x, double yLow, double yHigh, QColor colour, double width) {
    const double low = std::min(y_.from, y_.to), high = std::max(y_.from, y_.to);
    const double a = std::clamp(std::min(yLow, yHigh), low, high);
    const double b = std::clamp(std::max(yLow, yHigh), low, high);
    painter_.save();
    painter_.setPen(QPen(colour, width));
    const QPointF p0 = toPixel(x, a), p1 = toPixel(x, b);
    painter_.drawLine(p0, p1);
    painter_.drawLine(p0 + QPointF(-3, 0), p0 + QPointF(3, 0));
    painter_.drawLine(p1 + QPointF(-3, 0), p1 + QPointF(3, 0));
    painter_.restore();
}

void Panel::note(const QString& text, QPointF offsetFromTopLeft, QColor colour) {
    painter_.save();
    painter_.setPen(colour);
    painter_.setFont(chartFont(11));
    painter_.drawText(QRectF(frame_.topLeft() + offsetFromTopLeft, QSizeF(frame_.width(), 16)),
                      Qt::AlignLeft, text);
    painter_.restore();
}

// The width is the longest text plus 30 pixels, the height 16 per entry plus 6: three entries with
// a longest text of 80 give a box of 110 x 54, set 6 pixels inside the frame. The box is nearly
// opaque and covers what was drawn before, so the legend belongs after the data.
void Panel::legend(const std::vector<LegendEntry>& entries, Corner corner) {
    painter_.save();
    painter_.setFont(chartFont(11));
    const QFontMetrics metrics(painter_.font());
    int widest = 0;
    for (const auto& e : entries)
        widest = std::max(widest, metrics.horizontalAdvance(e.text));
    const double w = widest + 30, h = 16.0 * entries.size() + 6;
    const bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
    const bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
    const double left = right ? frame_.right() - w - 6 : frame_.left() + 6;
    const double top = bottom ? frame_.bottom() - h - 6 : frame_.top() + 6;
    const QRectF box(left, top, w, h);
    painter_.setPen(QPen(QColor(160, 160, 160), 1));
    painter_.setBrush(QColor(255, 255, 255, 230));
    painter_.drawRect(box);
    painter_.restore();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double y = box.top() + 11 + 16.0 * i;
        // Markers are placed in data units by point(); draw this one directly in pixels.
        painter_.save();
        painter_.setPen(QPen(entries[i].colour, 1.2));
        painter_.setBrush(entries[i].marker == Marker::Circle ? QBrush(Qt::NoBrush)
                                                              : QBrush(entries[i].colour));
        const QPointF c(box.left() + 12, y);
        switch (entries[i].marker) {
        case Marker::Square:
            painter_.drawRect(QRectF(c.x() - 3.5, c.y() - 3.5, 7, 7));
            break;
        case Marker::Triangle: {
            const QPointF corners[3] = {c + QPointF(0, -4.2), c + QPointF(3.9, 3.5),
                                        c + QPointF(-3.9, 3.5)};
            painter_.drawPolygon(corners, 3);
            break;
        }
        case Marker::Diamond: {
            const QPointF corners[4] = {c + QPointF(0, -4.5), c + QPointF(4.5, 0),
                                        c + QPointF(0, 4.5), c + QPointF(-4.5, 0)};
            painter_.drawPolygon(corners, 4);
            break;
        }
        case Marker::Cross:
            painter_.setPen(QPen(entries[i].colour, 1.6));
            painter_.drawLine(c + QPointF(-3.5, -3.5), c + QPointF(3.5, 3.5));
            painter_.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
            break;
        case Marker::Line:
        case Marker::DashedLine:
            painter_.setPen(QPen(entries[i].colour, 1.5,
                                 entries[i].marker == Marker::Line ? Qt::SolidLine : Qt::DashLine));
            painter_.drawLine(c + QPointF(-8, 0), c + QPointF(8, 0));
            break;
        // Dot and Circle share the ellipse; the brush chosen above tells them apart.
        default:
            painter_.drawEllipse(c, 3.5, 3.5);
        }
        painter_.setPen(Qt::black);
        // Set again because the restore() after the box brought back the caller's font.
        painter_.setFont(chartFont(11));
        painter_.drawText(QRectF(box.left() + 22, y - 8, widest + 4, 16), Qt::AlignVCenter,
                          entries[i].text);
        painter_.restore();
    }
}

// A new QImage has undefined pixels, so it is filled before painting starts. The render hints hold
// for everything drawn through this painter.
Figure::Figure(int width, int height) : image_(width, height, QImage::Format_RGB32) {
    image_.fill(Qt::white);
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

void Figure::title(const QString& text) {
    painter_.save();
    painter_.setPen(Qt::black);
    painter_.setFont(chartFont(15, true));
    painter_.drawText(QRectF(0, 6, image_.width(), 22), Qt::AlignHCenter, text);
    painter_.restore();
}

// The painter must let go of the image before it is handed out; after this call nothing more can
// be drawn, neither a title nor through a panel using this painter.
QImage Figure::finish() {
    painter_.end();
    return image_;
}

} // namespace chart
