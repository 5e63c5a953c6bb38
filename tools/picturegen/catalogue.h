#pragma once

#include "canvas.h"

#include <vector>

namespace picturegen {

struct PictureEntry {
    const char* file; // its size comes from the program's picture table
    bool blackGround;
    void (*draw)(Canvas&);
};

// How to draw every picture of the help system, in the order of the contact sheet.
const std::vector<PictureEntry>& catalogue();

// Scale 2 draws the picture again at twice the resolution, for screens of twice the density.
QImage render(const PictureEntry& entry, int scale = 1);

// The file of a picture at a scale: name.png at 1, name@2x.png at 2 (the name Qt looks for).
QString fileAtScale(const char* file, int scale);

} // namespace picturegen
