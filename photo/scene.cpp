#include "photo/scene.h"

#include "optics/bands.h"

#include <QBuffer>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace photo {

namespace {

constexpr double kPeriod = 0.254; // 100 line pairs per inch
constexpr double kBright = 0.9;   // the brightest band, as a share of full brightness
constexpr double kDark = 0.06;    // the dark bands: scattered light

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
    const optics::Surface surface(200.0, 2400.0, scene.conic);
    return optics::Ronchigram(surface, kPeriod,
                              optics::offsetForLinePairs(surface, kPeriod, scene.linePairs, true));
}

QImage photograph(const Scene& scene) {
    const optics::Ronchigram ronchigram = ronchigramOf(scene);
    // Two traced pixels to the photograph's pixel, up to a size that keeps large scenes quick.
    const int traced = std::clamp(int(std::ceil(2 * scene.diameter)), 8, 2400);
    const std::vector<optics::Tone> tones = optics::traceDisc(ronchigram, traced);

    const int width = scene.frame.width(), height = scene.frame.height();
    const double turn = (scene.bands - 90.0) * std::numbers::pi / 180.0;
    const double c = std::cos(turn), s = std::sin(turn);
    const double radius = scene.diameter / 2;
    std::vector<float> values(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double background = 0.02 + 0.04 * y / height;
            if (std::abs(x + 0.5 - scene.centre.x()) > radius + 1 ||
                std::abs(y + 0.5 - scene.centre.y()) > radius + 1) {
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
                    optics::Tone tone = optics::Tone::Outside;
                    if (tx >= 0 && ty >= 0 && tx < 1 && ty < 1)
                        tone = tones[std::size_t(ty * traced) * traced + std::size_t(tx * traced)];
                    // The light falls along a slant across the disc.
                    const double across =
                        std::clamp((0.8 * vx + 0.6 * vy) / radius, -1.0, 1.0) * 0.5 + 0.5;
                    const double light = 1.0 - scene.unevenness * across;
                    sum += tone == optics::Tone::Bright ? kBright * light
                           : tone == optics::Tone::Dark ? kDark * light
                                                        : background;
                }
            values[std::size_t(y) * width + x] = float(sum / 4);
        }
    // The background is even enough that blurring the disc and what lies around it will do.
    const int around = int(std::ceil(radius + 6 * scene.blur + 2));
    const QRect disc(int(scene.centre.x()) - around, int(scene.centre.y()) - around, 2 * around,
                     2 * around);
    blur(values, width, disc.intersected(QRect(0, 0, width, height)), scene.blur);

    // Noise drawn from a table of normal deviates, picked by a small xorshift generator: cheap
    // enough for large scenes, and the same at every run.
    std::mt19937 random(1);
    std::normal_distribution<float> normal(0.0f, float(scene.noise));
    std::vector<float> deviates(1 << 16);
    for (float& d : deviates)
        d = normal(random);
    quint32 state = 2463534242u;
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

} // namespace photo
