#include "photo/scene.h"

#include "optics/bands.h"

#include <QBuffer>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace photo {

namespace {

constexpr double kPeriod = 0.254; // 100 line pairs per inch
constexpr double kBright = kBrightBand;
constexpr double kDark = kDarkBand; // scattered light
constexpr double kOutside = -1.0;   // beyond the mirror: the room behind it

// A Gaussian blur of standard deviation `sigma` pixels over the part `area` of a picture
// `width` pixels across, along rows and then columns; beyond the part's border its nearest
// values stand in.
void blur(std::vector<float>& values, int width, QRect area, double sigma) {
    if (sigma <= 0 || area.isEmpty())
        return;
    const int reach = int(std::ceil(3 * sigma));
    std::vector<float> kernel(2 * reach + 1);
    double sum = 0;
    for (int i = -reach; i <= reach; ++i)
        sum += kernel[i + reach] = float(std::exp(-0.5 * i * i / (sigma * sigma)));
    for (float& k : kernel)
        k = float(k / sum);
    // The part, with its border repeated `reach` times on every side.
    const int w = area.width(), h = area.height(), pw = w + 2 * reach;
    std::vector<float> padded(std::size_t(pw) * (h + 2 * reach));
    for (int y = 0; y < h + 2 * reach; ++y)
        for (int x = 0; x < pw; ++x)
            padded[std::size_t(y) * pw + x] =
                values[std::size_t(area.y() + std::clamp(y - reach, 0, h - 1)) * width + area.x() +
                       std::clamp(x - reach, 0, w - 1)];
    std::vector<float> rows(padded.size());
    for (int y = 0; y < h + 2 * reach; ++y)
        for (int x = reach; x < reach + w; ++x) {
            const float* from = &padded[std::size_t(y) * pw + x - reach];
            float v = 0;
            for (int k = 0; k <= 2 * reach; ++k)
                v += kernel[k] * from[k];
            rows[std::size_t(y) * pw + x] = v;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float* from = &rows[std::size_t(y) * pw + x + reach];
            float v = 0;
            for (int k = 0; k <= 2 * reach; ++k)
                v += kernel[k] * from[std::size_t(k) * pw];
            values[std::size_t(area.y() + y) * width + area.x() + x] = v;
        }
}

} // namespace

optics::Ronchigram ronchigramOf(const Scene& scene) {
    const optics::Surface surface(200.0, 2 * scene.focalRatio * 200.0, scene.conic);
    return optics::Ronchigram(
        surface, kPeriod,
        optics::offsetForLinePairs(surface, kPeriod, scene.linePairs, !scene.outside),
        scene.axisBand);
}

QImage photograph(const Scene& scene) {
    const optics::Ronchigram ronchigram = ronchigramOf(scene);
    // Two traced pixels to the photograph's pixel, up to a size that keeps large scenes quick.
    const int traced = std::clamp(int(std::ceil(2 * scene.diameter)), 8, 2400);
    const std::vector<optics::Tone> tones = optics::traceDisc(ronchigram, traced);
    return photograph(scene, [&](double tx, double ty) {
        optics::Tone tone = optics::Tone::Outside;
        if (tx >= 0 && ty >= 0 && tx < 1 && ty < 1)
            tone = tones[std::size_t(ty * traced) * traced + std::size_t(tx * traced)];
        return tone == optics::Tone::Bright ? kBright
               : tone == optics::Tone::Dark ? kDark
                                            : kOutside;
    });
}

