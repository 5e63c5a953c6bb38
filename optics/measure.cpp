#include "optics/measure.h"

#include "optics/ronchigram.h"
#include "optics/surface.h"

#include <Eigen/Dense>
#include <unsupported/Eigen/LevenbergMarquardt>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <numbers>

namespace optics {

namespace {

// The departure's terms: r⁴ to r¹⁶.
constexpr int kTerms = 7;
// The parameters before the terms: offset, phase, turn, centre x and y. The disc's scale is not
// among them: for a surface of revolution a larger disc reads as a steeper profile and a nearer
// grating, so only the photograph's rim tells it.
constexpr int kGeometry = 5;
// Fewer samples than this, or samples reaching less of the radius, fix no profile.
constexpr std::size_t kLeastSamples = 200;
constexpr double kLeastReach = 0.5;
// The disc is cut into this many sectors for the spread of fits leaving one out.
constexpr int kSectors = 12;
// A 90% interval: 1.645 standard deviations either way.
constexpr double kInterval = 1.6449;
// The profile is summarised over this many rings of equal width.
constexpr int kRings = 200;
// The zonal table's zones: the middles of this many zones of equal area.
constexpr int kZones = 5;

// The conic's sag at r, as the one surface model gives it.
double sagOf(double r, double radius, double conic) {
    return Surface(1.0, radius, conic).sag(r, 0.0);
}

// Where the photograph's disc and the grating stand: the fringe a point of the photograph shows
// for a mirror of a given surface.
class Placement {
public:
    Placement(const TestSetup& setup, double offset, double sign, double phase, double turn,
              double centreX, double centreY)
        : setup_(setup), offset_(offset), sign_(sign), phase_(phase), cos_(std::cos(turn)),
          sin_(std::sin(turn)), centreX_(centreX), centreY_(centreY) {}
    Placement(const TestSetup& setup, const SurfaceFit& fit)
        : Placement(setup, fit.offset, fit.sign, fit.phase, fit.turn, fit.centreX, fit.centreY) {}

    // At (x, y) in radii of the photograph's disc, as PhaseSample has them.
    double fringe(const Surface& surface, double x, double y) const {
        const double a = setup_.diameter / 2.0, dx = x - centreX_, dy = y - centreY_;
        const double source = setup_.source == core::Source::Moving ? offset_ : 0.0;
        return sign_ *
                   crossingExact(surface, source, offset_, a * (cos_ * dx - sin_ * dy),
                                 a * (sin_ * dx + cos_ * dy)) /
                   setup_.gratingPeriod +
               phase_;
    }

private:
    const TestSetup& setup_;
    double offset_, sign_, phase_, cos_, sin_, centreX_, centreY_;
};

// The model: the fringe each sample shows for the parameters p (see SurfaceFit::covariance).
class Model {
public:
    Model(const TestSetup& setup, const std::vector<PhaseSample>& samples, double sign)
        : setup_(setup), samples_(samples), sign_(sign) {}

    std::vector<double> termsOf(const Eigen::VectorXd& p) const {
        std::vector<double> terms(kTerms);
        for (int i = 0; i < kTerms; ++i)
            terms[i] = p[kGeometry + i] * setup_.testWavelength;
        return terms;
    }

    void fringes(const Eigen::VectorXd& p, Eigen::VectorXd& out) const {
        Surface surface(setup_.diameter, setup_.radiusOfCurvature);
        surface.add(evenPolynomial(setup_.diameter / 2.0, termsOf(p)));
        const Placement placement(setup_, p[0], sign_, p[1], p[2], p[3], p[4]);
        out.resize(Eigen::Index(samples_.size()));
        for (std::size_t i = 0; i < samples_.size(); ++i)
            out[Eigen::Index(i)] = placement.fringe(surface, samples_[i].x, samples_[i].y);
    }

