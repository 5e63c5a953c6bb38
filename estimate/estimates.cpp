/*
 * Gathers the three estimates' rows into one static array, so the span handed out stays valid
 * between calls.
 */
#include "estimate/estimateinfo.h"
#include "estimate/isolatedform.h"
#include "estimate/saform.h"
#include "estimate/turnededgeform.h"

namespace estimate {

std::span<const EstimateInfo* const> estimates() {
    static const EstimateInfo* const list[] = {&kTurnedEdgeEstimate, &kSphericalAberrationEstimate,
                                               &kIsolatedDefectEstimate};
    return list;
}

} // namespace estimate
