#pragma once

#include "canvas.h"

#include <vector>

namespace picturegen {

struct PictureEntry {
    const char* file;
    int width;
    int height;
    bool blackGround;
    void (*draw)(Canvas&);
};

// Every distinct picture of the help system, in the order of the contact sheet.
const std::vector<PictureEntry>& catalogue();

QImage render(const PictureEntry& entry);

} // namespace picturegen
