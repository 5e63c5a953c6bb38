#pragma once

#include <QImage>
#include <QString>

#include <optional>

class QIODevice;

// A tester's photograph of a Ronchigram: opened, its mirror's disc found and its bands' direction,
// and its disc drawn beside the traced picture at the same scale. The photograph is only read:
// nothing here changes its file or its pixels, and nothing about it is kept.
namespace photo {

// What a step gives: its value, or a message that says plainly why there is none.
template <typename T> struct Result {
    std::optional<T> value;
    QString message; // empty when there is a value

    explicit operator bool() const { return value.has_value(); }
};

// The largest photograph opened, in pixels on either side. Its size is read from the file's header
// and a larger one is refused before anything is decoded; phones' cameras give up to 8160 pixels
// across.
inline constexpr int kLargestSide = 8192;
// What a photograph may take once decoded, in bytes, at the depth its reader decodes it (at least
// 8 bits a channel): the largest at 8 bits a channel. It too is checked before decoding, so that a
// small file claiming many deep pixels, as a decompression bomb does, is refused at once. A
// photograph of more than 8 bits a channel is brought to 8 once decoded, where it lies.
inline constexpr qint64 kLargestBytes = qint64(kLargestSide) * kLargestSide * 4;
// The smallest, on either side: a disc in fewer pixels shows no bands to compare.
inline constexpr int kSmallestSide = 32;

// Opens the photograph at `path`, turned upright as its orientation tag says. What is not a file
// (a folder, a named pipe, a device) is refused before it is opened, and a file cut short before
// its picture is decoded. The message names the file by its name alone.
Result<QImage> load(const QString& path);

// The same for a file's contents already opened for reading, named `fileName` in messages.
Result<QImage> read(QIODevice& device, const QString& fileName);

} // namespace photo
