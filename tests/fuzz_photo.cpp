// Fuzz target over opening a photograph: the input is a file's contents, read as photo::read
// reads an opened file, with the program's own limits, and a picture it opens goes on through
// what the program does with one: its disc found, its bands' direction found, its disc drawn.
//
// What must hold, whatever the bytes:
//   - there is either a picture or a message, never both nor neither;
//   - a picture's sides lie within the limits of photo/load.h;
//   - a message names the file first and is one of the reasons load.h gives, the size it quotes
//     outside the limits;
//   - a disc found has a finite, positive radius and lies within the picture; a direction of the
//     bands found lies in [0, 180); the disc drawn has the size asked for;
//   - the bands' phase read is a finite number or left out at every sample, or a message naming
//     the file; a surface fitted to it has finite numbers, or words saying why there is none;
//   - the photograph and the same turned a quarter turn, measured as a pair (the grating or the
//     mirror said to be turned as the input's length is even or odd), give the whole surface with
//     finite numbers and intervals about them, or words saying why not;
//   - the photograph's pixels are the same at the end as when it was opened.
//
// The seeds, tests/fuzz_photo_corpus/, are small files of each kind the loader meets: a
// photograph of a traced Ronchigram in each still format, one with an orientation tag, a
// camera's JPEG with its thumbnail, a PNG of 16 bits a channel, and files that are no picture,
// empty, cut short, scrambled, too large or too small, a GIF whose picture claims far more pixels
// than it holds, a picture without a disc and a disc without bands.
#include "measure/pipeline.h"
#include "photo/bands.h"
#include "photo/disc.h"
#include "photo/load.h"
#include "photo/picture.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QString kName = QStringLiteral("fuzz.bin");

[[noreturn]] void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "invariant broken: %s: [%s]\n", what, qUtf8Printable(detail));
    std::abort();
}

void check(bool holds, const char* what, const QString& detail = {}) {
    if (!holds)
        fail(what, detail);
}

void checkMessage(const QString& message) {
    check(message.startsWith(kName + QLatin1Char(' ')), "message does not name the file", message);
    const QString reason = message.mid(kName.size() + 1);
    if (reason == QLatin1String("is not a picture this program can read.") ||
        reason == QLatin1String("is damaged or cut short: its picture cannot be read whole."))
        return;
    static const QRegularExpression larger(
        QStringLiteral("^is larger than (\\d+) × (\\d+) pixels: it is (\\d+) × (\\d+)\\.$"));
    static const QRegularExpression smaller(
        QStringLiteral("^is too small: it is (\\d+) × (\\d+) pixels, and a mirror's disc needs "
                       "at least (\\d+) × (\\d+)\\.$"));
    static const QRegularExpression deep(QStringLiteral(
        "^is too large to open: its (\\d+) × (\\d+) pixels at (\\d+) bits a channel "
        "would take (\\d+) MiB, and a photograph may take (\\d+) MiB; save it with 8 "
        "bits a channel\\.$"));
    const auto number = [](const QRegularExpressionMatch& match, int n) {
        return match.captured(n).toLongLong();
    };
    if (const auto match = deep.match(reason); match.hasMatch()) {
        const qint64 bytes = number(match, 1) * number(match, 2) * number(match, 3) / 2;
        check(number(match, 5) == photo::kLargestBytes >> 20, "largest bytes misquoted", message);
        check(number(match, 4) == bytes >> 20 && bytes > photo::kLargestBytes,
              "refused as too large, but is not", message);
        check(std::max(number(match, 1), number(match, 2)) <= photo::kLargestSide,
              "refused as too large, but its sides are not within the limits", message);
        return;
    }
    if (const auto match = larger.match(reason); match.hasMatch()) {
        check(number(match, 1) == photo::kLargestSide && number(match, 2) == photo::kLargestSide,
              "largest size misquoted", message);
        check(std::max(number(match, 3), number(match, 4)) > photo::kLargestSide,
              "refused as larger, but is not", message);
        return;
    }
    if (const auto match = smaller.match(reason); match.hasMatch()) {
        check(number(match, 3) == photo::kSmallestSide && number(match, 4) == photo::kSmallestSide,
              "smallest size misquoted", message);
        check(std::min(number(match, 1), number(match, 2)) < photo::kSmallestSide,
              "refused as too small, but is not", message);
        return;
    }
    fail("message from nowhere", message);
}

