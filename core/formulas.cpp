#include "core/formulas.h"

// The help book lists these three functions statement by statement; a test
// keeps that listing and this file in step.
namespace core {

double TurnedEdgeVisual(bool IsTurnedEdgeFringeInwards, bool IsInside, Real Wavelength, Real g,
                        Real sig, Real Ko, Real p1, Real K, Real FNO) {
    Real Wo;
    Wavelength = abs(Wavelength); // p1 keeps its sign: beyond 1 it reverses the result
    g = abs(g);
    sig = abs(sig);
    Ko = abs(Ko);
    K = abs(K);
    FNO = abs(FNO);
    if (IsTurnedEdgeFringeInwards)
        Ko = -Ko;
    Wo = Ko * g * (1 - p1) / (4 * K * FNO * sig * (1 + Ko));
    if (!IsInside)
        Wo = -Wo;
    return (Wo / Wavelength).value();
}

double LSAVisual(bool IsTurnedEdgeInwards, bool IsInside, Real Wavelength, Real g, Real sig,
                 Real Ko, Real FNO) {
    Real Wo;
    Wavelength = abs(Wavelength); // g keeps its sign here
    sig = abs(sig);
    Ko = abs(Ko);
    FNO = abs(FNO);
    if (IsTurnedEdgeInwards)
        Ko = -Ko;
    Wo = Ko * g / (16 * FNO * sig * (1 + Ko));
    if (!IsInside)
        Wo = -Wo;
    return (Wo / Wavelength).value();
}

double RonchiLocal(bool IsLocalWider, bool IsInside, Real Wavelength, Real g, Real SpanFraction,
                   Real K, Real FNO) {
    Real Wo;
    Wavelength = abs(Wavelength);
    K = abs(K);
    FNO = abs(FNO);
    g = abs(g);
    SpanFraction = abs(SpanFraction);
    if (IsLocalWider)
        K = -K;
    Wo = K * g * SpanFraction / (4 * FNO);
    if (!IsInside)
        Wo = -Wo;
    return (Wo / Wavelength).value();
}

} // namespace core
