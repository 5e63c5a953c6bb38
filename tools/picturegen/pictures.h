#pragma once

#include "canvas.h"

// One function per picture; each draws on a canvas of the picture's own size.
namespace picturegen {

// Diagrams of the set-up and of surface sections.
void drawGratingPositionPatterns(Canvas& c);
void drawGratingSpacing(Canvas& c);
void drawTestArrangements(Canvas& c);
void drawEyeInsideOutside(Canvas& c);
void drawTwoSpheresSection(Canvas& c);
void drawRolledEdgeSections(Canvas& c);
void drawEdgeRemovalLines(Canvas& c);

// Turned edges.
void drawEdgeShapes(Canvas& c);
void drawEdgeDirectionSphere(Canvas& c);
void drawEdgeDirectionAspheric(Canvas& c);
void drawGoodFraction(Canvas& c);
void drawEdgeHookSphere(Canvas& c);
void drawEdgeAsphericInsideOutside(Canvas& c);
void drawBandWidthSphere(Canvas& c);
void drawBandWidthAspheric(Canvas& c);
void drawParaboloidEdgeFourViews(Canvas& c);

// Spherical aberration and other whole-surface patterns.
void drawConvergeDiverge(Canvas& c);
void drawCentreSpan(Canvas& c);
void drawBendAmount(Canvas& c);
void drawClosedBands(Canvas& c);
void drawFiveSurfaces(Canvas& c);
void drawFringeCentres(Canvas& c);

// Local defects.
void drawWiderNarrower(Canvas& c);
void drawMaxDeformation(Canvas& c);
void drawDefectExtent(Canvas& c);
void drawDefectPhotograph(Canvas& c);
void drawRidgeSlope(Canvas& c);

} // namespace picturegen
