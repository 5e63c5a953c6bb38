#pragma once

#include "core/estimates.h"
#include "estimate/estimateinfo.h"
#include "platform/controls.h"
#include "platform/formwindow.h"

#include <QList>
#include <QString>

class QLabel;

namespace platform {
class EntryGrid;
class RadioGroup;
} // namespace platform

// The screens' side of every CALCULATE button: the texts of the cells and the
// chosen items go to the core's calculation sequence, and its outcome comes
// back as a result line, the warning screen or the error box.
namespace estimate {

// The essential entries as the screen that holds them offers them: the texts
// of its cells (wavelength in microns, grating spacing in mm, F-number) and
// its grating position, read afresh at each calculation.
class EssentialEntries {
public:
    virtual core::Entries essentialEntries() const = 0;

protected:
    ~EssentialEntries() = default;
};

// What a screen's cells hold, the text being typed included, and the item
// each of its groups has chosen.
core::Entries entriesOf(const platform::EntryGrid* cells,
                        const QList<const platform::RadioGroup*>& choices);

// Shows the warning screen with the message.
void ShowWarning(const QString& Message);

// The row of an estimate screen's CHECK button, which opens the check window
// for the screen's last result; it is disabled until a result is shown.
platform::ControlData checkButton(const QRect& rect, int tab);

// An estimate screen: the estimate it is the screen of, whose rows it builds
// and whose rules its CALCULATE button runs, and the screen it reads the
// essential data from.
class EstimateForm : public platform::FormWindow {
    Q_OBJECT
public:
    EstimateForm(const EstimateInfo& info, const EssentialEntries& essential);

    const EstimateInfo& info() const { return info_; }
    const core::Estimate& estimate() const { return info_.estimate(); }

    // The readings and essential data of the last calculation that showed a
    // result; a refused one leaves them as they were.
    const core::Outcome& lastResult() const { return lastResult_; }

    platform::Control<platform::PushButton> CheckButton{this, "CheckButton"};

    // Opens the check window for the last result.
    void CheckButtonClick();

protected:
    // Runs the calculation on the cells and choices and shows its outcome;
    // a refusal changes nothing but the warning screen or the error box.
    void calculate(const platform::EntryGrid* cells,
                   const QList<const platform::RadioGroup*>& choices, QLabel* result);

    void controlsBuilt() override;

private:
    const EstimateInfo& info_;
    const EssentialEntries& essential_;
    core::Outcome lastResult_;
};

} // namespace estimate
