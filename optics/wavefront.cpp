#include "optics/wavefront.h"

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

constexpr double kPi = std::numbers::pi;
// The round terms: r⁴ to r¹⁶, as the one-photograph fit has them.
constexpr int kRound = 7;
// The highest radial order of the Zernike terms.
constexpr int kHighestOrder = 8;
// The parameters before the surface's: offset, turn, the two photographs' phases, and how far the
// second's disc centre lies from the first's (x, y). The discs' centres between them are where
// the rims put them: moving both together would move the surface against the axis, which reads
// as coma, and so the rims, not the bands, must tell it.
constexpr int kGeometry = 6;

// Where the fit puts a photograph's disc centre, mirror radii from the rims' centre.
std::array<double, 2> centreOf(const Eigen::VectorXd& p, int photo) {
    const double half = photo == 0 ? -0.5 : 0.5;
    return {half * p[4], half * p[5]};
}
// The mirror is cut into this many sectors for the spread of fits leaving one out.
constexpr int kSectors = 12;
// The map's numbers are taken on a grid this many points across the disc.
constexpr int kNumbersGrid = 64;

struct Radial {
    int n, m;
    bool sine;
    double norm;
    std::vector<double> coefficients; // of R_n^m(rho) / rho^m in q = rho², highest power first
};

std::vector<Radial> makeRadials() {
    const auto factorial = [](int k) {
        double f = 1.0;
        for (int i = 2; i <= k; ++i)
            f *= i;
        return f;
    };
    std::vector<Radial> radials;
    for (int n = 2; n <= kHighestOrder; ++n)
        for (int m = n % 2 == 0 ? 2 : 1; m <= n; m += 2)
            for (bool sine : {false, true}) {
                Radial r{n, m, sine, std::sqrt(2.0 * (n + 1)), {}};
                for (int k = 0; k <= (n - m) / 2; ++k)
                    r.coefficients.push_back(
                        (k % 2 ? -1.0 : 1.0) * factorial(n - k) /
                        (factorial(k) * factorial((n + m) / 2 - k) * factorial((n - m) / 2 - k)));
                radials.push_back(r);
            }
    return radials;
}

const std::vector<Radial>& radials() {
    static const std::vector<Radial> all = makeRadials();
    return all;
}

int termCount() {
    return kRound + int(radials().size());
}

// Every surface term's value and gradient at (x, y), in radii: the round powers first.
struct Basis {
    std::array<double, 64> value{}, dx{}, dy{};

    void at(double x, double y) {
        const double q = x * x + y * y;
        double power = q; // q^(1 + i)
        for (int i = 0; i < kRound; ++i, power *= q) {
            value[i] = power * q;
            const double d = 2.0 * (2 + i) * power;
            dx[i] = d * x;
            dy[i] = d * y;
        }
        // z^m and z^(m - 1), z = x + i y, as m rises.
        std::array<double, kHighestOrder + 1> re{}, im{};
        re[0] = 1.0;
        for (int m = 1; m <= kHighestOrder; ++m) {
            re[m] = re[m - 1] * x - im[m - 1] * y;
            im[m] = re[m - 1] * y + im[m - 1] * x;
        }
        int j = kRound;
        for (const Radial& r : radials()) {
            double p = 0.0, dp = 0.0;
            for (double c : r.coefficients) {
                dp = dp * q + p;
                p = p * q + c;
            }
            const int m = r.m;
            const double angular = r.sine ? im[m] : re[m];
            const double ax = r.sine ? m * im[m - 1] : m * re[m - 1];
            const double ay = r.sine ? m * re[m - 1] : -m * im[m - 1];
            value[j] = r.norm * p * angular;
            dx[j] = r.norm * (2.0 * x * dp * angular + p * ax);
            dy[j] = r.norm * (2.0 * y * dp * angular + p * ay);
            ++j;
        }
    }
};

double sagOf(double r, double radius, double conic) {
    return Surface(1.0, radius, conic).sag(r, 0.0);
}

// A sample placed on the mirror: its point in the mirror's frame before its photograph's centre is
// taken off, and the photograph it came from.
struct Row {
    double x, y, fringe;
    int photo;
};

// The model: the fringe each sample shows for the parameters.
class Model {
public:
    Model(const TestSetup& setup, std::vector<Row> rows, std::array<double, 2> signs)
        : setup_(setup), rows_(std::move(rows)), signs_(signs),
          sphere_(setup.diameter, setup.radiusOfCurvature) {}

