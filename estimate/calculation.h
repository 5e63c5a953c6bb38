#pragma once

#include "estimate/pipeline.h"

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

// Shows the warning screen with the message; the calling check then stops.
void ShowWarning(const QString& Message);

bool IsBlankEntry(const QString& text);

// True when any cell of the grid is blank.
bool AnyBlankEntry(const platform::EntryGrid* grid);

// A cell's text as a number; throws PlatformError for a text that is none.
double CellValue(const platform::EntryGrid* grid, int row);

// Warns and answers true when a cell of the main menu is blank or no grid
// position is chosen.
bool EssentialDataMissing();

// Converts the main menu's entries; the wavelength from microns to millimetres.
EssentialData ReadEssentialData();

// What an estimate screen supplies to the sequence. The checks warn
// themselves and answer true when the calculation must stop.
struct EstimateSteps {
    std::function<bool()> dataMissing;
    std::function<void()> readData;
    std::function<bool()> impossible;
    std::function<double()> waveError; // wavefront error in waves
    QLabel* resultLabel = nullptr;
};

// Runs the sequence. `essential` receives the captured essential data before
// the screen's own steps run, so they can use it.
void RunCalculation(EssentialData& essential, const EstimateSteps& steps);

} // namespace estimate
