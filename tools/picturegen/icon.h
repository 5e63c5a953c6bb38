#pragma once

#include <QImage>
#include <QString>

#include <array>

// The program's icon: the Ronchigram of a fast paraboloid seen through a coarse grating just
// inside its centre of curvature, three dark bands bowed like barrels on a round mirror.
namespace picturegen {

// The square sizes, in pixels, that the icon is written at besides the vector drawing.
inline constexpr std::array<int, 8> kIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

// The icon as an SVG document: the bands as paths worked out from the band model.
QString iconSvg();

// The same paths filled, smoothed, on a transparent square of `size` pixels.
QImage iconImage(int size);

} // namespace picturegen
