#include "catalogue.h"

#include "pictures.h"

namespace picturegen {

const std::vector<PictureEntry>& catalogue() {
    static const std::vector<PictureEntry> pictures = {
        {"grating-position-band-patterns.png", 649, 138, false, drawGratingPositionPatterns},
        {"grating-spacing-periods.png", 278, 157, false, drawGratingSpacing},
        {"f-number-test-arrangements.png", 433, 405, false, drawTestArrangements},
        {"edge-shape-straight-curved-hooked.png", 704, 392, true, drawEdgeShapes},
        {"turned-edge-sphere-inside-outside.png", 350, 175, false, drawEdgeDirectionSphere},
        {"turned-edge-aspheric-barrel.png", 176, 170, false, drawEdgeDirectionAspheric},
        {"turned-edge-good-fraction-zones.png", 285, 346, false, drawGoodFraction},
        {"turned-edge-sphere-hook-x-y.png", 226, 276, false, drawEdgeHookSphere},
        {"turned-edge-aspheric-inside-outside.png", 340, 166, true, drawEdgeAsphericInsideOutside},
        {"turned-edge-sphere-band-width-d.png", 226, 276, false, drawBandWidthSphere},
        {"turned-edge-aspheric-band-width-d.png", 219, 244, true, drawBandWidthAspheric},
        {"spherical-aberration-converge-diverge.png", 277, 129, false, drawConvergeDiverge},
        {"spherical-aberration-centre-span.png", 222, 219, false, drawCentreSpan},
        {"spherical-aberration-bend-a-b.png", 226, 283, false, drawBendAmount},
        {"isolated-defect-wider-narrower.png", 307, 143, true, drawWiderNarrower},
        {"isolated-defect-max-deformation.png", 263, 338, false, drawMaxDeformation},
        {"isolated-defect-extent.png", 230, 270, false, drawDefectExtent},
        {"grating-inside-outside-eye.png", 542, 65, false, drawEyeInsideOutside},
        {"closed-bands-open-and-loops.png", 297, 145, false, drawClosedBands},
        {"raised-ridge-slope-analysis.png", 351, 419, false, drawRidgeSlope},
        {"five-surfaces-a-to-e.png", 482, 88, false, drawFiveSurfaces},
        {"two-spheres-section.png", 311, 99, false, drawTwoSpheresSection},
        {"rolled-edge-sections.png", 295, 126, false, drawRolledEdgeSections},
        {"turned-edge-removal-lines.png", 360, 95, false, drawEdgeRemovalLines},
        {"turned-edge-paraboloid-four-views.png", 639, 156, false, drawParaboloidEdgeFourViews},
        {"fringe-centres-wide-bands.png", 418, 185, false, drawFringeCentres},
        {"isolated-defect-photograph.png", 222, 218, true, drawDefectPhotograph},
    };
    return pictures;
}

QImage render(const PictureEntry& entry, int scale) {
    Canvas canvas(entry.width, entry.height, entry.blackGround, scale);
    entry.draw(canvas);
    return canvas.toMono();
}

QString fileAtScale(const char* file, int scale) {
    QString name = QString::fromLatin1(file);
    if (scale != 1)
        name.insert(name.lastIndexOf(QLatin1Char('.')), QStringLiteral("@%1x").arg(scale));
    return name;
}

} // namespace picturegen
