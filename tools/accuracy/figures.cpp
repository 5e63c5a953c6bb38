/*
 * Turns the results of the accuracy study into chart images, and draws three worked examples from
 * freshly traced pictures. The chart functions filter the result rows by the parameters of their
 * case, reduce each group to a Summary or plot the rows singly, and place the points in panels 420
 * pixels wide, three to a figure. The example figure instead traces a surface, runs the matching
 * reader on the picture and draws the readings over it. The parameter values listed in the loops
 * have to agree with those in the results, because rows are picked by exact comparison.
 */
#include "figures.h"

#include "chart/chart.h"

#include <cmath>
#include <functional>
#include <map>

namespace accuracy {

using namespace chart;

namespace {

const QColor kGood(215, 240, 215); // the ± 20 % band
// Marks estimates whose sign is opposite to the truth.
const QColor kWrong(200, 0, 0);

// The pointers handed to summarize() point into rows, which must stay unchanged until it returns.
// Callers name Row explicitly, since it cannot be deduced from a lambda passed as a std::function.
template <typename Row>
Summary summaryOf(const std::vector<Row>& rows, const std::function<bool(const Row&)>& keep) {
    std::vector<const Outcome*> outcomes;
    for (const Row& r : rows)
        if (keep(r))
            outcomes.push_back(&r.o);
    return summarize(outcomes);
}

Axis ratioAxis(double top = 1.6) {
    Axis a{0.0, top, false, QStringLiteral("estimate / truth")};
    // The small tolerance keeps the last tick: 0.2 * 7 comes out slightly above 1.4 in floating
    // point and would otherwise be dropped from ratioAxis(1.4).
    for (int i = 0; 0.2 * i <= top + 1e-9; ++i)
        a.ticks.push_back(0.2 * i);
    return a;
}

// Median with its 10 to 90 % range at x, when there is anything to show.
void medianWithRange(Panel& panel, double x, const Summary& s, QColor colour, Marker marker) {
    // Without a readable case there is no median to plot, so the point is left out instead of
    // appearing at some default value.
    if (s.readable == 0)
        return;
    panel.errorBar(x, s.low, s.high, colour);
    panel.point(x, s.median, colour, marker, 4.0);
}

// Indexed by the number of the series within a panel. The largest group, the five heights in
// defectFigure, uses every entry, so a sixth series needs a sixth marker.
const Marker kMarkers[] = {Marker::Dot, Marker::Square, Marker::Triangle, Marker::Diamond,
                           Marker::Circle};

// Draws a disc of the traced Ronchigram, white and black bands on light grey, with the grating
// nudged sideways by `nudge` periods.
void drawPicture(QPainter& p, const optics::Ronchigram& picture, QPointF centre, double radiusPx,
                 double nudge = 0.0) {
    const double a = picture.surface().apertureRadius();
    // Two pixels more than the diameter leave a margin around the disc; a radius of 170 gives an
    // image of 342 by 342.
    const int size = int(2 * radiusPx) + 2;
    QImage image(size, size, QImage::Format_RGB32);
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            // Samples the middle of each pixel and scales it from the drawn radius to the aperture
            // radius. Rows count downwards while y points up, hence the opposite sign in the next
            // line.
            const double x = (i + 0.5 - size / 2.0) / radiusPx * a;
            const double y = (size / 2.0 - j - 0.5) / radiusPx * a;
            QRgb colour = qRgb(235, 235, 235);
            if (picture.surface().contains(x, y)) {
                // Rounds twice the fringe value to the nearest integer, giving two stripes per
                // period. Values from -0.25 up to 0.25 give stripe 0, white, and those from 0.25
                // up to 0.75 give stripe 1, black. floor() keeps the stripes equally wide below
                // zero, where a plain cast would round towards zero.
                const auto stripe =
                    static_cast<long>(std::floor(2.0 * (picture.fringe(x, y) - nudge) + 0.5));
                // An odd negative stripe has the remainder -1, so testing for 0 sorts both signs
                // correctly.
                colour = stripe % 2 == 0 ? qRgb(255, 255, 255) : qRgb(30, 30, 30);
            }
            image.setPixel(i, j, colour);
        }
    }
    p.drawImage(QPointF(centre.x() - size / 2.0, centre.y() - size / 2.0), image);
}

} // namespace

