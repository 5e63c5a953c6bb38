/*
 * Shows either an image or words in its place. setImage and clear each store one, drop the other
 * and request a repaint, so paintEvent can choose by testing whether the image is null.
 */
#include "measure/discview.h"

#include <QPainter>

namespace measure {

DiscView::DiscView(QWidget* parent, const char* objectName, const QString& name) : QWidget(parent) {
    setObjectName(QLatin1String(objectName));
    setAccessibleName(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void DiscView::setImage(const QImage& image, const QString& description) {
    image_ = image;
    words_.clear();
    setAccessibleDescription(description);
    update();
}

void DiscView::clear(const QString& words) {
    image_ = {};
    words_ = words;
    setAccessibleDescription(words);
    update();
}

void DiscView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int side = std::min(width(), height());
    // The largest centred square: a widget of 300 x 200 gives side 200 at x = 50, y = 0. A
    // non-square image would be stretched to fit it.
    const QRect square((width() - side) / 2, (height() - side) / 2, side, side);
    if (image_.isNull()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(square.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, words_);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(square, image_);
}

} // namespace measure
