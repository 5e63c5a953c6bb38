/*
 * Paints the comparison into one fixed-size image: the traced picture for the error set by hand on
 * the left, the photograph on the right, and the data and results as text below. It works on the
 * caller's objects by reference and keeps nothing after returning. The sizes derive from the width
 * of the whole, so both pictures are the same square and their bands can be compared directly.
 */
#include "estimate/comparison.h"

#include "estimate/checkwords.h"
#include "estimate/estimateinfo.h"
#include "photo/picture.h"

#include <QPainter>

namespace estimate {

namespace {

// The comparison's parts, in pixels.
constexpr int kMargin = 16;
constexpr int kTitleHeight = 24;
// Three margins frame two equal squares: (768 - 3 * 16) / 2 = 360 pixels.
constexpr int kSide = (kComparisonSize.width() - 3 * kMargin) / 2;
// 16 + 24 + 360 + 12 = 412, which leaves 580 - 412 - 16 = 152 pixels of height for the text.
constexpr int kTextTop = kMargin + kTitleHeight + kSide + 12;

} // namespace

QImage drawComparison(const Comparison& c) {
    const photo::Workflow& photograph = c.photograph;
    // The disc and the bands are dereferenced below, so this check has to come first.
    if (!photograph.ready())
        return {};
    QImage image(kComparisonSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    const QRect left(kMargin, kMargin + kTitleHeight, kSide, kSide);
    const QRect right = left.translated(kSide + kMargin, 0);
    // Exact equality: the picture counts as the match only when byHand is the very value the
    // search gave, not one that merely prints the same.
    const bool atMatch = c.match.found && c.byHand == c.match.W;
    painter.drawText(QRect(left.left(), kMargin, kSide, kTitleHeight), Qt::AlignCenter,
                     atMatch ? QStringLiteral("The match") : QStringLiteral("By hand"));
    painter.drawText(QRect(right.left(), kMargin, kSide, kTitleHeight), Qt::AlignCenter,
                     QStringLiteral("The photograph"));
    // The traced picture takes the tone the photograph has on the axis, so that bright lies beside
    // bright.
    painter.drawImage(
        left, bandImage(c.family.picture(c.byHand).withAxisBand(photograph.axisBand()), kSide, 1));
    painter.drawImage(right, photo::discPicture(photograph.image(), *photograph.disc(),
                                                *photograph.bands(), kSide, 1));
    // The rims, where a bright band would meet the white page unseen.
    painter.setPen(QPen(Qt::gray, 1));
    // Half a pixel inwards keeps the one-pixel line wholly inside the picture's square.
    for (const QRect& picture : {left, right})
        painter.drawEllipse(QRectF(picture).adjusted(0.5, 0.5, -0.5, -0.5));
    for (const QRect& picture : {left, right})
        drawMarks(painter, picture, c.marks);

    const core::EssentialData& essential = c.outcome.essential;
    // Wavelength times 1000 turns millimetres into microns, so 0.00055 is written as 0.550.
    QStringList lines{
        text(c.info.estimate().name),
        QStringLiteral("Wavelength %1 microns, grating %2 mm a line pair, F-number %3, grating %4")
            .arg(number(essential.Wavelength * 1000.0), number(essential.g), number(essential.FNO),
                 essential.IsInside ? QStringLiteral("inside") : QStringLiteral("outside")),
        QStringLiteral("Readings: ") + readingsInWords(c.info, c.outcome.readings, c.linePairs),
        QStringLiteral("Estimate: ") + waveError(c.outcome.shown),
        c.match.found ? QStringLiteral("Matched: ") + waveError({c.match.W, c.match.W / 2.0})
                      : QStringLiteral("No match: ") + QString::fromStdString(c.match.why)};
    // At the match this line would only repeat the error already given as matched.
    if (!atMatch)
        lines << QStringLiteral("Drawn by hand: wavefront %1").arg(number(c.byHand));
    lines << QStringLiteral("Photograph %1: %2").arg(photograph.name(), photograph.found());
    // The painter holds its own copy of the font, so the change takes effect only with the next
    // setFont().
    font.setBold(false);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(kMargin, kTextTop, kComparisonSize.width() - 2 * kMargin,
                           kComparisonSize.height() - kTextTop - kMargin),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines.join('\n'));
    return image;
}

} // namespace estimate
