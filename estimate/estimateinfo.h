#pragma once

#include "core/estimates.h"
#include "optics/kind.h"
#include "platform/screendata.h"

#include <QString>

#include <span>

namespace estimate {

class EssentialEntries;
class EstimateForm;

// Everything the program knows of one estimate, in one place: its rules (the core's Estimate,
// through its kind), the surface family it assumes (its kind), its screen, and the words the
// check window uses of it. Each estimate is one such row of estimates(); the screens, the check
// window and the tests take an estimate's traits from here and never tell estimates apart.
struct EstimateInfo {
    const optics::Kind& kind;
    // The screen's table, the control that calculates and the label the result line goes to.
    const platform::ScreenData& screen;
    const char* calculate;
    const char* result;
    // Makes the screen, which reads the essential data from `essential`.
    EstimateForm* (*make)(const EssentialEntries& essential);
    // The surface of the kind for the readings and the error W, in words, as a screen reader
    // says the traced picture: "a sphere whose edge turns down from 0.900 of the radius".
    QString (*surfaceInWords)(const core::Readings& readings, double W);
    // What the traced pictures mark, in words: "Marked: the defect's extent as a circle."
    const char* marksInWords;
    // What the wavefront error W of a result measures on the surface, shown under the numbers.
    const char* errorInWords;

    const core::Estimate& estimate() const { return kind.estimate(); }
};

// Every estimate, in the order the main menu offers them and the screens are made.
std::span<const EstimateInfo* const> estimates();

} // namespace estimate
