// The model's own work for the check of an estimate: a picture traced at 400 x 400 at one and at
// two image pixels per picture pixel, and the error that gives back the readings found for each
// estimate's worked example. Prints the median wall time of each over repeated runs.
//
//   build/bench/model_bench [runs]
//
// Under `valgrind --tool=callgrind --instr-atstart=no` each kind of work is counted once, alone,
// and written out under its name: instruction counts do not drift with the machine's load.
#include "core/estimates.h"
#include "optics/bands.h"
#include "optics/families.h"

#include "timing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The worked examples of the information book, with the essential data 0.55 microns, a spacing
// of 0.254 mm (100 line pairs per inch) and a test beam of F-number 10, grating inside.
struct Example {
    const char* name;
    const optics::Kind& kind;
    core::Readings readings;
};

const core::EssentialData kEssential{
    .Wavelength = 0.55e-3, .g = 0.254, .FNO = 10, .IsInside = true};

} // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::vector<Example> examples = {
        {"turned edge, severe curve", optics::turnedEdgeKind(), {{0.85, 0.35, 0.27}, {4, 1}}},
        {"spherical aberration", optics::aberrationKind(), {{0.27, 0.35}, {1}}},
        {"isolated defect", optics::defectKind(), {{0.2, 0.15}, {1}}},
    };

    std::printf("%-34s %10s\n", "work", "median ms");
    const optics::Family edge(examples[0].kind, kEssential, examples[0].readings);
    const optics::Ronchigram picture = edge.picture(-1.0);
    for (int scale : {1, 2}) {
        const std::string name = "trace 400 x 400 at " + std::to_string(scale) + "x";
        const auto work = [&] { (void)optics::traceDisc(picture, 400, scale); };
        bench::count(name.c_str(), work);
        std::printf("%-34s %10.2f\n", name.c_str(), bench::medianMs(runs, work));
    }
    for (const Example& example : examples) {
        const core::Outcome rough =
            core::evaluate(example.kind.estimate(), kEssential, example.readings, ".");
        const std::string name = std::string("match, ") + example.name;
        optics::Match found;
        const auto work = [&] {
            found = optics::match(example.kind, kEssential, example.readings, rough.W);
        };
        bench::count(name.c_str(), work);
        const double ms = bench::medianMs(runs, work);
        std::printf("%-34s %10.2f   rough %.3f, matched %s\n", name.c_str(), ms, rough.W,
                    found.found ? std::to_string(found.W).c_str() : found.why.c_str());
    }
    return 0;
}
