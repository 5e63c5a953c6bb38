/*
 * Draws a measured error curve with its band, and puts the same result into words for screen
 * readers. setProfile stores the points in millimetres and waves and builds the description;
 * paintEvent later converts the radii to the display unit and draws from the stored points. With
 * no points, the description says so and the widget is plain white.
 */
#include "measure/errorplot.h"

#include "chart/chart.h"

#include <QPainter>

#include <algorithm>

namespace measure {

namespace {

const QColor kCurve(0x1f, 0x4e, 0x9a);
const QColor kBand(0x1f, 0x4e, 0x9a, 60);

QString wavesText(double value) {
    return QString::number(value, 'f', 3);
}

} // namespace

ErrorPlot::ErrorPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ErrorPlot"));
    setAccessibleName(QStringLiteral("Wavefront error across the radius"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    clear();
}

void ErrorPlot::setProfile(std::vector<Point> points, double radius, double unit,
                           const QString& unitName) {
    // Points must come in order of radius, since the first and last are read below as the ends of
    // the measured range. The unit is a divisor, so it must not be zero.
    points_ = std::move(points);
    radius_ = radius;
    unit_ = unit;
    unitName_ = unitName;
    // This return also protects the searches below, whose results are dereferenced and need at
    // least one point.
    if (points_.empty()) {
        clear();
        return;
    }
    const auto place = [&](double r) {
        // Units larger than a millimetre get a second decimal: 100 mm reads "100.0 mm" with unit 1
        // and "3.94 in" with unit 25.4.
        return QStringLiteral("%1 %2").arg(QString::number(r / unit_, 'f', unit_ > 1 ? 2 : 1),
                                           unitName_);
    };
    const auto inWords = [&](const Point& p) {
        return QStringLiteral("%1 waves at %2 (90%: %3 to %4)")
            .arg(wavesText(p.error), place(p.radius), wavesText(p.low), wavesText(p.high));
    };
    const auto [lowest, highest] =
        std::minmax_element(points_.begin(), points_.end(),
                            [](const Point& a, const Point& b) { return a.error < b.error; });
    const auto widest =
        std::max_element(points_.begin(), points_.end(), [](const Point& a, const Point& b) {
            return a.high - a.low < b.high - b.low;
        });
    setAccessibleDescription(
        QStringLiteral("Measured from %1 to %2 of the mirror's %3 radius. Highest: %4. Lowest: "
                       "%5. The band is widest at %6, %7 waves across.")
            .arg(place(points_.front().radius), place(points_.back().radius), place(radius_),
                 inWords(*highest), inWords(*lowest), place(widest->radius),
                 wavesText(widest->high - widest->low)));
    update();
}

void ErrorPlot::clear() {
    points_.clear();
    setAccessibleDescription(QStringLiteral("No measurement shown."));
    update();
}

void ErrorPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    if (points_.empty())
        return;
    std::vector<double> xs, errors, lows, highs;
    // Starting both limits at zero keeps the zero line inside the plot even when the whole band
    // lies on one side of it.
    double bottom = 0.0, top = 0.0;
    for (const Point& p : points_) {
        xs.push_back(p.radius / unit_);
        errors.push_back(p.error);
        lows.push_back(p.low);
        highs.push_back(p.high);
        bottom = std::min(bottom, p.low);
        top = std::max(top, p.high);
    }
    // A band from -0.02 to 0.08 gets a margin of 0.01, so the axis runs from -0.03 to 0.09. The
    // floor of 0.005 keeps the axis from collapsing when all values are zero.
    const double margin = std::max(0.1 * (top - bottom), 0.005);
    chart::Axis x{.from = 0.0,
                  .to = radius_ / unit_,
                  .label = QStringLiteral("Zone radius, %1").arg(unitName_)};
    x.ticks = chart::niceTicks(x.from, x.to, 6);
    chart::Axis y{.from = bottom - margin,
                  .to = top + margin,
                  .label = QStringLiteral("Wavefront error, waves")};
    y.ticks = chart::niceTicks(y.from, y.to, 5);
    chart::Panel panel(painter, QRectF(rect()),
                       QStringLiteral("Wavefront error against the target"), x, y);
    // The band goes first so that the zero line and the curve are drawn over it.
    panel.area(xs, lows, highs, kBand);
    panel.horizontalLine(0.0, Qt::darkGray, Qt::DashLine);
    panel.polyline(xs, errors, kCurve, 2.0);
}

} // namespace measure
