/*
 * Draws either the whole photograph with its circle and points, or its disc blended over the
 * underlay, and turns mouse presses into clicks or circle drags. Setters that alter the picture
 * store the value and ask for a repaint; showsComparison() then decides which picture is painted
 * and whether a press counts. Two images are cached: shrunk_ is remade when its drawn size
 * changes, discImage_ when discStale_ is set or its size changes. The circle and points are kept
 * in the photograph's pixels, so resizing the widget leaves them right.
 */
#include "estimate/photoview.h"

#include "estimate/bandpicture.h"
#include "photo/picture.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace estimate {

namespace {

// How near the rim, in widget pixels, a press takes the rim rather than the whole circle.
constexpr double kRimReach = 8.0;
const QColor kMarkColour(0xFF, 0x40, 0x00);

} // namespace

PhotoView::PhotoView(QWidget* parent, const char* objectName, const QString& name)
    : QWidget(parent) {
    setObjectName(QString::fromLatin1(objectName));
    setAccessibleName(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The underlay is painted from here, not by itself, so a new traced picture must trigger a repaint
// of this widget too.
void PhotoView::setUnderlay(BandView* underlay) {
    underlay_ = underlay;
    connect(underlay, &BandView::pictureShown, this, qOverload<>(&QWidget::update));
}

// shrunk_ has to go because paintEvent() compares only its size: another photograph of the same
// proportions would still show the old one. The disc and direction stay and apply to the new
// photograph until they are set again.
void PhotoView::setPhotograph(const QImage& photograph) {
    photograph_ = photograph;
    shrunk_ = QImage();
    discStale_ = true;
    update();
}

// Also ends a drag under way, so a later mouse move cannot bring the circle back. The underlay,
// the blend and the draggable setting are kept.
void PhotoView::clear() {
    photograph_ = QImage();
    shrunk_ = QImage();
    discImage_ = QImage();
    disc_.reset();
    bands_.reset();
    points_.clear();
    whole_ = false;
    drag_ = Drag::None;
    discStale_ = true;
    update();
}

void PhotoView::setDisc(const std::optional<photo::Circle>& disc) {
    const auto same = [](const photo::Circle& a, const photo::Circle& b) {
        return a.centre == b.centre && a.radius == b.radius;
    };
    // Two empty discs count as equal, and !disc keeps the comparison from reading them. Returning
    // early saves discImage() from being remade for an unchanged circle.
    if (disc.has_value() == disc_.has_value() && (!disc || same(*disc, *disc_)))
        return;
    disc_ = disc;
    discStale_ = true;
    update();
}

void PhotoView::setBands(const std::optional<double>& bands) {
    if (bands == bands_)
        return;
    bands_ = bands;
    discStale_ = true;
    update();
}

void PhotoView::setPoints(const std::vector<QPointF>& points) {
    points_ = points;
    update();
}

void PhotoView::setWhole(bool whole) {
    whole_ = whole;
    update();
}

void PhotoView::setBlend(int percent) {
    blend_ = std::clamp(percent, 0, 100);
    update();
}

bool PhotoView::showsComparison() const {
    return hasPhotograph() && disc_ && bands_ && !whole_;
}

int PhotoView::scale() const {
    return std::max(1, int(std::ceil(devicePixelRatioF())));
}

QRectF PhotoView::square() const {
    const int s = std::max(1, std::min(width(), height()));
    // Where the traced picture beside it draws its mirror in a widget of the same size.
    return {(width() - s) / 2.0, (height() - s) / 2.0, double(s), double(s)};
}

QRectF PhotoView::fitted() const {
    if (photograph_.isNull())
        return {};
    // A photograph of 4000 x 3000 in a widget of 320 x 320 becomes 320 x 240, with 40 pixels left
    // free above and below.
    const QSizeF fit = QSizeF(photograph_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return {(width() - fit.width()) / 2.0, (height() - fit.height()) / 2.0, fit.width(),
            fit.height()};
}

QPointF PhotoView::toPhoto(QPointF at) const {
    const QRectF place = fitted();
    if (place.isEmpty())
        return {};
    // One factor serves both axes because fitted() keeps the proportions. With 4000 pixels drawn
    // 320 wide it is 12.5, so (160, 120) from the picture's corner is (2000, 1500) on the
    // photograph. Points in the margins land outside the photograph; they are not clamped.
    return (at - place.topLeft()) * (photograph_.width() / place.width());
}

QPointF PhotoView::fromPhoto(QPointF at) const {
    const QRectF place = fitted();
    if (place.isEmpty())
        return {};
    return place.topLeft() + at * (place.width() / photograph_.width());
}

const QImage& PhotoView::discImage() {
    if (!showsComparison()) {
        discImage_ = QImage();
        return discImage_;
    }
    const int side = int(square().width());
    // The width is compared in picture pixels: a side of 300 at scale 2 needs 600. This catches a
    // resize or a move to another screen, which do not set discStale_.
    if (discStale_ || discImage_.width() != side * scale()) {
        discImage_ = photo::discPicture(photograph_, *disc_, *bands_, side, scale());
        discStale_ = false;
    }
    return discImage_;
}

void PhotoView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!hasPhotograph()) {
        QPen pen(palette().color(QPalette::Mid), 1, Qt::DashLine);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Open a photograph of your Ronchigram, or drop its file "
                                        "on this window."));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (showsComparison()) {
        // Both pictures are already drawn at this size: blending only lays one over the other.
        const QRectF place = square();
        if (underlay_ && !underlay_->shown().isNull())
            painter.drawImage(place, underlay_->shown());
        painter.setOpacity(blend_ / 100.0);
        painter.drawImage(place, discImage());
        // Full opacity again before the marks, so that they stay plain at every blend.
        painter.setOpacity(1.0);
        if (underlay_)
            drawMarks(painter, place, underlay_->marks());
        return;
    }
    const QRectF place = fitted();
    // Measured in device pixels: 320 x 240 at a ratio of 1.5 is scaled to 480 x 360. Setting the
    // same ratio on the image keeps it sharp when it is drawn into the smaller logical rectangle.
    const QSize drawn = (place.size() * devicePixelRatioF()).toSize();
    if (shrunk_.size() != drawn && !drawn.isEmpty()) {
        shrunk_ = photograph_.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        shrunk_.setDevicePixelRatio(devicePixelRatioF());
    }
    painter.drawImage(place, shrunk_);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kMarkColour, 2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (disc_) {
        const double radius = disc_->radius * place.width() / photograph_.width();
        painter.drawEllipse(fromPhoto(disc_->centre), radius, radius);
    }
    for (const QPointF& point : points_) {
        const QPointF at = fromPhoto(point);
        painter.drawLine(at - QPointF(5, 5), at + QPointF(5, 5));
        painter.drawLine(at - QPointF(5, -5), at + QPointF(5, -5));
    }
}