// Drawn by examplesFigure, which traces and reads it anew.
EdgeCase exampleEdge() {
    return {0.8, 0.5, 2.0, Setup{4.0, 100.0, 4.0, true}};
}

// The caption in examplesFigure calls this case a paraboloid in fixed text, which is true of a
// conic constant of -1; a change here needs a change there.
AberrationCase exampleAberration() {
    return {-1.0, Setup{4.0, 100.0, 4.0, true}};
}

// Captioned as a hill in examplesFigure by fixed text, so the sign of the height must agree with
// that wording.
DefectCase exampleDefect() {
    return {Profile::Cosine, 0.5, 0.3, Setup{4.0, 100.0, 10.0, true}};
}

// One panel for each power of the edge profile, one series for each starting radius. Every point
// summarises all set-ups that share its shape, start and depth.
QImage edgeFigure(const Results& results) {
    Figure figure(1260, 470);
    figure.title(QStringLiteral("Turned edge: estimate / truth against depth, by the shape of "
                                "the edge (median of all set-ups, bar from 10 to 90 %)"));
    Axis depth{0.04, 1.3, true, QStringLiteral("depth of the edge at the rim (waves of surface)")};
    depth.ticks = {0.05, 0.1, 0.25, 0.5, 1.0};
    const QString shapes[] = {QStringLiteral("power 2 (\"Straight\")"),
                              QStringLiteral("power 3 (\"Slight curve\")"),
                              QStringLiteral("power 4 (\"Severe curve\")")};
    for (int k = 0; k < 3; ++k) {
        // Ties the panel to its title: k = 0, 1, 2 gives the powers 2, 3, 4 in the order of
        // shapes.
        const double power = 2.0 + k;
        Panel panel(figure.painter(), QRectF(k * 420, 30, 420, 440), shapes[k], depth,
                    ratioAxis(1.4));
        panel.band(0.8, 1.2, kGood);
        panel.horizontalLine(1.0, Qt::black);
        std::vector<Panel::LegendEntry> legend;
        const double starts[] = {0.7, 0.8, 0.9, 0.95};
        for (int s = 0; s < 4; ++s) {
            const QColor colour = seriesColour(s);
            legend.push_back({QStringLiteral("edge starts at %1").arg(starts[s], 0, 'f', 2), colour,
                              kMarkers[s]});
            for (double d : {0.05, 0.1, 0.25, 0.5, 1.0}) {
                const Summary sum = summaryOf<EdgeRow>(results.edges, [&](const EdgeRow& r) {
                    // These are exact comparisons of doubles. They work when the rows were filled
                    // from the same literals; a depth or start that differs in its last digit
                    // matches nothing, and its point is missing without any message.
                    return r.c.power == power && r.c.start == starts[s] && r.c.depth == d;
                });
                // Spreads the four series around their common depth so that the bars do not cover
                // each other. The axis is logarithmic, so the shift is a factor: about 0.84, 0.94,
                // 1.06 and 1.19 for s = 0 to 3. The outermost points, near 0.042 and 1.19, still
                // lie within the axis from 0.04 to 1.3.
                medianWithRange(panel, d * std::pow(1.12, s - 1.5), sum, colour, kMarkers[s]);
            }
        }
        panel.legend(legend);
    }
    return figure.finish();
}

