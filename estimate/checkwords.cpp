/*
 * Turns the check window's numbers and readings into words, for both the labels and the saved
 * comparison. Every error and reading goes through number(), so one place sets the digits and the
 * decimal separator. readingsInWords() pairs the values with the estimate's own form by position,
 * so both must keep the same order.
 */
#include "estimate/checkwords.h"

#include "core/numbers.h"
#include "estimate/estimateinfo.h"
#include "platform/localenumbers.h"

#include <QStringList>

namespace estimate {

namespace {

// A reading's choice by the caption of the item it took.
QString choiceCaption(const core::Choice& choice, double value) {
    // The value is compared exactly, so it has to be the item's own value and not one computed
    // near it; a value that fits no item is written as a number.
    for (const core::Item& item : choice.items)
        if (item.value == value)
            return text(item.caption);
    return number(value);
}

} // namespace

QString number(double value) {
    return QString::fromStdString(
        core::formatFixed(value, 6, 3, platform::decimalSeparator().toStdString()));
}

QString waveError(const core::WaveError& shown) {
    return QStringLiteral("wavefront %1, surface %2")
        .arg(number(shown.Wavefront), number(shown.Surface));
}

QString spokenWaveError(const core::WaveError& shown) {
    return QStringLiteral("wavefront error %1 waves, surface error %2 waves")
        .arg(number(shown.Wavefront), number(shown.Surface));
}

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

QString readingsInWords(const EstimateInfo& info, const core::Readings& readings,
                        double linePairs) {
    const core::Form& form = info.estimate().form;
    QStringList words;
    // Stops at the shorter list, so a value without a cell in the form is left out.
    for (std::size_t i = 0; i < readings.cells.size() && i < form.cells.size(); ++i)
        words << QStringLiteral("%1 %2").arg(text(form.cells[i].meaning),
                                             number(readings.cells[i]));
    for (std::size_t i = 0; i < readings.choices.size() && i < form.choices.size(); ++i)
        words << choiceCaption(form.choices[i], readings.choices[i]);
    // A count of 0 means none was given, and nothing is said of it.
    if (info.kind.takesLinePairs() && linePairs > 0.0)
        words << QStringLiteral("%1 line pairs across the mirror")
                     .arg(platform::floatToStr(linePairs));
    return words.join(QStringLiteral("; "));
}

} // namespace estimate
