#pragma once

#include "optics/ronchigram.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>

#include <functional>

// A photograph of a Ronchigram as a camera held to the grating might take it, made from the
// program's own model of the test: the traced disc of a mirror, placed off-centre in a larger
// frame and turned, lit unevenly, blurred and noisy. For tests and benchmarks, where its known
// disc and band direction are what the finders should give back.
namespace photo {

struct Scene {
    QSize frame{640, 480};
    QPointF centre{320, 240}; // the disc's, in the photograph's pixels
    double diameter = 300;    // pixels
    double bands = 90;        // their direction, in degrees as photo/bands.h counts them
    double linePairs = 4;     // of the test's sphere across the diameter
    double conic = 0;         // of the mirror: 0 a sphere, -1 a paraboloid (bowed bands)
    double focalRatio = 6;    // of the mirror, 200 mm across: focal length over diameter
    bool outside = false;     // the grating outside the centre of curvature, not inside
    // The tone of the band on the mirror's axis, as the grating's lines fall.
    optics::AxisBand axisBand = optics::AxisBand::Bright;
    double unevenness = 0;    // the share by which the light falls across the disc
    double blur = 0;          // the standard deviation of a Gaussian blur, in pixels
    double noise = 0;         // the standard deviation of the noise, a share of full brightness
    QColor light = Qt::white; // the light source's colour
    // A faint ring just outside the disc, as the glass's bevel catches the light: its brightness
    // (0 for none), from 1.5 pixels beyond the rim out to `bevelWidth` pixels further.
    double bevel = 0;
    double bevelWidth = 3;
    // Picks the noise: photographs of one scene with other seeds differ by their noise alone.
    unsigned seed = 1;
};

// The band pattern the scene shows, its bands along y before the scene turns them.
optics::Ronchigram ronchigramOf(const Scene& scene);

QImage photograph(const Scene& scene);

// The same camera's photograph of another picture of the mirror: `picture` gives its brightness
// (0 to 1 of full brightness, negative beyond the mirror) at a point of the disc's square, both
// coordinates from 0 to 1, the bands running along the second (down the picture) before the scene
// turns them. The scene's mirror, bands and line pairs are the picture's to draw.
QImage photograph(const Scene& scene, const std::function<double(double, double)>& picture);

// The levels the scene's photographs give bright and dark bands, as a share of full brightness.
inline constexpr double kBrightBand = 0.9;
inline constexpr double kDarkBand = 0.06;

// A PNG file of a small picture whose header says it is width × height: whole and sound, with
// far too few pixels for that size, as the header of a decompression bomb.
QByteArray pngClaiming(int width, int height);

// A camera's JPEG file of `image`: an Exif segment holding a thumbnail, a small JPEG of its own
// with its own scan and end-of-image markers, before the picture itself.
QByteArray cameraJpeg(const QImage& image);

// A GIF file of `image` in 256 greys, each pixel a code of its own, as Qt writes no GIF.
QByteArray gifOf(const QImage& image);

// A GIF file of 35 bytes whose one picture claims width × height pixels and holds one.
QByteArray gifClaiming(int width, int height);

// A PNG file of an all-black picture of width × height at 16 bits a channel with alpha, whole and
// sound, compressed to about one eightieth of a byte a pixel: a decompression bomb of 8 bytes a
// pixel once decoded.
QByteArray pngDeepBlack(int width, int height);

} // namespace photo