QImage photograph(const Scene& scene, const std::function<double(double, double)>& picture) {
    const int width = scene.frame.width(), height = scene.frame.height();
    const double turn = (scene.bands - 90.0) * std::numbers::pi / 180.0;
    const double c = std::cos(turn), s = std::sin(turn);
    const double radius = scene.diameter / 2;
    std::vector<float> values(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double background = 0.02 + 0.04 * y / height;
            const double reach = radius + 1 + (scene.bevel > 0 ? 1.5 + scene.bevelWidth : 0.0);
            if (std::abs(x + 0.5 - scene.centre.x()) > reach ||
                std::abs(y + 0.5 - scene.centre.y()) > reach) {
                values[std::size_t(y) * width + x] = float(background);
                continue;
            }
            double sum = 0;
            // Four samples a pixel smooth the rim and the band edges as a lens would.
            for (const double sy : {0.25, 0.75})
                for (const double sx : {0.25, 0.75}) {
                    const double vx = x + sx - scene.centre.x(), vy = y + sy - scene.centre.y();
                    // Back into the traced picture, whose bands run along y.
                    const double tx = (vx * c + vy * s) / scene.diameter + 0.5;
                    const double ty = (-vx * s + vy * c) / scene.diameter + 0.5;
                    const double level = picture(tx, ty);
                    // The light falls along a slant across the disc.
                    const double across =
                        std::clamp((0.8 * vx + 0.6 * vy) / radius, -1.0, 1.0) * 0.5 + 0.5;
                    const double light = 1.0 - scene.unevenness * across;
                    const double beyond = std::hypot(vx, vy) - radius - 1.5;
                    const bool bevel = scene.bevel > 0 && beyond >= 0 && beyond < scene.bevelWidth;
                    sum += level >= 0.0 ? level * light
                           : bevel      ? background + scene.bevel
                                        : background;
                }
            values[std::size_t(y) * width + x] = float(sum / 4);
        }
    // The background is even enough that blurring the disc and what lies around it will do.
    const int around = int(std::ceil(radius + 6 * scene.blur + 4 + scene.bevelWidth));
    const QRect disc(int(scene.centre.x()) - around, int(scene.centre.y()) - around, 2 * around,
                     2 * around);
    blur(values, width, disc.intersected(QRect(0, 0, width, height)), scene.blur);

    // Noise drawn from a table of normal deviates, picked by a small xorshift generator: cheap
    // enough for large scenes, and the same at every run of one seed.
    std::mt19937 random(scene.seed);
    std::normal_distribution<float> normal(0.0f, float(scene.noise));
    std::vector<float> deviates(1 << 16);
    for (float& d : deviates)
        d = normal(random);
    quint32 state = 2463534242u + 0x9E3779B9u * (scene.seed - 1);
    if (state == 0)
        state = 1;
    const auto noise = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return deviates[state & 0xFFFF];
    };
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            float v = values[std::size_t(y) * width + x];
            if (scene.noise > 0)
                v += noise();
            const double level = std::clamp(double(v), 0.0, 1.0);
            line[x] = qRgb(int(std::lround(level * scene.light.red())),
                           int(std::lround(level * scene.light.green())),
                           int(std::lround(level * scene.light.blue())));
        }
    }
    return image;
}

namespace {

QByteArray bigEndian(quint32 value) {
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

} // namespace

QByteArray pngClaiming(int width, int height) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage small(32, 32, QImage::Format_RGB32);
    small.fill(Qt::darkGray);
    small.save(&buffer, "png");
    const int ihdr = 8; // after the signature: length, "IHDR", 13 bytes of data, CRC
    png.replace(ihdr + 8, 4, bigEndian(quint32(width)));
    png.replace(ihdr + 12, 4, bigEndian(quint32(height)));
    png.replace(ihdr + 21, 4, bigEndian(crc32(png.mid(ihdr + 4, 17))));
    return png;
}