    int parameters() const { return kGeometry + termCount(); }
    const std::vector<Row>& rows() const { return rows_; }

    // The fringes; with `jacobian`, also their derivatives by the surface's terms.
    void fringes(const Eigen::VectorXd& p, Eigen::VectorXd& out,
                 Eigen::MatrixXd* jacobian = nullptr) const {
        const double a = setup_.diameter / 2.0, R = setup_.radiusOfCurvature;
        const double period = setup_.gratingPeriod, unit = setup_.testWavelength;
        const double offset = p[0];
        const double source = setup_.source == core::Source::Moving ? offset : 0.0;
        const double c1 = std::cos(p[1]), s1 = std::sin(p[1]);
        const int terms = termCount();
        out.resize(Eigen::Index(rows_.size()));
        Basis basis;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const Row& row = rows_[i];
            const int k = row.photo;
            const auto centre = centreOf(p, k);
            const double qx = row.x - centre[0], qy = row.y - centre[1];
            basis.at(qx, qy);
            double height = 0.0;
            Slope slope;
            for (int j = 0; j < terms; ++j) {
                const double c = p[kGeometry + j] * unit;
                height += c * basis.value[j];
                slope.dx += c * basis.dx[j] / a;
                slope.dy += c * basis.dy[j] / a;
            }
            double z;
            Slope sphereSlope;
            sphere_.sagAndSlope(a * qx, a * qy, z, sphereSlope);
            z += height;
            slope.dx += sphereSlope.dx;
            slope.dy += sphereSlope.dy;
            const double scale = signs_[std::size_t(k)] / period;
            // Across the lines: the first photograph's at `turn`, the second's a quarter turn on.
            const auto across = [&](const Crossing& c) {
                return k == 0 ? c1 * c.x + s1 * c.y : -s1 * c.x + c1 * c.y;
            };
            const auto traced = [&](double zz, Slope s) {
                return across(crossingOfRay(R, source, offset, a * qx, a * qy, zz, s));
            };
            const double u = traced(z, slope);
            out[Eigen::Index(i)] = scale * u + p[2 + k];
            if (!jacobian)
                continue;
            const double hz = 1e-6, hs = 1e-7;
            const double dz = (traced(z + hz, slope) - u) / hz;
            const double dsx = (traced(z, {slope.dx + hs, slope.dy}) - u) / hs;
            const double dsy = (traced(z, {slope.dx, slope.dy + hs}) - u) / hs;
            for (int j = 0; j < terms; ++j)
                (*jacobian)(Eigen::Index(i), kGeometry + j) =
                    scale * unit *
                    (dz * basis.value[j] + (dsx * basis.dx[j] + dsy * basis.dy[j]) / a);
        }
    }

private:
    const TestSetup& setup_;
    std::vector<Row> rows_;
    std::array<double, 2> signs_;
    Surface sphere_;
};

struct Residuals : Eigen::DenseFunctor<double> {
    Residuals(const Model& model)
        : Eigen::DenseFunctor<double>(model.parameters(), int(model.rows().size())), model_(model) {
    }

    int operator()(const Eigen::VectorXd& p, Eigen::VectorXd& residual) const {
        model_.fringes(p, residual);
        for (Eigen::Index i = 0; i < residual.size(); ++i)
            residual[i] -= model_.rows()[std::size_t(i)].fringe;
        return 0;
    }

    // The surface's columns by the chain rule through the trace, the geometry's by central
    // differences (the phases' are 1 on their own photograph's rows).
    int df(const Eigen::VectorXd& p, Eigen::MatrixXd& jacobian) const {
        jacobian.resize(values(), inputs());
        Eigen::VectorXd base, up, down;
        model_.fringes(p, base, &jacobian);
        static constexpr double kSteps[kGeometry] = {1e-3, 1e-5, 0, 0, 1e-5, 1e-5};
        for (int j = 0; j < kGeometry; ++j) {
            if (kSteps[j] == 0.0) {
                for (Eigen::Index i = 0; i < values(); ++i)
                    jacobian(i, j) = model_.rows()[std::size_t(i)].photo == j - 2;
                continue;
            }
            Eigen::VectorXd q = p;
            q[j] = p[j] + kSteps[j];
            model_.fringes(q, up);
            q[j] = p[j] - kSteps[j];
            model_.fringes(q, down);
            jacobian.col(j) = (up - down) / (2.0 * kSteps[j]);
        }
        return 0;
    }

