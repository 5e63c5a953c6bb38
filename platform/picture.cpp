#include "platform/picture.h"

#include <QPainter>

namespace platform {

Picture::Picture(QWidget* parent, const char* objectName, const QRect& frame,
                 const QString& resource)
    : QWidget(parent), resource_(resource) {
    setObjectName(QString::fromLatin1(objectName));
    setGeometry(frame);
}

const QPixmap& Picture::pixmap() const {
    const qreal ratio = devicePixelRatioF() > 1.0 ? 2.0 : 1.0;
    if (resource_.isEmpty() || (!pixmap_.isNull() && ratio == loadedFor_))
        return pixmap_;
    loadedFor_ = ratio;
    const int dot = int(resource_.lastIndexOf(QLatin1Char('.')));
    if (ratio > 1.0 && dot >= 0 &&
        pixmap_.load(QString(resource_).insert(dot, QLatin1String("@2x"))))
        pixmap_.setDevicePixelRatio(2.0); // covers the same area as the normal bitmap
    else
        pixmap_.load(resource_);
    return pixmap_;
}

void Picture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap());
}

} // namespace platform