namespace {

// Bits written least significant first, as deflate packs them.
class Bits {
public:
    void put(quint32 value, int count) {
        for (int i = 0; i < count; ++i)
            bit((value >> i) & 1);
    }
    // A Huffman code, written most significant bit first.
    void code(quint32 value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bit((value >> i) & 1);
    }
    QByteArray bytes() const {
        return bytes_ + (used_ ? QByteArray(1, char(last_)) : QByteArray());
    }

private:
    void bit(quint32 b) {
        last_ |= quint8(b << used_);
        if (++used_ == 8) {
            bytes_ += char(last_);
            last_ = 0;
            used_ = 0;
        }
    }
    QByteArray bytes_;
    quint8 last_ = 0;
    int used_ = 0;
};

QByteArray chunk(const char* type, const QByteArray& data) {
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

} // namespace

QByteArray pngDeepBlack(int width, int height) {
    // Every row is its filter byte and 8 bytes a pixel, all zero: a zlib stream of one block of
    // deflate's fixed codes, a zero and then copies of 258 bytes from one back.
    const qint64 zeros = qint64(height) * (1 + qint64(width) * 8);
    Bits bits;
    bits.put(1, 1);     // the last block
    bits.put(1, 2);     // of fixed codes
    bits.code(0x30, 8); // the literal 0
    qint64 left = zeros - 1;
    for (; left >= 258; left -= 258) {
        bits.code(0xC5, 8); // length 258
        bits.code(0, 5);    // distance 1
    }
    for (; left > 0; --left)
        bits.code(0x30, 8);
    bits.code(0, 7); // end of block
    const quint32 adler = quint32(zeros % 65521) << 16 | 1u;
    const QByteArray stream = QByteArray("\x78\x01", 2) + bits.bytes() + bigEndian(adler);
    // 16 bits a channel, red, green, blue and alpha; deflate, adaptive filters, not interlaced.
    const QByteArray header =
        bigEndian(quint32(width)) + bigEndian(quint32(height)) + QByteArray("\x10\x06\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", stream) +
           chunk("IEND", {});
}

QByteArray cameraJpeg(const QImage& image) {
    const auto encoded = [](const QImage& picture) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "jpeg");
        return jpeg;
    };
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("II*\0\x08\0\0\0", 8);            // little-endian TIFF header, folder at 8
    exif += QByteArray("\0\0", 2) + QByteArray(4, '\0'); // no entries, no next folder
    exif += encoded(image.scaled(160, 120));             // where a camera's thumbnail lies
    QByteArray segment("\xFF\xE1", 2);
    segment += char((exif.size() + 2) >> 8);
    segment += char((exif.size() + 2) & 0xFF);
    return encoded(image).insert(2, segment + exif);
}

QByteArray gifClaiming(int width, int height) {
    QByteArray gif("GIF89a");
    const auto side = [&](int pixels) {
        gif += char(pixels & 0xFF);
        gif += char(pixels >> 8);
    };
    side(width);
    side(height);
    // Two colours, black and white; the picture at (0, 0), width × height; one pixel's code.
    gif += QByteArray("\x80\0\0\0\0\0\xFF\xFF\xFF", 9);
    gif += QByteArray(",\0\0\0\0", 5);
    side(width);
    side(height);
    gif += QByteArray("\0\x02\x02\x44\x01\0;", 7);
    return gif;
}

QByteArray gifOf(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray gif("GIF89a");
    const auto number = [&](int value) {
        gif += char(value & 0xFF);
        gif += char(value >> 8);
    };
    number(grey.width());
    number(grey.height());
    gif += QByteArray("\xF7\0\0", 3); // a table of 256 colours: the greys
    for (int level = 0; level < 256; ++level)
        gif += QByteArray(3, char(level));
    gif += ',';
    number(0);
    number(0);
    number(grey.width());
    number(grey.height());
    gif += '\0';
    // Every pixel a code of its own, 9 bits long: a clear code before the table would grow to
    // codes of 10 bits keeps them so.
    constexpr int kClear = 256, kEnd = 257, kRun = 254;
    Bits bits;
    int run = kRun;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            if (run == kRun) {
                bits.put(kClear, 9);
                run = 0;
            }
            bits.put(grey.constScanLine(y)[x], 9);
            ++run;
        }
    bits.put(kEnd, 9);
    const QByteArray data = bits.bytes();
    gif += char(8); // the least code size
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += QByteArray("\0;", 2);
    return gif;
}

} // namespace photo