    const std::vector<PhaseSample>& samples() const { return samples_; }

private:
    const TestSetup& setup_;
    const std::vector<PhaseSample>& samples_;
    double sign_;
};

// The residuals for Eigen's Levenberg-Marquardt, their Jacobian by central differences with a
// step fitted to each parameter's scale.
struct Residuals : Eigen::DenseFunctor<double> {
    Residuals(const Model& model, int values)
        : Eigen::DenseFunctor<double>(kGeometry + kTerms, values), model_(model) {}

    int operator()(const Eigen::VectorXd& p, Eigen::VectorXd& residual) const {
        model_.fringes(p, residual);
        for (Eigen::Index i = 0; i < residual.size(); ++i)
            residual[i] -= model_.samples()[std::size_t(i)].fringe;
        return 0;
    }

    int df(const Eigen::VectorXd& p, Eigen::MatrixXd& jacobian) const {
        static constexpr double kSteps[kGeometry] = {1e-3, 1e-3, 1e-5, 1e-5, 1e-5};
        jacobian.resize(values(), inputs());
        Eigen::VectorXd up, down;
        for (int j = 0; j < inputs(); ++j) {
            const double h = j < kGeometry ? kSteps[j] : 1e-3; // terms in waves
            Eigen::VectorXd q = p;
            q[j] = p[j] + h;
            model_.fringes(q, up);
            q[j] = p[j] - h;
            model_.fringes(q, down);
            jacobian.col(j) = (up - down) / (2.0 * h);
        }
        return 0;
    }

