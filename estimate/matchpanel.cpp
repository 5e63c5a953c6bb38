#include "estimate/matchpanel.h"

#include "estimate/checkwords.h"
#include "estimate/estimateinfo.h"
#include "estimate/panelparts.h"
#include "platform/worker.h"

#include <QLabel>

namespace estimate {

MatchPanel::MatchPanel(QWidget* window)
    : QObject(window), EstimateTitle(panelTitle(window, "EstimateTitle")),
      MatchTitle(panelTitle(window, "MatchTitle")),
      EstimatePicture(new BandView(window, "EstimatePicture", "Picture of the estimate")),
      MatchPicture(new BandView(window, "MatchPicture", "Picture of the match")),
      RoughLabel(panelLine(window, "RoughLabel")), MatchedLabel(panelLine(window, "MatchedLabel")),
      ErrorLabel(panelLine(window, "ErrorLabel")) {
    EstimateTitle->setText(QStringLiteral("The estimate"));
    connect(&search_, &QFutureWatcher<optics::Match>::finished, this, &MatchPanel::searched);
}

void MatchPanel::show(const EstimateInfo& info, const core::Outcome& outcome, double linePairs) {
    info_ = &info;
    const double counted = info.kind.takesLinePairs() ? linePairs : 0.0;
    const optics::Family family(info.kind, outcome.essential, outcome.readings, counted);
    marks_ = family.marks();
    EstimatePicture->setPicture(family.picture(outcome.W).withAxisBand(axisBand_), marks_);
    EstimatePicture->setAccessibleDescription(
        QStringLiteral("The bands of the estimate: %1, %2 waves of wavefront. %3")
            .arg(info.surfaceInWords(outcome.readings, outcome.W), number(outcome.W),
                 QString::fromLatin1(info.marksInWords)));
    RoughLabel->setText(QStringLiteral("estimate: ") + waveError(outcome.shown));
    RoughLabel->setAccessibleName(QStringLiteral("Estimate: ") + spokenWaveError(outcome.shown));
    ErrorLabel->setText(QString::fromUtf8(info.errorInWords));

    // The search reads many traced pictures, which for a defect takes a moment: it runs on a
    // worker thread with its own copy of the family, and the window opens at once.
    match_ = {};
    family_.emplace(family);
    MatchTitle->setText(QStringLiteral("The match"));
    MatchedLabel->setText(QStringLiteral("matched: searching..."));
    MatchedLabel->setAccessibleName(QStringLiteral("Matched: searching"));
    MatchPicture->clear();
    // Watching the new search drops what an earlier one, still running, would report.
    platform::runOnWorker(search_, [family, W = outcome.W] { return optics::match(family, W); });
    searching_ = true;
}

void MatchPanel::searched() {
    if (!platform::hasResult(search_))
        return; // a search begun since the one that ended
    match_ = search_.result();
    searching_ = false;
    if (match_.found) {
        family_->setShape(match_.shape);
        // Written as the result line writes its numbers, but not cut to its digits: below one
        // wave that leaves a single one, which would hide the very difference the match shows.
        // The search knows the error to a thousandth of itself.
        const core::WaveError shown{match_.W, match_.W / 2.0};
        MatchedLabel->setText(QStringLiteral("matched: ") + waveError(shown));
        MatchedLabel->setAccessibleName(QStringLiteral("Matched: ") + spokenWaveError(shown));
    } else {
        const QString why = QString::fromStdString(match_.why);
        MatchedLabel->setText(QStringLiteral("no match: ") + why);
        MatchedLabel->setAccessibleName(QStringLiteral("No match: ") + why);
    }
    emit matchFound();
}

void MatchPanel::draw(double W) {
    if (!family_) {
        MatchPicture->clear();
        return;
    }
    MatchPicture->setPicture(family_->picture(W).withAxisBand(axisBand_), marks_);
    MatchTitle->setText(atMatch(W) ? QStringLiteral("The match") : QStringLiteral("By hand"));
    MatchPicture->setAccessibleDescription(
        (atMatch(W)
             ? QStringLiteral("The bands of the matched error, %1 waves of wavefront. %2")
             : QStringLiteral("The bands of the error set by hand, %1 waves of wavefront. %2"))
            .arg(number(W), QString::fromLatin1(info_->marksInWords)));
}

void MatchPanel::setAxisBand(optics::AxisBand axisBand) {
    if (axisBand == axisBand_)
        return;
    axisBand_ = axisBand;
    // The pictures shown, of whatever errors and shapes, traced again with the other tone.
    for (BandView* view : {EstimatePicture, MatchPicture})
        if (view->picture())
            view->setPicture(view->picture()->withAxisBand(axisBand), view->marks());
}

} // namespace estimate