// The left panel shows how well the method does by the number of line pairs, the other two how
// much the estimate changes with the eye's errors. Each point pools all edges and every set-up
// value that its filter does not name.
QImage edgeSetupFigure(const Results& results) {
    Figure figure(1260, 470);
    figure.title(
        QStringLiteral("Turned edge: the set-up (all edges; median, bar from 10 to 90 %)"));
    Axis pairs{2.5, 8.5, false, QStringLiteral("line pairs across the mirror")};
    pairs.ticks = {3, 4, 6, 8};
    {
        Panel panel(figure.painter(), QRectF(0, 30, 420, 440),
                    QStringLiteral("Method: estimate / truth"), pairs, ratioAxis(1.4));
        panel.band(0.8, 1.2, kGood);
        panel.horizontalLine(1.0, Qt::black);
        int s = 0;
        // The order true, false must match the legend below, where series 0 is inside and series 1
        // outside.
        for (bool inside : {true, false}) {
            for (double n : {3.0, 4.0, 6.0, 8.0}) {
                const Summary sum = summaryOf<EdgeRow>(results.edges, [&](const EdgeRow& r) {
                    return r.c.setup.inside == inside && r.c.setup.linePairs == n;
                });
                // Moves the two series 0.09 to either side of the true number of line pairs, so
                // that their bars stand next to each other.
                medianWithRange(panel, n + (s - 0.5) * 0.18, sum, seriesColour(s), kMarkers[s]);
            }
            ++s;
        }
        panel.legend({{QStringLiteral("grating inside"), seriesColour(0), kMarkers[0]},
                      {QStringLiteral("grating outside"), seriesColour(1), kMarkers[1]}});
    }
    Axis spread{0.0, 1.0, false, QStringLiteral("largest change of estimate / truth")};
    spread.ticks = {0.0, 0.2, 0.4, 0.6, 0.8, 1.0};
    // Draws both eye panels; byGrating decides whether the series are gratings or focal ratios,
    // and with it the filter and the legend text. The lambda captures by reference and is only
    // called within this function.
    const auto eyePanel = [&](QRectF area, const QString& title, bool byGrating) {
        Panel panel(figure.painter(), area, title, pairs, spread);
        std::vector<Panel::LegendEntry> legend;
        // Of the focal ratios, only 4 and 8 get a curve here.
        const std::vector<double> groups =
            byGrating ? std::vector<double>{50, 100, 200} : std::vector<double>{4, 8};
        for (std::size_t g = 0; g < groups.size(); ++g) {
            std::vector<double> xs, ys;
            for (double n : {3.0, 4.0, 6.0, 8.0}) {
                const Summary sum = summaryOf<EdgeRow>(results.edges, [&](const EdgeRow& r) {
                    const double v = byGrating ? r.c.setup.linesPerInch : r.c.setup.focalRatio;
                    return v == groups[g] && r.c.setup.linePairs == n;
                });
                xs.push_back(n);
                ys.push_back(sum.eyeSpread);
                // Colours start at 2 because 0 and 1 stand for the grating inside and outside in
                // the left panel.
                panel.point(n, sum.eyeSpread, seriesColour(g + 2), kMarkers[g], 4.0);
            }
            panel.polyline(xs, ys, seriesColour(g + 2));
            legend.push_back({byGrating ? QStringLiteral("%1 lines per inch").arg(groups[g])
                                        : QStringLiteral("f/%1 mirror").arg(groups[g]),
                              seriesColour(g + 2), kMarkers[g]});
        }
        panel.legend(legend);
    };
    eyePanel(QRectF(420, 30, 420, 440), QStringLiteral("Eye: by grating (median)"), true);
    eyePanel(QRectF(840, 30, 420, 440), QStringLiteral("Eye: by focal ratio (median)"), false);
    return figure.finish();
}

