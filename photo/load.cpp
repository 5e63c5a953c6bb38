#include "photo/load.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace photo {

namespace {

// Qt's readers refuse to allocate more than their allocation limit; the program's own limit is
// checked before decoding, so theirs is raised to what the largest photograph may take.
constexpr int kAllocationMiB = int(kLargestBytes / (1024 * 1024));

QString pixels(int width, int height) {
    return QStringLiteral("%1 × %2").arg(width).arg(height);
}

Result<QImage> refused(const QString& fileName, const QString& reason) {
    return {std::nullopt, fileName + QLatin1Char(' ') + reason + QLatin1Char('.')};
}

QString damaged() {
    return QStringLiteral("is damaged or cut short: its picture cannot be read whole");
}

quint8 byteAt(const QByteArray& bytes, qsizetype at) {
    return quint8(bytes[at]);
}

// Qt's readers decode a JPEG, GIF or BMP file that ends too soon without an error, filling in
// what is missing; so these files' own structure is read first.

// A JPEG file is whole when its segments, each skipped by its length (a camera's Exif segment
// holds a thumbnail with markers of its own), lead through scans whose data (where a 0xFF byte is
// always followed by 0x00 or a restart marker) end at the end-of-image marker.
bool jpegWhole(const QByteArray& bytes) {
    const qsizetype n = bytes.size();
    if (n < 4 || byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8)
        return false;
    qsizetype at = 2;
    bool scanned = false;
    while (at < n && byteAt(bytes, at) == 0xFF) {
        while (at < n && byteAt(bytes, at) == 0xFF)
            ++at; // fill bytes before a marker
        if (at >= n)
            return false;
        const quint8 marker = byteAt(bytes, at++);
        if (marker == 0xD9)
            return scanned;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // a marker without a segment
        if (at + 2 > n)
            return false;
        const int length = byteAt(bytes, at) << 8 | byteAt(bytes, at + 1);
        if (length < 2 || at + length > n)
            return false;
        at += length;
        if (marker != 0xDA)
            continue;
        scanned = true;
        // The scan's data, up to the next marker.
        for (;;) {
            at = bytes.indexOf('\xFF', at);
            if (at < 0 || at + 1 >= n)
                return false;
            const quint8 next = byteAt(bytes, at + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                at += 2;
            else if (next == 0xFF)
                ++at;
            else
                break;
        }
    }
    return false;
}

// Skips a GIF's data sub-blocks from `at`, counting their bytes; false where the file ends first.
bool skipSubBlocks(const QByteArray& bytes, qsizetype& at, qint64& data) {
    for (;;) {
        if (at >= bytes.size())
            return false;
        const int size = byteAt(bytes, at++);
        if (size == 0)
            return true;
        at += size;
        data += size;
    }
}

// A GIF file is whole when its blocks end with the trailer, its first picture covers the whole
// screen (Qt's reader draws it on the screen, and would make up the rest), and each picture's
// compressed data can fill it: each code stands for fewer than 4096 pixels and takes at least one
// bit more than the least code size.
bool gifWhole(const QByteArray& bytes) {
    if (bytes.size() < 13)
        return false;
    const auto colourTable = [&](quint8 flags) {
        return flags & 0x80 ? 3 * (qsizetype(2) << (flags & 7)) : 0;
    };
    const auto number = [&](qsizetype at) {
        return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8;
    };
    qsizetype at = 13 + colourTable(byteAt(bytes, 10));
    bool pictured = false;
    while (at < bytes.size()) {
        const quint8 block = byteAt(bytes, at++);
        qint64 data = 0;
        if (block == 0x3B)
            return pictured;
        if (block == 0x21) { // an extension: its label, then its sub-blocks
            ++at;
            if (!skipSubBlocks(bytes, at, data))
                return false;
            continue;
        }
        if (block != 0x2C || at + 10 > bytes.size())
            return false;
        const qint64 pixels = qint64(number(at + 4)) * number(at + 6);
        if (!pictured && (number(at) != 0 || number(at + 2) != 0 || number(at + 4) < number(6) ||
                          number(at + 6) < number(8)))
            return false;
        at += 9 + colourTable(byteAt(bytes, at + 8));
        if (at >= bytes.size())
            return false;
        const int codeBits = std::min(12, byteAt(bytes, at++) + 1);
        if (!skipSubBlocks(bytes, at, data) || data * 8 < (pixels / 4096) * codeBits)
            return false;
        pictured = true;
    }
    return false;
}

// A BMP file is whole when it is as long as its header says.
bool bmpWhole(const QByteArray& bytes) {
    if (bytes.size() < 6) // "BM", then the file's length, little-endian
        return false;
    const auto byte = [&](int i) { return qint64(byteAt(bytes, i)); };
    return (byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24) <= bytes.size();
}

bool cutShort(const QByteArray& bytes, const QByteArray& format) {
    if (format == "jpeg")
        return !jpegWhole(bytes);
    if (format == "gif")
        return !gifWhole(bytes);
    if (format == "bmp")
        return !bmpWhole(bytes);
    return false;
}

// What a path that exists is, where it is not a file to be read: a named pipe or a device would
// hold up the reading for ever, or give no end of bytes. Empty for a file, or a link to one.
QString notAFile(const QString& path) {
    std::error_code error;
    const auto type =
        std::filesystem::status(std::filesystem::path(path.toStdU16String()), error).type();
    if (error)
        return {}; // opening the file will say what is wrong
    switch (type) {
    case std::filesystem::file_type::regular:
        return {};
    case std::filesystem::file_type::directory:
        return QStringLiteral("is a folder, not a picture");
    case std::filesystem::file_type::fifo:
        return QStringLiteral("is a named pipe, not a file: only a picture's file can be opened");
    case std::filesystem::file_type::socket:
        return QStringLiteral("is a socket, not a file: only a picture's file can be opened");
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return QStringLiteral("is a device, not a file: only a picture's file can be opened");
    default:
        return QStringLiteral("is not a file: only a picture's file can be opened");
    }
}

// A photograph whose decoded pixels, at the depth its reader gives them (at least 32 bits a
// pixel, as the program uses them), would take more than kLargestBytes: a small file can hold
// such a picture, as a decompression bomb does.
std::optional<Result<QImage>> beyondTheBytes(const QString& fileName, QSize size,
                                             QImage::Format format) {
    const int bits = std::max(
        32, format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel());
    const qint64 bytes = qint64(size.width()) * size.height() * bits / 8;
    if (bytes <= kLargestBytes)
        return std::nullopt;
    return refused(fileName,
                   QStringLiteral("is too large to open: its %1 pixels at %2 bits a channel would "
                                  "take %3 MiB, and a photograph may take %4 MiB; save it with 8 "
                                  "bits a channel")
                       .arg(pixels(size.width(), size.height()))
                       .arg(bits / 4)
                       .arg(bytes >> 20)
                       .arg(kLargestBytes >> 20));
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
    if (const QString what = notAFile(path); !what.isEmpty())
        return refused(name, what);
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
    // The whole file, so that its structure can be checked before anything is decoded.
    const QByteArray bytes = device.readAll();
    if (!device.isSequential() && bytes.size() < device.size())
        return refused(fileName, QStringLiteral("cannot be read: ") + device.errorString());
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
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
    if (format == "gif" && bytes.size() >= 10) {
        const auto number = [&](int at) { return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8; };
        size = size.expandedTo(QSize(number(6), number(8)));
    }
    if (const auto outside = outsideTheLimits(fileName, size))
        return *outside;
    if (const auto tooDeep = beyondTheBytes(fileName, size, reader.imageFormat()))
        return *tooDeep;
    if (cutShort(bytes, format))
        return refused(fileName, damaged());
    QImage image;
    if (!reader.read(&image))
        return refused(fileName, damaged());
    // Should a reader decode a picture of another size than it said, the limits still hold.
    if (const auto outside = outsideTheLimits(fileName, image.size()))
        return *outside;
    // More than 8 bits a channel tell the bands no better, and take twice the memory. Qt converts
    // to these two formats where the pixels lie, so that the picture is not held twice.
    if (image.depth() > 32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_RGB32);
    return {std::move(image), {}};
}

} // namespace photo