    const Model& model_;
};

// How far out the samples tell the profile: the largest radius at which some lie well off the
// line through the centre along the grating's lines, where the bands tell the slope across
// them. Along that line they tell almost nothing, so the rim they reach there is not measured.
double reachOf(const std::vector<PhaseSample>& samples, double cx, double cy) {
    double reach = 0.0;
    for (const PhaseSample& s : samples) {
        const double x = s.x - cx, y = s.y - cy, rho = std::hypot(x, y);
        if (std::abs(x) >= 0.5 * rho)
            reach = std::max(reach, rho);
    }
    return std::min(1.0, reach);
}

// A first guess from the first-order formula, linear in its unknowns: the fringe is
// phase + sign (-(k d / R) x - 2 R dw/dx) / p, k = 2 for a moving source and 1 for a fixed one,
// and dw/dx = sum of c_i (4 + 2 i) rho^(2 + 2 i) x / a² for the departure's terms.
std::optional<Eigen::VectorXd> firstGuess(const TestSetup& setup,
                                          const std::vector<PhaseSample>& samples, double& sign) {
    const double a = setup.diameter / 2.0, R = setup.radiusOfCurvature, p = setup.gratingPeriod;
    const double k = setup.source == core::Source::Moving ? 2.0 : 1.0;
    Eigen::MatrixXd design(Eigen::Index(samples.size()), 2 + kTerms);
    Eigen::VectorXd fringe(Eigen::Index(samples.size()));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double x = samples[i].x, q = x * x + samples[i].y * samples[i].y;
        const auto row = Eigen::Index(i);
        design(row, 0) = 1.0;
        design(row, 1) = x;
        double power = q;
        for (int t = 0; t < kTerms; ++t, power *= q)
            design(row, 2 + t) = power * x;
        fringe[row] = samples[i].fringe;
    }
    const Eigen::VectorXd b = design.colPivHouseholderQr().solve(fringe);
    if (!b.allFinite() || b[1] == 0.0)
        return std::nullopt;
    // The linear term is sign * (-k d / R) a / p: inside (d < 0) it has the sign's sign.
    const bool inside = setup.offset ? *setup.offset < 0.0 : setup.inside;
    sign = (b[1] > 0.0) == inside ? 1.0 : -1.0;
    Eigen::VectorXd guess = Eigen::VectorXd::Zero(kGeometry + kTerms);
    guess[0] = -sign * b[1] * R * p / (k * a);
    guess[1] = b[0];
    for (int t = 0; t < kTerms; ++t)
        guess[kGeometry + t] =
            -sign * b[2 + t] * p * a / (2.0 * R * (4.0 + 2.0 * t)) / setup.testWavelength;
    return guess;
}

SurfaceFit fitFrom(const Model& model, Eigen::VectorXd p, double sign) {
    Residuals residuals(model, int(model.samples().size()));
    Eigen::LevenbergMarquardt<Residuals> solver(residuals);
    solver.setMaxfev(60);
    solver.setXtol(1e-10);
    solver.setFtol(1e-12);
    solver.minimize(p);

    SurfaceFit fit;
    fit.terms = model.termsOf(p);
    fit.offset = p[0];
    fit.sign = sign;
    fit.phase = p[1];
    fit.turn = p[2];
    fit.centreX = p[3];
    fit.centreY = p[4];
    Eigen::VectorXd residual;
    residuals(p, residual);
    const double n = double(residual.size()), dof = std::max(1.0, n - double(p.size()));
    fit.residual = std::sqrt(residual.squaredNorm() / n);
    Eigen::MatrixXd jacobian;
    residuals.df(p, jacobian);
    const Eigen::MatrixXd normal = jacobian.transpose() * jacobian;
    fit.covariance =
        normal.completeOrthogonalDecomposition().pseudoInverse() * (residual.squaredNorm() / dof);
    fit.reach = reachOf(model.samples(), p[3], p[4]);
    return fit;
}

// The rms of the residuals' part alike over neighbouring samples (SurfaceFit::
// correlatedResidual): each sample's nearest neighbour found among those in the grid's cells
// about it.
double correlatedResidual(const Model& model, const Eigen::VectorXd& p) {
    const std::vector<PhaseSample>& samples = model.samples();
    Eigen::VectorXd fringe;
    model.fringes(p, fringe);
    const std::size_t n = samples.size();
    if (n < 2)
        return 0.0;
    // Cells about as wide as the samples lie apart, over the disc's square.
    const int cells = std::max(1, int(std::sqrt(double(n) / 4.0)));
    const auto cellOf = [&](double v) {
        return std::clamp(int((v + 1.0) / 2.0 * cells), 0, cells - 1);
    };
    std::vector<std::vector<std::size_t>> grid(std::size_t(cells) * std::size_t(cells));
    for (std::size_t i = 0; i < n; ++i)
        grid[std::size_t(cellOf(samples[i].y)) * std::size_t(cells) +
             std::size_t(cellOf(samples[i].x))]
            .push_back(i);
    double square = 0.0, difference = 0.0;
    int pairs = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double r = fringe[Eigen::Index(i)] - samples[i].fringe;
        square += r * r;
        const int cx = cellOf(samples[i].x), cy = cellOf(samples[i].y);
        double nearest = INFINITY;
        std::size_t other = i;
        for (int y = std::max(0, cy - 1); y <= std::min(cells - 1, cy + 1); ++y)
            for (int x = std::max(0, cx - 1); x <= std::min(cells - 1, cx + 1); ++x)
                for (std::size_t j : grid[std::size_t(y) * std::size_t(cells) + std::size_t(x)]) {
                    const double d =
                        std::hypot(samples[j].x - samples[i].x, samples[j].y - samples[i].y);
                    if (j != i && d < nearest) {
                        nearest = d;
                        other = j;
                    }
                }
        if (other == i)
            continue;
        const double ro = fringe[Eigen::Index(other)] - samples[other].fringe;
        difference += (r - ro) * (r - ro);
        ++pairs;
    }
    const double meanSquare = square / double(n);
    const double shared = pairs > 0 ? meanSquare - 0.5 * difference / pairs : meanSquare;
    return std::sqrt(std::max(0.0, shared));
}