// The left panel plots the cases singly against the span that was read; the other two summarise
// the eye's share of the error by grating and by focal ratio.
QImage aberrationFigure(const Results& results) {
    Figure figure(1260, 470);
    figure.title(QStringLiteral("Spherical aberration (every conic but the sphere)"));
    Axis span{0.0, 0.5, false, QStringLiteral("band 0-1 span read (fraction of the diameter)")};
    span.ticks = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5};
    {
        Panel panel(figure.painter(), QRectF(0, 30, 420, 440),
                    QStringLiteral("Method: each case, by focal ratio"), span, ratioAxis(1.4));
        panel.band(0.8, 1.2, kGood);
        panel.horizontalLine(1.0, Qt::black);
        const double ratios[] = {3, 4, 5, 6, 8, 10};
        for (const AberrationRow& r : results.aberrations) {
            // A truth of zero, as for a sphere, allows no ratio, so such rows are skipped along
            // with the unreadable ones.
            if (!r.o.readable || r.o.truth == 0.0)
                continue;
            // The position in ratios selects the colour, and the legend below runs through the
            // same array. A focal ratio missing from it would get index 6, for which the legend
            // has no entry.
            const int k =
                int(std::find(std::begin(ratios), std::end(ratios), r.c.setup.focalRatio) -
                    std::begin(ratios));
            QColor colour = seriesColour(k);
            // Half-transparent points let dense clusters show as darker areas.
            colour.setAlpha(150);
            panel.point(r.o.readings[0], r.o.ratio(), colour, Marker::Dot, 2.5);
        }
        // First order, band 1 crosses the centre row where the aberration has already bent it:
        // the estimate falls short by the square of the span's share of the radius.
        std::vector<double> xs, ys;
        for (int i = 0; i <= 50; ++i) {
            xs.push_back(0.01 * i);
            // The span is a fraction of the diameter, so twice the span is its share of the
            // radius. A span of 0.25 gives 1 - 0.5² = 0.75, and a span of 0.5, reaching the rim,
            // gives 0.
            ys.push_back(1.0 - 4.0 * 0.01 * i * 0.01 * i);
        }
        panel.polyline(xs, ys, Qt::black, 1.5, Qt::DashLine);
        std::vector<Panel::LegendEntry> legend;
        for (int k = 0; k < 6; ++k)
            legend.push_back({QStringLiteral("f/%1").arg(ratios[k]), seriesColour(k), Marker::Dot});
        legend.push_back(
            {QStringLiteral("first order: 1 - (2 span)\u00b2"), Qt::black, Marker::DashedLine});
        panel.legend(legend, Panel::Corner::BottomLeft);
    }
    Axis pairs{2.5, 8.5, false, QStringLiteral("line pairs across a sphere at that offset")};
    pairs.ticks = {3, 4, 6, 8};
    Axis spread{0.0, 1.0, false, QStringLiteral("largest change of estimate / truth")};
    spread.ticks = {0.0, 0.2, 0.4, 0.6, 0.8, 1.0};
    {
        Panel panel(figure.painter(), QRectF(420, 30, 420, 440),
                    QStringLiteral("Eye: by grating (median)"), pairs, spread);
        std::vector<Panel::LegendEntry> legend;
        int g = 0;
        // Uses the same colours and markers for the gratings as the eye panel of edgeSetupFigure,
        // so the two figures can be compared directly.
        for (double lpi : {50.0, 100.0, 200.0}) {
            std::vector<double> xs, ys;
            for (double n : {3.0, 4.0, 6.0, 8.0}) {
                const Summary sum =
                    summaryOf<AberrationRow>(results.aberrations, [&](const AberrationRow& r) {
                        return r.c.setup.linesPerInch == lpi && r.c.setup.linePairs == n;
                    });
                xs.push_back(n);
                ys.push_back(sum.eyeSpread);
                panel.point(n, sum.eyeSpread, seriesColour(g + 2), kMarkers[g], 4.0);
            }
            panel.polyline(xs, ys, seriesColour(g + 2));
            legend.push_back(
                {QStringLiteral("%1 lines per inch").arg(lpi), seriesColour(g + 2), kMarkers[g]});
            ++g;
        }
        panel.legend(legend);
    }
    {
        Axis focal{2.5, 10.5, false, QStringLiteral("focal ratio of the mirror")};
        focal.ticks = {3, 4, 5, 6, 8, 10};
        Panel panel(figure.painter(), QRectF(840, 30, 420, 440),
                    QStringLiteral("Eye: by focal ratio (median)"), focal, spread);
        std::vector<Panel::LegendEntry> legend;
        int g = 0;
        // One curve each for 3 and 8 line pairs, the ends of the range on the panel before.
        for (double n : {3.0, 8.0}) {
            std::vector<double> xs, ys;
            for (double f : {3.0, 4.0, 5.0, 6.0, 8.0, 10.0}) {
                const Summary sum =
                    summaryOf<AberrationRow>(results.aberrations, [&](const AberrationRow& r) {
                        return r.c.setup.focalRatio == f && r.c.setup.linePairs == n;
                    });
                // A combination with no readable case is left out of the curve as well as the
                // points, so the line joins its neighbours directly.
                if (sum.readable == 0)
                    continue;
                xs.push_back(f);
                ys.push_back(sum.eyeSpread);
                panel.point(f, sum.eyeSpread, seriesColour(g), kMarkers[g], 4.0);
            }
            panel.polyline(xs, ys, seriesColour(g));
            legend.push_back(
                {QStringLiteral("%1 line pairs").arg(n), seriesColour(g), kMarkers[g]});
            ++g;
        }
        panel.legend(legend, Panel::Corner::TopLeft);
    }
    return figure.finish();
}

