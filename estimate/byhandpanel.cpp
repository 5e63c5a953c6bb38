#include "estimate/byhandpanel.h"

#include "core/errors.h"
#include "estimate/checkwords.h"
#include "platform/errorbox.h"
#include "platform/localenumbers.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>
#include <cmath>

using platform::floatToStr;
using platform::strToFloat;

namespace estimate {

namespace {

// The slider reaches this many times the larger of the rough and the matched error either
// way, and at least kLeastReach waves of wavefront. An error typed beyond the reach widens it, up
// to kFurthest waves either way: twice what a metre-wide paraboloid at f/2 shows against its
// sphere.
constexpr double kReach = 3.0;
constexpr double kLeastReach = 0.5;
constexpr double kFurthest = 1000.0;
// An arrow key moves the slider by this share of its reach, Page Up and Page Down ten times as far.
constexpr double kArrowShare = 1.0 / 200.0;

} // namespace

ByHandPanel::ByHandPanel(QWidget* window)
    : QObject(window),
      SliderLabel(new QLabel(QStringLiteral("By hand, waves of wavefront:"), window)),
      Slider(new QSlider(Qt::Horizontal, window)), Entry(new QLineEdit(window)),
      // An isolated defect's screen asks for no band count, yet where the bands fold into rings
      // over it the pictures hold only when drawn with the line pairs the tester saw.
      LinePairsLabel(new QLabel(QStringLiteral("Line pairs across the mirror:"), window)),
      LinePairs(new QLineEdit(window)) {
    Slider->setObjectName(QStringLiteral("Slider"));
    Slider->setAccessibleName(QStringLiteral("Error by hand in waves of wavefront"));
    Slider->setFocusPolicy(Qt::StrongFocus);
    Entry->setObjectName(QStringLiteral("Entry"));
    Entry->setAccessibleName(QStringLiteral("Error by hand, waves of wavefront"));
    Entry->setFixedWidth(Entry->fontMetrics().horizontalAdvance(QStringLiteral("-000.0000")) + 12);
    SliderLabel->setBuddy(Slider);
    LinePairsLabel->setObjectName(QStringLiteral("LinePairsLabel"));
    LinePairs->setObjectName(QStringLiteral("LinePairs"));
    LinePairs->setAccessibleName(
        QStringLiteral("Line pairs seen across the mirror; blank when not counted"));
    LinePairs->setFixedWidth(LinePairs->fontMetrics().horizontalAdvance(QStringLiteral("00.00")) +
                             12);
    LinePairsLabel->setBuddy(LinePairs);

    connect(Slider, &QSlider::valueChanged, this, [this](int ticks) {
        byHand_ = errorAt(ticks);
        Entry->setText(number(byHand_));
        emit errorChosen(byHand_);
    });
    connect(Entry, &QLineEdit::returnPressed, this,
            [this] { platform::runHandler([this] { entryDone(); }); });
    // Leaving the entry keeps a valid number and puts back the last one otherwise.
    connect(Entry, &QLineEdit::editingFinished, this, [this] {
        try {
            entryDone();
        } catch (const std::exception&) {
            Entry->setText(number(byHand_));
        }
    });
    connect(LinePairs, &QLineEdit::returnPressed, this,
            [this] { platform::runHandler([this] { linePairsDone(); }); });
    connect(LinePairs, &QLineEdit::editingFinished, this, [this] {
        try {
            linePairsDone();
        } catch (const std::exception&) {
            LinePairs->setText(linePairs_ > 0.0 ? floatToStr(linePairs_) : QString());
        }
    });
}

void ByHandPanel::setReach(double rough, double matched) {
    // The slider reaches well past the errors shown, either way.
    const double reach = std::min(
        kFurthest, std::max(kLeastReach, kReach * std::max(std::abs(rough), std::abs(matched))));
    const int ticks = int(std::ceil(reach / tick_));
    const QSignalBlocker quiet(Slider);
    Slider->setRange(-ticks, ticks);
    Slider->setSingleStep(std::max(1, int(std::lround(ticks * kArrowShare))));
    Slider->setPageStep(10 * Slider->singleStep());
}

void ByHandPanel::show(double W) {
    byHand_ = W;
    {
        const QSignalBlocker quiet(Slider);
        Slider->setValue(ticksFor(W));
    }
    Entry->setText(number(W));
}

void ByHandPanel::offerLinePairs(bool offered) {
    LinePairsLabel->setVisible(offered);
    LinePairs->setVisible(offered);
}

double ByHandPanel::errorAt(int ticks) const {
    return ticks * tick_;
}

int ByHandPanel::ticksFor(double W) const {
    // An estimate beyond what the slider can reach puts it at its end.
    return int(std::lround(std::clamp(W, -kFurthest, kFurthest) / tick_));
}

void ByHandPanel::entryDone() {
    if (Entry->text() == number(byHand_))
        return;
    const double W = strToFloat(Entry->text());
    if (!(std::abs(W) <= kFurthest))
        throw core::PlatformError(QStringLiteral("Enter an error by hand of at most %1 waves of "
                                                 "wavefront either way")
                                      .arg(kFurthest)
                                      .toStdString());
    const int ticks = ticksFor(W);
    if (std::abs(ticks) > Slider->maximum()) {
        const QSignalBlocker quiet(Slider);
        Slider->setRange(-std::abs(ticks), std::abs(ticks));
    }
    show(W);
    emit errorChosen(W);
}

void ByHandPanel::linePairsDone() {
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
    emit linePairsChanged();
}

} // namespace estimate
