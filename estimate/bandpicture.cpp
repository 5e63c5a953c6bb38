#include "estimate/bandpicture.h"

#include "optics/bands.h"
#include "optics/reader.h"
#include "platform/worker.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace estimate {

QImage bandImage(const optics::Ronchigram& ronchigram, int size, int scale, QColor outside) {
    const std::vector<optics::Tone> tones = optics::traceDisc(ronchigram, size, scale);
    const int pixels = size * scale;
    // One byte per pixel: the tone itself indexes the colour table.
    static_assert(int(optics::Tone::Outside) == 0 && int(optics::Tone::Bright) == 1 &&
                  int(optics::Tone::Dark) == 2);
    QImage image(pixels, pixels, QImage::Format_Indexed8);
    image.setColorTable({outside.rgb(), qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < pixels; ++y)
        std::memcpy(image.scanLine(y), tones.data() + std::size_t(y) * pixels, std::size_t(pixels));
    image.setDevicePixelRatio(scale);
    return image;
}

void drawMarks(QPainter& painter, const QRectF& disc, const ReadingMarks& marks) {
    const double s = disc.width();
    // The readings, in a colour that shows on both tones of the bands.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = s / 2.0;
    const QPointF centre = disc.center();
    const auto at = [&](double x, double y) { return centre + QPointF(x, -y) * radius; };
    QPen pen(QColor(0xFF, 0x40, 0x00), std::max(1.5, s / 200.0));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (double circle : marks.circles)
        painter.drawEllipse(centre, circle * radius, circle * radius);
    if (marks.straightCourse && std::abs(*marks.straightCourse) < 1.0) {
        const double x = *marks.straightCourse;
        const double y = std::sqrt(1.0 - x * x);
        QPen dashed = pen;
        dashed.setStyle(Qt::DashLine);
        painter.setPen(dashed);
        painter.drawLine(at(x, -y), at(x, y));
        painter.setPen(pen);
    }
    // Band ends are read just inside the rim, and no nearer it across the lines than the shear.
    const double rim = 1.0 - optics::ReadingRules{}.rimMargin;
    if (marks.bandEnd && std::abs(*marks.bandEnd) + marks.shear < 1.0 &&
        std::abs(*marks.bandEnd) < rim) {
        const double x = *marks.bandEnd;
        const double across = std::abs(x) + marks.shear;
        const double y = std::min(std::sqrt(rim * rim - x * x), std::sqrt(1.0 - across * across));
        const double ring = std::max(3.0, s / 60.0);
        for (double half : {-1.0, 1.0})
            painter.drawEllipse(at(x, half * y), ring, ring);
    }
    painter.restore();
}

BandView::BandView(QWidget* parent, const char* objectName, const QString& name) : QWidget(parent) {
    setObjectName(QString::fromLatin1(objectName));
    setAccessibleName(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(&tracing_, &QFutureWatcher<QImage>::finished, this, &BandView::traced);
}

void BandView::setPicture(const optics::Ronchigram& ronchigram, const ReadingMarks& marks) {
    ronchigram_.emplace(ronchigram);
    marks_ = marks;
    ++picture_;
    trace();
}

void BandView::clear() {
    ronchigram_.reset();
    ++picture_;
    image_ = QImage();
    update();
    emit pictureShown();
}

int BandView::side() const {
    return std::max(1, std::min(width(), height()));
}

int BandView::scale() const {
    // A fractional ratio is traced at the next whole one and drawn a little smaller.
    return std::max(1, int(std::ceil(devicePixelRatioF())));
}

BandView::Key BandView::wanted() const {
    return {picture_, side(), scale()};
}

void BandView::trace() {
    if (!ronchigram_ || imageKey_ == wanted() || tracing_.isRunning())
        return; // a trace under way is followed by the newest picture's when it ends
    if (!isVisible())
        return; // traced when first painted, at the size it is painted at
    tracingKey_ = wanted();
    // The worker has its own copies of all it reads, so this widget may go while it traces.
    platform::runOnWorker(tracing_, [ronchigram = *ronchigram_, key = tracingKey_,
                                     outside = palette().color(QPalette::Window)] {
        return bandImage(ronchigram, key.side, key.scale, outside);
    });
}

void BandView::traced() {
    if (!tracing_.isFinished())
        return; // a trace begun since the one that ended
    // A picture set or cleared since the trace began makes its image stale; one traced at an
    // older size is still shown until the new size's is traced.
    if (tracingKey_.picture == picture_ && ronchigram_ && platform::hasResult(tracing_)) {
        image_ = tracing_.result();
        imageKey_ = tracingKey_;
        update();
        emit pictureShown();
    }
    trace();
}

void BandView::paintEvent(QPaintEvent*) {
    if (!ronchigram_)
        return;
    // For a new size or screen, or the first time: traced once this frame is on screen, so that
    // the worker does not hold up the frame. Meanwhile the last image is drawn at this size.
    if (!upToDate() && !tracing_.isRunning())
        QMetaObject::invokeMethod(this, &BandView::trace, Qt::QueuedConnection);
    QPainter painter(this);
    const int s = side();
    const QRectF disc((width() - s) / 2.0, (height() - s) / 2.0, s, s);
    if (image_.isNull())
        return; // the first picture is on its way
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          imageKey_ != wanted() || scale() != devicePixelRatioF());
    painter.drawImage(disc, image_);

    drawMarks(painter, disc, marks_);
}

} // namespace estimate
