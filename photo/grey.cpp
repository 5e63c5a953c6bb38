/*
 * Reduces part of a photograph to a grid of block brightnesses, then measures where that grid
 * changes and how strong a change counts as an edge. The grid from greyOf can be blurred in place
 * by smooth before gradientsOf reads it, and the resulting magnitudes feed edgeThreshold. Grid and
 * gradients share one row-by-row index, y * width + x, so equal indices mean the same block.
 * Nothing is kept between calls.
 */
#include "photo/grey.h"

#include <algorithm>
#include <cmath>

namespace photo {

Grey greyOf(const QImage& image, QRect area, int largestSide) {
    Grey grey;
    area = area.intersected(image.rect());
    if (area.isEmpty())
        return grey;
    grey.origin = area.topLeft();
    // Division rounded up, so the longer side never exceeds largestSide blocks: with a limit of
    // 1000, 4000 pixels give step 4, and 4001 give step 5 and 800 blocks.
    grey.step =
        std::max(1, (std::max(area.width(), area.height()) + largestSide - 1) / largestSide);
    // Only whole blocks count: leftover pixels at the right and bottom are dropped, and an area
    // thinner than one step leaves no values.
    grey.width = area.width() / grey.step;
    grey.height = area.height() / grey.step;
    grey.values.assign(std::size_t(grey.width) * grey.height, 0.0f);
    if (grey.width == 0 || grey.height == 0)
        return grey;
    // JPEG photographs decode as RGB32, which is read as it is; other formats are converted.
    const bool rgb32 = image.format() == QImage::Format_RGB32 ||
                       image.format() == QImage::Format_ARGB32 ||
                       image.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage rgb = rgb32 ? image : image.convertToFormat(QImage::Format_RGB32);
    // Divides by the block's pixel count and by 255 at once, turning a block's sum into a mean
    // from 0 to 1.
    const float scale = 1.0f / (255.0f * float(grey.step) * float(grey.step));
    std::vector<int> sums(grey.width);
    for (int by = 0; by < grey.height; ++by) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int row = 0; row < grey.step; ++row) {
            const auto* line =
                reinterpret_cast<const QRgb*>(rgb.constScanLine(area.y() + by * grey.step + row)) +
                area.x();
            for (int bx = 0; bx < grey.width; ++bx) {
                int sum = 0;
                for (const QRgb* p = line + bx * grey.step; p != line + (bx + 1) * grey.step; ++p)
                    sum += std::max({qRed(*p), qGreen(*p), qBlue(*p)});
                sums[bx] += sum;
            }
        }
        for (int bx = 0; bx < grey.width; ++bx)
            grey.values[std::size_t(by) * grey.width + bx] = float(sums[bx]) * scale;
    }
    return grey;
}

namespace {

// One pass of a 3-wide box along rows and along columns; the border keeps its nearest values.
void boxPass(Grey& grey) {
    const int w = grey.width, h = grey.height;
    float* values = grey.values.data();
    // The row pass writes here, so that neither pass reads a value it has already overwritten.
    std::vector<float> rows(grey.values.size());
    for (int y = 0; y < h; ++y) {
        const float* in = values + std::size_t(y) * w;
        float* out = rows.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x)
            out[x] = (in[std::max(x - 1, 0)] + in[x] + in[std::min(x + 1, w - 1)]) / 3.0f;
    }
    for (int y = 0; y < h; ++y) {
        const float* above = rows.data() + std::size_t(std::max(y - 1, 0)) * w;
        const float* row = rows.data() + std::size_t(y) * w;
        const float* below = rows.data() + std::size_t(std::min(y + 1, h - 1)) * w;
        float* out = values + std::size_t(y) * w;
        for (int x = 0; x < w; ++x)
            out[x] = (above[x] + row[x] + below[x]) / 3.0f;
    }
}

} // namespace

void smooth(Grey& grey) {
    if (grey.values.empty())
        return;
    boxPass(grey);
    boxPass(grey);
}

Gradients gradientsOf(const Grey& grey) {
    const int w = grey.width, h = grey.height;
    Gradients g;
    // The loops below skip the outermost blocks, which lack a neighbour on some side, so their
    // gradient stays zero.
    g.x.assign(grey.values.size(), 0.0f);
    g.y.assign(grey.values.size(), 0.0f);
    g.magnitude.assign(grey.values.size(), 0.0f);
    for (int y = 1; y + 1 < h; ++y) {
        const float* above = grey.values.data() + std::size_t(y - 1) * w;
        const float* row = above + w;
        const float* below = row + w;
        for (int x = 1; x + 1 < w; ++x) {
            // The weights add up to 4 across a distance of two blocks, hence the 8: a ramp of 0.1
            // per block gives 0.1. Positive means brighter to the right, and for gy brighter
            // downwards.
            const float gx = (above[x + 1] + 2 * row[x + 1] + below[x + 1] - above[x - 1] -
                              2 * row[x - 1] - below[x - 1]) /
                             8.0f;
            const float gy = (below[x - 1] + 2 * below[x] + below[x + 1] - above[x - 1] -
                              2 * above[x] - above[x + 1]) /
                             8.0f;
            const std::size_t i = std::size_t(y) * w + x;
            g.x[i] = gx;
            g.y[i] = gy;
            g.magnitude[i] = std::sqrt(gx * gx + gy * gy);
        }
    }
    return g;
}

float edgeThreshold(const std::vector<float>& magnitude) {
    if (magnitude.empty())
        return 0.0f;
    // Every fifth block tells the ranks well enough.
    std::vector<float> sorted;
    sorted.reserve(magnitude.size() / 5 + 1);
    for (std::size_t i = 0; i < magnitude.size(); i += 5)
        sorted.push_back(magnitude[i]);
    // nth_element reorders the samples but keeps them all, so the calls can follow one another in
    // either order.
    const auto rank = [&](double share) {
        const auto at = sorted.begin() + std::ptrdiff_t(share * double(sorted.size() - 1));
        std::nth_element(sorted.begin(), at, sorted.end());
        return *at;
    };
    const float typical = rank(0.5);
    const float strong = rank(0.995);
    // With typical 0.01 and strong 0.3 the candidates are 0.04, 0.03 and about 0.008, so 0.04
    // wins; the last one keeps a flat picture's threshold above zero.
    return std::max({4.0f * typical, 0.1f * strong, 2.0f / 255.0f});
}

} // namespace photo
