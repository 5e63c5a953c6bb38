#include "estimate/calculation.h"

#include "core/numbers.h"
#include "estimate/warningform.h"
#include "platform/entrygrid.h"
#include "platform/localenumbers.h"

#include <QLabel>

namespace estimate {

namespace {

const EssentialEntries* essentialEntries = nullptr;

} // namespace

void setEssentialEntries(const EssentialEntries* entries) {
    essentialEntries = entries;
}

void ShowWarning(const QString& Message) {
    auto* warning = TRonchiWarningForm::instance();
    warning->Label3->setText(Message);
    warning->Label3->adjustSize();
    warning->Label3->setAccessibleName(Message.simplified());
    warning->showScreen();
    warning->activateWindow(); // it covers the screen: the keyboard must reach its OK
}

bool IsBlankEntry(const QString& text) {
    return IsBlankEntry(text.toStdString());
}

bool anyBlankEntry(const platform::EntryGrid* grid) {
    for (int row = 0; row < grid->rowCount(); ++row)
        if (IsBlankEntry(grid->text(row)))
            return true;
    return false;
}

double cellValue(const platform::EntryGrid* grid, int row) {
    return platform::strToFloat(grid->text(row));
}

bool EssentialDataMissing() {
    const EssentialEntries& entries = *essentialEntries;
    bool missing = entries.gratingPosition() == -1;
    for (int row = 0; row < 3; ++row)
        missing = missing || IsBlankEntry(entries.essentialCell(row));
    if (missing)
        ShowWarning(QStringLiteral("           Missing Essential Data        "));
    return missing;
}

EssentialData ReadEssentialData() {
    const EssentialEntries& entries = *essentialEntries;
    EssentialData data;
    data.Wavelength = platform::strToFloat(entries.essentialCell(0)) / 1000;
    data.g = platform::strToFloat(entries.essentialCell(1));
    data.FNO = platform::strToFloat(entries.essentialCell(2));
    data.IsInside = entries.gratingPosition() == 0;
    return data;
}

void runCalculation(const EstimateSteps& steps) {
    if (EssentialDataMissing())
        return;
    const EssentialData essential = ReadEssentialData();
    if (steps.dataMissing())
        return;
    steps.readData();
    if (steps.impossible())
        return;
    const WaveError error = splitWaveError(steps.waveError(essential));
    const std::string separator = platform::decimalSeparator().toStdString();
    steps.resultLabel->setText(
        QString::fromStdString(FormatResultLine(error.Wavefront, error.Surface, separator)));
    steps.resultLabel->adjustSize();
    // Read aloud, the two numbers are tied to what they are.
    const auto shown = [&](double value) {
        return QString::fromStdString(platform::formatFixed(value, 6, 3, separator));
    };
    steps.resultLabel->setAccessibleName(
        QStringLiteral("Wavefront error %1 waves, surface error %2 waves")
            .arg(shown(error.Wavefront), shown(error.Surface)));
}

} // namespace estimate
