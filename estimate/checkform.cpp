#include "estimate/checkform.h"

#include "core/errors.h"
#include "core/numbers.h"
#include "help/checkhelp.h"
#include "photo/bands.h"
#include "photo/picture.h"
#include "platform/errorbox.h"
#include "platform/localenumbers.h"
#include "platform/worker.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QKeySequence>
#include <QMimeData>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>

using namespace platform;

namespace estimate {

namespace {

const ScreenData kCheck{.name = "KestrovaCheckForm",
                        .traits = {.caption = "Kestrova Check",
                                   .bounds = {160, 40, 760, 600},
                                   .colour = clBtnFace,
                                   .titleIcons = SystemMenu | Minimize,
                                   .stayOnTop = true,
                                   .escapeCloses = true,
                                   .help = opens<help::TKestrovaCheckHelpForm>,
                                   .belongsToOpener = true},
                        // Laid out by Qt's layouts, to follow the window's size.
                        .controls = {}};

// The slider reaches this many times the larger of the rough and the matched error either
// way, and at least kLeastReach waves of wavefront; no further than the match ever looks.
constexpr double kReach = 3.0;
constexpr double kLeastReach = 0.5;
constexpr double kFurthest = 64.0;
// An arrow key moves the slider by this share of its reach, Page Up and Page Down ten times as far.
constexpr double kArrowShare = 1.0 / 200.0;

bool isEstimate(const core::Estimate& estimate, const core::Estimate& which) {
    return &estimate == &which;
}

QString number(double value) {
    return QString::fromStdString(
        core::formatFixed(value, 6, 3, platform::decimalSeparator().toStdString()));
}

// "wavefront -0.400, surface -0.200", as the result line has them.
QString waveError(const core::WaveError& shown) {
    return QStringLiteral("wavefront %1, surface %2")
        .arg(number(shown.Wavefront), number(shown.Surface));
}
QString spokenWaveError(const core::WaveError& shown) {
    return QStringLiteral("wavefront error %1 waves, surface error %2 waves")
        .arg(number(shown.Wavefront), number(shown.Surface));
}

// Where the readings put things on the mirror, as fractions of its radius.
ReadingMarks marksFor(const core::Estimate& estimate, const core::Readings& readings) {
    ReadingMarks marks;
    const auto bandOne = [&](double bandWidth, double deviation) {
        // The band width is a fraction of the diameter: band 1 runs twice that far from the
        // centre in radii, and its ends lie `deviation` band widths beyond.
        marks.straightCourse = 2.0 * std::abs(bandWidth);
        marks.bandEnd = 2.0 * std::abs(bandWidth) * (1.0 + deviation);
    };
    if (isEstimate(estimate, core::kTurnedEdge)) {
        const auto [p1, Ko, sig] = core::cellsOf<3>(readings);
        const auto [K, inwards] = core::choicesOf<2>(readings);
        marks.circles.push_back(std::abs(p1));
        bandOne(sig, inwards != 0.0 ? -std::abs(Ko) : std::abs(Ko));
    } else if (isEstimate(estimate, core::kSphericalAberration)) {
        const auto [sig, Ko] = core::cellsOf<2>(readings);
        const auto [inwards] = core::choicesOf<1>(readings);
        bandOne(sig, inwards != 0.0 ? -std::abs(Ko) : std::abs(Ko));
    } else {
        const auto [K, SpanFraction] = core::cellsOf<2>(readings);
        marks.circles.push_back(std::abs(SpanFraction)); // the extent is a fraction of the diameter
    }
    return marks;
}

// The surface of the estimate's kind, in words.
QString kindOf(const core::Estimate& estimate, const core::Readings& readings, double W) {
    if (isEstimate(estimate, core::kTurnedEdge)) {
        const auto [p1, Ko, sig] = core::cellsOf<3>(readings);
        return QStringLiteral("a sphere whose edge turns %1 from %2 of the radius")
            .arg(W < 0.0 ? QStringLiteral("down") : QStringLiteral("up"), number(std::abs(p1)));
    }
    if (isEstimate(estimate, core::kSphericalAberration))
        return QStringLiteral("a conic departing from the sphere at the edge");
    const auto [K, SpanFraction] = core::cellsOf<2>(readings);
    return QStringLiteral("a round %1 at the centre, %2 of the diameter wide")
        .arg(W < 0.0 ? QStringLiteral("hollow") : QStringLiteral("hill"),
             number(std::abs(SpanFraction)));
}

QString marksInWords(const core::Estimate& estimate) {
    if (isEstimate(estimate, core::kTurnedEdge))
        return QStringLiteral(
            "Marked: the good fraction as a circle, band 1's straight course as a "
            "dashed line and its ends as the readings put them as rings.");
    if (isEstimate(estimate, core::kSphericalAberration))
        return QStringLiteral("Marked: band 1's straight course as a dashed line and its ends as "
                              "the readings put them as rings.");
    return QStringLiteral("Marked: the defect's extent as a circle.");
}

// The file of a drag that brings one local file.
QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QString openDialog(QWidget* parent) {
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

// The comparison's parts, in pixels.
constexpr int kMargin = 16;
constexpr int kTitleHeight = 24;
constexpr int kSide = (TKestrovaCheckForm::kComparisonSize.width() - 3 * kMargin) / 2;
constexpr int kTextTop = kMargin + kTitleHeight + kSide + 12;

// A reading's choice by the caption of the item it took.
QString choiceCaption(const core::Choice& choice, double value) {
    for (const core::Item& item : choice.items)
        if (item.value == value)
            return QString::fromUtf8(item.caption.data(), qsizetype(item.caption.size()));
    return number(value);
}

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

} // namespace

PhotoDialogs& photoDialogs() {
    static PhotoDialogs dialogs{openDialog, saveDialog};
    return dialogs;
}

TKestrovaCheckForm::TKestrovaCheckForm() : FormWindow(kCheck) {
    connect(&search_, &QFutureWatcher<optics::Match>::finished, this,
            &TKestrovaCheckForm::matchFound);
    connect(&opened_, &QFutureWatcher<Opened>::finished, this,
            &TKestrovaCheckForm::photographOpened);
}

TKestrovaCheckForm::~TKestrovaCheckForm() {
    // The widgets outlive the window's own part for a moment, and an entry, losing the focus as
    // they go, would still report to it.
    for (QLineEdit* entry : findChildren<QLineEdit*>())
        entry->disconnect(this);
}

void TKestrovaCheckForm::controlsBuilt() {
    setMinimumSize(420, 380);
    const auto title = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setFont(screenFont(13, true));
        label->setAlignment(Qt::AlignHCenter);
        return label;
    };
    const auto line = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    QLabel* estimateTitle = title("EstimateTitle");
    estimateTitle->setText(QStringLiteral("The estimate"));
    QLabel* matchTitle = title("MatchTitle");
    auto* estimatePicture = new BandView(this, "EstimatePicture", "Picture of the estimate");
    auto* matchPicture = new BandView(this, "MatchPicture", "Picture of the match");
    line("RoughLabel");
    line("MatchedLabel");
    QLabel* photoTitle = title("PhotoTitle");
    photoTitle->setText(QStringLiteral("The photograph"));
    auto* photoPicture = new PhotoView(this, "PhotoPicture", "Picture of the photograph");
    photoPicture->setUnderlay(matchPicture);
    // Room for four lines, whatever it says: a long message does not shrink the pictures.
    QLabel* photoLabel = line("PhotoLabel");
    photoLabel->setFixedHeight(4 * photoLabel->fontMetrics().lineSpacing() +
                               photoLabel->contentsMargins().top() +
                               photoLabel->contentsMargins().bottom());
    setAcceptDrops(true);

