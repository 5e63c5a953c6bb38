#include "estimate/estimatespec.h"
#include "estimate/isolatedform.h"
#include "estimate/saform.h"
#include "estimate/turnededgeform.h"

namespace estimate {

std::span<const EstimateSpec* const> estimates() {
    static const EstimateSpec* const list[] = {&kTurnedEdgeEstimate, &kSphericalAberrationEstimate,
                                               &kIsolatedDefectEstimate};
    return list;
}

} // namespace estimate
