#pragma once

#include "estimate/bandpicture.h"
#include "estimate/calculation.h"
#include "estimate/photoview.h"
#include "optics/families.h"
#include "platform/controls.h"
#include "platform/formwindow.h"
#include "platform/singleinstance.h"

#include <QFutureWatcher>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>

#include <functional>
#include <optional>
#include <vector>

namespace estimate {

// The file dialogs the check window asks for a photograph and for where to save a comparison.
// Each answers a path, or nothing when cancelled; tests and the soak put their own in place.
struct PhotoDialogs {
    std::function<QString(QWidget* parent)> open;
    std::function<QString(QWidget* parent, const QString& suggested)> save;
};
PhotoDialogs& photoDialogs();

// The check window: the traced Ronchigram of the surface an estimate's last result describes,
// beside the one whose readings give back the tester's, and a slider to draw any error of that
// kind by hand. It reads the estimate screen's last result and changes nothing on it. A tester's
// photograph of the Ronchigram, opened or dropped on the window, is shown beside the right-hand
// picture at its scale and can be laid over it; nothing about it is kept once the window closes.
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
    // The line pairs the tester counted across the mirror, for an isolated defect; 0 when not
    // given. With them its pictures are drawn as the tester saw them, bands folded and all.
    double linePairs() const { return linePairs_; }
    // The most line pairs the entry takes.
    static constexpr double kMostLinePairs = 40.0;
    // Whether the match for the result shown is still being searched for.
    bool searching() const { return searching_; }

    // Opens the photograph at `path` on a worker thread, and looks for its disc and the bands'
    // direction there. A file that cannot be opened leaves everything as it was and says why.
    void openPhotograph(const QString& path);
    // Whether a photograph is being opened.
    bool opening() const { return opening_; }
    // The photograph's mirror disc and bands' direction, found or clicked; none until known.
    const std::optional<photo::Circle>& disc() const { return disc_; }
    const std::optional<double>& bands() const { return bands_; }
    // The comparison as saved: the right-hand picture and the photograph side by side, and the
    // essential data, readings and both results written under them. Null without a comparison.
    QImage comparison() const;
    // The size of the comparison, in pixels.
    static constexpr QSize kComparisonSize{768, 580};

    platform::Control<QLabel> EstimateTitle{this, "EstimateTitle"};
    platform::Control<QLabel> MatchTitle{this, "MatchTitle"};
    platform::Control<BandView> EstimatePicture{this, "EstimatePicture"};
    platform::Control<BandView> MatchPicture{this, "MatchPicture"};
    platform::Control<QLabel> RoughLabel{this, "RoughLabel"};     // the estimate's result
    platform::Control<QLabel> MatchedLabel{this, "MatchedLabel"}; // matched, or why not
    platform::Control<QSlider> Slider{this, "Slider"};            // the error by hand
    platform::Control<QLineEdit> Entry{this, "Entry"};            // the same, as a number
    platform::Control<QLabel> LinePairsLabel{this, "LinePairsLabel"};
    platform::Control<QLineEdit> LinePairs{this, "LinePairs"}; // an isolated defect's, if counted
    platform::Control<PhotoView> PhotoPicture{this, "PhotoPicture"};
    platform::Control<QLabel> PhotoTitle{this, "PhotoTitle"};
    platform::Control<QLabel> PhotoLabel{this, "PhotoLabel"}; // what was found, or why not
    platform::Control<platform::PushButton> OpenButton{this, "OpenButton"};
    platform::Control<platform::PushButton> AdjustButton{this, "AdjustButton"};
    platform::Control<QSlider> BlendSlider{this, "BlendSlider"};
    platform::Control<platform::PushButton> SaveButton{this, "SaveButton"};
    platform::Control<QLabel> LimitsLabel{this, "LimitsLabel"};
    platform::Control<platform::PushButton> HelpButton{this, "HelpButton"};

protected:
    void controlsBuilt() override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Shows the match once the search ends, if it was for the result shown.
    void matchFound();
    // The slider's range for the errors shown.
    void setReach();
    // Draws the right-hand picture for the error W, in waves of wavefront, and shows it.
    void drawByHand(double W);
    void sliderMoved(int ticks);
    void entryDone();
    void linePairsDone();
    // The error a slider position stands for, and back.
    double errorAt(int ticks) const;
    int ticksFor(double W) const;

    // What the tester clicks on the photograph next: points on the rim, or along a band.
    enum class Marking { None, Rim, Band };
    void chooseAndOpen();
    // What the worker found in a photograph opened.
    struct Opened {
        photo::Result<QImage> image;
        photo::Result<photo::Circle> disc;
        photo::Result<double> bands;
    };
    void photographOpened();
    void photoClicked(QPointF at);
    // Looks for the bands in the disc known, or asks for them to be clicked.
    void findBandsOrAsk();
    // Takes the bands' direction, found or clicked; without one, asks for two clicks along a band.
    void takeBands(const photo::Result<double>& bands);
    // Shows the photograph's state: the picture, what is marked, the buttons and the words.
    void showPhotograph();
    void showPhotographControls(); // the picture and the buttons, not the line under them
    void adjustToggled(bool on);
    void saveComparison();
    void forgetPhotograph();
    void say(const QString& words);

    QPointer<EstimateForm> form_;
    core::Outcome outcome_;
    optics::Match match_;
    QFutureWatcher<optics::Match> search_; // for the result shown, the last one begun
    bool searching_ = false;
    std::optional<optics::Family> byHandFamily_; // with the matched shape where there is one
    ReadingMarks marks_;
    double byHand_ = 0.0;
    double linePairs_ = 0.0;
    double tick_ = 0.001; // waves of wavefront per slider step
    QImage photograph_;
    QString photoName_; // the file's name alone, as messages give it
    std::optional<photo::Circle> disc_;
    std::optional<double> bands_;
    Marking marking_ = Marking::None;
    std::vector<QPointF> clicks_;
    QFutureWatcher<Opened> opened_; // the last photograph begun
    QString openedName_;
    bool opening_ = false;
};

} // namespace estimate
