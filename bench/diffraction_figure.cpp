// A figure comparing the traced picture with the diffraction picture: a 200 mm mirror with a
// turned edge over its outer 5 mm, four line pairs inside, through gratings of 50, 100 and 200
// line pairs per inch at f/4, f/6 and f/8, the shear growing from 1.7 mm to 13.9 mm. Each row is
// one set-up: traced on the left, with diffraction on the right, each panel reaching one shear
// beyond the rim.
//
//   build/bench/diffraction_figure out.png
#include "optics/diffraction.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
        return 2;
    }
    struct SetUp {
        double radius;
        double period;
    };
    const SetUp setUps[] = {{1600.0, 0.508}, {2400.0, 0.254}, {3200.0, 0.127}};
    constexpr int kPanel = 320, kGap = 8;
    QImage figure(2 * kPanel + 3 * kGap, 3 * kPanel + 4 * kGap, QImage::Format_Grayscale8);
    figure.fill(128);

    int top = kGap;
    for (const SetUp& setUp : setUps) {
        optics::Surface surface(200.0, setUp.radius);
        surface.add(optics::turnedEdge(100.0, 0.95, 1e-4, 2.0));
        const double offset = optics::offsetForLinePairs(surface, setUp.period, 4.0, true);
        const optics::Ronchigram traced(surface, setUp.period, offset);
        const optics::DiffractionRonchigram diffracted(surface, setUp.period, offset,
                                                       {.samplesAcross = 400});
        const double half = 100.0 + diffracted.shear();
        for (int row = 0; row < kPanel; ++row) {
            uchar* line = figure.scanLine(top + row);
            const double y = half - (row + 0.5) * 2.0 * half / kPanel;
            for (int column = 0; column < kPanel; ++column) {
                const double x = -half + (column + 0.5) * 2.0 * half / kPanel;
                const bool bright = traced.tone(x, y) == optics::Tone::Bright;
                line[kGap + column] = bright ? 255 : 0;
                const double intensity = std::clamp(diffracted.intensityAt(x, y), 0.0, 1.0);
                line[2 * kGap + kPanel + column] = uchar(std::lround(255.0 * intensity));
            }
        }
        std::printf("f/%.0f, %.0f line pairs per inch: shear %.2f mm, offset %.2f mm\n",
                    setUp.radius / 400.0, 25.4 / setUp.period, diffracted.shear(), offset);
        top += kPanel + kGap;
    }
    if (!figure.save(QString::fromLocal8Bit(argv[1])))
        return 1;
    return 0;
}
