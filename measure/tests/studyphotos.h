#pragma once

// Study photographs of mirrors whose surfaces are known: pictures of the test worked out with
// scalar diffraction (not the fit's geometric trace), through a camera that blurs, adds noise,
// lights the disc unevenly, turns it, sets it off the frame's centre on a background, keeps 8 bits
// and saves a JPEG.
#include "measure/study/photocase.h"
#include "optics/diffraction.h"
#include "optics/ronchigram.h"
#include "optics/surface.h"
#include "photo/scene.h"

#include <QImage>

#include <cmath>
#include <functional>
#include <memory>

namespace study {

// A mirror as made, and the test it is photographed in.
struct Case {
    core::MeasureSetup setup;
    double conic = -1.0;
    std::function<std::shared_ptr<const optics::HeightError>(double a)> error;
    double linePairs = 5.0;

    optics::Surface surface() const {
        optics::Surface s(setup.diameter, setup.radiusOfCurvature, conic);
        if (error)
            s.add(error(setup.diameter / 2.0));
        return s;
    }
    double offset() const {
        return optics::offsetForLinePairs(surface(), setup.gratingPeriod, linePairs, setup.inside);
    }
};

inline core::MeasureSetup setupOf(double diameter, double fRatio, double linesPerInch,
                                  bool inside) {
    core::MeasureSetup s;
    s.diameter = diameter;
    s.radiusOfCurvature = 2.0 * fRatio * diameter;
    s.gratingPeriod = 25.4 / linesPerInch;
    s.inside = inside;
    return s;
}

// A height error turned counter-clockwise by `angle` (radians) about the mirror's centre.
class Turned : public optics::HeightError {
public:
    Turned(std::shared_ptr<const optics::HeightError> error, double angle)
        : error_(std::move(error)), cos_(std::cos(angle)), sin_(std::sin(angle)) {}
    double height(double x, double y) const override {
        return error_->height(cos_ * x + sin_ * y, -sin_ * x + cos_ * y);
    }
    optics::Slope slope(double x, double y) const override {
        const optics::Slope s = error_->slope(cos_ * x + sin_ * y, -sin_ * x + cos_ * y);
        return {cos_ * s.dx - sin_ * s.dy, sin_ * s.dx + cos_ * s.dy};
    }

private:
    std::shared_ptr<const optics::HeightError> error_;
    double cos_, sin_;
};

// The camera's JPEG of the diffraction picture of `surface` at the grating's `offset`, opened
// again; its bands at `bands` degrees (photo/bands.h), the picture turned by 90 - bands degrees
// counter-clockwise in the photograph.
inline QImage photographOf(const core::MeasureSetup& setup, const optics::Surface& surface,
                           double offset, double bands = 72) {
    const double a = setup.diameter / 2.0;
    const optics::DiffractionRonchigram picture(
        surface, setup.gratingPeriod, offset,
        {.wavelength = setup.testWavelength, .samplesAcross = 320});
    const photo::Scene camera{.frame = {640, 520},
                              .centre = {330, 270},
                              .diameter = 420,
                              .bands = bands,
                              .unevenness = 0.25,
                              .blur = 1.2,
                              .noise = 0.02};
    return measure::study::cameraPhotograph(picture, a, camera, 90);
}

inline QImage photographOf(const Case& c) {
    return photographOf(c.setup, c.surface(), c.offset());
}

} // namespace study
