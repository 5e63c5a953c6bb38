#include "photo/load.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace photo {

namespace {

// Qt's readers refuse to allocate more than their allocation limit; the program's own limit is
// checked before decoding, so theirs is raised to what the largest photograph may take.
constexpr int kAllocationMiB = int(qint64(kLargestSide) * kLargestSide * 8 / (1024 * 1024));

QString pixels(int width, int height) {
    return QStringLiteral("%1 × %2").arg(width).arg(height);
}

Result<QImage> refused(const QString& fileName, const QString& reason) {
    return {std::nullopt, fileName + QLatin1Char(' ') + reason + QLatin1Char('.')};
}

QString damaged() {
    return QStringLiteral("is damaged or cut short: its picture cannot be read whole");
}

// Qt's readers decode a JPEG or a BMP file that ends too soon without an error, filling in what
// is missing. A JPEG file is whole when an end-of-image marker follows its first scan (within a
// scan's data a 0xFF byte is always followed by 0x00); a BMP file when it is as long as its
// header says.
bool cutShort(QIODevice& device, const QByteArray& format) {
    if (format != "jpeg" && format != "bmp")
        return false;
    if (!device.seek(0))
        return false;
    if (format == "bmp") {
        const QByteArray head = device.read(6); // "BM", then the file's length, little-endian
        if (head.size() < 6)
            return true;
        const auto byte = [&](int i) { return qint64(quint8(head[i])); };
        return (byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24) > device.size();
    }
    const QByteArray bytes = device.readAll();
    // Both searches stop early: the first scan starts after the headers, the last marker is at
    // the end or just before what a camera appends.
    const qsizetype scan = bytes.indexOf("\xFF\xDA");
    return scan < 0 || bytes.lastIndexOf("\xFF\xD9") <= scan;
}

std::optional<Result<QImage>> outsideTheLimits(const QString& fileName, QSize size) {
    if (size.width() > kLargestSide || size.height() > kLargestSide)
        return refused(fileName, QStringLiteral("is larger than %1 pixels: it is %2")
                                     .arg(pixels(kLargestSide, kLargestSide),
                                          pixels(size.width(), size.height())));
    if (size.width() < kSmallestSide || size.height() < kSmallestSide)
        return refused(fileName, QStringLiteral("is too small: it is %1 pixels, and a mirror's "
                                                "disc needs at least %2")
                                     .arg(pixels(size.width(), size.height()),
                                          pixels(kSmallestSide, kSmallestSide)));
    return std::nullopt;
}

} // namespace

Result<QImage> load(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!info.exists())
        return refused(name, QStringLiteral("does not exist"));
    if (info.isDir())
        return refused(name, QStringLiteral("is a folder, not a picture"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Qt reports a file the user may not read as any failed opening, in the system's
        // words; the file's permissions tell which it was.
        const QString why = !info.isReadable() ? QStringLiteral("you have no permission to read it")
                                               : file.errorString();
        return refused(name, QStringLiteral("cannot be read: ") + why);
    }
    if (file.size() == 0)
        return refused(name, QStringLiteral("is an empty file"));
    return read(file, name);
}

Result<QImage> read(QIODevice& device, const QString& fileName) {
    QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), kAllocationMiB));
    const QByteArray head = device.peek(10);
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return refused(fileName, QStringLiteral("is not a picture this program can read"));
    const QByteArray format = reader.format();
    // Every reader Qt has gives the size from the header; one that cannot finds it damaged.
    QSize size = reader.size();
    if (!size.isValid())
        return refused(fileName, damaged());
    // Qt's GIF reader gives the first picture's size, and decodes onto the whole screen the
    // header describes (bytes 6 to 9, two little-endian 16-bit numbers).
    if (format == "gif" && head.size() == 10) {
        const auto number = [&](int at) { return quint8(head[at]) | quint8(head[at + 1]) << 8; };
        size = size.expandedTo(QSize(number(6), number(8)));
    }
    if (const auto outside = outsideTheLimits(fileName, size))
        return *outside;
    QImage image;
    if (!reader.read(&image)) {
        if (reader.error() == QImageReader::DeviceError)
            return refused(fileName, QStringLiteral("cannot be read: ") + device.errorString());
        return refused(fileName, damaged());
    }
    if (cutShort(device, format))
        return refused(fileName, damaged());
    // Should a reader decode a picture of another size than it said, the limits still hold.
    if (const auto outside = outsideTheLimits(fileName, image.size()))
        return *outside;
    return {std::move(image), {}};
}

} // namespace photo
