#include "estimate/checkform.h"

#include "estimate/comparison.h"
#include "estimate/estimateinfo.h"
#include "estimate/panelparts.h"
#include "help/checkhelp.h"
#include "platform/controls.h"
#include "platform/errorbox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QWindow>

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

} // namespace

TKestrovaCheckForm::TKestrovaCheckForm() : FormWindow(kCheck) {}

TKestrovaCheckForm::~TKestrovaCheckForm() {
    // The widgets outlive the window's own part for a moment, and an entry, losing the focus as
    // they go, would still report to its panel. Only that: their other connections (a screen
    // reader's, to forget them as they go) stay.
    for (QLineEdit* entry : findChildren<QLineEdit*>())
        for (const QObject* panel :
             {static_cast<QObject*>(byHand_), static_cast<QObject*>(matches_),
              static_cast<QObject*>(photograph_)})
            if (panel)
                entry->disconnect(panel);
}

MatchPanel& TKestrovaCheckForm::matches() {
    buildControls();
    return *matches_;
}

ByHandPanel& TKestrovaCheckForm::byHand() {
    buildControls();
    return *byHand_;
}

PhotoPanel& TKestrovaCheckForm::photograph() {
    buildControls();
    return *photograph_;
}

void TKestrovaCheckForm::controlsBuilt() {
    setMinimumSize(420, 380);
    matches_ = new MatchPanel(this);
    photograph_ = new PhotoPanel(this, matches_->MatchPicture);
    byHand_ = new ByHandPanel(this);
    setAcceptDrops(true);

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

    // The pictures side by side with their titles above and their words below; the panels'
    // rows of controls under them.
    const MatchPanel& m = *matches_;
    const PhotoPanel& p = *photograph_;
    const ByHandPanel& b = *byHand_;
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(16);
    grid->addWidget(m.EstimateTitle, 0, 0);
    grid->addWidget(m.MatchTitle, 0, 1);
    grid->addWidget(p.PhotoTitle, 0, 2);
    grid->addWidget(m.EstimatePicture, 1, 0);
    grid->addWidget(m.MatchPicture, 1, 1);
    grid->addWidget(p.PhotoPicture, 1, 2);
    grid->addWidget(m.RoughLabel, 2, 0);
    grid->addWidget(m.MatchedLabel, 2, 1);
    grid->addWidget(p.PhotoLabel, 2, 2);
    grid->addWidget(m.ErrorLabel, 3, 0, 1, 2);
    grid->setRowStretch(1, 1);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    auto* byHand = new QHBoxLayout;
    byHand->addWidget(b.LinePairsLabel);
    byHand->addWidget(b.LinePairs);
    byHand->addSpacing(16);
    byHand->addWidget(b.SliderLabel);
    byHand->addWidget(b.Slider, 1);
    byHand->addWidget(b.Entry);
    grid->addLayout(byHand, 4, 0, 1, 3);
    auto* photograph = new QHBoxLayout;
    photograph->addWidget(p.OpenButton);
    photograph->addWidget(p.AdjustButton);
    photograph->addWidget(p.BlendLabel);
    photograph->addWidget(p.BlendSlider, 1);
    photograph->addWidget(p.SaveButton);
    photograph->addWidget(p.MeasureButton);
    grid->addLayout(photograph, 5, 0, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(limits, 1);
    bottom->addWidget(help);
    grid->addLayout(bottom, 6, 0, 1, 3);

    // No smaller than the three pictures and the row of the photograph's controls need.
    setMinimumSize(minimumSize().expandedTo(grid->minimumSize()));

    setTabOrder(b.Slider, b.Entry);
    setTabOrder(b.Entry, b.LinePairs);
    setTabOrder(b.LinePairs, p.OpenButton);
    setTabOrder(p.OpenButton, p.AdjustButton);
    setTabOrder(p.AdjustButton, p.BlendSlider);
    setTabOrder(p.BlendSlider, p.SaveButton);
    setTabOrder(p.SaveButton, p.MeasureButton);
    setTabOrder(p.MeasureButton, help);

    connect(matches_, &MatchPanel::matchFound, this, &TKestrovaCheckForm::matchFound);
    connect(byHand_, &ByHandPanel::errorChosen, this, &TKestrovaCheckForm::drawByHand);
    connect(byHand_, &ByHandPanel::linePairsChanged, this, [this] {
        if (info_)
            check(*info_, outcome_, nullptr); // drawn and searched again with them
    });
    connect(photograph_, &PhotoPanel::saveAsked, this, &TKestrovaCheckForm::saveComparison);
    connect(photograph_, &PhotoPanel::measureAsked, this, &TKestrovaCheckForm::measureAsked);
    // The traced pictures take the photograph's tone on the axis, so that laid one over the other
    // they do not look like each other's negative.
    connect(photograph_, &PhotoPanel::axisBandChanged, matches_, &MatchPanel::setAxisBand);
}

void TKestrovaCheckForm::check(const EstimateInfo& info, const core::Outcome& outcome,
                               QWidget* opener) {
    if (outcome.kind != core::Outcome::Kind::Result)
        return;
    buildControls();
    info_ = &info;
    outcome_ = outcome;
    byHand_->offerLinePairs(info.kind.takesLinePairs());
    matches_->show(info, outcome_, byHand_->linePairs());
    byHand_->setReach(outcome_.W, 0.0);
    byHand_->show(outcome_.W);
    photograph_->setTraced(true);

    // Above the stay-on-top screen that opened it: stay-on-top itself, shown last.
    if (!showAbove(opener))
        byHand_->Slider->setFocus(Qt::OtherFocusReason);
}

void TKestrovaCheckForm::matchFound() {
    const optics::Match& match = matches_->match();
    byHand_->setReach(outcome_.W, match.found ? match.W : 0.0);
    const double W = match.found ? match.W : outcome_.W;
    byHand_->show(W);
    drawByHand(W);
}

void TKestrovaCheckForm::drawByHand(double W) {
    matches_->draw(W);
    // The photograph's line keeps what it last said: a file refused, or a comparison saved,
    // stays said while the error is moved or the match comes in.
    photograph_->setTraced(matches_->family().has_value());
}

void TKestrovaCheckForm::openPhotograph(const QString& path) {
    photograph().open(path);
}

QImage TKestrovaCheckForm::comparison() {
    if (!info_ || !matches_->family())
        return {};
    return drawComparison({.info = *info_,
                           .outcome = outcome_,
                           .match = matches_->match(),
                           .family = *matches_->family(),
                           .marks = matches_->marks(),
                           .byHand = byHand_->byHand(),
                           .linePairs = byHand_->linePairs(),
                           .photograph = photograph_->workflow()});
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
        photograph_->say(QStringLiteral("%1 cannot be written: %2.")
                             .arg(QFileInfo(path).fileName(), writer.errorString()));
        return;
    }
    photograph_->say(
        QStringLiteral("The comparison is saved as %1.").arg(QFileInfo(path).fileName()));
}

void TKestrovaCheckForm::hideEvent(QHideEvent* event) {
    // Closed, not only minimised: nothing of the photograph is kept.
    if (!event->spontaneous() && photograph_)
        photograph_->forget();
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

} // namespace estimate