// The parameters of a fit, in the covariance's order.
Eigen::VectorXd parametersOf(const SurfaceFit& fit, const TestSetup& setup) {
    Eigen::VectorXd p(kGeometry + kTerms);
    p << fit.offset, fit.phase, fit.turn, fit.centreX, fit.centreY, Eigen::VectorXd::Zero(kTerms);
    for (int i = 0; i < kTerms; ++i)
        p[kGeometry + i] = fit.terms[std::size_t(i)] / setup.testWavelength;
    return p;
}

// The annulus the numbers are taken over, as shares of the radius.
struct Annulus {
    double inner = 0.0, outer = 1.0;
};

// The middle of ring k of `rings` of equal width over the annulus.
double ringMiddle(const Annulus& annulus, int k, int rings) {
    return annulus.inner + (k + 0.5) * ((annulus.outer - annulus.inner) / rings);
}

// Least squares of `values` at the middles of as many rings, area-weighted, on the given
// functions of rho.
template <int N>
Eigen::Matrix<double, N, 1> ringFit(const Annulus& annulus, const std::vector<double>& values,
                                    const std::array<double (*)(double), N>& functions,
                                    std::vector<double>& left) {
    const int rings = int(values.size());
    Eigen::Matrix<double, N, N> normal = Eigen::Matrix<double, N, N>::Zero();
    Eigen::Matrix<double, N, 1> right = Eigen::Matrix<double, N, 1>::Zero();
    for (int k = 0; k < rings; ++k) {
        const double rho = ringMiddle(annulus, k, rings);
        Eigen::Matrix<double, N, 1> f;
        for (int j = 0; j < N; ++j)
            f[j] = functions[std::size_t(j)](rho);
        normal += rho * f * f.transpose();
        right += rho * f * values[std::size_t(k)];
    }
    const Eigen::Matrix<double, N, 1> c = normal.ldlt().solve(right);
    left.resize(values.size());
    for (int k = 0; k < rings; ++k) {
        const double rho = ringMiddle(annulus, k, rings);
        double v = values[std::size_t(k)];
        for (int j = 0; j < N; ++j)
            v -= c[j] * functions[std::size_t(j)](rho);
        left[std::size_t(k)] = v;
    }
    return c;
}

double one(double) {
    return 1.0;
}
double square(double rho) {
    return rho * rho;
}

// The numbers of one fit.
struct Numbers {
    double conic = 0.0, pv = 0.0, rms = 0.0;
    std::vector<Zone> zones;
};

// Where the reflected ray from the zone at r crosses the axis, beyond the vertex's centre of
// curvature: with the source moving with the knife, the normal's crossing; with the source fixed
// at the centre of curvature, where the ray from there comes back to the axis.
double zoneReading(double r, double z, double slope, double radius, bool moving) {
    if (r == 0.0 || slope == 0.0)
        return 0.0;
    const double normal = z + r / slope; // where the normal meets the axis
    if (moving)
        return normal - radius;
    // The ray from (0, R) to (r, z), reflected about the normal (-slope, 1), back to the axis.
    const double ix = r, iz = z - radius;
    const double nx = -slope, nz = 1.0;
    const double across = 2.0 * (ix * nx + iz * nz) / (nx * nx + nz * nz);
    const double vx = ix - across * nx, vz = iz - across * nz;
    return z + (-r / vx) * vz - radius;
}

// The wavefront error against the target at the middles of `rings` rings over the annulus, of a
// profile given as its departure from the vertex sphere at r = rho a: twice the surface's
// departure from the target, in waves of the reporting wavelength, with piston and the best
// focus removed.
std::vector<double> wavefrontErrorOf(const std::function<double(double)>& departure,
                                     const TestSetup& setup, const Annulus& annulus, int rings) {
    const double a = setup.diameter / 2.0, R = setup.radiusOfCurvature;
    std::vector<double> error(static_cast<std::size_t>(rings)), left;
    for (int k = 0; k < rings; ++k) {
        const double rho = ringMiddle(annulus, k, rings), r = rho * a;
        const double target = sagOf(r, R, setup.targetConic) - sagOf(r, R, 0.0);
        error[std::size_t(k)] = 2.0 * (departure(rho) - target) / setup.reportWavelength;
    }
    ringFit<2>(annulus, error, {one, square}, left);
    return left;
}

