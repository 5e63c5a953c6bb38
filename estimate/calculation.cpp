#include "estimate/calculation.h"

#include "estimate/warningform.h"
#include "platform/entrygrid.h"
#include "platform/localenumbers.h"
#include "platform/radiogroup.h"
#include "shell/mainform.h"

#include <QLabel>

namespace estimate {

void ShowWarning(const QString& Message) {
    auto* warning = TRonchiWarningForm::instance();
    warning->Label3->setText(Message);
    warning->Label3->adjustSize();
    warning->showScreen();
}

bool IsBlankEntry(const QString& text) {
    return IsBlankEntry(text.toStdString());
}

bool AnyBlankEntry(const platform::EntryGrid* grid) {
    for (int row = 0; row < grid->rowCount(); ++row)
        if (IsBlankEntry(grid->text(row)))
            return true;
    return false;
}

double CellValue(const platform::EntryGrid* grid, int row) {
    return platform::strToFloat(grid->text(row));
}

bool EssentialDataMissing() {
    const auto* menu = TKestrovaMainForm::instance();
    const bool missing = AnyBlankEntry(menu->StringGrid1) || menu->RadioGroup1->itemIndex() == -1;
    if (missing)
        ShowWarning(QStringLiteral("           Missing Essential Data        "));
    return missing;
}

EssentialData ReadEssentialData() {
    const auto* menu = TKestrovaMainForm::instance();
    EssentialData data;
    data.Wavelength = CellValue(menu->StringGrid1, 0) / 1000;
    data.g = CellValue(menu->StringGrid1, 1);
    data.FNO = CellValue(menu->StringGrid1, 2);
    data.IsInside = menu->RadioGroup1->itemIndex() == 0;
    return data;
}

void RunCalculation(EssentialData& essential, const EstimateSteps& steps) {
    if (EssentialDataMissing())
        return;
    essential = ReadEssentialData();
    if (steps.dataMissing())
        return;
    steps.readData();
    if (steps.impossible())
        return;
    const WaveError error = SplitWaveError(steps.waveError());
    steps.resultLabel->setText(QString::fromStdString(FormatResultLine(
        error.Wavefront, error.Surface, platform::decimalSeparator().toStdString())));
    steps.resultLabel->adjustSize();
}

} // namespace estimate
