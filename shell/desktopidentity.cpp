/*
 * Names the application to the desktop and draws its window icon on demand from image resources.
 * Paint and scaled requests both go through pixmap(), which takes the drawn size from
 * actualSize(), gets one file from read() and shrinks it if needed. read() fills read_ on the
 * first request for a file size and answers later ones from it.
 */
#include "shell/desktopidentity.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QResource>

#include <algorithm>

namespace shell {

namespace {

// The file that draws `size`: the smallest that covers it, else the largest.
int fileSizeFor(const QSize& size) {
    const int wanted = std::max(size.width(), size.height());
    // The sizes must stay in ascending order for the first match to be the smallest: a 40 by 20
    // request wants 40 and gets 48.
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
    // A 20 by 20 request finds file 22 and gives 20 by 20; 300 by 300 finds 256 and stays at 256.
    // A negative side becomes 0, for which pixmap() returns a null pixmap.
    return QSize(fileSize, fileSize).boundedTo(size).expandedTo(QSize(0, 0));
}

QPixmap WindowIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    const QSize drawn = actualSize(size, mode, state);
    if (drawn.isEmpty())
        return QPixmap();
    const QPixmap& file = read(fileSizeFor(size));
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
    // The rectangle is in logical units, the files in device pixels: at ratio 2 a 16 by 16
    // rectangle asks for 32 by 32 and is still shown at 16 by 16.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    // A pixmap smaller than the rectangle is centred: 256 within 300 starts 22 in.
    const QSize shown = drawn.deviceIndependentSize().toSize();
    painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                      (rect.height() - shown.height()) / 2),
                              shown),
                        drawn);
}

QList<int> WindowIconEngine::readSizes() const {
    QList<int> sizes;
    for (const auto& [size, pixmap] : read_)
        sizes << size;
    return sizes;
}

const QPixmap& WindowIconEngine::read(int fileSize) {
    auto found = read_.find(fileSize);
    if (found != read_.end())
        return found->second;
    QPixmap pixmap;
    const QResource pixels(QStringLiteral(":/icons/kestrovas-%1.rgba").arg(fileSize));
    // QImage takes the bytes as they lie and is not told how many there are, so they must be
    // uncompressed and exactly four per pixel, 1024 for size 16. Anything else goes to the PNG.
    if (pixels.isValid() && pixels.compressionAlgorithm() == QResource::NoCompression &&
        pixels.size() == qint64(fileSize) * fileSize * 4) {
        pixmap = QPixmap::fromImage(QImage(pixels.data(), fileSize, fileSize, fileSize * 4,
                                           QImage::Format_RGBA8888_Premultiplied));
    } else {
        // Told the format, the reader takes Qt's own PNG decoder at once, without first loading
        // every image format plugin to ask whether it knows the file.
        QImageReader reader(QStringLiteral(":/icons/kestrovas-%1.png").arg(fileSize),
                            QByteArrayLiteral("png"));
        reader.setAutoDetectImageFormat(false);
        pixmap = QPixmap::fromImage(reader.read());
        decoded_.insert(std::upper_bound(decoded_.begin(), decoded_.end(), fileSize), fileSize);
    }
    // A failed load is kept too, as a null pixmap, so it is not tried again.
    return read_.emplace(fileSize, pixmap).first->second;
}

} // namespace shell