// Splits the cases by whether the bands fold, since each outcome carries that flag, and then shows
// over the number of line pairs how many are read well.
QImage defectFigure(const Results& results) {
    Figure figure(1260, 470);
    figure.title(QStringLiteral("Isolated hill or hollow (cos\u00b2 profile): estimate / truth "
                                "against width, by height (median, bar from 10 to 90 %)"));
    Axis width{0.0, 0.35, false,
               QStringLiteral("full width of the defect (fraction of the diameter)")};
    width.ticks = {0.05, 0.1, 0.2, 0.3};
    const auto panelFor = [&](QRectF area, const QString& title, bool folded) {
        Panel panel(figure.painter(), area, title, width, ratioAxis(1.4));
        panel.band(0.8, 1.2, kGood);
        panel.horizontalLine(1.0, Qt::black);
        std::vector<Panel::LegendEntry> legend;
        int k = 0;
        for (double h : {0.05, 0.1, 0.25, 0.5, 1.0}) {
            for (double w : {0.05, 0.1, 0.2, 0.3}) {
                const Summary sum = summaryOf<DefectRow>(results.defects, [&](const DefectRow& r) {
                    // The absolute height puts hills and hollows of the same size into one point.
                    // Whether the bands folded is a result of the reading, not a parameter, so one
                    // height and width can contribute to both panels.
                    return std::abs(r.c.height) == h && r.c.width == w && r.o.folded == folded;
                });
                // The five heights are set 0.006 apart around the true width: at 0.05 they stand
                // from 0.038 to 0.062.
                medianWithRange(panel, w + (k - 2) * 0.006, sum, seriesColour(k), kMarkers[k]);
            }
            legend.push_back(
                {QStringLiteral("%1 wave high or deep").arg(h), seriesColour(k), kMarkers[k]});
            ++k;
        }
        panel.legend(legend);
    };
    panelFor(QRectF(0, 30, 420, 440), QStringLiteral("Bands bend without folding"), false);
    panelFor(QRectF(420, 30, 420, 440), QStringLiteral("Bands fold into rings or loops"), true);
    {
        Axis pairs{4, 22, false, QStringLiteral("line pairs across the mirror")};
        pairs.ticks = {6, 10, 15, 20};
        Axis share{0.0, 1.0, false, QStringLiteral("share of the readable cases")};
        share.ticks = {0.0, 0.2, 0.4, 0.6, 0.8, 1.0};
        Panel panel(figure.painter(), QRectF(840, 30, 420, 440),
                    QStringLiteral("Within \u00b1 20 %, and folded, by bands"), pairs, share);
        std::vector<double> xs, within, eyeWithin, folded;
        for (double n : {6.0, 10.0, 15.0, 20.0}) {
            const Summary sum = summaryOf<DefectRow>(
                results.defects, [&](const DefectRow& r) { return r.c.setup.linePairs == n; });
            // The share of folded cases is counted here by hand, over the readable rows only, to
            // match the axis label.
            int count = 0, foldedCount = 0;
            for (const DefectRow& r : results.defects) {
                if (r.c.setup.linePairs == n && r.o.readable) {
                    ++count;
                    // The flag adds 1 when the bands fold and 0 otherwise.
                    foldedCount += r.o.folded;
                }
            }
            xs.push_back(n);
            within.push_back(sum.within);
            eyeWithin.push_back(sum.eyeShare);
            // Without readable cases the share is drawn as 0 instead of dividing by zero.
            folded.push_back(count ? double(foldedCount) / count : 0.0);
        }
        panel.polyline(xs, within, seriesColour(0));
        panel.polyline(xs, eyeWithin, seriesColour(1));
        panel.polyline(xs, folded, seriesColour(5), 1.5, Qt::DashLine);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            panel.point(xs[i], within[i], seriesColour(0), kMarkers[0], 4.0);
            panel.point(xs[i], eyeWithin[i], seriesColour(1), kMarkers[1], 4.0);
            panel.point(xs[i], folded[i], seriesColour(5), kMarkers[2], 4.0);
        }
        panel.legend({{QStringLiteral("within \u00b1 20 %"), seriesColour(0), kMarkers[0]},
                      {QStringLiteral("within \u00b1 20 % with the eye's errors"), seriesColour(1),
                       kMarkers[1]},
                      {QStringLiteral("bands fold"), seriesColour(5), Marker::DashedLine}});
    }
    return figure.finish();
}

