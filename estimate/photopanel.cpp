/*
 * Runs the photograph's part of the check window: opening it, marking its disc, blending it and
 * asking to save or measure. The workflow holds the state; user actions change it first and then
 * call show(), which copies it to the picture, the buttons and the words. Opening goes through a
 * worker: open() starts it and opened() takes the result on the window's thread, unless it has
 * been forgotten or overtaken meanwhile. Saving and measuring are only signalled, for the window
 * to carry out.
 */
#include "estimate/photopanel.h"

#include "estimate/panelparts.h"
#include "estimate/photoview.h"
#include "platform/controls.h"
#include "platform/errorbox.h"
#include "platform/worker.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

using platform::PushButton;

namespace estimate {

namespace {

QString openDialog(QWidget* parent) {
    // The filter follows the image formats Qt can read here: jpg and png, for example, become
    // "*.jpg *.png".
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("Open photograph"), QDir::homePath(),
        QStringLiteral("Pictures (%1);;All files (*)").arg(patterns.join(QLatin1Char(' '))));
}

QString saveDialog(QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save comparison"),
                                        QDir::home().filePath(suggested),
                                        QStringLiteral("PNG pictures (*.png)"));
}

} // namespace

// Returns the one shared set by reference, so a caller can replace the dialogs for the whole
// program; chooseAndOpen() does nothing when the open dialog is empty.
PhotoDialogs& photoDialogs() {
    static PhotoDialogs dialogs{openDialog, saveDialog};
    return dialogs;
}

PhotoPanel::PhotoPanel(QWidget* window, BandView* underlay)
    : QObject(window), PhotoTitle(panelTitle(window, "PhotoTitle")),
      PhotoPicture(new PhotoView(window, "PhotoPicture", "Picture of the photograph")),
      PhotoLabel(panelLine(window, "PhotoLabel")),
      OpenButton(panelButton(window, "OpenButton", QStringLiteral("Open photograph..."),
                             QStringLiteral("Open a photograph of the Ronchigram"))),
      AdjustButton(panelButton(window, "AdjustButton", QStringLiteral("Adjust disc"),
                               QStringLiteral("Show the whole photograph to adjust its disc"))),
      BlendLabel(new QLabel(QStringLiteral("Blend:"), window)),
      BlendSlider(new QSlider(Qt::Horizontal, window)),
      SaveButton(panelButton(window, "SaveButton", QStringLiteral("Save comparison..."),
                             QStringLiteral("Save the comparison as a PNG picture"))),
      MeasureButton(panelButton(window, "MeasureButton", QStringLiteral("Measure..."),
                                QStringLiteral("Measure the mirror from the photograph"))) {
    PhotoTitle->setText(QStringLiteral("The photograph"));
    PhotoPicture->setUnderlay(underlay);
    // Room for four lines, whatever it says: a long message does not shrink the pictures.
    PhotoLabel->setFixedHeight(4 * PhotoLabel->fontMetrics().lineSpacing() +
                               PhotoLabel->contentsMargins().top() +
                               PhotoLabel->contentsMargins().bottom());
    AdjustButton->setCheckable(true);
    BlendSlider->setObjectName(QStringLiteral("BlendSlider"));
    BlendSlider->setRange(0, 100);
    // Set before valueChanged is connected below, so no handler runs while the panel is still
    // being built.
    BlendSlider->setValue(100);
    BlendSlider->setSingleStep(5);
    BlendSlider->setPageStep(25);
    BlendSlider->setFocusPolicy(Qt::StrongFocus);
    BlendSlider->setAccessibleName(
        QStringLiteral("Blend of the photograph over the traced picture, percent"));
    BlendLabel->setBuddy(BlendSlider);

    connect(&opening_, &QFutureWatcher<photo::Opened>::finished, this, &PhotoPanel::opened);
    platform::onClick(OpenButton, this, [this] { chooseAndOpen(); });
    connect(AdjustButton, &QPushButton::toggled, this, [this](bool on) {
        workflow_.adjust(on);
        show();
    });
    connect(BlendSlider, &QSlider::valueChanged, this, [this](int percent) {
        workflow_.setBlend(percent);
        PhotoPicture->setBlend(percent);
        show();
    });
    platform::onClick(SaveButton, this, [this] { emit saveAsked(); });
    platform::onClick(MeasureButton, this, [this] { emit measureAsked(); });
    // A click may bring back a message, which show() puts in place of the workflow's usual words.
    connect(PhotoPicture, &PhotoView::clicked, this,
            [this](QPointF at) { show(workflow_.click(at)); });
    connect(PhotoPicture, &PhotoView::discDragged, this, [this](const photo::Circle& disc) {
        workflow_.dragDisc(disc);
        show();
    });
    // Brings the controls into line with the empty workflow, so that those needing a photograph do
    // not start out enabled.
    show();
}

