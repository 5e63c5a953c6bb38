#pragma once

#include "canvas.h"

#include <vector>

namespace picturegen {

struct PictureSpec {
    const char* file;
    int width;
    int height;
    bool blackGround;
    void (*draw)(Canvas&);
};

// Every distinct picture of the help system, in the order of the contact sheet.
const std::vector<PictureSpec>& catalogue();

QImage render(const PictureSpec& spec);

} // namespace picturegen