// Plots sizes on logarithmic axes, which cannot show zero or negative numbers; the sign is
// therefore settled in collect(), and wrong signs get a place of their own at the bottom.
QImage estimateAgainstTruthFigure(const Results& results) {
    Figure figure(1260, 470);
    figure.title(QStringLiteral("Estimate against truth, every readable case (waves of "
                                "wavefront; wrong sign shown as crosses on the floor)"));
    const auto panelFor = [&](QRectF area, const QString& title, double from, double to,
                              const std::vector<std::pair<double, double>>& points) {
        Axis x{from, to, true, QStringLiteral("true error (size)")};
        Axis y{from, to, true, QStringLiteral("estimate (in the true error's direction)")};
        // Steps through the decades and keeps those within the axis: from 0.1 to 100 gives ticks
        // at 0.1, 1, 10 and 100. The factor 1.0001 keeps the last one when repeated multiplication
        // has rounded it slightly upwards.
        for (double t = 0.01; t <= to * 1.0001; t *= 10.0) {
            if (t >= from) {
                x.ticks.push_back(t);
                y.ticks.push_back(t);
            }
        }
        Panel panel(figure.painter(), area, title, x, y);
        panel.line(from, from, to, to, Qt::black);
        // With both axes logarithmic, a constant ratio is a straight line parallel to the
        // diagonal, so two end points are enough.
        panel.line(from, 0.8 * from, to, 0.8 * to, QColor(0, 140, 0), 1.0, Qt::DashLine);
        panel.line(from, 1.2 * from, to, 1.2 * to, QColor(0, 140, 0), 1.0, Qt::DashLine);
        QColor colour = seriesColour(0);
        colour.setAlpha(90);
        for (const auto& [truth, estimate] : points) {
            // Estimates of the right sign that are smaller than the axis are lifted to its lower
            // edge and stay visible as dots. An estimate of exactly zero goes to the other branch
            // and is drawn as a cross.
            if (estimate > 0.0)
                panel.point(truth, std::max(estimate, from), colour, Marker::Dot, 2.2);
            else
                panel.point(truth, from, kWrong, Marker::Cross, 3.0);
        }
        panel.legend({{QStringLiteral("estimate = truth"), Qt::black, Marker::Line},
                      {QStringLiteral("\u00b1 20 %"), QColor(0, 140, 0), Marker::DashedLine},
                      {QStringLiteral("wrong sign"), kWrong, Marker::Cross}},
                     Panel::Corner::TopLeft);
    };
    // A generic lambda, since the three kinds of row share nothing but their outcome o.
    const auto collect = [](const auto& rows) {
        std::vector<std::pair<double, double>> points;
        for (const auto& r : rows)
            if (r.o.readable && r.o.truth != 0.0)
                points.push_back({std::abs(r.o.truth), r.o.estimate * (r.o.truth > 0 ? 1 : -1)});
        return points;
    };
    panelFor(QRectF(0, 30, 420, 440), QStringLiteral("Turned edge"), 0.01, 10.0,
             collect(results.edges));
    panelFor(QRectF(420, 30, 420, 440), QStringLiteral("Spherical aberration"), 0.1, 100.0,
             collect(results.aberrations));
    panelFor(QRectF(840, 30, 420, 440), QStringLiteral("Isolated hill or hollow"), 0.01, 10.0,
             collect(results.defects));
    return figure.finish();
}