    auto* open = new PushButton(QStringLiteral("Open photograph..."), this);
    open->setObjectName(QStringLiteral("OpenButton"));
    open->setAutoDefault(false);
    open->setAccessibleName(QStringLiteral("Open a photograph of the Ronchigram"));
    auto* adjust = new PushButton(QStringLiteral("Adjust disc"), this);
    adjust->setObjectName(QStringLiteral("AdjustButton"));
    adjust->setCheckable(true);
    adjust->setAutoDefault(false);
    adjust->setAccessibleName(QStringLiteral("Show the whole photograph to adjust its disc"));
    auto* blendLabel = new QLabel(QStringLiteral("Blend:"), this);
    auto* blend = new QSlider(Qt::Horizontal, this);
    blend->setObjectName(QStringLiteral("BlendSlider"));
    blend->setRange(0, 100);
    blend->setValue(100);
    blend->setSingleStep(5);
    blend->setPageStep(25);
    blend->setFocusPolicy(Qt::StrongFocus);
    blend->setAccessibleName(
        QStringLiteral("Blend of the photograph over the traced picture, percent"));
    blendLabel->setBuddy(blend);
    auto* save = new PushButton(QStringLiteral("Save comparison..."), this);
    save->setObjectName(QStringLiteral("SaveButton"));
    save->setAutoDefault(false);
    save->setAccessibleName(QStringLiteral("Save the comparison as a PNG picture"));

