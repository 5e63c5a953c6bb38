#pragma once

#include "core/estimates.h"
#include "estimate/byhandpanel.h"
#include "estimate/matchpanel.h"
#include "estimate/photopanel.h"
#include "platform/formwindow.h"
#include "platform/singleinstance.h"

#include <QImage>

class QLabel;
class QWidget;

namespace platform {
class PushButton;
}

namespace estimate {

struct EstimateInfo;

// The check window: the traced Ronchigram of the surface an estimate's last result describes,
// beside the one whose readings give back the tester's, and a slider to draw any error of that
// kind by hand. It is given the result and changes nothing on the screen it came from. A
// tester's photograph of the Ronchigram, opened or dropped on the window, is shown beside the
// right-hand picture at its scale and can be laid over it; nothing about it is kept once the
// window closes. Its three panels (the estimate and its match, the error by hand, the
// photograph) each keep their own controls; the window lays them out and joins them.
class TKestrovaCheckForm : public platform::FormWindow,
                           public platform::SingleInstance<TKestrovaCheckForm> {
    Q_OBJECT
public:
    TKestrovaCheckForm();
    ~TKestrovaCheckForm() override;

    // Shows the window for the result `outcome` of the estimate `info` describes, above the screen
    // `opener`; again for the same estimate, it takes the result afresh.
    void check(const EstimateInfo& info, const core::Outcome& outcome, QWidget* opener);

    // The estimate whose result is shown, if any.
    const EstimateInfo* checked() const { return info_; }

    MatchPanel& matches();
    ByHandPanel& byHand();
    PhotoPanel& photograph();

    // Opens the photograph at `path`, as the open button and a drop do.
    void openPhotograph(const QString& path);
    // The comparison as saved: the right-hand picture and the photograph side by side, and the
    // essential data, readings and both results written under them. Null without a comparison.
    QImage comparison();

    platform::Control<QLabel> LimitsLabel{this, "LimitsLabel"};
    platform::Control<platform::PushButton> HelpButton{this, "HelpButton"};

signals:
    // The tester asks for the mirror to be measured from the photograph open here (photograph()
    // holds it, with its disc and the bands' direction).
    void measureAsked();

protected:
    void controlsBuilt() override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The right-hand picture drawn for the error W, in waves of wavefront.
    void drawByHand(double W);
    void matchFound();
    void saveComparison();

    const EstimateInfo* info_ = nullptr;
    core::Outcome outcome_;
    MatchPanel* matches_ = nullptr;
    ByHandPanel* byHand_ = nullptr;
    PhotoPanel* photograph_ = nullptr;
};

} // namespace estimate
