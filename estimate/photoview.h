#pragma once

#include "photo/disc.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace estimate {

class BandView;

// The tester's photograph beside the traced pictures. Once its disc and the bands' direction are
// known it shows the disc turned and scaled as the traced picture draws its mirror, laid over
// that picture (the underlay) at the blend's opacity: at 100% the photograph alone, at 0% the
// traced picture alone. Until then, or while the disc is adjusted, it shows the whole photograph
// with the rim circle and the points clicked, and reports clicks in the photograph's pixels. The
// circle, once there, can be dragged: by its rim to change its size, from inside to move it.
class PhotoView : public QWidget {
    Q_OBJECT
public:
    PhotoView(QWidget* parent, const char* objectName, const QString& name);

    void setUnderlay(BandView* underlay);
    void setPhotograph(const QImage& photograph);
    void clear();
    bool hasPhotograph() const { return !photograph_.isNull(); }
    const QImage& photograph() const { return photograph_; }

    // What the whole photograph shows over it; the comparison is shown with both a disc and a
    // direction and `whole` off.
    void setDisc(const std::optional<photo::Circle>& disc);
    void setBands(const std::optional<double>& bands);
    void setPoints(const std::vector<QPointF>& points);
    void setWhole(bool whole);
    // Whether the circle follows the mouse; off while points are clicked.
    void setDraggable(bool draggable) { draggable_ = draggable; }
    void setBlend(int percent);

    bool showsComparison() const;
    // The disc as the comparison draws it at the widget's size now (transparent outside it);
    // null without a comparison. Made once for each size, disc and direction.
    const QImage& discImage();

    // Where a point of the widget lies on the photograph, and back, while it is shown whole.
    QPointF toPhoto(QPointF at) const;
    QPointF fromPhoto(QPointF at) const;

    QSize sizeHint() const override { return {320, 320}; }
    QSize minimumSizeHint() const override { return {160, 160}; }

signals:
    void clicked(QPointF at);
    void discDragged(const photo::Circle& disc);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The photograph's place in the widget, as large as fits.
    QRectF fitted() const;
    QRectF square() const;
    int scale() const;

    QPointer<BandView> underlay_;
    QImage photograph_;
    QImage shrunk_; // the photograph at its drawn size, for quick repaints
    std::optional<photo::Circle> disc_;
    std::optional<double> bands_;
    std::vector<QPointF> points_;
    bool whole_ = false;
    bool draggable_ = false;
    int blend_ = 100;
    QImage discImage_;
    bool discStale_ = true;
    // A drag under way: of the rim or of the whole circle, from where it began.
    enum class Drag { None, Rim, Move } drag_ = Drag::None;
    QPointF dragFrom_;
    photo::Circle dragged_;
};

} // namespace estimate
