#pragma once

#include "core/real.h"

// The three wave-error estimates. Each answers the error of the wavefront in
// waves; a positive answer means a high reflective surface. Divisions by zero
// and overflows stop the calculation with a PlatformError.
namespace core {

// A turned edge, from the shape of the turn (power law K = 2, 3 or 4), its
// direction, the good fraction p1 = r/R, the first band's deviation Ko at
// the edge and the reference band width sig as a fraction of the diameter.
double TurnedEdgeVisual(bool IsTurnedEdgeFringeInwards, bool IsInside, Real Wavelength, Real g,
                        Real sig, Real Ko, Real p1, Real K, Real FNO);

// Overall spherical aberration, from the band 0-1 span sig and the bending Ko
// of the first band as a fraction of that span.
double LSAVisual(bool IsTurnedEdgeInwards, bool IsInside, Real Wavelength, Real g, Real sig,
                 Real Ko, Real FNO);

// A small isolated hill or hollow, from its largest band displacement K and
// its extent SpanFraction as a fraction of the diameter.
double RonchiLocal(bool IsLocalWider, bool IsInside, Real Wavelength, Real g, Real SpanFraction,
                   Real K, Real FNO);

} // namespace core