std::vector<double> wavefrontError(const SurfaceFit& fit, const TestSetup& setup,
                                   const Annulus& annulus, int rings) {
    return wavefrontErrorOf([&](double rho) { return fit.departure(rho); }, setup, annulus, rings);
}

ProfileNumbers numbersOfProfile(const TestSetup& setup, const std::function<double(double)>& of,
                                const Annulus& annulus) {
    const double a = setup.diameter / 2.0, R = setup.radiusOfCurvature;
    ProfileNumbers numbers;
    const std::vector<double> left = wavefrontErrorOf(of, setup, annulus, kRings);
    const auto [low, high] = std::minmax_element(left.begin(), left.end());
    numbers.pv = *high - *low;
    double sum = 0.0, area = 0.0;
    for (int k = 0; k < kRings; ++k) {
        const double rho = ringMiddle(annulus, k, kRings);
        sum += rho * left[std::size_t(k)] * left[std::size_t(k)];
        area += rho;
    }
    numbers.rms = std::sqrt(sum / area);

    // The conic whose departure from the sphere follows the profile's best, piston and focus free:
    // Gauss-Newton on the conic, the two linear terms solved with it.
    std::vector<double> departure(kRings);
    for (int k = 0; k < kRings; ++k)
        departure[std::size_t(k)] = of(ringMiddle(annulus, k, kRings));
    double K = setup.targetConic;
    for (int iteration = 0; iteration < 8; ++iteration) {
        const double h = 1e-4;
        Eigen::Matrix3d normal = Eigen::Matrix3d::Zero();
        Eigen::Vector3d right = Eigen::Vector3d::Zero();
        for (int k = 0; k < kRings; ++k) {
            const double rho = ringMiddle(annulus, k, kRings), r = rho * a;
            const double model = sagOf(r, R, K) - sagOf(r, R, 0.0);
            const double dK = (sagOf(r, R, K + h) - sagOf(r, R, K - h)) / (2.0 * h);
            const Eigen::Vector3d f(1.0, rho * rho, dK);
            normal += rho * f * f.transpose();
            right += rho * f * (departure[std::size_t(k)] - model);
        }
        const double step = normal.ldlt().solve(right)[2];
        K += step;
        if (std::abs(step) < 1e-9)
            break;
    }
    numbers.conic = K;
    return numbers;
}

Numbers numbersOf(const SurfaceFit& fit, const TestSetup& setup, const Annulus& annulus) {
    const double a = setup.diameter / 2.0, R = setup.radiusOfCurvature;
    Numbers numbers;
    const ProfileNumbers profile = numbersOfProfile(
        setup, [&](double rho) { return fit.departure(rho); }, annulus);
    numbers.conic = profile.conic;
    numbers.pv = profile.pv;
    numbers.rms = profile.rms;

    const bool moving = setup.source == core::Source::Moving;
    const Surface measured = fittedSurface(fit, setup);
    const Surface target = targetSurface(setup);
    for (int zone = 0; zone < kZones; ++zone) {
        // The middle, by area, of the zone between equal-area bounds.
        const double inner2 = annulus.inner * annulus.inner, outer2 = annulus.outer * annulus.outer;
        const double rho = std::sqrt(inner2 + (zone + 0.5) / kZones * (outer2 - inner2)),
                     r = rho * a;
        double z, targetZ;
        Slope slope, targetSlope;
        measured.sagAndSlope(r, 0.0, z, slope);
        target.sagAndSlope(r, 0.0, targetZ, targetSlope);
        numbers.zones.push_back(
            {r, zoneReading(r, z, slope.dx, R, moving),
             zoneReading(r, targetZ, targetSlope.dx, R, moving),
             zoneTolerance(r, setup.diameter, R, setup.reportWavelength, moving)});
    }
    // A tester's knife-edge readings are known but for where the scale's zero is, and a fitted
    // profile but for its focus, which the grating's distance takes up: the readings are given
    // from the zero that matches the target's best.
    double shift = 0.0;
    for (const Zone& zone : numbers.zones)
        shift += (zone.target - zone.measured) / kZones;
    for (Zone& zone : numbers.zones)
        zone.measured += shift;
    return numbers;
}

