// The photograph's workflow without a window: opening, the disc and the bands found or clicked,
// the axis band's tone told from them, adjusting, and forgetting, with the words the tester is
// shown at each step.
#include "photo/scene.h"
#include "photo/workflow.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace photo;

namespace {

// A photograph whose disc and bands the finders find.
Scene foundScene() {
    return {.centre = {300, 250}, .diameter = 280, .bands = 60, .blur = 1.0, .noise = 0.02};
}

// What opening a photograph gives where nothing is found in it, and the steps that begin it.
Opened featureless(Workflow& flow, const QString& name) {
    QImage grey(200, 160, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    flow.beginOpening(name);
    return {.image = {grey, {}},
            .disc = {std::nullopt, QStringLiteral("no disc")},
            .bands = {std::nullopt, {}}};
}

QPointF onRim(QPointF centre, double radius, double degrees) {
    const double a = qDegreesToRadians(degrees);
    return centre + radius * QPointF(std::cos(a), std::sin(a));
}

} // namespace

class TestWorkflow : public QObject {
    Q_OBJECT
private slots:
    void opensAndFinds();
    void asksForTheRimThenABand();
    void takesTheAxisBand();
    void adjustsAndForgets();
};

void TestWorkflow::opensAndFinds() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mirror.png"));
    QVERIFY(photograph(foundScene()).save(path));
    Workflow flow;
    QCOMPARE(flow.words(), QStringLiteral("no photograph"));
    flow.beginOpening(QStringLiteral("mirror.png"));
    QVERIFY(flow.opening());
    QCOMPARE(flow.opened(open(path, QStringLiteral("mirror.png"))), QString());
    QVERIFY(!flow.opening());
    QVERIFY(flow.ready() && flow.comparing());
    QVERIFY(std::abs(flow.disc()->radius - 140) < 4);
    QVERIFY(std::abs(flow.bands().value() - 60) < 2);
    QCOMPARE(flow.axisBand(), optics::AxisBand::Bright);
    QVERIFY2(QRegularExpression(QStringLiteral("^mirror\\.png: disc \\d+ pixels across, turned "
                                               "-?\\d+°, bright band on the axis\\.$"))
                 .match(flow.words())
                 .hasMatch(),
             qPrintable(flow.words()));

    // A file that cannot be opened says why and leaves the photograph shown as it was.
    const QString before = flow.words();
    flow.beginOpening(QStringLiteral("gone.png"));
    const QString refused =
        flow.opened(open(folder.filePath(QStringLiteral("gone.png")), QStringLiteral("gone.png")));
    QVERIFY(refused.startsWith(QStringLiteral("gone.png ")));
    QCOMPARE(flow.words(), before);
    QCOMPARE(flow.name(), QStringLiteral("mirror.png"));
    QVERIFY(flow.ready());
}

void TestWorkflow::asksForTheRimThenABand() {
    Workflow flow;
    QCOMPARE(flow.opened(featureless(flow, QStringLiteral("grey.png"))), QStringLiteral("no disc"));
    QCOMPARE(flow.marking(), Workflow::Marking::Rim);
    QVERIFY(!flow.ready());
    QCOMPARE(flow.words(), QStringLiteral("grey.png: click 3 points on the rim of the mirror."));

    // Three points on one line make no circle: the clicks start again.
    flow.click({10, 10});
    QCOMPARE(flow.words(), QStringLiteral("grey.png: click 2 points on the rim of the mirror."));
    flow.click({20, 20});
    QCOMPARE(flow.words(),
             QStringLiteral("grey.png: click one more point on the rim of the mirror."));
    QVERIFY(flow.click({30, 30}).contains(QStringLiteral("one line")));
    QVERIFY(flow.clicks().empty() && !flow.disc());
    QCOMPARE(flow.marking(), Workflow::Marking::Rim);

    // On the rim, the disc; no bands are found in grey, so two clicks along one are asked for.
    const QPointF centre(100, 80);
    QVERIFY(flow.click(onRim(centre, 60, 0)).isEmpty());
    QVERIFY(flow.click(onRim(centre, 60, 100)).isEmpty());
    QVERIFY(!flow.click(onRim(centre, 60, 230)).isEmpty());
    QVERIFY(flow.disc() && std::abs(flow.disc()->radius - 60) < 1e-6);
    QCOMPARE(flow.marking(), Workflow::Marking::Band);
    QCOMPARE(flow.words(), QStringLiteral("grey.png: click two points along one band."));
    flow.click({50, 10});
    QCOMPARE(flow.words(), QStringLiteral("grey.png: click one more point along one band."));
    QVERIFY(flow.click({50, 90}).isEmpty());
    QVERIFY(flow.ready());
    QCOMPARE(flow.bands().value(), 90.0);
    QCOMPARE(flow.marking(), Workflow::Marking::None);
    // Grey tells no tone on the axis: the traced pictures keep their bright band, unsaid.
    QCOMPARE(flow.axisBand(), optics::AxisBand::Bright);
    QCOMPARE(flow.words(), QStringLiteral("grey.png: disc 120 pixels across, turned 0°."));
    // Clicks with nothing asked for change nothing.
    QVERIFY(flow.click({5, 5}).isEmpty());
    QVERIFY(flow.clicks().empty());
}