    auto* byHandLabel = new QLabel(QStringLiteral("By hand, waves of wavefront:"), this);
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QStringLiteral("Slider"));
    slider->setAccessibleName(QStringLiteral("Error by hand in waves of wavefront"));
    slider->setFocusPolicy(Qt::StrongFocus);
    auto* entry = new QLineEdit(this);
    entry->setObjectName(QStringLiteral("Entry"));
    entry->setAccessibleName(QStringLiteral("Error by hand, waves of wavefront"));
    entry->setFixedWidth(entry->fontMetrics().horizontalAdvance(QStringLiteral("-000.0000")) + 12);
    byHandLabel->setBuddy(slider);
    // An isolated defect's screen asks for no band count, yet where the bands fold into rings
    // over it the pictures hold only when drawn with the line pairs the tester saw.
    auto* linePairsLabel = new QLabel(QStringLiteral("Line pairs across the mirror:"), this);
    linePairsLabel->setObjectName(QStringLiteral("LinePairsLabel"));
    auto* linePairs = new QLineEdit(this);
    linePairs->setObjectName(QStringLiteral("LinePairs"));
    linePairs->setAccessibleName(
        QStringLiteral("Line pairs seen across the mirror; blank when not counted"));
    linePairs->setFixedWidth(linePairs->fontMetrics().horizontalAdvance(QStringLiteral("00.00")) +
                             12);
    linePairsLabel->setBuddy(linePairs);