    const Model& model_;
};

// Sample (x, y) of a photograph in the photograph's frame, x right and y up.
std::array<double, 2> inPhotograph(const PhotoSamples& photo, double x, double y) {
    const double c = std::cos(photo.frameTurn), s = std::sin(photo.frameTurn);
    return {x * c + y * s, x * s - y * c};
}

// The second photograph's point in the mirror's frame: turned back a quarter turn where the mirror
// was turned.
std::array<double, 2> onMirror(std::array<double, 2> point, SecondTurn turn) {
    return turn == SecondTurn::Mirror ? std::array{point[1], -point[0]} : point;
}

// How far out both photographs tell the surface: for each, the largest radius at which samples
// lie well off the line along its lines; the nearer of the two.
double reachOf(const std::vector<Row>& rows, const Eigen::VectorXd& p) {
    std::array<double, 2> reach{0.0, 0.0};
    for (const Row& row : rows) {
        const auto centre = centreOf(p, row.photo);
        const double x = row.x - centre[0], y = row.y - centre[1], rho = std::hypot(x, y);
        const double angle = p[1] + (row.photo == 1 ? kPi / 2 : 0.0);
        if (std::abs(x * std::cos(angle) + y * std::sin(angle)) >= 0.5 * rho)
            reach[std::size_t(row.photo)] = std::max(reach[std::size_t(row.photo)], rho);
    }
    return std::min({1.0, reach[0], reach[1]});
}

WavefrontFit fitOf(const Eigen::VectorXd& p, const std::array<double, 2>& signs, SecondTurn turn,
                   const TestSetup& setup) {
    WavefrontFit fit;
    fit.offset = p[0];
    fit.turn = p[1];
    fit.first = {signs[0], p[2], centreOf(p, 0)[0], centreOf(p, 0)[1]};
    fit.second = {signs[1], p[3], centreOf(p, 1)[0], centreOf(p, 1)[1]};
    fit.secondTurn = turn;
    for (int j = 0; j < termCount(); ++j)
        (j < kRound ? fit.round : fit.zernike).push_back(p[kGeometry + j] * setup.testWavelength);
    return fit;
}

Eigen::VectorXd parametersOf(const WavefrontFit& fit, const TestSetup& setup) {
    Eigen::VectorXd p(kGeometry + termCount());
    p.head(kGeometry) << fit.offset, fit.turn, fit.first.phase, fit.second.phase,
        fit.second.centreX - fit.first.centreX, fit.second.centreY - fit.first.centreY;
    for (int j = 0; j < termCount(); ++j)
        p[kGeometry + j] =
            (j < kRound ? fit.round[std::size_t(j)] : fit.zernike[std::size_t(j - kRound)]) /
            setup.testWavelength;
    return p;
}

// The wavefront error on a grid over the annulus, linear in the surface's terms: each term's
// contribution and the target's, with piston, tilt and focus taken off by least squares over the
// grid's points, in millimetres of surface (a term's per wave of the test light).
struct MapBasis {
    std::vector<std::array<double, 2>> points;
    std::vector<int> cells; // where each point lies on the grid
    Eigen::MatrixXd terms;  // points × terms
    Eigen::VectorXd target;

    MapBasis(const TestSetup& setup, double inner, double outer, int size) {
        const double a = setup.diameter / 2.0, R = setup.radiusOfCurvature;
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i) {
                const double x = (i + 0.5) * 2.0 / size - 1.0, y = 1.0 - (j + 0.5) * 2.0 / size;
                const double rho = std::hypot(x, y);
                if (rho >= inner && rho <= outer) {
                    points.push_back({x, y});
                    cells.push_back(j * size + i);
                }
            }
        const auto n = Eigen::Index(points.size());
        terms.resize(n, termCount());
        target.resize(n);
        Eigen::MatrixXd removed(n, 4);
        Basis basis;
        for (Eigen::Index i = 0; i < n; ++i) {
            const auto [x, y] = points[std::size_t(i)];
            basis.at(x, y);
            for (int j = 0; j < termCount(); ++j)
                terms(i, j) = basis.value[j] * setup.testWavelength;
            const double r = a * std::hypot(x, y);
            target[i] = sagOf(r, R, setup.targetConic) - sagOf(r, R, 0.0);
            removed.row(i) << 1.0, x, y, x * x + y * y;
        }
        if (n < 8)
            return;
        const Eigen::MatrixXd q =
            removed.householderQr().householderQ() * Eigen::MatrixXd::Identity(n, 4);
        terms -= q * (q.transpose() * terms);
        target -= q * (q.transpose() * target);
    }

    // In waves of the reporting wavelength.
    Eigen::VectorXd error(const Eigen::VectorXd& surfaceTerms, const TestSetup& setup) const {
        return 2.0 * (terms * surfaceTerms - target) / setup.reportWavelength;
    }
};

