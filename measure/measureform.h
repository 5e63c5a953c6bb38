#pragma once

#include "measure/pictures.h"
#include "measure/pipeline.h"
#include "photo/load.h"
#include "platform/formwindow.h"
#include "platform/singleinstance.h"

#include <QFutureWatcher>
#include <QImage>
#include <QJsonObject>

#include <functional>
#include <optional>

class QLabel;

namespace platform {
class PushButton;
}

namespace measure {

class DiscView;
class ReportPanel;
class SetupPanel;

// The file dialogs the measurement window asks for a photograph, a report to open and where to
// save one. Each answers a path, or nothing when cancelled; tests and the soak put their own in
// place.
struct MeasureDialogs {
    std::function<QString(QWidget* parent)> openPhoto;
    std::function<QString(QWidget* parent)> openReport;
    std::function<QString(QWidget* parent, const QString& suggested)> saveReport;
};
MeasureDialogs& measureDialogs();

// What the main menu holds that a measurement also needs, as its entries hold it.
struct MenuEntries {
    QString wavelength; // for reporting, micrometres
    QString spacing;    // the grating's line pair, millimetres
    QString fNumber;    // of the test beam, R/D
    int side = -1;      // 0 inside, 1 outside, -1 not chosen
};

// A photograph already open elsewhere, with its disc and bands' direction where they are known.
struct Photograph {
    QImage image;
    QString name;
    std::optional<photo::Circle> disc;
    std::optional<double> bands;
};

// The measurement window: the set-up typed by the tester, the photograph of the Ronchigram, and
// the mirror measured from it: the numbers with their intervals, the zonal table, and the
// pictures (the photograph with what was read, the fitted surface's bands, their difference,
// and the photograph nulled against the target). The reading and the fit run on a worker; a
// change of the target or of the reporting wavelength reports again from the same fit. Nothing
// of the photograph is kept once the window closes. A photograph dropped on the window is opened.
class TKestrovaMeasureForm : public platform::FormWindow,
                             public platform::SingleInstance<TKestrovaMeasureForm> {
    Q_OBJECT
public:
    TKestrovaMeasureForm();
    ~TKestrovaMeasureForm() override;

    // Shows the window above `opener`, the set-up's entries the main menu also has filled from
    // it unless the tester typed them here.
    void showFrom(const MenuEntries& menu, QWidget* opener);
    // The same, measuring `photograph`.
    void measurePhotograph(const MenuEntries& menu, const Photograph& photograph, QWidget* opener);

    void openPhotograph(const QString& path);
    void openReport(const QString& path);
    // Writes the report as JSON at `path` and its picture beside it as PNG; says how it went.
    bool saveReport(const QString& path);

    SetupPanel& setup();
    ReportPanel& report();
    // The last measurement shown, if any.
    const std::optional<PhotoResult>& result() const { return result_; }
    // Whether a photograph is being opened or measured, or its pictures drawn, until what comes
    // of it is shown.
    bool busy() const;

    platform::PushButton* OpenButton = nullptr;
    QLabel* PhotoLabel = nullptr;
    DiscView* PhotoPicture = nullptr;
    DiscView* FittedPicture = nullptr;
    DiscView* DifferencePicture = nullptr;
    DiscView* NulledPicture = nullptr;
    platform::PushButton* SaveButton = nullptr;
    platform::PushButton* OpenReportButton = nullptr;
    platform::PushButton* HelpButton = nullptr;

signals:
    // A measurement, a refusal or an opened report is shown.
    void shown();

protected:
    void controlsBuilt() override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Measurement {
        PhotoResult result;
        MeasurePictures pictures;
    };

    void setupChanged();
    void measureNow();
    void opened();
    void measuredNow();
    void showMeasurement();
    void showPictures(const MeasurePictures& pictures);
    void clearPictures(const QString& words);
    void forget();
    void say(const QString& words);

    SetupPanel* setup_ = nullptr;
    ReportPanel* report_ = nullptr;
    std::optional<Photograph> photograph_;
    std::optional<PhotoResult> result_;
    core::MeasureSetup measuredWith_; // the set-up result_ was reported with
    QFutureWatcher<photo::Result<QImage>> opening_;
    QFutureWatcher<Measurement> measuring_;
    QFutureWatcher<QImage> nulling_;
    QString openingName_;
    // A photograph being opened, or measured, what comes of it not yet shown.
    bool openingPending_ = false, measuringPending_ = false;
};

} // namespace measure