// The standard deviation of a number of the fit from its covariance, by its gradient.
template <typename Of>
double covarianceSigma(const SurfaceFit& fit, const TestSetup& setup, Of of) {
    const Eigen::VectorXd p = parametersOf(fit, setup);
    Eigen::VectorXd gradient(p.size());
    for (Eigen::Index j = kGeometry; j < p.size(); ++j) {
        SurfaceFit moved = fit;
        const double h = 1e-3;
        moved.terms[std::size_t(j - kGeometry)] += h * setup.testWavelength;
        const double up = of(moved);
        moved.terms[std::size_t(j - kGeometry)] -= 2.0 * h * setup.testWavelength;
        gradient[j] = (up - of(moved)) / (2.0 * h);
    }
    gradient.head(kGeometry).setZero(); // the geometry moves no number but through the terms
    const double variance = gradient.dot(fit.covariance * gradient);
    return variance > 0.0 ? std::sqrt(variance) : 0.0;
}

Annulus annulusOf(const MirrorReport& report, const TestSetup& setup) {
    return {std::clamp(setup.obstruction / setup.diameter, 0.0, 0.9), report.measuredRadius};
}

// The RMS wavefront error, in waves, that one unit of conic at `conic` makes over the annulus
// once piston and focus are taken out.
double conicSensitivity(const TestSetup& setup, double conic, const Annulus& annulus) {
    const double a = setup.diameter / 2.0, R = setup.radiusOfCurvature, h = 1e-3;
    TestSetup against = setup;
    against.targetConic = 0.0;
    return numbersOfProfile(
               against,
               [&](double rho) {
                   return (sagOf(rho * a, R, conic + h) - sagOf(rho * a, R, conic - h)) / (2.0 * h);
               },
               annulus)
        .rms;
}

} // namespace

Measured interval(double value, const std::vector<double>& leftOut, double covarianceSigma,
                  double allowance) {
    double sigma = covarianceSigma;
    if (leftOut.size() > 1) {
        double mean = 0.0;
        for (double v : leftOut)
            mean += v;
        mean /= double(leftOut.size());
        double spread = 0.0;
        for (double v : leftOut)
            spread += (v - mean) * (v - mean);
        const double g = double(leftOut.size());
        sigma = std::max(sigma, std::sqrt((g - 1.0) / g * spread));
    }
    sigma = std::hypot(sigma, allowance);
    return {value, value - kInterval * sigma, value + kInterval * sigma};
}

double zoneTolerance(double r, double diameter, double radius, double wavelength,
                     bool movingSource) {
    const double airy = 1.22 * wavelength * (radius / 2.0) / diameter;
    return (movingSource ? 1.0 : 2.0) * radius * airy / r;
}

Surface fittedSurface(const SurfaceFit& fit, const TestSetup& setup) {
    Surface surface(setup.diameter, setup.radiusOfCurvature);
    surface.add(evenPolynomial(setup.diameter / 2.0, fit.terms));
    return surface;
}

Surface targetSurface(const TestSetup& setup) {
    return Surface(setup.diameter, setup.radiusOfCurvature, setup.targetConic);
}

double fringeAt(const SurfaceFit& fit, const TestSetup& setup, const Surface& surface, double x,
                double y) {
    return Placement(setup, fit).fringe(surface, x, y);
}

