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
    std::vector<Tone> tones(std::size_t(pixels) * pixels);
    // Every pixel is traced on its own, so the rows are shared out among the processor's cores
    // in interleaved order, which evens out the disc's short rows at the top and bottom. The
    // tones do not depend on which thread traces them.
    const auto traceRows = [&](int first, int stride) {
        for (int y = first; y < pixels; y += stride)
            for (int x = 0; x < pixels; ++x)
                tones[std::size_t(y) * pixels + x] =
                    toneAt(ronchigram, view, (x + 0.5) / scale, (y + 0.5) / scale);
    };
    const int threads = std::clamp(pixels / kRowsPerThread, 1,
                                   std::max(1, int(std::thread::hardware_concurrency())));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(traceRows, t, threads);
    traceRows(0, threads);
    for (std::thread& helper : helpers)
        helper.join();
    return tones;
}

} // namespace optics
