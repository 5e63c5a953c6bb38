/*
 * Carries a photograph from its file to a comparison that can be laid over the traced picture.
 * open() runs load, disc, bands and axis searches in a row and touches no Workflow state; opened()
 * then copies the results in and, at the first one missing, sets marking_ so that click() collects
 * the points to replace it. A disc made from clicks leads straight into a band search, and
 * takeBands() receives a direction from either source. The axis tone depends on disc and
 * direction, so it is told after them.
 */
#include "photo/workflow.h"

#include "photo/axis.h"
#include "photo/bands.h"
#include "photo/picture.h"

#include <cmath>

namespace photo {

Opened open(const QString& path, const QString& name) {
    Opened opened{load(path), {}, {}};
    // Each search needs the value of the one before it, so the first failure leaves the later
    // results as they were initialised.
    if (opened.image) {
        opened.disc = findDisc(*opened.image.value, name);
        if (opened.disc)
            opened.bands = findBands(*opened.image.value, *opened.disc.value, name);
        if (opened.bands)
            opened.axisBand =
                findAxisBand(*opened.image.value, *opened.disc.value, *opened.bands.value);
    }
    return opened;
}

void Workflow::beginOpening(const QString& name) {
    opening_ = true;
    openingName_ = name;
}

QString Workflow::opened(const Opened& opened) {
    // Cleared before the result is looked at, so a failed load ends the opening too.
    opening_ = false;
    if (!opened.image)
        return opened.image.message; // the photograph shown, if any, stays as it was
    image_ = *opened.image.value;
    name_ = openingName_;
    // Everything measured on the previous photograph goes before the early returns below, which
    // would otherwise leave its disc or bands beside the new image.
    disc_.reset();
    bands_.reset();
    axisBand_.reset();
    clicks_.clear();
    marking_ = Marking::None;
    adjusting_ = false;
    if (!opened.disc) {
        marking_ = Marking::Rim;
        return opened.disc.message;
    }
    disc_ = opened.disc.value;
    if (!opened.bands) {
        marking_ = Marking::Band;
        return opened.bands.message;
    }
    bands_ = opened.bands.value;
    axisBand_ = opened.axisBand;
    return {};
}

// The clicks are dropped on failure too, so two new ones start the next attempt; a direction held
// earlier is not overwritten by a failed one.
QString Workflow::takeBands(const Result<double>& bands) {
    clicks_.clear();
    if (bands) {
        bands_ = bands.value;
        marking_ = Marking::None;
        tellAxisBand();
        return {};
    }
    // Without a direction found, two clicks along one band give it.
    marking_ = Marking::Band;
    return bands.message;
}

QString Workflow::click(QPointF at) {
    if (marking_ == Marking::None)
        return {};
    clicks_.push_back(at);
    if (marking_ == Marking::Rim && clicks_.size() == 3) {
        const Result<Circle> circle = circleThrough(clicks_[0], clicks_[1], clicks_[2]);
        // If no circle comes of the three points, marking_ is still Rim and the next click counts
        // as the first of three.
        clicks_.clear();
        if (!circle)
            return circle.message;
        disc_ = circle.value;
        if (bands_) {
            marking_ = Marking::None;
            tellAxisBand();
            return {};
        }
        return takeBands(findBands(image_, *disc_, name_));
    }
    if (marking_ == Marking::Band && clicks_.size() == 2)
        return takeBands(bandsThrough(clicks_[0], clicks_[1]));
    return {};
}

void Workflow::dragDisc(const Circle& disc) {
    // Told again once adjusting ends, not at every step of the drag.
    disc_ = disc;
}

void Workflow::adjust(bool on) {
    adjusting_ = on;
    // Adjusting starts with three clicks on the rim where no circle is known yet.
    if (on && !disc_)
        marking_ = Marking::Rim;
    // Only the axis tone follows a dragged disc; the bands' direction is kept, not searched for
    // again.
    if (!on)
        tellAxisBand();
}

void Workflow::tellAxisBand() {
    // ready() guards both dereferences; while it is false, any earlier tone is cleared.
    axisBand_ = ready() ? findAxisBand(image_, *disc_, *bands_) : std::nullopt;
}

// Assigning a fresh Workflow also ends an opening under way.
void Workflow::forget() {
    const int blend = blend_; // the tester's setting, not the photograph's
    *this = Workflow();
    blend_ = blend;
}

QString Workflow::words() const {
    if (!hasPhotograph())
        return QStringLiteral("no photograph");
    if (marking_ == Marking::Rim) {
        // After two clicks 3 - 2 leaves 1, worded "one more point"; before the first it reads "3
        // points".
        const int left = 3 - int(clicks_.size());
        return QStringLiteral("%1: click %2 on the rim of the mirror.")
            .arg(name_, left == 1 ? QStringLiteral("one more point")
                                  : QStringLiteral("%1 points").arg(left));
    }
    if (marking_ == Marking::Band)
        return QStringLiteral("%1: click %2 along one band.")
            .arg(name_,
                 clicks_.empty() ? QStringLiteral("two points") : QStringLiteral("one more point"));
    return QStringLiteral("%1: %2.").arg(name_, found());
}

QString Workflow::found() const {
    if (!ready())
        return {};
    // The radius is doubled before rounding: 205.8 gives 411.6, shown as 412.
    const QString disc = QStringLiteral("disc %1 pixels across, turned %2°")
                             .arg(QString::number(std::lround(2 * disc_->radius)),
                                  QString::number(std::lround(turnFor(*bands_))));
    // Tests the optional itself, because axisBand() would answer Bright for an unknown tone.
    if (!axisBand_)
        return disc;
    return disc + (*axisBand_ == optics::AxisBand::Dark
                       ? QStringLiteral(", dark band on the axis")
                       : QStringLiteral(", bright band on the axis"));
}

QString Workflow::description() const {
    if (!hasPhotograph())
        return QStringLiteral("No photograph is open. Open one, or drop its file on the window.");
    if (comparing())
        return QStringLiteral("The photograph %1: its disc turned so that the bands run as traced "
                              "and scaled to the traced picture, laid over the right-hand picture "
                              "at %2 percent.")
            .arg(name_)
            .arg(blend_);
    return QStringLiteral(
               "The whole photograph %1, with the rim of its disc marked where known. %2")
        .arg(name_, words());
}

} // namespace photo