double straightFringeAt(const SurfaceFit& fit, const TestSetup& setup, double x, double y) {
    const Placement placement(setup, fit);
    const Surface sphere(setup.diameter, setup.radiusOfCurvature);
    // The sphere's bands at the centre and at (x, 0) along the fit's own axes give the slope of
    // straight bands through the fit's centre.
    const double centre = placement.fringe(sphere, fit.centreX, fit.centreY);
    const double c = std::cos(fit.turn), s = std::sin(fit.turn);
    const double dx = x - fit.centreX, dy = y - fit.centreY;
    const double across = c * dx - s * dy; // the mirror's x, in radii
    const double step = 1e-3;
    const double slope =
        (placement.fringe(sphere, fit.centreX + c * step, fit.centreY - s * step) - centre) / step;
    return centre + slope * across;
}

ProfileNumbers profileNumbers(const TestSetup& setup,
                              const std::function<double(double)>& departure, double inner,
                              double outer) {
    return numbersOfProfile(setup, departure, {inner, outer});
}

double strehlOf(double rms) {
    return std::exp(-std::pow(2.0 * std::numbers::pi * rms, 2));
}

double SurfaceFit::departure(double rho) const {
    const double q = rho * rho;
    double sum = 0.0;
    for (auto term = terms.rbegin(); term != terms.rend(); ++term)
        sum = sum * q + *term;
    return sum * q * q;
}

std::optional<SurfaceFit> fitSurface(const TestSetup& setup,
                                     const std::vector<PhaseSample>& samples, std::string& why) {
    if (samples.size() < kLeastSamples) {
        why = "Too little of the disc could be read to measure the mirror.";
        return std::nullopt;
    }
    if (reachOf(samples, 0.0, 0.0) < kLeastReach) {
        why = "The bands could be read only near the centre of the disc: too little of the "
              "radius to measure the mirror.";
        return std::nullopt;
    }
    double sign = 1.0;
    const std::optional<Eigen::VectorXd> guess = firstGuess(setup, samples, sign);
    if (!guess) {
        why = "The bands read do not cross the disc: no grating distance fits them.";
        return std::nullopt;
    }
    const Model model(setup, samples, sign);
    SurfaceFit fit = fitFrom(model, *guess, sign);
    if (!std::isfinite(fit.residual) || !std::isfinite(fit.offset)) {
        why = "No surface of revolution gives back the bands read.";
        return std::nullopt;
    }
    fit.correlatedResidual = correlatedResidual(model, parametersOf(fit, setup));
    return fit;
}

std::optional<MirrorReport> measure(const TestSetup& setup, const std::vector<PhaseSample>& samples,
                                    std::string& why) {
    const std::optional<SurfaceFit> fit = fitSurface(setup, samples, why);
    if (!fit)
        return std::nullopt;
    MirrorReport result;
    result.fit = *fit;
    result.measuredRadius = fit->reach;
    // The fits leaving out one sector each, started from the whole fit, side by side.
    std::vector<std::future<SurfaceFit>> leftOut;
    for (int sector = 0; sector < kSectors; ++sector)
        leftOut.push_back(std::async(std::launch::async, [&, sector] {
            std::vector<PhaseSample> kept;
            for (const PhaseSample& s : samples) {
                const double angle = std::atan2(s.y, s.x) + std::numbers::pi;
                if (int(angle / (2.0 * std::numbers::pi) * kSectors) % kSectors != sector)
                    kept.push_back(s);
            }
            const Model model(setup, kept, fit->sign);
            return fitFrom(model, parametersOf(*fit, setup), fit->sign);
        }));
    for (std::future<SurfaceFit>& each : leftOut)
        result.leftOut.push_back(each.get());
    report(result, setup);
    return result;
}

