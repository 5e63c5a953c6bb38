#pragma once

#include <array>
#include <string_view>

// Which picture file each screen shows in which image control. Every file of help/pictures is
// compiled in under the resource prefix /pictures, e.g. ":/pictures/grating-spacing-periods.png".
namespace kestrova {

struct PictureUse {
    std::string_view screen;  // class of the screen that shows the picture
    std::string_view control; // its image control
    std::string_view file;    // file name inside help/pictures
};

inline constexpr std::array<PictureUse, 30> pictureTable{{
    // Essential-data help.
    {"TKestrovaPositionHelpForm", "Image1", "grating-position-band-patterns.png"},
    {"TKestrovaSpacingHelpForm", "Image1", "grating-spacing-periods.png"},
    {"TKestrovaFNOHelpForm", "Image1", "f-number-test-arrangements.png"},
    // Turned edge help.
    {"TKestrovaEdgeShapeForm", "Image1", "edge-shape-straight-curved-hooked.png"},
    {"TKestrovaEdgeDirectionHelpForm", "Image1", "turned-edge-sphere-inside-outside.png"},
    {"TKestrovaEdgeDirectionHelpForm", "Image2", "turned-edge-aspheric-barrel.png"},
    {"TKestrovaGoodFractionHelpForm", "Image1", "turned-edge-good-fraction-zones.png"},
    {"TRonchiEdgeTurnAmountHelpForm", "Image1", "turned-edge-sphere-hook-x-y.png"},
    {"TRonchiEdgeTurnAmountHelpForm", "Image2", "turned-edge-aspheric-inside-outside.png"},
    {"TRonchiReferenceBandWidthHelpForm", "Image1", "turned-edge-aspheric-band-width-d.png"},
    {"TRonchiReferenceBandWidthHelpForm", "Image2", "turned-edge-sphere-band-width-d.png"},
    // Spherical aberration and isolated defect help.
    {"TRonchiSAdirectionHelpForm", "Image1", "spherical-aberration-converge-diverge.png"},
    {"TRonchiCentreSpanHelpForm", "Image1", "spherical-aberration-centre-span.png"},
    {"TRonchiSABendAmountHelpForm", "Image1", "spherical-aberration-bend-a-b.png"},
    {"TRonchiIsolatedDefectShapeHelpForm", "Image1", "isolated-defect-wider-narrower.png"},
    {"TRonchiIsolatedMaxDeformationHelpForm", "Image1", "isolated-defect-max-deformation.png"},
    {"TRonchiIsolatedExtentHelpForm", "Image1", "isolated-defect-extent.png"},
    // Help book.
    {"TKestrovaHelpForm", "Image6", "grating-inside-outside-eye.png"},
    {"TKestrovaHelpForm", "Image7", "closed-bands-open-and-loops.png"},
    {"TKestrovaHelpForm", "Image1", "raised-ridge-slope-analysis.png"},
    {"TKestrovaHelpForm", "Image2", "five-surfaces-a-to-e.png"},
    {"TKestrovaHelpForm", "Image3", "two-spheres-section.png"},
    {"TKestrovaHelpForm", "Image4", "rolled-edge-sections.png"},
    {"TKestrovaHelpForm", "Image5", "turned-edge-removal-lines.png"},
    {"TKestrovaHelpForm", "Image8", "turned-edge-paraboloid-four-views.png"},
    {"TKestrovaHelpForm", "Image9", "fringe-centres-wide-bands.png"},
    // Information book; three of its pictures are shared with help screens.
    {"TKestrovaInformationForm", "Image1", "spherical-aberration-bend-a-b.png"},
    {"TKestrovaInformationForm", "Image2", "spherical-aberration-centre-span.png"},
    {"TKestrovaInformationForm", "Image3", "turned-edge-sphere-hook-x-y.png"},
    {"TKestrovaInformationForm", "Image4", "isolated-defect-photograph.png"},
}};

// The file shown by `control` on `screen`, or an empty view when it shows none.
constexpr std::string_view pictureFile(std::string_view screen, std::string_view control) {
    for (const PictureUse& use : pictureTable)
        if (use.screen == screen && use.control == control)
            return use.file;
    return {};
}

} // namespace kestrova
