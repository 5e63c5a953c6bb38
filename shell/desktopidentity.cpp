#include "shell/desktopidentity.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPainter>

namespace shell {

namespace {

// The file that draws `size`: the smallest that covers it, else the largest.
int fileSizeFor(const QSize& size) {
    const int wanted = std::max(size.width(), size.height());
    for (int fileSize : WindowIconEngine::kFileSizes)
        if (fileSize >= wanted)
            return fileSize;
    return std::end(WindowIconEngine::kFileSizes)[-1];
}

} // namespace

void identifyToDesktop() {
    QGuiApplication::setDesktopFileName(QStringLiteral(KESTROVA_APP_ID));
    QApplication::setWindowIcon(QIcon(new WindowIconEngine));
}

QString WindowIconEngine::key() const {
    return QStringLiteral("kestrovas-window-icon");
}

QList<QSize> WindowIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    for (int size : kWindowManagerSizes)
        sizes << QSize(size, size);
    return sizes;
}

QSize WindowIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    const int fileSize = fileSizeFor(size);
    return QSize(fileSize, fileSize).boundedTo(size).expandedTo(QSize(0, 0));
}

QPixmap WindowIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    const QSize drawn = actualSize(size, mode, state);
    if (drawn.isEmpty())
        return QPixmap();
    const QPixmap& file = decoded(fileSizeFor(size));
    QPixmap pixmap = file.size() == drawn
                         ? file
                         : file.scaled(drawn, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (mode == QIcon::Normal)
        return pixmap;
    // Disabled, active and selected look as they do for any other icon.
    return QIcon(pixmap).pixmap(drawn, mode, state);
}

QPixmap WindowIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                       qreal) {
    return pixmap(size, mode, state);
}

void WindowIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                             QIcon::State state) {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    const QSize shown = drawn.deviceIndependentSize().toSize();
    painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                      (rect.height() - shown.height()) / 2),
                              shown),
                        drawn);
}

QList<int> WindowIconEngine::decodedSizes() const {
    QList<int> sizes;
    for (const auto& [size, pixmap] : decoded_)
        sizes << size;
    return sizes;
}

const QPixmap& WindowIconEngine::decoded(int fileSize) {
    auto found = decoded_.find(fileSize);
    if (found == decoded_.end()) {
        // Told the format, the reader takes Qt's own PNG decoder at once, without first loading
        // every image format plugin to ask whether it knows the file.
        QImageReader reader(QStringLiteral(":/icons/kestrovas-%1.png").arg(fileSize),
                            QByteArrayLiteral("png"));
        reader.setAutoDetectImageFormat(false);
        found = decoded_.emplace(fileSize, QPixmap::fromImage(reader.read())).first;
    }
    return found->second;
}

} // namespace shell
