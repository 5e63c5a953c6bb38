#include "optics/bands.h"

namespace optics {

Tone toneAt(const Ronchigram& ronchigram, const PixelView& view, double x, double y) {
    return ronchigram.tone((x - view.centreX) / view.pixelsPerMm,
                           (view.centreY - y) / view.pixelsPerMm);
}

std::vector<Tone> traceDisc(const Ronchigram& ronchigram, int size, int scale) {
    const int pixels = size * scale;
    const PixelView view{size / 2.0, size / 2.0, size / ronchigram.surface().diameter()};
    std::vector<Tone> tones(std::size_t(pixels) * pixels);
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x)
            tones[std::size_t(y) * pixels + x] =
                toneAt(ronchigram, view, (x + 0.5) / scale, (y + 0.5) / scale);
    return tones;
}

} // namespace optics
