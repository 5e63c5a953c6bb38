#include "optics/bands.h"

#include <algorithm>
#include <thread>

namespace optics {

namespace {

// Below this many rows a picture is traced on the calling thread alone.
constexpr int kRowsPerThread = 64;

} // namespace

Tone toneAt(const Ronchigram& ronchigram, const PixelView& view, double x, double y) {
    return ronchigram.tone((x - view.centreX) / view.pixelsPerMm,
                           (view.centreY - y) / view.pixelsPerMm);
}

std::vector<Tone> traceDisc(const Ronchigram& ronchigram, int size, int scale) {
    const int pixels = size * scale;
    const PixelView view{size / 2.0, size / 2.0, size / ronchigram.surface().diameter()};
    // Mirror positions of the pixels' centres, worked out as toneAt works them out.
    std::vector<double> across(pixels), down(pixels);
    for (int i = 0; i < pixels; ++i) {
        const double at = (i + 0.5) / scale;
        across[i] = (at - view.centreX) / view.pixelsPerMm;
        down[i] = (view.centreY - at) / view.pixelsPerMm;
    }
    // A surface that mirrors across an axis is traced on one side of it and its tones copied to
    // the other, where the pixels lie exactly opposite: the same rays with their signs changed,
    // so the same tones to the last bit. Most mirrors are round, which saves three quarters.
    const auto opposite = [pixels](const std::vector<double>& at) {
        for (int i = 0; i < pixels; ++i)
            if (at[pixels - 1 - i] != -at[i])
                return false;
        return true;
    };
    const Mirrors mirrors = ronchigram.surface().mirrors();
    const bool leftRight = mirrors.leftRight && opposite(across);
    const bool topBottom = mirrors.topBottom && opposite(down);
    const int columns = leftRight ? (pixels + 1) / 2 : pixels;
    const int rows = topBottom ? (pixels + 1) / 2 : pixels;

    const Surface& surface = ronchigram.surface();
    std::vector<Tone> tones(std::size_t(pixels) * pixels);
    // Every pixel is traced on its own, so the rows are shared out among the processor's cores
    // in interleaved order, which evens out the disc's short rows at the top and bottom. The
    // tones do not depend on which thread traces them.
    const auto traceRows = [&](int first, int stride) {
        for (int y = first; y < rows; y += stride) {
            Tone* row = tones.data() + std::size_t(y) * pixels;
            for (int x = 0; x < columns; ++x) {
                const bool inside = surface.contains(across[x], down[y]);
                const double fringe = inside ? ronchigram.fringe(across[x], down[y]) : 0.0;
                row[x] = inside ? ronchigram.toneOfFringe(fringe) : Tone::Outside;
                if (leftRight)
                    row[pixels - 1 - x] = inside ? ronchigram.toneOfFringe(-fringe) : Tone::Outside;
            }
            if (topBottom)
                std::copy(row, row + pixels, tones.data() + std::size_t(pixels - 1 - y) * pixels);
        }
    };
    const int threads =
        std::clamp(rows / kRowsPerThread, 1, std::max(1, int(std::thread::hardware_concurrency())));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(traceRows, t, threads);
    traceRows(0, threads);
    for (std::thread& helper : helpers)
        helper.join();
    return tones;
}

} // namespace optics