void PhotoView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !hasPhotograph() || showsComparison())
        return QWidget::mousePressEvent(event);
    const QPointF at = event->position();
    if (draggable_ && disc_) {
        const QPointF centre = fromPhoto(disc_->centre);
        const double radius = disc_->radius * fitted().width() / photograph_.width();
        const double from = std::hypot(at.x() - centre.x(), at.y() - centre.y());
        // The reach counts on both sides of the rim. With a radius of 100, a press 92 to 108 from
        // the centre takes the rim, one nearer moves the circle, and one farther out goes on as a
        // click.
        if (std::abs(from - radius) <= kRimReach || from < radius) {
            drag_ = std::abs(from - radius) <= kRimReach ? Drag::Rim : Drag::Move;
            dragFrom_ = toPhoto(at);
            // Each move starts from this circle and dragFrom_, not from the last position, so
            // rounding does not add up over a long drag.
            dragged_ = *disc_;
            return;
        }
    }
    // A press in the margin beside the photograph reports nothing.
    if (fitted().contains(at))
        emit clicked(toPhoto(at));
}

void PhotoView::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ == Drag::None)
        return QWidget::mouseMoveEvent(event);
    const QPointF at = toPhoto(event->position());
    photo::Circle disc = dragged_;
    if (drag_ == Drag::Move)
        disc.centre += at - dragFrom_;
    else
        disc.radius = std::max(4.0, std::hypot(at.x() - disc.centre.x(), at.y() - disc.centre.y()));
    // Set before the signal goes out, so a listener that passes the same circle back to setDisc()
    // meets its early return. The radius never falls below 4 photograph pixels here, which keeps
    // the circle from vanishing.
    setDisc(disc);
    emit discDragged(disc);
}

void PhotoView::mouseReleaseEvent(QMouseEvent* event) {
    if (drag_ == Drag::None)
        return QWidget::mouseReleaseEvent(event);
    drag_ = Drag::None;
}

} // namespace estimate