struct PairNumbers {
    double astigmatism = 0, angle = 0, coma = 0, trefoil = 0, pv = 0, rms = 0;
};

// A term's coefficients of the wavefront in waves of the reporting wavelength: its cosine and sine.
std::array<double, 2> termOf(const Eigen::VectorXd& p, int n, int m, const TestSetup& setup) {
    std::array<double, 2> c{0.0, 0.0};
    const auto& all = radials();
    for (std::size_t j = 0; j < all.size(); ++j)
        if (all[j].n == n && all[j].m == m)
            c[all[j].sine ? 1 : 0] = 2.0 * p[kGeometry + kRound + Eigen::Index(j)] *
                                     setup.testWavelength / setup.reportWavelength;
    return c;
}

PairNumbers numbersOf(const Eigen::VectorXd& p, const MapBasis& map, const TestSetup& setup) {
    PairNumbers numbers;
    const auto astigmatism = termOf(p, 2, 2, setup), coma = termOf(p, 3, 1, setup),
               trefoil = termOf(p, 3, 3, setup);
    numbers.astigmatism = 2.0 * std::sqrt(6.0) * std::hypot(astigmatism[0], astigmatism[1]);
    double angle = std::atan2(astigmatism[1], astigmatism[0]) / 2.0 * 180.0 / kPi;
    numbers.angle = angle < 0.0 ? angle + 180.0 : angle;
    numbers.coma = 2.0 * std::sqrt(8.0) * std::hypot(coma[0], coma[1]);
    numbers.trefoil = 2.0 * std::sqrt(8.0) * std::hypot(trefoil[0], trefoil[1]);
    if (map.points.empty())
        return numbers;
    const Eigen::VectorXd error = map.error(p.tail(termCount()), setup);
    numbers.pv = error.maxCoeff() - error.minCoeff();
    numbers.rms = std::sqrt(error.squaredNorm() / double(error.size()));
    return numbers;
}

// An angle in degrees brought within 90° of `near`.
double near(double angle, double near) {
    return angle + 180.0 * std::round((near - angle) / 180.0);
}

// The round part as a one-photograph fit: the first photograph's geometry in its own frame and the
// round terms, with their covariance and the offset's, phase's, turn's and the centres' (the
// second's against the first's: no round number takes the geometry's).
SurfaceFit roundFit(const WavefrontFit& fit, const PhotoSamples& first) {
    SurfaceFit round;
    round.terms = fit.round;
    round.offset = fit.offset;
    round.sign = fit.first.sign;
    round.phase = fit.first.phase;
    // The sample frame is the mirror's turned by frameTurn and mirrored top to bottom, its own
    // inverse.
    round.turn = fit.turn - first.frameTurn;
    const auto centre = inPhotograph(first, fit.first.centreX, fit.first.centreY);
    round.centreX = centre[0];
    round.centreY = centre[1];
    round.reach = fit.reach;
    round.residual = fit.residual;
    if (fit.covariance.size() > 0) {
        const std::array<int, 5> geometry{0, 2, 1, 4, 5}; // offset, phase, turn, centre
        round.covariance = Eigen::MatrixXd::Zero(5 + kRound, 5 + kRound);
        const auto index = [&](int i) {
            return i < 5 ? geometry[std::size_t(i)] : kGeometry + i - 5;
        };
        for (int i = 0; i < 5 + kRound; ++i)
            for (int j = 0; j < 5 + kRound; ++j)
                round.covariance(i, j) = fit.covariance(index(i), index(j));
    }
    return round;
}

} // namespace

const std::vector<ZernikeTerm>& zernikeTerms() {
    static const std::vector<ZernikeTerm> terms = [] {
        std::vector<ZernikeTerm> all;
        for (const Radial& r : radials())
            all.push_back({r.n, r.sine ? -r.m : r.m});
        return all;
    }();
    return terms;
}

