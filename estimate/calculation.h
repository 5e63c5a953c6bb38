#pragma once

#include "core/pipeline.h"

#include <QString>

#include <functional>

class QLabel;

namespace platform {
class EntryGrid;
}

// The one calculation sequence behind every CALCULATE button: check and
// capture the essential data, check and capture the screen's readings,
// refuse an impossible situation, compute, truncate and show.
namespace estimate {

// The essential entries as the screen that holds them offers them: the text
// of a cell (0 wavelength in microns, 1 grating spacing in mm, 2 F-number)
// and the chosen grating position (-1 none, 0 inside, 1 outside).
class EssentialEntries {
public:
    virtual QString essentialCell(int row) const = 0;
    virtual int gratingPosition() const = 0;

protected:
    ~EssentialEntries() = default;
};

// Where every calculation reads the essential entries from, afresh each time.
void setEssentialEntries(const EssentialEntries* entries);

// Shows the warning screen with the message; the calling check then stops.
void ShowWarning(const QString& Message);

bool IsBlankEntry(const QString& text);

// True when any cell of the grid is blank.
bool anyBlankEntry(const platform::EntryGrid* grid);

// A cell's text as a number; throws PlatformError for a text that is none.
double cellValue(const platform::EntryGrid* grid, int row);

// Warns and answers true when an essential cell is blank or no grid
// position is chosen.
bool EssentialDataMissing();

// Converts the essential entries; the wavelength from microns to millimetres.
EssentialData ReadEssentialData();

// What an estimate screen supplies to the sequence. The checks warn
// themselves and answer true when the calculation must stop.
struct EstimateSteps {
    std::function<bool()> dataMissing;
    std::function<void()> readData;
    std::function<bool()> impossible;
    // The wavefront error in waves, from the essential data just captured.
    std::function<double(const EssentialData&)> waveError;
    QLabel* resultLabel = nullptr;
};

void runCalculation(const EstimateSteps& steps);

} // namespace estimate
