#pragma once

#include "core/estimates.h"
#include "estimate/bandpicture.h"
#include "optics/families.h"

#include <QFutureWatcher>
#include <QObject>

#include <optional>

class QLabel;
class QWidget;

namespace estimate {

struct EstimateInfo;

// The check window's estimate and its match: the traced picture of the surface the estimate's
// result describes, beside the one drawn by hand or for the error whose readings give back the
// tester's, which is searched for on a worker thread. The panel makes its controls on the window
// given; the window lays them out.
class MatchPanel : public QObject {
    Q_OBJECT
public:
    explicit MatchPanel(QWidget* window);

    QLabel* const EstimateTitle;
    QLabel* const MatchTitle;
    BandView* const EstimatePicture;
    BandView* const MatchPicture;
    QLabel* const RoughLabel;   // the estimate's result
    QLabel* const MatchedLabel; // matched, or why not
    QLabel* const ErrorLabel;   // what the two numbers measure on the surface

    // Draws the picture of the estimate's result and begins the search for its match; the
    // right-hand picture waits for draw(). `linePairs` are the tester's count, 0 where not given.
    void show(const EstimateInfo& info, const core::Outcome& outcome, double linePairs);
    // Draws the right-hand picture for the error W, in waves of wavefront.
    void draw(double W);
    // Both pictures drawn, from now on, with a band of this tone on the axis, as the tester's
    // photograph shows it; bright until told otherwise.
    void setAxisBand(optics::AxisBand axisBand);

    const optics::Match& match() const { return match_; }
    // Whether the match for the result shown is still being searched for.
    bool searching() const { return searching_; }
    // Whether W is the matched error.
    bool atMatch(double W) const { return match_.found && W == match_.W; }
    // The family the right-hand picture is drawn from, with the matched shape where there is one;
    // none before a result is shown.
    const std::optional<optics::Family>& family() const { return family_; }
    const ReadingMarks& marks() const { return marks_; }

signals:
    // The search for the result shown has ended, found or not.
    void matchFound();

private:
    void searched();

    const EstimateInfo* info_ = nullptr;
    QFutureWatcher<optics::Match> search_; // for the result shown, the last one begun
    optics::Match match_;
    bool searching_ = false;
    std::optional<optics::Family> family_;
    ReadingMarks marks_;
    optics::AxisBand axisBand_ = optics::AxisBand::Bright;
};

} // namespace estimate
