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

QImage render(const PictureEntry& entry);

} // namespace picturegen
