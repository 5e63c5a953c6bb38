// One diffraction picture of a sphere with a turned edge, for the set-ups at both ends of the
// grating's shear (200 mm f/4 at 50 line pairs per inch, 200 mm f/8 at 200), at about 200 and
// 400 samples across the mirror. Prints the sampling and the median wall time of each.
//
//   build/bench/diffraction_bench [runs]
//
// Under `valgrind --tool=callgrind --instr-atstart=no` each picture is counted once, alone.
#include "optics/diffraction.h"

#include "timing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    struct SetUp {
        const char* name;
        double radius;
        double period;
    };
    const SetUp setUps[] = {{"f/4 50 lpi", 1600.0, 0.508}, {"f/8 200 lpi", 3200.0, 0.127}};

    std::printf("%-22s %6s %8s %6s %6s %10s\n", "picture", "across", "step mm", "shear", "N",
                "median ms");
    for (const SetUp& setUp : setUps) {
        optics::Surface surface(200.0, setUp.radius);
        surface.add(optics::turnedEdge(100.0, 0.95, 1e-4, 2.0));
        const double offset = optics::offsetForLinePairs(surface, setUp.period, 4.0, true);
        for (int across : {200, 400}) {
            const optics::DiffractionOptions options{.samplesAcross = across};
            const optics::DiffractionSampling sampling = optics::diffractionSampling(
                surface, setUp.period, offset, options.wavelength, across);
            const std::string name = std::string(setUp.name) + " " + std::to_string(across);
            const auto work = [&] {
                (void)optics::DiffractionRonchigram(surface, setUp.period, offset, options);
            };
            bench::count(name.c_str(), work);
            std::printf("%-22s %6d %8.3f %6d %6d %10.1f\n", name.c_str(), sampling.samplesAcross,
                        sampling.step, sampling.shearSamples, sampling.size,
                        bench::medianMs(runs, work));
        }
    }
    return 0;
}
