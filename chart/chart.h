#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <vector>

// Small charts drawn with QPainter: axes with ticks and grid, points, lines, error bars and
// shaded bands. The accuracy study draws its figures with them, in fixed fonts and colours so
// that the same data always give the same pixels; the measurement window its plot, in the
// window's own font.
namespace chart {

struct Axis {
    double from = 0.0, to = 1.0;
    bool logarithmic = false;
    QString label;
    std::vector<double> ticks;     // where tick labels go
    std::vector<QString> tickText; // their text; empty for the default format
};

enum class Marker { Dot, Circle, Square, Triangle, Cross, Diamond, Line, DashedLine };

// One panel of a figure: a frame with its axes; data are drawn in data units.
class Panel {
public:
    Panel(QPainter& painter, QRectF area, const QString& title, Axis x, Axis y);

    QPointF toPixel(double x, double y) const;
    bool contains(double x, double y) const;

    // A band between two values of y across the whole width (e.g. 0.8 to 1.2).
    void band(double yFrom, double yTo, QColor colour);
    // The area between two curves of y over the same xs.
    void area(const std::vector<double>& xs, const std::vector<double>& lows,
              const std::vector<double>& highs, QColor colour);
    void horizontalLine(double y, QColor colour, Qt::PenStyle style = Qt::SolidLine);
    void line(double x0, double y0, double x1, double y1, QColor colour, double width = 1.0,
              Qt::PenStyle style = Qt::SolidLine);
    void polyline(const std::vector<double>& xs, const std::vector<double>& ys, QColor colour,
                  double width = 1.5, Qt::PenStyle style = Qt::SolidLine);
    // Values beyond the vertical range are drawn on its edge with an open marker; values beyond
    // the horizontal range are not drawn.
    void point(double x, double y, QColor colour, Marker marker = Marker::Dot, double size = 3.0);
    void errorBar(double x, double yLow, double yHigh, QColor colour, double width = 1.0);
    void note(const QString& text, QPointF offsetFromTopLeft, QColor colour = Qt::black);

    // A legend in one corner of the panel.
    struct LegendEntry {
        QString text;
        QColor colour;
        Marker marker;
    };
    enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };
    void legend(const std::vector<LegendEntry>& entries, Corner corner = Corner::TopRight);

private:
    double mapX(double x) const;
    double mapY(double y) const;
    void drawAxes(const QString& title);

    QPainter& painter_;
    QRectF frame_;
    Axis x_, y_;
};

// A white picture for one or more panels.
class Figure {
public:
    Figure(int width, int height);
    QPainter& painter() { return painter_; }
    // A caption across the top.
    void title(const QString& text);
    QImage finish();

private:
    QImage image_;
    QPainter painter_;
};

QFont chartFont(int pixelSize, bool bold = false);

// Round values from `from` to `to` for at most `most` ticks: steps of 1, 2 or 5 times a power of
// ten.
std::vector<double> niceTicks(double from, double to, int most);

// A fixed palette of clearly different colours.
QColor seriesColour(int index);

} // namespace chart
