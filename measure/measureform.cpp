/*
 * Runs the measurement window from typed set-up to displayed result. A photograph comes in by
 * dialog, drop or caller and is kept in photograph_; setupChanged() then reads the entries and
 * refuses them, reports the present fit again, or has measureNow() start a worker. Workers get
 * copies, and their results return through future watchers to slots that fill the report and the
 * pictures. result_ and measuredWith_ must describe the same fit whenever a report is built, and
 * the two pending flags mark work whose outcome has yet to be shown. The controls are null until
 * buildControls() has run, so the ways in call it before touching them. A saved report takes a
 * separate path, which leaves photograph_ and result_ empty.
 */
#include "measure/measureform.h"

#include "estimate/panelparts.h"
#include "estimate/photopanel.h"
#include "help/measurehelp.h"
#include "measure/discview.h"
#include "measure/report.h"
#include "measure/reportpanel.h"
#include "measure/setuppanel.h"
#include "platform/controls.h"
#include "platform/errorbox.h"
#include "platform/worker.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using platform::PushButton;

namespace measure {

namespace {

// The help named here is what HelpButton opens, through traits().help().
const platform::ScreenData kMeasure{
    .name = "KestrovaMeasureForm",
    .traits = {.caption = "Kestrova Measure",
               .bounds = {120, 30, 1120, 700},
               .colour = platform::clBtnFace,
               .titleIcons = platform::SystemMenu | platform::Minimize,
               .stayOnTop = true,
               .escapeCloses = true,
               .help = platform::opens<help::TKestrovaMeasureHelpForm>,
               .belongsToOpener = true},
    // Laid out by Qt's layouts, to follow the window's size.
    .controls = {}};

// The pictures are drawn this many picture pixels across, at the screen's pixels to the pixel.
constexpr int kPictureSize = 320;

// Cancelling gives an empty string, which the button's handler takes as nothing to do.
QString openReportDialog(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open report"), QDir::homePath(),
                                        QStringLiteral("Reports (*.json);;All files (*)"));
}

// `suggested` is a bare file name, placed here in the home folder; cancelling gives an empty
// string.
QString saveReportDialog(QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save report"),
                                        QDir::home().filePath(suggested),
                                        QStringLiteral("Reports (*.json)"));
}

// Whether a length was typed in inches, as the tester then reads the zones.
bool inInches(const std::string& length) {
    // Trimming and lowering come first, so that "8 IN " counts as inches just as "8 in" does. A
    // number with no unit, or "200 mm", answers false.
    const QString text = QString::fromStdString(length).trimmed().toLower();
    // The longer spellings need tests of their own, since "inch" and "inches" do not end in "in".
    return text.endsWith(QLatin1String("in")) || text.endsWith(QLatin1String("inch")) ||
           text.endsWith(QLatin1String("inches")) || text.endsWith(QLatin1Char('"'));
}

// Whether two set-ups differ only in what the report, not the fit, depends on.
bool sameFit(const core::MeasureSetup& a, const core::MeasureSetup& b) {
    // The comparison is exact: any change to one of these values, however small, calls for a new
    // fit. A field added to MeasureSetup that the fit reads must be added here too, or
    // setupChanged() would report an old fit under the new set-up.
    return a.diameter == b.diameter && a.radiusOfCurvature == b.radiusOfCurvature &&
           a.gratingPeriod == b.gratingPeriod && a.offset == b.offset && a.inside == b.inside &&
           a.source == b.source && a.testWavelength == b.testWavelength &&
           a.obstruction == b.obstruction;
}

} // namespace

// Returned by reference, so a dialog replaced by a caller stays replaced for later calls. The
// photograph's dialog is looked up in photoDialogs() at each use, not fixed when this is first
// built.
MeasureDialogs& measureDialogs() {
    static MeasureDialogs dialogs{
        [](QWidget* parent) { return estimate::photoDialogs().open(parent); }, openReportDialog,
        saveReportDialog};
    return dialogs;
}

TKestrovaMeasureForm::TKestrovaMeasureForm() : FormWindow(kMeasure) {}

// Child widgets are deleted by the QWidget base destructor, after this class's own members are
// gone, so the entries are cut off here while the form is still whole. setup_ is null if the
// controls were never built.
TKestrovaMeasureForm::~TKestrovaMeasureForm() {
    // The entries, losing the focus as they go, would still report to their panel. Only that:
    // their other connections (a screen reader's, to forget them as they go) stay.
    if (setup_)
        for (QLineEdit* entry : findChildren<QLineEdit*>())
            entry->disconnect(setup_);
}

