/*
 * Holds a compile-time table of pictures and a lookup by file name. A caller passes a name to the
 * lookup, which walks the table from the top and hands back a pointer to the matching row, from
 * which size and spoken text are read. The table is constant and inline, so source files including
 * this header share one copy, and a returned pointer stays good for the whole run.
 */
#pragma once

#include <string_view>

// Every picture of the help system: its file inside help/pictures and its size
// in pixels. Screens and pages name a picture by its file; the picture
// generator draws each one at this size.
namespace core {

// An aggregate filled by position, so the order of the fields is part of the table's format:
// moving one means rewriting the rows. The views own no text; the rows below point them at string
// literals, which outlive any use.
struct Picture {
    // The lookup key, a bare name with extension and no directory.
    std::string_view file;
    // Width comes before height in a row; both are int, so a swapped pair would still compile.
    int width;
    int height;
    std::string_view alt; // what a screen reader says for it
};

// The array's length follows from its rows, so a new picture needs only a new row. File names must
// stay unique, because the lookup stops at the first match. Where a description spans two literals
// the compiler joins them as they stand, so the space before the closing quote keeps the words
// apart.
inline constexpr Picture pictureTable[] = {
    // Essential-data help.
    {"grating-position-band-patterns.png", 649, 138,
     "Light cone from the mirror converging to a point, with the band patterns seen at gratings "
     "inside and outside it"},
    {"grating-spacing-periods.png", 278, 157,
     "Grating bars with three brackets, each spanning one period"},
    {"f-number-test-arrangements.png", 433, 405,
     "Test arrangements showing the F-number of the test beam"},
    // Turned edge help.
    {"edge-shape-straight-curved-hooked.png", 704, 392,
     "Central band and neighbour with straight, curved and hooked edge turns, inside and outside"},
    {"turned-edge-sphere-inside-outside.png", 350, 175,
     "Sphere with a turned edge: bands converging at the edge, and bands diverging"},
    {"turned-edge-aspheric-barrel.png", 176, 170,
     "Aspheric mirror with a turned edge: barrel-shaped bands"},
    {"turned-edge-good-fraction-zones.png", 285, 346,
     "Ronchigram whose bands kink at the 0.8 zone, with the profile and the bars r and R"},
    {"turned-edge-sphere-hook-x-y.png", 226, 276,
     "Sphere with a turned edge: band spacing y and edge deviation x of band 1"},
    {"turned-edge-aspheric-inside-outside.png", 340, 166,
     "Aspheric surface with a turned edge, grating inside and outside"},
    {"turned-edge-sphere-band-width-d.png", 226, 276, "Sphere: band width y and diameter D"},
    {"turned-edge-aspheric-band-width-d.png", 219, 244,
     "Aspheric surface: band width y near the edge of the good zone and diameter D"},
    // Spherical aberration and isolated defect help.
    {"spherical-aberration-converge-diverge.png", 277, 129,
     "Bands converging at the edges on the left and diverging on the right"},
    {"spherical-aberration-centre-span.png", 222, 219,
     "Bowed bands with the span from band 0 to band 1 and the diameter"},
    {"spherical-aberration-bend-a-b.png", 226, 283,
     "Bowed bands with the bend a of band 1 and the span b"},
    {"isolated-defect-wider-narrower.png", 307, 143,
     "Bands widening around a crater on the left and narrowing around a hill on the right"},
    {"isolated-defect-max-deformation.png", 263, 338,
     "Bands bowing apart around a defect, with the band period b and the largest deviation a"},
    {"isolated-defect-extent.png", 230, 270,
     "Small defect in straight bands, with its extent a and the diameter d"},
    // Help book.
    {"grating-inside-outside-eye.png", 542, 65,
     "Eye behind a grating inside and outside the convergence point"},
    {"closed-bands-open-and-loops.png", 297, 145,
     "Open bands on the left, closed loops on the right"},
    {"raised-ridge-slope-analysis.png", 351, 419,
     "Ronchigram of a raised ridge with zone circles and the height and slope profiles"},
    {"five-surfaces-a-to-e.png", 482, 88,
     "Five Ronchigrams A to E: sphere, parabola, raised zone, two spheres, turned down edge"},
    {"two-spheres-section.png", 311, 99, "Section of a mirror with a deeper sphere in the centre"},
    {"rolled-edge-sections.png", 295, 126, "Sections of a surface with a rolled edge"},
    {"turned-edge-removal-lines.png", 360, 95,
     "Section of a turned down edge with the removal lines A and B"},
    {"turned-edge-paraboloid-four-views.png", 639, 156,
     "Four Ronchigrams of a paraboloid, with and without a turned edge, inside and outside"},
    {"fringe-centres-wide-bands.png", 418, 185,
     "Wide bands whose estimated centres differ from their true centres"},
    // Information book.
    {"isolated-defect-photograph.png", 222, 218,
     "Photograph of a Ronchigram with a small hollow at the upper left"},
};

// The picture drawn into `file`, or nullptr when no picture has that name.
constexpr const Picture* findPicture(std::string_view file) {
    // Iterates by reference so that the address returned is that of the table's own row; a copy
    // would die with the loop. For "grating-spacing-periods.png" the first row fails, the second
    // matches, and the result points at 278 by 157.
    for (const Picture& picture : pictureTable)
        if (picture.file == file)
            return &picture;
    // The comparison is exact and case-sensitive, so an empty name or one with a folder in front
    // ends here; test the result before dereferencing it.
    return nullptr;
}

} // namespace core
