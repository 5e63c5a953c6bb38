// Opening a tester's photograph, finding its disc and measuring the mirror: a 12-megapixel JPEG
// (4032 x 3024, as a phone's camera takes one) of a traced Ronchigram, off-centre, turned, unevenly
// lit, blurred and noisy, written once to a temporary folder. Prints the median wall time over
// repeated runs of opening it, of finding its disc, of both (what a tester waits for), of finding
// its bands' direction, of drawing its disc at 400 x 400 and of reading its bands' phase; and of
// measuring the whole surface from it and a second such photograph, the grating turned a quarter
// turn (the goal: 3 s on two cores, `taskset -c 0,1`).
//
//   build/bench/photo_bench [runs]
//
// Under `valgrind --tool=callgrind --instr-atstart=no` each is counted once, alone, and written
// out under its name.
#include "measure/pictures.h"
#include "measure/pipeline.h"
#include "photo/bands.h"
#include "photo/disc.h"
#include "photo/load.h"
#include "photo/phase.h"
#include "photo/picture.h"
#include "photo/scene.h"

#include "timing.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;

    const photo::Scene scene{.frame = {4032, 3024},
                             .centre = {2150, 1420},
                             .diameter = 2200,
                             .bands = 75,
                             .linePairs = 5,
                             .unevenness = 0.4,
                             .blur = 3,
                             .noise = 0.04};
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    if (!writer.write(photo::photograph(scene))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    // The second of a pair: the grating turned a quarter turn over the same round mirror.
    photo::Scene turned = scene;
    turned.bands = scene.bands - 90;
    const QString secondPath = folder.filePath(QStringLiteral("turned.jpg"));
    QImageWriter secondWriter(secondPath, "jpeg");
    secondWriter.setQuality(90);
    if (!secondWriter.write(photo::photograph(turned))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(secondPath));
        return 1;
    }
    const QImage image = *photo::load(path).value;
    const photo::Circle disc = *photo::findDisc(image, path).value;
    const double bands = *photo::findBands(image, disc, path).value;
    std::printf("%s, %lld bytes: disc at (%.1f, %.1f) of diameter %.1f (made %.0f, %.0f, %.0f), "
                "bands %.2f degrees (made %.0f)\n",
                qPrintable(path.section(QLatin1Char('/'), -1)), QFileInfo(path).size(),
                disc.centre.x(), disc.centre.y(), 2 * disc.radius, scene.centre.x(),
                scene.centre.y(), scene.diameter, bands, scene.bands);

    // The mirror's set-up, as the scene draws it, and the phase read once for the fit alone.
    core::MeasureSetup setup;
    setup.diameter = 200;
    setup.radiusOfCurvature = 2 * scene.focalRatio * 200;
    setup.gratingPeriod = 0.254;
    setup.inside = !scene.outside;
    std::string why;
    const std::vector<optics::PhaseSample> samples = measure::samplesOf(
        *photo::readPhase(image, disc, bands, measure::rimMargin(setup), path).value);
    optics::MirrorReport copy = *optics::measure(setup, samples, why);
    core::MeasureSetup sphere = setup;
    sphere.targetConic = 0.0;
    const measure::PhotoResult measured = measure::measureImage(setup, image, path);

    struct Work {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Work> work = {
        {"open", [&] { (void)photo::load(path); }},
        {"find the disc", [&] { (void)photo::findDisc(image, path); }},
        {"open and find the disc", [&] { (void)photo::findDisc(*photo::load(path).value, path); }},
        {"find the bands", [&] { (void)photo::findBands(image, disc, path); }},
        {"draw the disc at 400 x 400", [&] { (void)photo::discPicture(image, disc, bands, 400); }},
        {"read the bands' phase", [&] { (void)photo::readPhase(image, disc, bands, 0.05, path); }},
        {"fit and report the mirror", [&] { (void)optics::measure(setup, samples, why); }},
        {"report for another target", [&] { optics::report(copy, sphere); }},
        {"and its plot across the radius", [&] { (void)optics::errorProfile(copy, sphere); }},
        {"draw the measurement's pictures",
         [&] { (void)measure::drawPictures(image, measured, setup, 320); }},
        {"draw the nulled picture again",
         [&] { (void)measure::nulledPicture(image, measured, sphere, 320); }},
        {"measure from the file", [&] { (void)measure::measureFile(setup, path); }},
        {"measure the pair from the files",
         [&] {
             (void)measure::measurePairFiles(setup, path, secondPath, optics::SecondTurn::Grating);
         }},
    };
    const measure::PairResult pair =
        measure::measurePairFiles(setup, path, secondPath, optics::SecondTurn::Grating);
    if (!pair.measured()) {
        std::fprintf(stderr, "the pair was not measured: %s\n", qPrintable(pair.why));
        return 1;
    }
    std::printf("the pair: astigmatism %.3f waves P-V (made 0), map RMS %.3f\n",
                pair.report->astigmatism.value, pair.report->rms.value);
    std::printf("%-34s %10s\n", "work", "median ms");
    for (const Work& w : work) {
        bench::count(w.name, w.run);
        std::printf("%-34s %10.1f\n", w.name, bench::medianMs(runs, w.run));
    }
    return 0;
}