// The bands' phase read over the disc, and a surface fitted to it for a mirror the photograph
// might show: a map of the disc's samples, each a finite number or left out, or a message that
// names the file; a fit with finite numbers, or words saying why there is none.
void checkPhase(const QImage& image, const photo::Circle& disc, double bands) {
    const photo::Result<photo::PhaseMap> phase = photo::readPhase(image, disc, bands, 0.05, kName);
    check(phase.value.has_value() == phase.message.isEmpty(), "phase and message");
    if (!phase) {
        check(phase.message.contains(kName), "phase's message does not name the file",
              phase.message);
        return;
    }
    const photo::PhaseMap& map = *phase.value;
    check(map.size > 0 && map.fringe.size() == std::size_t(map.size) * std::size_t(map.size),
          "phase map's size");
    for (float f : map.fringe)
        check(std::isnan(f) || std::isfinite(f), "phase neither read nor left out");
    check(map.measuredRadius >= 0 && map.measuredRadius <= 1 && map.areaRead >= 0 &&
              map.areaRead <= 1,
          "share read outside [0, 1]");
    core::MeasureSetup setup;
    setup.diameter = 200;
    setup.radiusOfCurvature = 2000;
    setup.gratingPeriod = 0.254;
    std::string why;
    const auto fit = optics::fitSurface(setup, measure::samplesOf(map, 400), why);
    check(fit.has_value() == why.empty(), "fit and reason");
    if (!fit)
        return;
    for (double term : fit->terms)
        check(std::isfinite(term), "fitted term not finite");
    check(std::isfinite(fit->offset) && std::isfinite(fit->residual) && fit->residual >= 0,
          "fitted set-up not finite");
}

// The photograph and itself turned a quarter turn, as the two of a pair.
void checkPair(const QImage& image, optics::SecondTurn turn) {
    core::MeasureSetup setup;
    setup.diameter = 200;
    setup.radiusOfCurvature = 2000;
    setup.gratingPeriod = 0.254;
    const QImage turned = image.transformed(QTransform().rotate(90));
    const measure::PairResult pair = measure::measurePair(setup, image, kName, turned, kName, turn);
    check(pair.measured() == pair.why.isEmpty(), "pair and reason", pair.why);
    if (!pair.measured()) {
        check(pair.why.contains(kName), "the pair's reason does not name the file", pair.why);
        return;
    }
    const optics::PairReport& r = *pair.report;
    for (const optics::Measured& m :
         {r.astigmatism, r.astigmatismAngle, r.coma, r.trefoil, r.pv, r.rms, r.strehl, r.round.rms})
        check(std::isfinite(m.value) && std::isfinite(m.low) && std::isfinite(m.high) &&
                  m.low <= m.value + 1e-9 && m.value <= m.high + 1e-9,
              "a number of the pair not finite or outside its interval");
    check(r.astigmatismAngle.value >= 0 && r.astigmatismAngle.value < 180,
          "astigmatism's angle outside [0, 180)", QString::number(r.astigmatismAngle.value));
}

void checkPicture(const QImage& image, optics::SecondTurn turn) {
    check(!image.isNull(), "null picture");
    check(image.width() >= photo::kSmallestSide && image.height() >= photo::kSmallestSide &&
              image.width() <= photo::kLargestSide && image.height() <= photo::kLargestSide,
          "picture outside the limits",
          QStringLiteral("%1 × %2").arg(image.width()).arg(image.height()));
    const QImage opened = image.copy();

    const photo::Result<photo::Circle> disc = photo::findDisc(image, kName);
    check(disc.value.has_value() == disc.message.isEmpty(), "disc and message");
    if (!disc)
        return;
    const photo::Circle& c = *disc.value;
    check(std::isfinite(c.radius) && c.radius > 0 && std::isfinite(c.centre.x()) &&
              std::isfinite(c.centre.y()),
          "disc not finite");
    const double margin = 0.05 * c.radius;
    check(c.centre.x() - c.radius >= -margin && c.centre.y() - c.radius >= -margin &&
              c.centre.x() + c.radius <= image.width() + margin &&
              c.centre.y() + c.radius <= image.height() + margin,
          "disc outside the picture");

    const photo::Result<double> bands = photo::findBands(image, c, kName);
    check(bands.value.has_value() == bands.message.isEmpty(), "bands and message");
    if (bands)
        check(*bands.value >= 0 && *bands.value < 180, "direction outside [0, 180)",
              QString::number(*bands.value));
    const QImage drawn = photo::discPicture(image, c, bands ? *bands.value : 90.0, 24);
    check(drawn.size() == QSize(24, 24), "disc drawn at another size");
    if (bands) {
        checkPhase(image, c, *bands.value);
        checkPair(image, turn);
    }
    check(image == opened, "photograph changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const photo::Result<QImage> opened = photo::read(device, kName);
    check(opened.value.has_value() != !opened.message.isEmpty(), "picture and message");
    if (opened)
        checkPicture(*opened.value,
                     size % 2 ? optics::SecondTurn::Mirror : optics::SecondTurn::Grating);
    else
        checkMessage(opened.message);
    return 0;
}