// Builds the controls first, so the reference is good even before the window has been shown.
SetupPanel& TKestrovaMeasureForm::setup() {
    buildControls();
    return *setup_;
}

ReportPanel& TKestrovaMeasureForm::report() {
    buildControls();
    return *report_;
}

// Opening and measuring are judged by flags, not by their watchers: a future may have finished
// while its finished signal still waits in the event loop, and its result is then not yet on show.
bool TKestrovaMeasureForm::busy() const {
    return openingPending_ || measuringPending_ || nulling_.isRunning();
}

// The order matters: widgets are made first, then laid out, then connected. forget() comes last
// because it writes to the report, the four pictures, PhotoLabel and SaveButton, which must all
// exist by then.
void TKestrovaMeasureForm::controlsBuilt() {
    setup_ = new SetupPanel(this);
    setAcceptDrops(true);
    report_ = new ReportPanel(this);
    OpenButton =
        estimate::panelButton(this, "OpenButton", QStringLiteral("Open photograph..."),
                              QStringLiteral("Open a photograph of the Ronchigram to measure"));
    PhotoLabel = estimate::panelLine(this, "PhotoLabel");
    PhotoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PhotoPicture = new DiscView(this, "PhotoPicture", QStringLiteral("Photograph, as read"));
    FittedPicture =
        new DiscView(this, "FittedPicture", QStringLiteral("Bands of the fitted surface"));
    DifferencePicture =
        new DiscView(this, "DifferencePicture", QStringLiteral("Difference, read less fitted"));
    NulledPicture =
        new DiscView(this, "NulledPicture", QStringLiteral("Photograph nulled against the target"));
    SaveButton = estimate::panelButton(this, "SaveButton", QStringLiteral("Save report..."),
                                       QStringLiteral("Save the report as JSON and as a picture"));
    OpenReportButton =
        estimate::panelButton(this, "OpenReportButton", QStringLiteral("Open report..."),
                              QStringLiteral("Open a saved report"));
    HelpButton = estimate::panelButton(this, "HelpButton", QStringLiteral("?"),
                                       QStringLiteral("Help on the measurement window"));
    HelpButton->setFont(platform::screenFont(19, true));
    HelpButton->setFixedSize(33, 25);
    HelpButton->setToolTip(QStringLiteral("Help on the measurement window (%1)")
                               .arg(QKeySequence(Qt::Key_F1).toString(QKeySequence::NativeText)));

    const auto titled = [this](const char* name, const QString& title) {
        QLabel* label = estimate::panelTitle(this, name);
        label->setText(title);
        return label;
    };
    auto* left = new QVBoxLayout;
    left->addWidget(titled("SetupTitle", QStringLiteral("Set-up")));
    left->addLayout(setup_->Form);
    left->addWidget(OpenButton);
    left->addWidget(PhotoLabel);
    left->addStretch(1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(titled("ReportTitle", QStringLiteral("Report")));
    middle->addLayout(report_->Column, 1);
    auto* pictures = new QGridLayout;
    const std::pair<DiscView*, QString> views[] = {
        {PhotoPicture, QStringLiteral("Photograph, shaded where not read")},
        {FittedPicture, QStringLiteral("Fitted surface, traced")},
        {DifferencePicture, QStringLiteral("Read less fitted")},
        {NulledPicture, QStringLiteral("Nulled against the target")}};
    // Titles go in rows 0 and 2 and pictures in the rows below them, two to a row: i = 3 puts its
    // title at row 2, column 1 and its picture at row 3, column 1. The picture rows alone stretch,
    // so spare height goes to the pictures.
    for (int i = 0; i < 4; ++i) {
        QLabel* title = estimate::panelTitle(this, nullptr);
        title->setText(views[i].second);
        pictures->addWidget(title, (i / 2) * 2, i % 2);
        pictures->addWidget(views[i].first, (i / 2) * 2 + 1, i % 2);
        pictures->setRowStretch((i / 2) * 2 + 1, 1);
    }
    // Spare width is shared 3 : 4 : 5 between set-up, report and pictures.
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addSpacing(12);
    columns->addLayout(middle, 4);
    columns->addSpacing(12);
    columns->addLayout(pictures, 5);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(SaveButton);
    bottom->addWidget(OpenReportButton);
    bottom->addStretch(1);
    bottom->addWidget(HelpButton);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(12, 8, 12, 8);
    whole->addLayout(columns, 1);
    whole->addLayout(bottom);
    // Taken once all the layouts are in place, so that the minimum counts every column and the
    // bottom row.
    setMinimumSize(whole->minimumSize());

    // Each call puts its second widget straight after its first, so the chain has to be made in
    // this order, starting from the set-up's obstruction entry.
    setTabOrder(setup_->ObstructionEntry, OpenButton);
    setTabOrder(OpenButton, report_->ZoneTable);
    setTabOrder(report_->ZoneTable, SaveButton);
    setTabOrder(SaveButton, OpenReportButton);
    setTabOrder(OpenReportButton, HelpButton);

    connect(setup_, &SetupPanel::changed, this, &TKestrovaMeasureForm::setupChanged);
    // Emptying a watcher with setFuture({}) gives it a future that is already finished and
    // cancelled, which can itself raise finished. The slots therefore ask hasResult() before they
    // take anything.
    connect(&opening_, &QFutureWatcher<photo::Result<QImage>>::finished, this,
            &TKestrovaMeasureForm::opened);
    connect(&measuring_, &QFutureWatcher<Measurement>::finished, this,
            &TKestrovaMeasureForm::measuredNow);
    // Serves the redrawing after a change of target, where one picture is replaced; its
    // description still holds and is passed back unchanged.
    connect(&nulling_, &QFutureWatcher<QImage>::finished, this, [this] {
        if (platform::hasResult(nulling_))
            NulledPicture->setImage(nulling_.result(), NulledPicture->accessibleDescription());
    });
    platform::onClick(OpenButton, this, [this] {
        const QString path = measureDialogs().openPhoto(this);
        if (!path.isEmpty())
            openPhotograph(path);
    });
    platform::onClick(SaveButton, this, [this] {
        // This name serves when no photograph is open. Otherwise just the last suffix is dropped:
        // "mirror.a.jpg" suggests "mirror.a-report.json".
        QString suggested = QStringLiteral("report.json");
        if (photograph_)
            suggested =
                QFileInfo(photograph_->name).completeBaseName() + QStringLiteral("-report.json");
        const QString path = measureDialogs().saveReport(this, suggested);
        if (!path.isEmpty())
            saveReport(path);
    });
    platform::onClick(OpenReportButton, this, [this] {
        const QString path = measureDialogs().openReport(this);
        if (!path.isEmpty())
            openReport(path);
    });
    platform::onClick(HelpButton, this, [this] { traits().help()->showScreen(); });
    forget();
}

// setupChanged() is called outright at the end, so a photograph put in place by
// measurePhotograph() is measured even if the menu changes no entry.
void TKestrovaMeasureForm::showFrom(const MenuEntries& menu, QWidget* opener) {
    buildControls();
    setup_->takeFromMenu(menu.wavelength, menu.spacing, menu.fNumber, menu.side);
    if (!showAbove(opener))
        setup_->DiameterEntry->setFocus(Qt::OtherFocusReason);
    setupChanged();
}

void TKestrovaMeasureForm::measurePhotograph(const MenuEntries& menu, const Photograph& photograph,
                                             QWidget* opener) {
    // Built before photograph_ is set, because the building ends in forget(), which would drop it.
    buildControls();
    // A file still being opened is let go, or it would replace this photograph when it arrived.
    opening_.setFuture({});
    openingPending_ = false;
    photograph_ = photograph;
    // Without this, setupChanged() could take the old photograph's fit for this one's and merely
    // report it again.
    result_.reset();
    showFrom(menu, opener);
}

void TKestrovaMeasureForm::openPhotograph(const QString& path) {
    buildControls();
    // The worker returns an image without a name, so the name is kept here until opened() joins
    // the two.
    openingName_ = QFileInfo(path).fileName();
    say(QStringLiteral("Opening %1...").arg(openingName_));
    openingPending_ = true;
    platform::runOnWorker(
        opening_, [path] { return photo::load(path); }, platform::Pool::Files);
}

void TKestrovaMeasureForm::opened() {
    if (!platform::hasResult(opening_))
        return;
    // Copied out before the watcher is emptied, as the future holds the result.
    const photo::Result<QImage> image = opening_.result();
    opening_.setFuture({});
    openingPending_ = false;
    if (!image) {
        // A file refused leaves what was open as it was.
        say(image.message);
        emit shown();
        return;
    }
    // A file brings no known disc or direction of the bands, so both are left unset for
    // measureImage().
    photograph_ = Photograph{*image.value, openingName_, std::nullopt, std::nullopt};
    // The old fit belongs to the previous photograph; clearing it makes setupChanged() measure
    // afresh.
    result_.reset();
    setupChanged();
}

// Every change of the set-up, and every new photograph, comes through here. It ends in one of four
// ways: the set-up is refused, there is nothing to measure, the present fit is reported again, or
// a new measurement begins.
void TKestrovaMeasureForm::setupChanged() {
    // A measurement under way is of the set-up before: it is begun afresh below, or not at all.
    const bool wasMeasuring = measuringPending_;
    measuringPending_ = false;
    const auto read = setup_->setup();
    if (const auto* fault = std::get_if<core::SetupFault>(&read)) {
        // An entry not yet made is asked for once there is something to measure.
        const bool waiting = !photograph_ && !result_ && setup_->blank(fault->entry);
        setup_->say(waiting ? QString() : QString::fromStdString(fault->reason));
        // Lets go of a measurement under way, so that its result cannot appear beneath a refused
        // set-up.
        measuring_.setFuture({});
        if (photograph_ || result_) {
            result_.reset();
            report_->clear(QStringLiteral("Nothing is measured from a set-up that is refused: "
                                          "mend the entry named above."));
            clearPictures({});
            SaveButton->setEnabled(false);
        }
        emit shown();
        return;
    }
    const core::MeasureSetup& setup = std::get<core::MeasureSetup>(read);
    setup_->say(setup_->remark(setup));
    if (!photograph_) {
        emit shown();
        return;
    }
    // wasMeasuring matters because measureNow() sets measuredWith_ at once, while result_ stays
    // the earlier fit until the worker is done. If the diameter changed and then the target,
    // sameFit() would match the new diameter although result_ was fitted with the old one.
    if (!wasMeasuring && result_ && result_->measured() && sameFit(setup, measuredWith_)) {
        // Another target or reporting wavelength: the same fit reported again.
        optics::report(*result_->report, setup);
        // Set before showMeasurement(), which builds the report from measuredWith_.
        measuredWith_ = setup;
        showMeasurement();
        // The scale must be whole, as the pictures are made of size times scale pixels: a screen
        // ratio of 1.25 gives 2, so 320 becomes 640 pixels across.
        const int scale = int(std::ceil(devicePixelRatioF()));
        // The nulled picture is redrawn because it is traced against the target. The lambda holds
        // copies, so the members may change while it runs.
        platform::runOnWorker(nulling_,
                              [image = photograph_->image, result = *result_, setup, scale] {
                                  return nulledPicture(image, result, setup, kPictureSize, scale);
                              });
        emit shown();
        return;
    }
    measureNow();
}

// Needs an accepted set-up and an open photograph, both checked by setupChanged() beforehand:
// std::get throws on a refused set-up, and photograph_ is dereferenced.
void TKestrovaMeasureForm::measureNow() {
    const auto read = setup_->setup();
    const core::MeasureSetup setup = std::get<core::MeasureSetup>(read);
    say(QStringLiteral("Measuring %1...").arg(photograph_->name));
    measuringPending_ = true;
    SaveButton->setEnabled(false);
    const int scale = int(std::ceil(devicePixelRatioF()));
    // Recorded now, not on arrival, so measuredNow() reports with the set-up the worker was given.
    measuredWith_ = setup;
    // A nulled picture still being drawn from the earlier fit must not land among the new
    // pictures.
    nulling_.setFuture({});
    platform::runOnWorker(measuring_, [photograph = *photograph_, setup, scale] {
        Measurement m;
        m.result = measureImage(setup, photograph.image, photograph.name, photograph.disc,
                                photograph.bands);
        // Drawn on the worker as well, so the window stays responsive. A photograph that could not
        // be measured gives empty pictures, and measuredNow() shows the reason in their place.
        m.pictures = drawPictures(photograph.image, m.result, setup, kPictureSize, scale);
        return m;
    });
}

void TKestrovaMeasureForm::measuredNow() {
    if (!platform::hasResult(measuring_))
        return;
    Measurement m = measuring_.result();
    measuring_.setFuture({});
    measuringPending_ = false;
    // Moves the result alone; m.pictures is still needed below.
    result_ = std::move(m.result);
    showMeasurement();
    if (result_->measured())
        showPictures(m.pictures);
    else
        clearPictures(result_->why);
    emit shown();
}

// Needs result_ set, and measuredWith_ matching it. Saving is allowed only for a measurement that
// succeeded.
void TKestrovaMeasureForm::showMeasurement() {
    if (!result_->measured()) {
        say(result_->why);
        report_->clear(QStringLiteral("Not measured: %1").arg(result_->why));
        SaveButton->setEnabled(false);
        return;
    }
    const photo::PhaseMap& phase = result_->phase;
    // The share read is rounded to a whole percentage, 0.873 giving 87. Both values go into one
    // arg() call, so a "%2" within a file's name is not taken for a place to fill.
    say(QStringLiteral("%1: the bands read over %2% of the disc.")
            .arg(result_->name, QString::number(std::lround(100.0 * phase.areaRead))));
    report_->show(reportJson(measuredWith_, *result_), inInches(setup_->texts().diameter));
    SaveButton->setEnabled(true);
}

void TKestrovaMeasureForm::showPictures(const MeasurePictures& pictures) {
    PhotoPicture->setImage(pictures.photograph,
                           QStringLiteral("The photograph's disc turned with the grating's lines "
                                          "up and down; shaded where the bands were not read."));
    FittedPicture->setImage(pictures.fitted,
                            QStringLiteral("The bands the fitted surface shows, traced."));
    // The range is in line pairs, from drawPictures(): a scatter of 0.04 gives 3 × 0.04 = 0.12,
    // while 0.01 gives the floor of 0.05.
    DifferencePicture->setImage(
        pictures.difference,
        QStringLiteral("The band phase read less the fitted: red ahead, blue behind, full colour "
                       "at %1 of a line pair.")
            .arg(QString::number(pictures.differenceRange, 'f', 2)));
    NulledPicture->setImage(pictures.nulled,
                            QStringLiteral("The photograph's bands against the target's: a "
                                           "perfect mirror's are straight."));
}

void TKestrovaMeasureForm::clearPictures(const QString& words) {
    for (DiscView* view : {PhotoPicture, FittedPicture, DifferencePicture, NulledPicture})
        view->clear(words);
}

// The accessible name is set with the text, so a screen reader is given the same words as the eye.
void TKestrovaMeasureForm::say(const QString& words) {
    PhotoLabel->setText(words);
    PhotoLabel->setAccessibleName(words);
}

bool TKestrovaMeasureForm::saveReport(const QString& path) {
    // A report opened from a file leaves result_ empty, so it is not written out again from here.
    if (!result_ || !result_->measured())
        return false;
    // The window is grabbed before say() below, so the picture shows the measurement's own line
    // and not the words about saving.
    const SavedFiles saved =
        writeReport(path, savedReport(setup_->texts(), measuredWith_, *result_), grab().toImage());
    say(saved.words);
    return saved.written;
}

// The file is read before anything is dropped, so one that is refused leaves the present
// photograph and report in place.
void TKestrovaMeasureForm::openReport(const QString& path) {
    buildControls();
    const OpenedReport opened = readReportFile(path);
    if (!opened.why.isEmpty()) {
        say(opened.why);
        emit shown();
        return;
    }
    // Comes before the entries are filled: with no photograph held, a change they report cannot
    // start a measurement. It also clears the report, so it must precede show() below.
    forget();
    setup_->setTexts(opened.texts);
    const auto read = setup_->setup();
    setup_->say(std::holds_alternative<core::SetupFault>(read)
                    ? QString::fromStdString(std::get<core::SetupFault>(read).reason)
                    : QString());
    // Shows the numbers as saved, without fitting again. With photograph_ and result_ empty, later
    // edits to the set-up leave this report on show.
    report_->show(opened.report, inInches(opened.texts.diameter));
    say(QStringLiteral("The report %1 of %2, opened.")
            .arg(QFileInfo(path).fileName(),
                 opened.report.value(QStringLiteral("photo")).toString()));
    clearPictures(QStringLiteral("The pictures are not saved with a report: open the photograph "
                                 "to see them."));
    emit shown();
}

// Returns the window to its empty state but keeps the typed set-up. Emptying the watchers does not
// stop the workers; whatever they still produce is simply no longer received.
void TKestrovaMeasureForm::forget() {
    openingPending_ = measuringPending_ = false;
    opening_.setFuture({});
    measuring_.setFuture({});
    nulling_.setFuture({});
    photograph_.reset();
    result_.reset();
    report_->clear(QStringLiteral("Enter the set-up and open a photograph of the Ronchigram: "
                                  "the mirror is measured from its bands."));
    clearPictures(QStringLiteral("No photograph"));
    say({});
    SaveButton->setEnabled(false);
}

// Unless the drag is accepted here, Qt delivers no drop, so anything without a usable file is
// turned away at the edge.
void TKestrovaMeasureForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!estimate::droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TKestrovaMeasureForm::dropEvent(QDropEvent* event) {
    const QString path = estimate::droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openPhotograph(path);
}

// setup_ is tested because forget() writes to controls that do not exist if the window is hidden
// before being built.
void TKestrovaMeasureForm::hideEvent(QHideEvent* event) {
    // Closed, not only minimised: nothing of the photograph is kept.
    if (!event->spontaneous() && setup_)
        forget();
    FormWindow::hideEvent(event);
}

} // namespace measure