void TestWorkflow::takesTheAxisBand() {
    // A dark band on the axis; its disc is not found, but clicked.
    Scene scene = foundScene();
    scene.axisBand = optics::AxisBand::Dark;
    const QImage image = photograph(scene);
    Workflow flow;
    flow.beginOpening(QStringLiteral("dark.png"));
    flow.opened({.image = {image, {}}, .disc = {std::nullopt, QStringLiteral("no disc")}});
    QCOMPARE(flow.axisBand(), optics::AxisBand::Bright);
    const double radius = scene.diameter / 2;
    for (const double degrees : {10, 130, 250})
        flow.click(onRim(scene.centre, radius, degrees));
    QVERIFY(flow.ready());
    QCOMPARE(flow.axisBand(), optics::AxisBand::Dark);
    QVERIFY2(flow.words().endsWith(QStringLiteral(", dark band on the axis.")),
             qPrintable(flow.words()));

    // The disc dragged half a line pair across the bands puts a bright band at its middle: told
    // once adjusting ends, not while the disc is dragged.
    flow.adjust(true);
    const double across = qDegreesToRadians(scene.bands + 90);
    const double halfLinePair = scene.diameter / scene.linePairs / 2;
    flow.dragDisc(
        {scene.centre + halfLinePair * QPointF(std::cos(across), std::sin(across)), radius});
    QCOMPARE(flow.axisBand(), optics::AxisBand::Dark);
    flow.adjust(false);
    QCOMPARE(flow.axisBand(), optics::AxisBand::Bright);
    QVERIFY2(flow.found().endsWith(QStringLiteral(", bright band on the axis")),
             qPrintable(flow.found()));

    // Opened from its file, the tone is told with the disc; forgotten, it is bright again.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("dark.png"));
    QVERIFY(image.save(path));
    flow.beginOpening(QStringLiteral("dark.png"));
    QCOMPARE(flow.opened(open(path, QStringLiteral("dark.png"))), QString());
    QCOMPARE(flow.axisBand(), optics::AxisBand::Dark);
    flow.forget();
    QCOMPARE(flow.axisBand(), optics::AxisBand::Bright);
    QVERIFY(flow.found().isEmpty());
}

void TestWorkflow::adjustsAndForgets() {
    Workflow flow;
    flow.opened(featureless(flow, QStringLiteral("grey.png")));
    flow.click(onRim({100, 80}, 60, 0));
    flow.click(onRim({100, 80}, 60, 120));
    flow.click(onRim({100, 80}, 60, 240));
    flow.click({10, 10});
    flow.click({70, 10});
    QVERIFY(flow.comparing());
    flow.setBlend(40);
    QVERIFY(flow.description().contains(QStringLiteral("at 40 percent")));

    // Adjusting shows the whole photograph with its disc, which can be dragged.
    flow.adjust(true);
    QVERIFY(flow.ready() && !flow.comparing());
    QCOMPARE(flow.marking(), Workflow::Marking::None);
    flow.dragDisc({{110, 85}, 58});
    flow.adjust(false);
    QVERIFY(flow.comparing());
    QCOMPARE(flow.disc()->radius, 58.0);

    // Forgotten: nothing of the photograph is kept, an opening under way included, but the blend
    // the tester set stays.
    flow.beginOpening(QStringLiteral("next.png"));
    flow.forget();
    QVERIFY(!flow.hasPhotograph() && !flow.disc() && !flow.bands() && !flow.opening());
    QCOMPARE(flow.blend(), 40);
    QCOMPARE(flow.words(), QStringLiteral("no photograph"));
}

QTEST_GUILESS_MAIN(TestWorkflow)
#include "tst_workflow.moc"
