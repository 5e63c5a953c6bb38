#pragma once

#include <memory>
#include <vector>

namespace optics {

// Partial derivatives of a height with respect to x and y on the mirror face.
struct Slope {
    double dx = 0.0;
    double dy = 0.0;
};

// Which mirror images of a surface's face leave it unchanged to the last bit: left and right
// (x to -x) and top and bottom (y to -y). A picture of such a surface need only be traced in part.
struct Mirrors {
    bool leftRight = false;
    bool topBottom = false;
};

// One departure from the ideal conic, in millimetres of surface height (positive is high).
class HeightError {
public:
    virtual ~HeightError() = default;
    // Where the error's height is even and its slope odd in x or y, computed so that the
    // signs alone change; none unless an error says so.
    virtual Mirrors mirrors() const { return {}; }
    virtual double height(double x, double y) const = 0;
    virtual Slope slope(double x, double y) const = 0;
    // Both at once, for the trace, which needs both at every point; the same values as the two
    // calls above.
    virtual void heightAndSlope(double x, double y, double& height, Slope& slope) const {
        height = this->height(x, y);
        slope = this->slope(x, y);
    }
};

// A concave conic mirror with its height errors. The vertex is at the origin and z points towards
// the tester; all lengths are in millimetres.
class Surface {
public:
    Surface(double diameter, double radiusOfCurvature, double conic = 0.0);

    double diameter() const { return diameter_; }
    double apertureRadius() const { return diameter_ / 2.0; }
    double radiusOfCurvature() const { return radius_; }
    double conic() const { return conic_; }
    bool contains(double x, double y) const;
    // The mirror images every height error keeps; the conic keeps both.
    Mirrors mirrors() const;

    // Adds a height error built by one of the functions below; returns *this for chaining.
    Surface& add(std::shared_ptr<const HeightError> error);

    double sag(double x, double y) const;
    Slope sagSlope(double x, double y) const;
    // sag() and sagSlope() in one pass over the errors, with the same values.
    void sagAndSlope(double x, double y, double& sag, Slope& slope) const;
    double error(double x, double y) const;
    Slope errorSlope(double x, double y) const;

private:
    double diameter_;
    double radius_;
    double conic_;
    std::vector<std::shared_ptr<const HeightError>> errors_;
};

// The height errors below take their positions and widths as fractions of the aperture radius
// `a`, and their heights in millimetres.

// The edge falls by `depth` at the rim, starting at `start`: w = -depth * ((r - r0) / (a -
// r0))^power. power 2 rolls off evenly (straight band ends), 3 and 4 ever more abruptly (curved,
// hooked).
std::shared_ptr<const HeightError> turnedEdge(double a, double start, double depth, double power);

// A deeper sphere polished into the centre out to `junction`, `depth` below the outer sphere at
// the vertex; the slope changes abruptly where the two meet.
std::shared_ptr<const HeightError> centralSphere(double a, double junction, double depth);

// A round raised zone (negative height: a trough) with a cos² section centred on `centre`,
// flat outside centre ± halfWidth. Its flanks are steepest at centre ± halfWidth / 2.
std::shared_ptr<const HeightError> raisedZone(double a, double centre, double halfWidth,
                                              double height);

// A Gaussian hill (positive height) or crater (negative) of 1/e radius `radius` centred at
// (x0, y0); a central hill or crater has x0 = y0 = 0.
std::shared_ptr<const HeightError> bump(double a, double x0, double y0, double radius,
                                        double height);

// An edge rolled off as a Gaussian in the distance from the rim: w = -depth exp(-((a - r) /
// (width a))²), the full depth at the rim, where the edge is flat, and a tenth of it 1.5 width a
// in from the rim; a negative depth turns the edge up.
std::shared_ptr<const HeightError> gaussianRollOff(double a, double width, double depth);

// A round hill (positive height) or hollow at the centre with a cos² section of full width
// `width`: w = height * cos²(pi r / width) out to r = width / 2, flat beyond.
std::shared_ptr<const HeightError> roundHill(double a, double width, double height);

// Overall spherical aberration: w = edgeHeight * (r / a)^4.
std::shared_ptr<const HeightError> sphericalAberration(double a, double edgeHeight);

// A round error in even powers from the fourth: w = sum of terms[i] * (r / a)^(4 + 2 i).
std::shared_ptr<const HeightError> evenPolynomial(double a, std::vector<double> terms);

} // namespace optics
