#pragma once

#include <string_view>

// Every picture of the help system: its file inside help/pictures and its size
// in pixels. Screens and pages name a picture by its file; the picture
// generator draws each one at this size.
namespace pictures {

struct Picture {
    std::string_view file;
    int width;
    int height;
};

inline constexpr Picture table[] = {
    // Essential-data help.
    {"grating-position-band-patterns.png", 649, 138},
    {"grating-spacing-periods.png", 278, 157},
    {"f-number-test-arrangements.png", 433, 405},
    // Turned edge help.
    {"edge-shape-straight-curved-hooked.png", 704, 392},
    {"turned-edge-sphere-inside-outside.png", 350, 175},
    {"turned-edge-aspheric-barrel.png", 176, 170},
    {"turned-edge-good-fraction-zones.png", 285, 346},
    {"turned-edge-sphere-hook-x-y.png", 226, 276},
    {"turned-edge-aspheric-inside-outside.png", 340, 166},
    {"turned-edge-sphere-band-width-d.png", 226, 276},
    {"turned-edge-aspheric-band-width-d.png", 219, 244},
    // Spherical aberration and isolated defect help.
    {"spherical-aberration-converge-diverge.png", 277, 129},
    {"spherical-aberration-centre-span.png", 222, 219},
    {"spherical-aberration-bend-a-b.png", 226, 283},
    {"isolated-defect-wider-narrower.png", 307, 143},
    {"isolated-defect-max-deformation.png", 263, 338},
    {"isolated-defect-extent.png", 230, 270},
    // Help book.
    {"grating-inside-outside-eye.png", 542, 65},
    {"closed-bands-open-and-loops.png", 297, 145},
    {"raised-ridge-slope-analysis.png", 351, 419},
    {"five-surfaces-a-to-e.png", 482, 88},
    {"two-spheres-section.png", 311, 99},
    {"rolled-edge-sections.png", 295, 126},
    {"turned-edge-removal-lines.png", 360, 95},
    {"turned-edge-paraboloid-four-views.png", 639, 156},
    {"fringe-centres-wide-bands.png", 418, 185},
    // Information book.
    {"isolated-defect-photograph.png", 222, 218},
};

// The picture drawn into `file`, or nullptr when no picture has that name.
constexpr const Picture* find(std::string_view file) {
    for (const Picture& picture : table)
        if (picture.file == file)
            return &picture;
    return nullptr;
}

} // namespace pictures