void report(MirrorReport& result, const TestSetup& setup, const Allowance& allowance) {
    const Annulus annulus = annulusOf(result, setup);
    const Numbers numbers = numbersOf(result.fit, setup, annulus);
    result.readingError = readingErrorOf(result.fit, setup);
    const double perConic = conicSensitivity(setup, numbers.conic, annulus);
    std::vector<double> conics, pvs, rmss;
    for (const SurfaceFit& fit : result.leftOut) {
        const Numbers n = numbersOf(fit, setup, annulus);
        conics.push_back(n.conic);
        pvs.push_back(n.pv);
        rmss.push_back(n.rms);
    }
    const auto sigma = [&](auto of) { return covarianceSigma(result.fit, setup, of); };
    result.conic =
        interval(numbers.conic, conics,
                 sigma([&](const SurfaceFit& f) { return numbersOf(f, setup, annulus).conic; }),
                 perConic > 0.0 ? allowance.conic * result.readingError / perConic : 0.0);
    result.pv =
        interval(numbers.pv, pvs,
                 sigma([&](const SurfaceFit& f) { return numbersOf(f, setup, annulus).pv; }),
                 allowance.pv * result.readingError);
    result.rms =
        interval(numbers.rms, rmss,
                 sigma([&](const SurfaceFit& f) { return numbersOf(f, setup, annulus).rms; }),
                 allowance.rms * result.readingError);
    result.strehl = {strehlOf(result.rms.value), strehlOf(std::max(0.0, result.rms.high)),
                     strehlOf(std::max(0.0, result.rms.low))};
    if (setup.targetConic != 0.0)
        result.correction = {
            100.0 * result.conic.value / setup.targetConic,
            100.0 * std::min(result.conic.low, result.conic.high) / setup.targetConic,
            100.0 * std::max(result.conic.low, result.conic.high) / setup.targetConic};
    else
        result.correction = {NAN, NAN, NAN};
    if (result.correction.low > result.correction.high)
        std::swap(result.correction.low, result.correction.high);
    result.zones = numbers.zones;
    result.warnings.clear();
    if (result.rms.value > 0.2)
        result.warnings.push_back("The Strehl ratio is Marechal's approximation, fair only below "
                                  "0.2 wave RMS: this mirror's error is larger.");
    if (result.measuredRadius < 0.9)
        result.warnings.push_back("Only part of the radius could be measured: the numbers hold "
                                  "for the zone measured, not for the edge.");
}

double readingErrorOf(const SurfaceFit& fit, const TestSetup& setup) {
    return fit.correlatedResidual * setup.gratingPeriod * (setup.diameter / 2.0) /
           (setup.radiusOfCurvature * setup.reportWavelength);
}

std::vector<double> profileError(const TestSetup& setup,
                                 const std::function<double(double)>& departure, double inner,
                                 double outer, int points) {
    return wavefrontErrorOf(departure, setup, {inner, outer}, std::max(points, 2));
}

std::vector<ProfilePoint> errorProfile(const MirrorReport& report, const TestSetup& setup,
                                       int points, const Allowance& allowance) {
    points = std::max(points, 2); // piston and focus take two
    const Annulus annulus = annulusOf(report, setup);
    const double reading = allowance.profile * readingErrorOf(report.fit, setup);
    const std::vector<double> error = wavefrontError(report.fit, setup, annulus, points);
    std::vector<std::vector<double>> leftOut;
    for (const SurfaceFit& fit : report.leftOut)
        leftOut.push_back(wavefrontError(fit, setup, annulus, points));
    std::vector<ProfilePoint> profile;
    std::vector<double> spread(leftOut.size());
    for (int k = 0; k < points; ++k) {
        const auto at = std::size_t(k);
        for (std::size_t i = 0; i < leftOut.size(); ++i)
            spread[i] = leftOut[i][at];
        const double sigma = covarianceSigma(report.fit, setup, [&](const SurfaceFit& f) {
            return wavefrontError(f, setup, annulus, points)[at];
        });
        const Measured band = interval(error[at], spread, sigma, reading);
        profile.push_back({ringMiddle(annulus, k, points), band.value, band.low, band.high});
    }
    return profile;
}

} // namespace optics