double WavefrontFit::departure(double x, double y) const {
    Basis basis;
    basis.at(x, y);
    double sum = 0.0;
    for (int j = 0; j < kRound; ++j)
        sum += round[std::size_t(j)] * basis.value[j];
    for (std::size_t j = 0; j < zernike.size(); ++j)
        sum += zernike[j] * basis.value[kRound + j];
    return sum;
}

std::optional<PairReport> measurePair(const TestSetup& setup, const PhotoSamples& first,
                                      const PhotoSamples& second, SecondTurn turn,
                                      std::string& why) {
    // Each photograph fitted alone first: a surface of revolution, whose grating distance, phase,
    // lines and centre start the fit of both.
    std::array<std::optional<SurfaceFit>, 2> alone;
    const std::array<const PhotoSamples*, 2> photos{&first, &second};
    for (int k = 0; k < 2; ++k) {
        std::string whyNot;
        alone[std::size_t(k)] = fitSurface(setup, photos[std::size_t(k)]->samples, whyNot);
        if (!alone[std::size_t(k)]) {
            why = std::string(k == 0 ? "The first" : "The second") + " photograph: " + whyNot;
            return std::nullopt;
        }
    }
    Eigen::VectorXd p = Eigen::VectorXd::Zero(kGeometry + termCount());
    p[0] = 0.5 * (alone[0]->offset + alone[1]->offset);
    // The one-photograph fit's lines run across its frame's x turned by -turn, which the frame's
    // mirroring takes to frameTurn + turn.
    p[1] = first.frameTurn + alone[0]->turn;
    std::array<double, 2> signs{alone[0]->sign, alone[1]->sign};
    p[2] = alone[0]->phase;
    p[3] = alone[1]->phase;
    // The second's lines as its own fit found them, on the mirror, against the quarter turn the
    // model puts them at: the other way round, the sign turns.
    const double secondLines =
        second.frameTurn + alone[1]->turn - (turn == SecondTurn::Mirror ? kPi / 2 : 0.0);
    if (std::cos(p[1] + kPi / 2 - secondLines) < 0.0)
        signs[1] = -signs[1];
    for (int i = 0; i < kRound; ++i)
        p[kGeometry + i] = 0.5 *
                           (alone[0]->terms[std::size_t(i)] + alone[1]->terms[std::size_t(i)]) /
                           setup.testWavelength;

    std::vector<Row> rows;
    for (int k = 0; k < 2; ++k)
        for (const PhaseSample& s : photos[std::size_t(k)]->samples) {
            auto point = inPhotograph(*photos[std::size_t(k)], s.x, s.y);
            if (k == 1)
                point = onMirror(point, turn);
            rows.push_back({point[0], point[1], s.fringe, k});
        }
    const Model model(setup, rows, signs);
    Residuals residuals(model);
    Eigen::LevenbergMarquardt<Residuals> solver(residuals);
    solver.setMaxfev(60);
    solver.setXtol(1e-10);
    solver.setFtol(1e-12);
    solver.minimize(p);

    Eigen::VectorXd residual;
    residuals(p, residual);
    if (!residual.allFinite() || !p.allFinite()) {
        why = "No surface gives back the bands of both photographs.";
        return std::nullopt;
    }
    Eigen::MatrixXd jacobian;
    residuals.df(p, jacobian);
    const double n = double(residual.size()), dof = std::max(1.0, n - double(p.size()));
    const Eigen::MatrixXd normal = jacobian.transpose() * jacobian;

    PairReport result;
    result.fit = fitOf(p, signs, turn, setup);
    result.fit.residual = std::sqrt(residual.squaredNorm() / n);
    result.fit.covariance =
        normal.completeOrthogonalDecomposition().pseudoInverse() * (residual.squaredNorm() / dof);
    result.fit.reach = reachOf(rows, p);

    // The fits leaving out one sector of the mirror, from both photographs, each a Gauss-Newton
    // step from the whole fit: the model is near enough linear about it that a step reaches what
    // refitting would, at a small part of the cost.
    const Eigen::VectorXd gradient = jacobian.transpose() * residual;
    std::vector<int> sectorOf(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto centre = centreOf(p, rows[i].photo);
        const double angle = std::atan2(rows[i].y - centre[1], rows[i].x - centre[0]) + kPi;
        sectorOf[i] = int(angle / (2.0 * kPi) * kSectors) % kSectors;
    }
    std::vector<std::future<WavefrontFit>> leftOut;
    for (int sector = 0; sector < kSectors; ++sector)
        leftOut.push_back(std::async(std::launch::async, [&, sector] {
            Eigen::MatrixXd kept = normal;
            Eigen::VectorXd keptGradient = gradient;
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (sectorOf[i] == sector) {
                    const auto row = jacobian.row(Eigen::Index(i));
                    kept.noalias() -= row.transpose() * row;
                    keptGradient -= row.transpose() * residual[Eigen::Index(i)];
                }
            const Eigen::VectorXd step = kept.ldlt().solve(-keptGradient);
            WavefrontFit fit = fitOf(p + step, signs, turn, setup);
            fit.reach = result.fit.reach;
            return fit;
        }));
    for (auto& each : leftOut)
        result.leftOut.push_back(each.get());

    result.round.fit = roundFit(result.fit, first);
    for (const WavefrontFit& fit : result.leftOut)
        result.round.leftOut.push_back(roundFit(fit, first));
    result.round.measuredRadius = result.fit.reach;
    reportPair(result, setup);
    return result;
}

