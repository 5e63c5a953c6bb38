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
    if (pixmap_.isNull() && !resource_.isEmpty())
        pixmap_.load(resource_);
    return pixmap_;
}

void Picture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap());
}

} // namespace platform
