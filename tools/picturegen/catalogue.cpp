/*
 * Pairs each help picture's file name with its ground colour and drawing function, and turns such
 * an entry into a finished image. render() looks up the size by file name in the program's picture
 * table, makes a canvas of that size, lets the entry's function draw on it and takes the one-bit
 * result. fileAtScale() only builds a name; writing the file is left to the caller.
 */
#include "catalogue.h"

#include "pictures.h"

#include "core/pictures.h"

#include <stdexcept>
#include <string>

namespace picturegen {

const std::vector<PictureEntry>& catalogue() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new entry also needs its size in the program's picture table, or render() throws.
    static const std::vector<PictureEntry> pictures = {
        {"grating-position-band-patterns.png", false, drawGratingPositionPatterns},
        {"grating-spacing-periods.png", false, drawGratingSpacing},
        {"f-number-test-arrangements.png", false, drawTestArrangements},
        {"edge-shape-straight-curved-hooked.png", true, drawEdgeShapes},
        {"turned-edge-sphere-inside-outside.png", false, drawEdgeDirectionSphere},
        {"turned-edge-aspheric-barrel.png", false, drawEdgeDirectionAspheric},
        {"turned-edge-good-fraction-zones.png", false, drawGoodFraction},
        {"turned-edge-sphere-hook-x-y.png", false, drawEdgeHookSphere},
        {"turned-edge-aspheric-inside-outside.png", true, drawEdgeAsphericInsideOutside},
        {"turned-edge-sphere-band-width-d.png", false, drawBandWidthSphere},
        {"turned-edge-aspheric-band-width-d.png", true, drawBandWidthAspheric},
        {"spherical-aberration-converge-diverge.png", false, drawConvergeDiverge},
        {"spherical-aberration-centre-span.png", false, drawCentreSpan},
        {"spherical-aberration-bend-a-b.png", false, drawBendAmount},
        {"isolated-defect-wider-narrower.png", true, drawWiderNarrower},
        {"isolated-defect-max-deformation.png", false, drawMaxDeformation},
        {"isolated-defect-extent.png", false, drawDefectExtent},
        {"grating-inside-outside-eye.png", false, drawEyeInsideOutside},
        {"closed-bands-open-and-loops.png", false, drawClosedBands},
        {"raised-ridge-slope-analysis.png", false, drawRidgeSlope},
        {"five-surfaces-a-to-e.png", false, drawFiveSurfaces},
        {"two-spheres-section.png", false, drawTwoSpheresSection},
        {"rolled-edge-sections.png", false, drawRolledEdgeSections},
        {"turned-edge-removal-lines.png", false, drawEdgeRemovalLines},
        {"turned-edge-paraboloid-four-views.png", false, drawParaboloidEdgeFourViews},
        {"fringe-centres-wide-bands.png", false, drawFringeCentres},
        {"isolated-defect-photograph.png", true, drawDefectPhotograph},
    };
    return pictures;
}

QImage render(const PictureEntry& entry, int scale) {
    const core::Picture* size = core::findPicture(entry.file);
    if (!size)
        throw std::runtime_error(std::string("no size is known for ") + entry.file);
    // The table's size serves as picture units: 300 by 200 at scale 2 becomes 600 by 400 image
    // pixels, while the drawing function sees the same width and height at either scale.
    Canvas canvas(size->width, size->height, entry.blackGround, scale);
    entry.draw(canvas);
    return canvas.toMono();
}

QString fileAtScale(const char* file, int scale) {
    QString name = QString::fromLatin1(file);
    // The suffix goes in front of the last dot, so an earlier dot in the name would stay part of
    // the stem.
    if (scale != 1)
        name.insert(name.lastIndexOf(QLatin1Char('.')), QStringLiteral("@%1x").arg(scale));
    return name;
}

} // namespace picturegen