void PhotoPanel::chooseAndOpen() {
    if (!photoDialogs().open)
        return;
    const QString path = photoDialogs().open(PhotoPicture->window());
    if (!path.isEmpty())
        open(path);
}

void PhotoPanel::open(const QString& path) {
    // A large photograph takes a moment to decode and search: the window stays live meanwhile.
    // The worker has its own copies of all it reads; a photograph opened since, or the window
    // closed, drops what it finds.
    const QString name = QFileInfo(path).fileName();
    // Has to come before the worker starts, because opened() ignores a result unless the workflow
    // is opening one.
    workflow_.beginOpening(name);
    say(QStringLiteral("Opening %1...").arg(name));
    platform::runOnWorker(
        opening_, [path, name] { return photo::open(path, name); }, platform::Pool::Files);
}

void PhotoPanel::opened() {
    if (!workflow_.opening() || !platform::hasResult(opening_))
        return; // forgotten, or a photograph begun since the one that ended
    const photo::Opened opened = opening_.result();
    // An empty future makes the watcher let go of its result; the local copy serves the rest of
    // the method.
    opening_.setFuture(QFuture<photo::Opened>());
    const QString message = workflow_.opened(opened);
    // After a failure only the message changes. Calling show() is left out on purpose, as the
    // controls still fit the photograph on screen.
    if (!opened.image) {
        say(message); // the photograph shown, if any, stays as it was
        return;
    }
    {
        // Without the blocker, unchecking would emit toggled, and its handler would call adjust()
        // and show() before the view has the new photograph.
        const QSignalBlocker quiet(AdjustButton);
        AdjustButton->setChecked(false);
    }
    PhotoPicture->setPhotograph(workflow_.image());
    show(message);
}

// Also drops a photograph still being opened: its result may arrive later, but opened() then finds
// the workflow no longer waiting.
void PhotoPanel::forget() {
    workflow_.forget();
    {
        const QSignalBlocker quiet(AdjustButton);
        AdjustButton->setChecked(false);
    }
    PhotoPicture->clear();
    show();
}

// Refreshes the controls only, so a message standing under the photograph is not overwritten.
void PhotoPanel::setTraced(bool traced) {
    traced_ = traced;
    showControls();
}

// Copies the workflow's state to the view and the buttons without changing that state, so it can
// be called at any time.
void PhotoPanel::showControls() {
    PhotoPicture->setDisc(workflow_.disc());
    PhotoPicture->setBands(workflow_.bands());
    PhotoPicture->setPoints(workflow_.clicks());
    PhotoPicture->setWhole(!workflow_.comparing());
    // While something is being marked, presses on the picture are meant as marks and must not move
    // the disc.
    PhotoPicture->setDraggable(workflow_.marking() == photo::Workflow::Marking::None);
    // The disc can be adjusted as soon as there is a photograph; blending and measuring wait until
    // the workflow is ready, and saving also needs a traced picture to set beside it.
    AdjustButton->setEnabled(workflow_.hasPhotograph());
    BlendSlider->setEnabled(workflow_.ready());
    SaveButton->setEnabled(workflow_.ready() && traced_);
    MeasureButton->setEnabled(workflow_.ready());
}

void PhotoPanel::show(const QString& message) {
    showControls();
    PhotoLabel->setText(message.isEmpty() ? workflow_.words() : message);
    PhotoPicture->setAccessibleDescription(workflow_.description());
    // Signalled only on a change, since listeners may trace their pictures again. The new tone is
    // stored before the signal, so a slot that leads back here does not set it off twice.
    if (workflow_.axisBand() != axisBand_) {
        axisBand_ = workflow_.axisBand();
        emit axisBandChanged(axisBand_);
    }
}

// Changes the words alone; the next show() replaces them.
void PhotoPanel::say(const QString& words) {
    PhotoLabel->setText(words);
}

} // namespace estimate