void reportPair(PairReport& result, const TestSetup& setup) {
    report(result.round, setup);
    const double inner = std::clamp(setup.obstruction / setup.diameter, 0.0, 0.9);
    const MapBasis map(setup, inner, result.fit.reach, kNumbersGrid);
    const Eigen::VectorXd p = parametersOf(result.fit, setup);
    const PairNumbers numbers = numbersOf(p, map, setup);
    std::vector<PairNumbers> spread;
    for (const WavefrontFit& fit : result.leftOut)
        spread.push_back(numbersOf(parametersOf(fit, setup), map, setup));

    // Each number's standard deviation from the covariance, by its gradient in the surface's terms.
    const auto measured = [&](double PairNumbers::*of, bool isAngle) {
        Eigen::VectorXd gradient = Eigen::VectorXd::Zero(p.size());
        for (Eigen::Index j = kGeometry; j < p.size(); ++j) {
            Eigen::VectorXd q = p;
            const double h = 1e-4;
            q[j] = p[j] + h;
            double up = numbersOf(q, map, setup).*of;
            q[j] = p[j] - h;
            double down = numbersOf(q, map, setup).*of;
            if (isAngle) {
                up = near(up, numbers.*of);
                down = near(down, numbers.*of);
            }
            gradient[j] = (up - down) / (2.0 * h);
        }
        const double variance = gradient.dot(result.fit.covariance * gradient);
        std::vector<double> values;
        for (const PairNumbers& each : spread)
            values.push_back(isAngle ? near(each.*of, numbers.*of) : each.*of);
        Measured m = interval(numbers.*of, values, variance > 0.0 ? std::sqrt(variance) : 0.0);
        if (!isAngle) { // sizes, P-V and RMS are never below 0
            m.low = std::max(0.0, m.low);
        } else { // an axis is known to a half turn at worst
            m.low = std::max(m.low, m.value - 90.0);
            m.high = std::min(m.high, m.value + 90.0);
        }
        return m;
    };
    result.astigmatism = measured(&PairNumbers::astigmatism, false);
    result.astigmatismAngle = measured(&PairNumbers::angle, true);
    result.coma = measured(&PairNumbers::coma, false);
    result.trefoil = measured(&PairNumbers::trefoil, false);
    result.pv = measured(&PairNumbers::pv, false);
    result.rms = measured(&PairNumbers::rms, false);
    result.strehl = {strehlOf(result.rms.value), strehlOf(std::max(0.0, result.rms.high)),
                     strehlOf(std::max(0.0, result.rms.low))};
    result.warnings = result.round.warnings;
    if (result.rms.value > 0.2 && result.round.rms.value <= 0.2)
        result.warnings.push_back("The whole map's Strehl ratio is Marechal's approximation, fair "
                                  "only below 0.2 wave RMS: this mirror's error is larger.");
}

std::vector<double> wavefrontMap(const PairReport& report, const TestSetup& setup, int size) {
    std::vector<double> map(std::size_t(std::max(0, size * size)), NAN);
    const double inner = std::clamp(setup.obstruction / setup.diameter, 0.0, 0.9);
    const MapBasis basis(setup, inner, report.fit.reach, size);
    if (basis.points.size() < 8)
        return map;
    const Eigen::VectorXd error =
        basis.error(parametersOf(report.fit, setup).tail(termCount()), setup);
    for (std::size_t i = 0; i < basis.cells.size(); ++i)
        map[std::size_t(basis.cells[i])] = error[Eigen::Index(i)];
    return map;
}

} // namespace optics
