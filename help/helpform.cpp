/*
 * Turns a few arguments into the window traits and control rows that the help tables are written
 * with, adding the resource folder to each file name.
 */
#include "help/helpform.h"

#include "core/pictures.h"

using namespace platform;

namespace help {

FormTraits helpWindow(const char* caption, const QRect& bounds) {
    return {.caption = QString::fromLatin1(caption),
            .bounds = bounds,
            .colour = clBtnFace,
            .titleIcons = SystemMenu,
            .stayOnTop = true,
            .maximized = true,
            .escapeCloses = true};
}

ControlData picture(const char* name, const QRect& frame, const char* file) {
    const core::Picture* known = core::findPicture(file);
    // A file that is not in the picture table stops a debug build here. Where assertions are
    // compiled out, the row is still made, but with an empty spoken text.
    Q_ASSERT_X(known, file, "not in the picture table");
    return {.name = name,
            .kind = Kind::Picture,
            .rect = frame,
            .source = QStringLiteral(":/pictures/") + QString::fromLatin1(file),
            .speaks =
                known ? QString::fromUtf8(known->alt.data(), int(known->alt.size())) : QString()};
}

ControlData lines(const char* name, const QRect& rect, const char* file) {
    return {.name = name,
            .kind = Kind::List,
            .rect = rect,
            .tab = 0,
            .source = QStringLiteral(":/help/texts/") + QString::fromLatin1(file)};
}

} // namespace help