    auto* limits = new QLabel(
        QStringLiteral("Geometric rays at the centre of curvature, no diffraction; the surface "
                       "is assumed to be of the estimate's kind."),
        this);
    limits->setObjectName(QStringLiteral("LimitsLabel"));
    limits->setWordWrap(true);
    auto* help = new PushButton(QStringLiteral("?"), this);
    help->setObjectName(QStringLiteral("HelpButton"));
    help->setFont(screenFont(19, true));
    help->setFixedSize(33, 25);
    help->setAutoDefault(false);
    help->setAccessibleName(QStringLiteral("Help on the check window"));
    help->setToolTip(QStringLiteral("Help on the check window (%1)")
                         .arg(QKeySequence(Qt::Key_F1).toString(QKeySequence::NativeText)));
    onClick(help, this, [this] { traits().help()->showScreen(); });

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(16);
    grid->addWidget(estimateTitle, 0, 0);
    grid->addWidget(matchTitle, 0, 1);
    grid->addWidget(photoTitle, 0, 2);
    grid->addWidget(estimatePicture, 1, 0);
    grid->addWidget(matchPicture, 1, 1);
    grid->addWidget(photoPicture, 1, 2);
    grid->addWidget(RoughLabel, 2, 0);
    grid->addWidget(MatchedLabel, 2, 1);
    grid->addWidget(PhotoLabel, 2, 2);
    grid->setRowStretch(1, 1);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    auto* byHand = new QHBoxLayout;
    byHand->addWidget(linePairsLabel);
    byHand->addWidget(linePairs);
    byHand->addSpacing(16);
    byHand->addWidget(byHandLabel);
    byHand->addWidget(slider, 1);
    byHand->addWidget(entry);
    grid->addLayout(byHand, 3, 0, 1, 3);
    auto* photograph = new QHBoxLayout;
    photograph->addWidget(open);
    photograph->addWidget(adjust);
    photograph->addWidget(blendLabel);
    photograph->addWidget(blend, 1);
    photograph->addWidget(save);
    grid->addLayout(photograph, 4, 0, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(limits, 1);
    bottom->addWidget(help);
    grid->addLayout(bottom, 5, 0, 1, 3);

    // No smaller than the three pictures and the row of the photograph's controls need.
    setMinimumSize(minimumSize().expandedTo(grid->minimumSize()));

    setTabOrder(slider, entry);
    setTabOrder(entry, linePairs);
    setTabOrder(linePairs, open);
    setTabOrder(open, adjust);
    setTabOrder(adjust, blend);
    setTabOrder(blend, save);
    setTabOrder(save, help);

    onClick(open, this, [this] { chooseAndOpen(); });
    connect(adjust, &QPushButton::toggled, this, &TKestrovaCheckForm::adjustToggled);
    connect(blend, &QSlider::valueChanged, photoPicture, &PhotoView::setBlend);
    connect(blend, &QSlider::valueChanged, this, [this] { showPhotograph(); });
    onClick(save, this, [this] { saveComparison(); });
    connect(photoPicture, &PhotoView::clicked, this, &TKestrovaCheckForm::photoClicked);
    connect(photoPicture, &PhotoView::discDragged, this, [this](const photo::Circle& disc) {
        disc_ = disc;
        showPhotograph();
    });
    showPhotograph();

    connect(slider, &QSlider::valueChanged, this, &TKestrovaCheckForm::sliderMoved);
    connect(entry, &QLineEdit::returnPressed, this,
            [this] { runHandler([this] { entryDone(); }); });
    connect(linePairs, &QLineEdit::returnPressed, this,
            [this] { runHandler([this] { linePairsDone(); }); });
    connect(linePairs, &QLineEdit::editingFinished, this, [this] {
        try {
            linePairsDone();
        } catch (const std::exception&) {
            LinePairs->setText(linePairs_ > 0.0 ? floatToStr(linePairs_) : QString());
        }
    });
    // Leaving the entry keeps a valid number and puts back the last one otherwise.
    connect(entry, &QLineEdit::editingFinished, this, [this] {
        try {
            entryDone();
        } catch (const std::exception&) {
            Entry->setText(number(byHand_));
        }
    });
}

void TKestrovaCheckForm::check(EstimateForm& form) {
    const core::Outcome& outcome = form.lastResult();
    if (outcome.kind != core::Outcome::Kind::Result)
        return;
    buildControls();
    if (form_ != &form) {
        if (form_)
            disconnect(form_, nullptr, this, nullptr);
        form_ = &form;
        // A new result on that screen is checked at once while the window is open.
        connect(&form, &EstimateForm::resultShown, this, [this] {
            if (isVisible() && form_)
                check(*form_);
        });
    }
    outcome_ = outcome;
    const core::Estimate& estimate = form.estimate();
    const bool defect = isEstimate(estimate, core::kIsolatedDefect);
    LinePairsLabel->setVisible(defect);
    LinePairs->setVisible(defect);
    const double linePairs = defect ? linePairs_ : 0.0;
    const optics::Family family(estimate, outcome_.essential, outcome_.readings, linePairs);
    marks_ = marksFor(estimate, outcome_.readings);
    marks_.shear = family.setup().rules().shear / (optics::kDiameter / 2.0);

    EstimatePicture->setPicture(family.picture(outcome_.W), marks_);
    EstimatePicture->setAccessibleDescription(
        QStringLiteral("The bands of the estimate: %1, %2 waves of wavefront. %3")
            .arg(kindOf(estimate, outcome_.readings, outcome_.W), number(outcome_.W),
                 marksInWords(estimate)));
    RoughLabel->setText(QStringLiteral("estimate: ") + waveError(outcome_.shown));
    RoughLabel->setAccessibleName(QStringLiteral("Estimate: ") + spokenWaveError(outcome_.shown));

    // The search reads many traced pictures, which for a defect takes a moment: it runs on a
    // worker thread with its own copies of the readings, and the window opens at once.
    match_ = {};
    byHandFamily_.emplace(family);
    MatchTitle->setText(QStringLiteral("The match"));
    MatchedLabel->setText(QStringLiteral("matched: searching..."));
    MatchedLabel->setAccessibleName(QStringLiteral("Matched: searching"));
    MatchPicture->clear();
    setReach();
    byHand_ = outcome_.W;
    {
        const QSignalBlocker quiet(Slider.get());
        Slider->setValue(ticksFor(byHand_));
    }
    Entry->setText(number(byHand_));
    // Watching the new search drops what an earlier one, still running, would report.
    runOnWorker(search_, [&estimate, outcome = outcome_, linePairs] {
        return optics::match(estimate, outcome.essential, outcome.readings, outcome.W, linePairs);
    });
    searching_ = true;

    // Above the stay-on-top screen that opened it: stay-on-top itself, shown last, and transient
    // for that screen where the platform keeps such windows above their parents.
    create();
    if (QWindow* opener = form.windowHandle())
        windowHandle()->setTransientParent(opener);
    const bool wasVisible = isVisible();
    showScreen();
    raise();
    activateWindow();
    if (!wasVisible)
        Slider->setFocus(Qt::OtherFocusReason);
}

void TKestrovaCheckForm::matchFound() {
    if (!hasResult(search_))
        return; // a search begun since the one that ended
    match_ = search_.result();
    searching_ = false;
    if (match_.found) {
        byHandFamily_->setShape(match_.shape);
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
    setReach();
    drawByHand(match_.found ? match_.W : outcome_.W);
}

void TKestrovaCheckForm::chooseAndOpen() {
    if (!photoDialogs().open)
        return;
    const QString path = photoDialogs().open(this);
    if (!path.isEmpty())
        openPhotograph(path);
}

void TKestrovaCheckForm::openPhotograph(const QString& path) {
    buildControls();
    // A large photograph takes a moment to decode and search: the window stays live meanwhile.
    // The worker has its own copies of all it reads; a photograph opened since, or the window
    // closed, drops what it finds.
    openedName_ = QFileInfo(path).fileName();
    opening_ = true;
    say(QStringLiteral("Opening %1...").arg(openedName_));
    runOnWorker(opened_, [path, name = openedName_] {
        Opened opened{photo::load(path), {}, {}};
        if (opened.image) {
            opened.disc = photo::findDisc(*opened.image.value, name);
            if (opened.disc)
                opened.bands = photo::findBands(*opened.image.value, *opened.disc.value, name);
        }
        return opened;
    });
}

void TKestrovaCheckForm::photographOpened() {
    if (!opening_ || !hasResult(opened_))
        return; // forgotten, or a photograph begun since the one that ended
    opening_ = false;
    const Opened opened = opened_.result();
    opened_.setFuture(QFuture<Opened>());
    if (!opened.image) {
        say(opened.image.message); // the photograph shown, if any, stays as it was
        return;
    }
    photograph_ = *opened.image.value;
    photoName_ = openedName_;
    disc_.reset();
    bands_.reset();
    clicks_.clear();
    marking_ = Marking::None;
    {
        const QSignalBlocker quiet(AdjustButton.get());
        AdjustButton->setChecked(false);
    }
    PhotoPicture->setPhotograph(photograph_);
    if (!opened.disc) {
        marking_ = Marking::Rim;
        showPhotograph();
        say(opened.disc.message);
        return;
    }
    disc_ = opened.disc.value;
    if (!opened.bands) {
        marking_ = Marking::Band;
        showPhotograph();
        say(opened.bands.message);
        return;
    }
    bands_ = opened.bands.value;
    showPhotograph();
}

void TKestrovaCheckForm::findBandsOrAsk() {
    takeBands(photo::findBands(photograph_, *disc_, photoName_));
}

void TKestrovaCheckForm::takeBands(const photo::Result<double>& bands) {
    clicks_.clear();
    if (bands) {
        bands_ = bands.value;
        marking_ = Marking::None;
        showPhotograph();
        return;
    }
    // Without a direction found, two clicks along one band give it.
    marking_ = Marking::Band;
    showPhotograph();
    say(bands.message);
}

void TKestrovaCheckForm::photoClicked(QPointF at) {
    if (marking_ == Marking::None)
        return;
    clicks_.push_back(at);
    if (marking_ == Marking::Rim && clicks_.size() == 3) {
        const photo::Result<photo::Circle> circle =
            photo::circleThrough(clicks_[0], clicks_[1], clicks_[2]);
        clicks_.clear();
        if (!circle) {
            showPhotograph();
            say(circle.message);
            return;
        }
        disc_ = circle.value;
        if (bands_) {
            marking_ = Marking::None;
            showPhotograph();
        } else {
            findBandsOrAsk();
        }
        return;
    }
    if (marking_ == Marking::Band && clicks_.size() == 2) {
        takeBands(photo::bandsThrough(clicks_[0], clicks_[1]));
        return;
    }
    showPhotograph();
}

void TKestrovaCheckForm::adjustToggled(bool on) {
    // Adjusting starts with three clicks on the rim where no circle is known yet.
    if (on && !disc_)
        marking_ = Marking::Rim;
    showPhotograph();
}

void TKestrovaCheckForm::showPhotographControls() {
    const bool has = !photograph_.isNull();
    const bool ready = has && disc_ && bands_;
    PhotoPicture->setDisc(disc_);
    PhotoPicture->setBands(bands_);
    PhotoPicture->setPoints(clicks_);
    PhotoPicture->setWhole(!ready || AdjustButton->isChecked());
    PhotoPicture->setDraggable(marking_ == Marking::None);
    AdjustButton->setEnabled(has);
    BlendSlider->setEnabled(ready);
    SaveButton->setEnabled(ready && byHandFamily_.has_value());
}

void TKestrovaCheckForm::showPhotograph() {
    showPhotographControls();
    if (photograph_.isNull()) {
        PhotoLabel->setText(QStringLiteral("no photograph"));
        PhotoPicture->setAccessibleDescription(
            QStringLiteral("No photograph is open. Open one, or drop its file on the window."));
        return;
    }
    QString words;
    if (marking_ == Marking::Rim) {
        const int left = 3 - int(clicks_.size());
        words = QStringLiteral("%1: click %2 on the rim of the mirror.")
                    .arg(photoName_, left == 1 ? QStringLiteral("one more point")
                                               : QStringLiteral("%1 points").arg(left));
    } else if (marking_ == Marking::Band) {
        words = QStringLiteral("%1: click %2 along one band.")
                    .arg(photoName_, clicks_.empty() ? QStringLiteral("two points")
                                                     : QStringLiteral("one more point"));
    } else {
        words = QStringLiteral("%1: disc %2 pixels across, turned %3°.")
                    .arg(photoName_, QString::number(std::lround(2 * disc_->radius)),
                         QString::number(std::lround(photo::turnFor(*bands_))));
    }
    PhotoLabel->setText(words);
    PhotoPicture->setAccessibleDescription(
        PhotoPicture->showsComparison()
            ? QStringLiteral("The photograph %1: its disc turned so that the bands run as traced "
                             "and scaled to the traced picture, laid over the right-hand picture "
                             "at %2 percent.")
                  .arg(photoName_)
                  .arg(BlendSlider->value())
            : QStringLiteral(
                  "The whole photograph %1, with the rim of its disc marked where known. "
                  "%2")
                  .arg(photoName_, words));
}

void TKestrovaCheckForm::say(const QString& words) {
    PhotoLabel->setText(words);
}

QImage TKestrovaCheckForm::comparison() const {
    if (photograph_.isNull() || !disc_ || !bands_ || !byHandFamily_ || !form_)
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
    const bool atMatch = match_.found && byHand_ == match_.W;
    painter.drawText(QRect(left.left(), kMargin, kSide, kTitleHeight), Qt::AlignCenter,
                     atMatch ? QStringLiteral("The match") : QStringLiteral("By hand"));
    painter.drawText(QRect(right.left(), kMargin, kSide, kTitleHeight), Qt::AlignCenter,
                     QStringLiteral("The photograph"));
    painter.drawImage(left, bandImage(byHandFamily_->picture(byHand_), kSide, 1));
    painter.drawImage(right, photo::discPicture(photograph_, *disc_, *bands_, kSide, 1));
    // The rims, where a bright band would meet the white page unseen.
    painter.setPen(QPen(Qt::gray, 1));
    for (const QRect& picture : {left, right})
        painter.drawEllipse(QRectF(picture).adjusted(0.5, 0.5, -0.5, -0.5));
    for (const QRect& picture : {left, right})
        drawMarks(painter, picture, marks_);

    const core::Estimate& estimate = form_->estimate();
    const core::EssentialData& essential = outcome_.essential;
    QStringList readings;
    for (std::size_t i = 0; i < outcome_.readings.cells.size() && i < estimate.form.cells.size();
         ++i)
        readings << QStringLiteral("%1 %2").arg(text(estimate.form.cells[i].meaning),
                                                number(outcome_.readings.cells[i]));
    for (std::size_t i = 0;
         i < outcome_.readings.choices.size() && i < estimate.form.choices.size(); ++i)
        readings << choiceCaption(estimate.form.choices[i], outcome_.readings.choices[i]);
    if (isEstimate(estimate, core::kIsolatedDefect) && linePairs_ > 0.0)
        readings << QStringLiteral("%1 line pairs across the mirror").arg(floatToStr(linePairs_));
    QStringList lines{
        text(estimate.name),
        QStringLiteral("Wavelength %1 microns, grating %2 mm a line pair, F-number %3, grating %4")
            .arg(number(essential.Wavelength * 1000.0), number(essential.g), number(essential.FNO),
                 essential.IsInside ? QStringLiteral("inside") : QStringLiteral("outside")),
        QStringLiteral("Readings: ") + readings.join(QStringLiteral("; ")),
        QStringLiteral("Estimate: ") + waveError(outcome_.shown),
        match_.found ? QStringLiteral("Matched: ") + waveError({match_.W, match_.W / 2.0})
                     : QStringLiteral("No match: ") + QString::fromStdString(match_.why)};
    if (!atMatch)
        lines << QStringLiteral("Drawn by hand: wavefront %1").arg(number(byHand_));
    lines << QStringLiteral("Photograph %1: disc %2 pixels across, turned %3°")
                 .arg(photoName_, QString::number(std::lround(2 * disc_->radius)),
                      QString::number(std::lround(photo::turnFor(*bands_))));
    font.setBold(false);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(kMargin, kTextTop, kComparisonSize.width() - 2 * kMargin,
                           kComparisonSize.height() - kTextTop - kMargin),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lines.join('\n'));
    return image;
}

void TKestrovaCheckForm::saveComparison() {
    const QImage image = comparison();
    if (image.isNull())
        return;
    if (!photoDialogs().save)
        return;
    QString path = photoDialogs().save(this, QStringLiteral("comparison.png"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    QImageWriter writer(path, "png");
    if (!writer.write(image)) {
        say(QStringLiteral("%1 cannot be written: %2.")
                .arg(QFileInfo(path).fileName(), writer.errorString()));
        return;
    }
    say(QStringLiteral("The comparison is saved as %1.").arg(QFileInfo(path).fileName()));
}

void TKestrovaCheckForm::forgetPhotograph() {
    opening_ = false;
    photograph_ = QImage();
    photoName_.clear();
    disc_.reset();
    bands_.reset();
    clicks_.clear();
    marking_ = Marking::None;
    if (!findChild<PhotoView*>(QStringLiteral("PhotoPicture")))
        return; // never shown
    {
        const QSignalBlocker quiet(AdjustButton.get());
        AdjustButton->setChecked(false);
    }
    PhotoPicture->clear();
    showPhotograph();
}

void TKestrovaCheckForm::hideEvent(QHideEvent* event) {
    // Closed, not only minimised: nothing of the photograph is kept.
    if (!event->spontaneous())
        forgetPhotograph();
    FormWindow::hideEvent(event);
}

void TKestrovaCheckForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TKestrovaCheckForm::dropEvent(QDropEvent* event) {
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openPhotograph(path);
}

void TKestrovaCheckForm::setReach() {
    // The slider reaches well past the errors shown, either way.
    const double reach =
        std::min(kFurthest,
                 std::max(kLeastReach, kReach * std::max(std::abs(outcome_.W),
                                                         match_.found ? std::abs(match_.W) : 0.0)));
    const int ticks = int(std::ceil(reach / tick_));
    const QSignalBlocker quiet(Slider.get());
    Slider->setRange(-ticks, ticks);
    Slider->setSingleStep(std::max(1, int(std::lround(ticks * kArrowShare))));
    Slider->setPageStep(10 * Slider->singleStep());
}

double TKestrovaCheckForm::errorAt(int ticks) const {
    return ticks * tick_;
}

int TKestrovaCheckForm::ticksFor(double W) const {
    return int(std::lround(W / tick_));
}

void TKestrovaCheckForm::drawByHand(double W) {
    byHand_ = W;
    {
        const QSignalBlocker quiet(Slider.get());
        Slider->setValue(ticksFor(W));
    }
    Entry->setText(number(W));
    if (!byHandFamily_) {
        MatchPicture->clear();
        return;
    }
    MatchPicture->setPicture(byHandFamily_->picture(W), marks_);
    // The photograph's line keeps what it last said: a file refused, or a comparison saved,
    // stays said while the error is moved or the match comes in.
    showPhotographControls();
    const bool atMatch = match_.found && W == match_.W;
    MatchTitle->setText(atMatch ? QStringLiteral("The match") : QStringLiteral("By hand"));
    MatchPicture->setAccessibleDescription(
        (atMatch ? QStringLiteral("The bands of the matched error, %1 waves of wavefront. %2")
                 : QStringLiteral("The bands of the error set by hand, %1 waves of wavefront. %2"))
            .arg(number(W), marksInWords(form_->estimate())));
}

void TKestrovaCheckForm::sliderMoved(int ticks) {
    drawByHand(errorAt(ticks));
}

void TKestrovaCheckForm::linePairsDone() {
    const QString typed = LinePairs->text().trimmed();
    const double counted = typed.isEmpty() ? 0.0 : strToFloat(typed);
    if (!typed.isEmpty() && !(counted >= 1.0 && counted <= kMostLinePairs))
        throw core::PlatformError(QStringLiteral("Enter the line pairs seen across the mirror as "
                                                 "a number from 1 to %1, or leave the box blank")
                                      .arg(kMostLinePairs)
                                      .toStdString());
    LinePairs->setText(counted > 0.0 ? floatToStr(counted) : QString());
    if (counted == linePairs_)
        return;
    linePairs_ = counted;
    if (form_)
        check(*form_); // drawn and searched again with them
}

void TKestrovaCheckForm::entryDone() {
    if (!byHandFamily_ || Entry->text() == number(byHand_))
        return;
    const double W = std::clamp(strToFloat(Entry->text()), -kFurthest, kFurthest);
    const int ticks = ticksFor(W);
    if (std::abs(ticks) > Slider->maximum()) {
        const QSignalBlocker quiet(Slider.get());
        Slider->setRange(-std::abs(ticks), std::abs(ticks));
    }
    drawByHand(W);
}

} // namespace estimate
