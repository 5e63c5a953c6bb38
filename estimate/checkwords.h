#pragma once

#include "core/pipeline.h"

#include <QString>

#include <string_view>

namespace core {
struct Readings;
}

// How the check window writes its numbers and an estimate's readings.
namespace estimate {

struct EstimateInfo;

// A number as the result line writes it, with the locale's decimal separator: "-0.400".
QString number(double value);
// "wavefront -0.400, surface -0.200", as the result line has them, and as a screen reader says.
QString waveError(const core::WaveError& shown);
QString spokenWaveError(const core::WaveError& shown);
QString text(std::string_view view);
// The readings of a calculation as the estimate's screen names them: each cell's meaning and
// number, each choice's item, and the line pairs counted, where the kind takes them.
QString readingsInWords(const EstimateInfo& info, const core::Readings& readings, double linePairs);

} // namespace estimate
