#pragma once

#include "estimate/bandpicture.h"
#include "estimate/calculation.h"
#include "optics/families.h"
#include "platform/controls.h"
#include "platform/formwindow.h"
#include "platform/singleinstance.h"

#include <QFutureWatcher>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>

#include <optional>

namespace estimate {

// The check window: the traced Ronchigram of the surface an estimate's last result describes,
// beside the one whose readings give back the tester's, and a slider to draw any error of that
// kind by hand. It reads the estimate screen's last result and changes nothing on it.
class TKestrovaCheckForm : public platform::FormWindow,
                           public platform::SingleInstance<TKestrovaCheckForm> {
    Q_OBJECT
public:
    TKestrovaCheckForm();
    ~TKestrovaCheckForm() override;

    // Shows the window for the last result of `form`, above it; again for a screen already
    // shown, it takes that screen's result afresh.
    void check(EstimateForm& form);

    // The estimate screen whose result is shown, if any.
    EstimateForm* checked() const { return form_; }
    // The error the right-hand picture is drawn for, in waves of wavefront.
    double byHand() const { return byHand_; }
    const optics::Match& match() const { return match_; }
    // Whether the match for the result shown is still being searched for.
    bool searching() const { return searching_; }

    platform::Control<QLabel> EstimateTitle{this, "EstimateTitle"};
    platform::Control<QLabel> MatchTitle{this, "MatchTitle"};
    platform::Control<BandView> EstimatePicture{this, "EstimatePicture"};
    platform::Control<BandView> MatchPicture{this, "MatchPicture"};
    platform::Control<QLabel> RoughLabel{this, "RoughLabel"};     // the estimate's result
    platform::Control<QLabel> MatchedLabel{this, "MatchedLabel"}; // matched, or why not
    platform::Control<QSlider> Slider{this, "Slider"};            // the error by hand
    platform::Control<QLineEdit> Entry{this, "Entry"};            // the same, as a number
    platform::Control<QLabel> LimitsLabel{this, "LimitsLabel"};
    platform::Control<platform::PushButton> HelpButton{this, "HelpButton"};

protected:
    void controlsBuilt() override;

private:
    // Shows the match once the search ends, if it was for the result shown.
    void matchFound();
    // The slider's range for the errors shown.
    void setReach();
    // Draws the right-hand picture for the error W, in waves of wavefront, and shows it.
    void drawByHand(double W);
    void sliderMoved(int ticks);
    void entryDone();
    // The error a slider position stands for, and back.
    double errorAt(int ticks) const;
    int ticksFor(double W) const;

    QPointer<EstimateForm> form_;
    core::Outcome outcome_;
    optics::Match match_;
    QFutureWatcher<optics::Match> search_; // for the result shown, the last one begun
    bool searching_ = false;
    std::optional<optics::Family> byHandFamily_; // with the matched shape where there is one
    ReadingMarks marks_;
    double byHand_ = 0.0;
    double tick_ = 0.001; // waves of wavefront per slider step
};

} // namespace estimate
