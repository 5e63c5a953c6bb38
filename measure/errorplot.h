#pragma once

#include <QWidget>

#include <vector>

namespace measure {

// The wavefront error across the radius, as measured, with its 90% band: drawn with the charts
// the accuracy study draws its figures with, sharp at any scale.
class ErrorPlot : public QWidget {
    Q_OBJECT
public:
    // A point of the curve: the zone's radius on the mirror, millimetres, and the error with its
    // band, waves.
    struct Point {
        double radius = 0.0, error = 0.0, low = 0.0, high = 0.0;
    };

    explicit ErrorPlot(QWidget* parent);

    // The curve over a mirror of `radius` millimetres, shown in `unit` millimetres to the unit
    // named `unitName` ("mm", "in").
    void setProfile(std::vector<Point> points, double radius, double unit, const QString& unitName);
    void clear();
    const std::vector<Point>& points() const { return points_; }

    QSize sizeHint() const override { return {360, 220}; }
    QSize minimumSizeHint() const override { return {240, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Point> points_;
    double radius_ = 0.0, unit_ = 1.0;
    QString unitName_;
};

} // namespace measure