// Each block traces one example, reads it and marks the readings, dashed blue for the reference
// and red for the deviation. The picture has to be drawn before the marks, as it would cover them.
QImage examplesFigure() {
    Figure figure(1260, 470);
    figure.title(QStringLiteral("What the reader sees and measures (traced pictures, readings "
                                "marked in colour)"));
    QPainter& p = figure.painter();
    const double radiusPx = 170.0;
    const QPen mark(QColor(220, 40, 30), 2.0);
    const QPen guide(QColor(0, 110, 220), 1.5, Qt::DashLine);
    // Uses the scale of drawPicture, with a as the aperture radius and y pointing up, so that
    // marks given in mirror coordinates land on the bands they belong to.
    const auto toPixel = [&](QPointF centre, double a, double x, double y) {
        return QPointF(centre.x() + x / a * radiusPx, centre.y() - y / a * radiusPx);
    };
    // Changes the pen of the shared painter, so every block sets its own pen again before drawing.
    const auto caption = [&](double left, const QStringList& lines) {
        p.setPen(Qt::black);
        p.setFont(chartFont(12));
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(QRectF(left, 405 + 16 * i, 420, 16), Qt::AlignHCenter, lines[i]);
    };

    {
        const EdgeCase c = exampleEdge();
        const optics::Ronchigram picture = pictureOf(surfaceOf(c), c.setup);
        const EdgeReading r = readTurnedEdge(picture);
        const QPointF centre(210, 225);
        const double a = kDiameter / 2.0;
        drawPicture(p, picture, centre, radiusPx);
        // bandWidth is a fraction of the diameter; multiplied by it, the result is a distance from
        // the centre in mirror units.
        const double straight = r.bandWidth * kDiameter;
        p.setPen(guide);
        // Without a brush the circles stay open and the picture shows through. The setting also
        // holds for the next block, which does not repeat it.
        p.setBrush(Qt::NoBrush);
        p.drawLine(toPixel(centre, a, straight, a), toPixel(centre, a, straight, -a));
        // goodFraction is a share of the radius and so scales the drawn radius directly, without
        // passing through mirror units.
        p.drawEllipse(centre, r.goodFraction * radiusPx, r.goodFraction * radiusPx);
        // Finds the end of band 1 on a circle just inside the rim, at 99 % of the radius.
        const ArcPoint end = bandOnCircle(picture, bandOneTarget(picture), 0.99 * a);
        p.setPen(mark);
        // Both ends have the same height, so the red line is the sideways distance between the
        // straight line and the band's end.
        p.drawLine(toPixel(centre, a, straight, end.y), toPixel(centre, a, end.x, end.y));
        p.drawEllipse(toPixel(centre, a, end.x, end.y), 4, 4);
        caption(0, {QStringLiteral("Turned edge: good fraction %1 (dashed circle), band 1 ends "
                                   "%2 band")
                        .arg(r.goodFraction, 0, 'f', 2)
                        .arg(r.deviation, 0, 'f', 2),
                    QStringLiteral("from its straight line (red), band 0-1 width %1")
                        .arg(r.bandWidth, 0, 'f', 2)});
    }
    {
        const AberrationCase c = exampleAberration();
        const optics::Ronchigram picture = pictureOf(surfaceOf(c), c.setup);
        const AberrationReading r = readAberration(picture);
        const QPointF centre(630, 225);
        const double a = kDiameter / 2.0;
        drawPicture(p, picture, centre, radiusPx);
        const double span = r.span * kDiameter;
        p.setPen(guide);
        p.drawLine(toPixel(centre, a, span, a), toPixel(centre, a, span, -a));
        // Runs along the centre row from the centre to the point where the span ends.
        p.drawLine(toPixel(centre, a, 0, 0), toPixel(centre, a, span, 0));
        const ArcPoint end = bandOnCircle(picture, bandOneTarget(picture), 0.99 * a);
        p.setPen(mark);
        p.drawLine(toPixel(centre, a, span, end.y), toPixel(centre, a, end.x, end.y));
        p.drawEllipse(toPixel(centre, a, end.x, end.y), 4, 4);
        caption(420, {QStringLiteral("Spherical aberration (paraboloid): span %1 across the "
                                     "centre,")
                          .arg(r.span, 0, 'f', 2),
                      QStringLiteral("band 1 bends %1 of the span at its end (red)")
                          .arg(r.bend, 0, 'f', 2)});
    }
    {
        const DefectCase c = exampleDefect();
        // An undisturbed sphere of the same diameter and radius, traced in the same set-up;
        // readDefect() takes its picture as the second argument.
        const optics::Surface sphere(kDiameter, c.setup.radius());
        const Window window = windowOf(c);
        const optics::Ronchigram picture = pictureOf(surfaceOf(c), c.setup);
        const DefectReading r = readDefect(picture, pictureOf(sphere, c.setup), window);
        const QPointF centre(1050, 225);
        const double a = kDiameter / 2.0;
        // Shifted by the nudge from the reading, so that the bands appear in the position the
        // caption states. This needs the reading to be made before the picture is drawn.
        drawPicture(p, picture, centre, radiusPx, r.nudge);
        // extent is a full width as a share of the diameter, hence the halving: an extent of 0.3
        // gives a circle of 0.3 * 170 = 51 pixels radius.
        const double half = r.extent * kDiameter / 2.0;
        p.setPen(guide);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, half / a * radiusPx, half / a * radiusPx);
        p.setPen(mark);
        // Rings the place of the largest displacement that the caption quotes.
        p.drawEllipse(toPixel(centre, a, r.atX, r.atY), 5, 5);
        caption(840, {QStringLiteral("Hill (grating nudged %1 period): largest displacement")
                          .arg(r.nudge, 0, 'f', 3),
                      QStringLiteral("%1 band (red ring),").arg(r.maxDeformation, 0, 'f', 2),
                      QStringLiteral("disturbed region %1 of the diameter (dashed), bands %2")
                          .arg(r.extent, 0, 'f', 2)
                          .arg(r.wider ? QStringLiteral("wider") : QStringLiteral("narrower"))});
    }
    return figure.finish();
}

} // namespace accuracy
