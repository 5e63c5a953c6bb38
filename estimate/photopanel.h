#pragma once

#include "estimate/photoview.h"
#include "photo/workflow.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QSlider;
class QWidget;

namespace platform {
class PushButton;
}

namespace estimate {

class BandView;

// The file dialogs the check window asks for a photograph and for where to save a comparison.
// Each answers a path, or nothing when cancelled; tests and the soak put their own in place.
struct PhotoDialogs {
    std::function<QString(QWidget* parent)> open;
    std::function<QString(QWidget* parent, const QString& suggested)> save;
};
PhotoDialogs& photoDialogs();

// The check window's photograph: the tester's photograph of the Ronchigram, opened on a worker
// thread, its disc and bands' direction found or clicked (photo::Workflow), shown beside the
// traced picture at its scale and laid over it. The panel makes its controls on the window given;
// the window lays them out.
class PhotoPanel : public QObject {
    Q_OBJECT
public:
    // `underlay` is the traced picture the photograph is laid over.
    PhotoPanel(QWidget* window, BandView* underlay);

    QLabel* const PhotoTitle;
    PhotoView* const PhotoPicture;
    QLabel* const PhotoLabel; // what was found, or why not
    platform::PushButton* const OpenButton;
    platform::PushButton* const AdjustButton;
    QLabel* const BlendLabel;
    QSlider* const BlendSlider;
    platform::PushButton* const SaveButton;
    platform::PushButton* const MeasureButton;

    const photo::Workflow& workflow() const { return workflow_; }

    // Opens the photograph at `path` on a worker thread, and looks for its disc and the bands'
    // direction there. A file that cannot be opened leaves everything as it was and says why.
    void open(const QString& path);
    // Nothing of the photograph is kept.
    void forget();
    // Whether a traced picture is there to compare the photograph with and save beside it.
    void setTraced(bool traced);
    // Says `words` under the photograph, until the photograph's state changes.
    void say(const QString& words);

signals:
    // The tester asks for the comparison to be saved.
    void saveAsked();
    // The tester asks for the mirror to be measured from the photograph.
    void measureAsked();
    // The photograph's axis band, which the traced pictures take, is of another tone now
    // (photo::Workflow::axisBand()).
    void axisBandChanged(optics::AxisBand axisBand);

private:
    void chooseAndOpen();
    void opened();
    // Shows the photograph's state: the picture and the buttons, and under them `message`, or
    // the state's words where there is none.
    void show(const QString& message = {});
    void showControls(); // the picture and the buttons, not the line under them

    photo::Workflow workflow_;
    QFutureWatcher<photo::Opened> opening_; // the last photograph begun
    bool traced_ = false;
    optics::AxisBand axisBand_ = optics::AxisBand::Bright; // as last told
};

} // namespace estimate
