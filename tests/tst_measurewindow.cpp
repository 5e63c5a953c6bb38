// The measurement window as a tester uses it: opened from the main menu's MEASURE with what the
// main menu holds, the set-up typed with its units and refused in words, a photograph of the
// Ronchigram opened and measured, another target reported again from the same fit, the report
// saved and opened again, Escape and F1.
#include "help/measurehelp.h"
#include "measure/discview.h"
#include "measure/errorplot.h"
#include "measure/measureform.h"
#include "measure/reportpanel.h"
#include "measure/setuppanel.h"
#include "photo/scene.h"
#include "screenfixture.h"

#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>

using namespace fixture;
using measure::TKestrovaMeasureForm;

namespace {

TKestrovaMeasureForm* window() {
    return TKestrovaMeasureForm::instance();
}

// Types into an entry as a tester does and leaves it with Tab.
void type(QLineEdit* entry, const QString& text) {
    entry->setFocus();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClicks(entry, text);
    QTest::keyClick(entry, Qt::Key_Tab);
}

// The dialogs answer what the test chose.
struct Dialogs {
    QString photo, report, save;
    measure::MeasureDialogs before = measure::measureDialogs();
    Dialogs() {
        measure::measureDialogs() = {[this](QWidget*) { return photo; },
                                     [this](QWidget*) { return report; },
                                     [this](QWidget*, const QString&) { return save; }};
    }
    ~Dialogs() { measure::measureDialogs() = before; }
};

// A 200 mm f/5 paraboloid photographed through 100 lines per inch, 5 line pairs inside.
const photo::Scene kParaboloid{.frame = {640, 520},
                               .centre = {330, 260},
                               .diameter = 420,
                               .bands = 80,
                               .linePairs = 5,
                               .conic = -1,
                               .focalRatio = 5,
                               .blur = 1,
                               .noise = 0.01};

void openMeasure() {
    auto* menu = shell::TKestrovaMainForm::instance();
    activate(menu);
    QTest::mouseClick(menu->MeasureButton, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

// Waits for what the window was asked to do to be shown.
void waitShown() {
    // The sanitized build on a loaded machine takes tens of seconds to measure a photograph.
    QTRY_VERIFY_WITH_TIMEOUT(!window()->busy(), 120000);
    QCoreApplication::processEvents();
}

void enterSetup(const QString& diameter, const QString& radius, const QString& grating) {
    measure::SetupPanel& setup = window()->setup();
    type(setup.DiameterEntry, diameter);
    type(setup.RadiusEntry, radius);
    type(setup.GratingEntry, grating);
}

// Opens the window, types the set-up of the paraboloid with the mirror's diameter and radius as
// given, and measures its photograph, written into `folder`.
void measureTheParaboloid(Dialogs& dialogs, const QTemporaryDir& folder, const QString& diameter,
                          const QString& radius, bool dropped = false) {
    dialogs.photo = folder.filePath(QStringLiteral("mirror.png"));
    QVERIFY(photo::photograph(kParaboloid).save(dialogs.photo));
    openMeasure();
    enterSetup(diameter, radius, QStringLiteral("100lpi"));
    if (dropped) {
        // Dragged from a file manager and dropped on the window.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dialogs.photo)});
        const QPoint at = window()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window(), &drop);
    } else {
        QTest::mouseClick(window()->OpenButton, Qt::LeftButton);
    }
    waitShown();
    QVERIFY(window()->result() && window()->result()->measured());
}

// How alike two pictures of the disc are, pixel by pixel where both show it: the correlation of
// their brightness, 1 for the same bands, -1 for each other's negative.
double likeness(const QImage& one, const QImage& other) {
    const QImage a = one.convertToFormat(QImage::Format_ARGB32);
    const QImage b = other.convertToFormat(QImage::Format_ARGB32).scaled(a.size());
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0, n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (p.alpha() < 255 || q.alpha() < 255)
                continue;
            const double u = p.valueF(), v = q.valueF();
            sa += u, sb += v, saa += u * u, sbb += v * v, sab += u * v, n += 1;
        }
    const double cov = sab / n - sa / n * sb / n;
    return cov / std::sqrt((saa / n - sa / n * sa / n) * (sbb / n - sb / n * sb / n));
}

} // namespace

class MeasureWindowTest : public ScreenTest {
    Q_OBJECT
private slots:
    void opensWithTheMainMenusData();
    void refusesASetup_data();
    void refusesASetup();
    void measuresAPhotograph_data();
    void measuresAPhotograph();
    void savesAndOpensTheReport();
    void refusesAFileThatIsNoReport();
    void namedAndWalkedByTab();
};

void MeasureWindowTest::opensWithTheMainMenusData() {
    enterEssentialData(QStringLiteral("0.254"), QStringLiteral("8"), 1);
    openMeasure();
    measure::SetupPanel& setup = window()->setup();
    QCOMPARE(setup.GratingEntry->text(), QStringLiteral("0.254mm"));
    QCOMPARE(setup.ReportWavelengthEntry->text(), QStringLiteral("0.55um"));
    QCOMPARE(setup.SideChoice->currentText(), QStringLiteral("Outside"));
    // Nothing typed yet: nothing refused yet.
    QVERIFY(setup.SetupLabel->text().isEmpty());
    // R/D 10 against the main menu's 8.
    enterSetup(QStringLiteral("8in"), QStringLiteral("80in"), QStringLiteral("100lpi"));
    QCOMPARE(setup.SetupLabel->text(),
             QStringLiteral("The main menu's F-number 8 differs from this set-up's R/D of 10.0."));
    // What the tester typed here stays when the window is opened again.
    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_VERIFY(!window()->isVisible());
    openMeasure();
    QCOMPARE(setup.GratingEntry->text(), QStringLiteral("100lpi"));
    QTest::keyClick(window(), Qt::Key_F1);
    auto* help = help::TKestrovaMeasureHelpForm::instance();
    QTRY_VERIFY(help->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(help));
    // How to take the photograph, what each number means, what is assumed, the tolerance's
    // source; every line whole.
    QListWidget* box = help->ListBox1;
    QStringList lines;
    for (int row = 0; row < box->count(); ++row)
        lines << box->item(row)->text();
    const QString text = lines.join(QLatin1Char('\n'));
    for (const char* topic : {"4 to 12 line pairs", "Focus on the mirror", "CONIC CONSTANT",
                              "CORRECTION", "STREHL RATIO", "Millies-Lacroix's (Sky and Telescope",
                              "surface of revolution", "THE PLOT", "NULLED"})
        QVERIFY2(text.contains(QLatin1String(topic)), topic);
    for (const QString& line : lines)
        QVERIFY2(line.contains(QStringLiteral("-----")) ||
                     widestAdvance(box->font(), line) < box->viewport()->width(),
                 qPrintable(line));
}

void MeasureWindowTest::refusesASetup_data() {
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("radius");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("words");
    QTest::newRow("unit missing") << "8"
                                  << "80in"
                                  << ""
                                  << "Clear diameter: '8' has a unit missing";
    QTest::newRow("no diameter") << "0mm"
                                 << "80in"
                                 << ""
                                 << "Clear diameter: The diameter";
    QTest::newRow("R not above D") << "8in"
                                   << "6in"
                                   << ""
                                   << "Radius of curvature: The radius";
    QTest::newRow("offset too far") << "8in"
                                    << "80in"
                                    << "9in"
                                    << "Grating's offset: ";
    QTest::newRow("offset unreadable") << "8in"
                                       << "80in"
                                       << "a bit"
                                       << "Grating's offset: ";
}

void MeasureWindowTest::refusesASetup() {
    QFETCH(QString, diameter);
    QFETCH(QString, radius);
    QFETCH(QString, offset);
    QFETCH(QString, words);
    QTemporaryDir folder;
    Dialogs dialogs;
    measureTheParaboloid(dialogs, folder, QStringLiteral("200mm"), QStringLiteral("2000mm"));

    measure::SetupPanel& setup = window()->setup();
    type(setup.DiameterEntry, diameter);
    type(setup.RadiusEntry, radius);
    type(setup.OffsetEntry, offset);
    waitShown();
    QVERIFY2(setup.SetupLabel->text().startsWith(words), qPrintable(setup.SetupLabel->text()));
    // Nothing measured from it, and nothing of an earlier measurement left to save.
    QVERIFY(!window()->result());
    QVERIFY(!window()->SaveButton->isEnabled());
    QVERIFY(window()->report().PvLabel->isHidden());
    QVERIFY(window()->PhotoPicture->image().isNull());
    // Mended, it is measured again.
    type(setup.DiameterEntry, QStringLiteral("200mm"));
    type(setup.RadiusEntry, QStringLiteral("2000mm"));
    type(setup.OffsetEntry, QString());
    waitShown();
    QVERIFY(setup.SetupLabel->text().isEmpty());
    QVERIFY(window()->result() && window()->result()->measured());
}

void MeasureWindowTest::measuresAPhotograph_data() {
    QTest::addColumn<bool>("dropped");
    QTest::newRow("opened") << false;
    QTest::newRow("dropped on the window") << true;
}

void MeasureWindowTest::measuresAPhotograph() {
    QFETCH(bool, dropped);
    QTemporaryDir folder;
    Dialogs dialogs;
    measureTheParaboloid(dialogs, folder, QStringLiteral("7.874in"), QStringLiteral("78.74in"),
                         dropped);
    measure::ReportPanel& report = window()->report();
    // A paraboloid, against a paraboloid: a small error, and its interval in words.
    const optics::MirrorReport& numbers = *window()->result()->report;
    QVERIFY2(numbers.rms.value < 0.03, qPrintable(report.RmsLabel->text()));
    QVERIFY2(report.RmsLabel->text().startsWith(
                 QStringLiteral("RMS %1 wave (90%: ").arg(numbers.rms.value, 0, 'f', 3)),
             qPrintable(report.RmsLabel->text()));
    for (QLabel* line : {report.ConicLabel, report.CorrectionLabel, report.PvLabel, report.RmsLabel,
                         report.StrehlLabel})
        QCOMPARE(line->accessibleName(), line->text());
    // The error across the radius plotted, in inches, and said in words.
    QVERIFY(report.Plot->points().size() > 20);
    QVERIFY2(report.Plot->accessibleDescription().startsWith(QStringLiteral("Measured from ")) &&
                 report.Plot->accessibleDescription().contains(QStringLiteral(" in ")),
             qPrintable(report.Plot->accessibleDescription()));
    // The zones in inches, as the diameter was typed.
    QCOMPARE(report.ZoneTable->rowCount(), 5);
    QVERIFY(report.ZonesTitle->text().startsWith(QStringLiteral("Zones, in inches")));
    for (measure::DiscView* picture : {window()->PhotoPicture, window()->FittedPicture,
                                       window()->DifferencePicture, window()->NulledPicture})
        QVERIFY2(!picture->image().isNull(), qPrintable(picture->objectName()));
    // The fitted surface's bands lie where the photograph's do, bright where it is bright.
    const double alike =
        likeness(window()->PhotoPicture->image(), window()->FittedPicture->image());
    QVERIFY2(alike > 0.6, qPrintable(QString::number(alike)));

    // Another target: reported again at once from the same fit, the photograph not read again.
    const double offset = numbers.fit.offset;
    type(window()->setup().TargetEntry, QStringLiteral("sphere"));
    QVERIFY(!window()->PhotoLabel->text().startsWith(QStringLiteral("Measuring")));
    const optics::MirrorReport& again = *window()->result()->report;
    QCOMPARE(again.fit.offset, offset);
    QVERIFY2(again.rms.value > 0.1, qPrintable(report.RmsLabel->text()));
    QVERIFY(report.ErrorTitle->text().contains(QStringLiteral("against a sphere")));
    QVERIFY(report.RmsLabel->text().startsWith(
        QStringLiteral("RMS %1 wave").arg(again.rms.value, 0, 'f', 3)));
    waitShown(); // the nulled picture drawn for the new target

    // Closed, nothing of the photograph is kept.
    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_VERIFY(!window()->isVisible());
    QVERIFY(!window()->result());
    QVERIFY(window()->PhotoPicture->image().isNull());
}

void MeasureWindowTest::savesAndOpensTheReport() {
    QTemporaryDir folder;
    Dialogs dialogs;
    dialogs.save = folder.filePath(QStringLiteral("session 4"));
    dialogs.report = folder.filePath(QStringLiteral("session 4.json"));
    measureTheParaboloid(dialogs, folder, QStringLiteral("200mm"), QStringLiteral("2000mm"));
    // The same mirror's focal length instead.
    window()->setup().RadiusChoice->setCurrentIndex(1);
    type(window()->setup().RadiusEntry, QStringLiteral("1000mm"));
    waitShown();
    QVERIFY(window()->result() && window()->result()->measured());
    measure::ReportPanel& report = window()->report();
    const QString pv = report.PvLabel->text(), conic = report.ConicLabel->text(),
                  plotted = report.Plot->accessibleDescription();
    QVERIFY(window()->SaveButton->isEnabled());
    QTest::mouseClick(window()->SaveButton, Qt::LeftButton);
    QCOMPARE(
        window()->PhotoLabel->text(),
        QStringLiteral("The report is saved as session 4.json, its picture as session 4.png."));
    QVERIFY(!QImage(folder.filePath(QStringLiteral("session 4.png"))).isNull());
    QFile saved(dialogs.report);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(saved.readAll()).object();
    QCOMPARE(json.value(QStringLiteral("photo")).toString(), QStringLiteral("mirror.png"));
    QCOMPARE(json.value(QStringLiteral("setup")).toObject().value(QStringLiteral("radius")),
             QStringLiteral("1000mm"));

    // Where it cannot be written, it says so.
    dialogs.save = folder.filePath(QStringLiteral("gone/session 5"));
    QTest::mouseClick(window()->SaveButton, Qt::LeftButton);
    QVERIFY2(window()->PhotoLabel->text().startsWith(
                 QStringLiteral("session 5.json cannot be written: ")),
             qPrintable(window()->PhotoLabel->text()));

    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_VERIFY(!window()->isVisible());
    openMeasure();
    type(window()->setup().RadiusEntry, QStringLiteral("5mm"));
    QTest::mouseClick(window()->OpenReportButton, Qt::LeftButton);
    // The entries as typed, the numbers as shown when it was saved.
    QCOMPARE(window()->setup().RadiusEntry->text(), QStringLiteral("1000mm"));
    QCOMPARE(window()->setup().RadiusChoice->currentIndex(), 1);
    QCOMPARE(report.PvLabel->text(), pv);
    QCOMPARE(report.ConicLabel->text(), conic);
    QCOMPARE(report.ZoneTable->rowCount(), 5);
    QCOMPARE(report.Plot->accessibleDescription(), plotted);
    QVERIFY(window()->PhotoPicture->image().isNull());
}

void MeasureWindowTest::refusesAFileThatIsNoReport() {
    QTemporaryDir folder;
    Dialogs dialogs;
    dialogs.report = folder.filePath(QStringLiteral("mirror.json"));
    QFile file(dialogs.report);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"photo": "mirror.jpg", "conic": -1})");
    file.close();
    openMeasure();
    const QString before = window()->report().ConicLabel->text();
    QTest::mouseClick(window()->OpenReportButton, Qt::LeftButton);
    QCOMPARE(window()->PhotoLabel->text(),
             QStringLiteral("mirror.json is not a report this program saved: it cannot be "
                            "opened."));
    QCOMPARE(window()->report().ConicLabel->text(), before);
}

void MeasureWindowTest::namedAndWalkedByTab() {
    QTemporaryDir folder;
    Dialogs dialogs;
    measureTheParaboloid(dialogs, folder, QStringLiteral("200mm"), QStringLiteral("2000mm"));
    // Every control a screen reader or the keyboard reaches says what it is.
    for (QWidget* widget : window()->findChildren<QWidget*>()) {
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisible())
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(face && !face->text(QAccessible::Name).isEmpty(),
                 qPrintable(widget->objectName()));
    }
    for (measure::DiscView* picture : {window()->PhotoPicture, window()->FittedPicture,
                                       window()->DifferencePicture, window()->NulledPicture})
        QVERIFY(!picture->accessibleName().isEmpty() &&
                !picture->accessibleDescription().isEmpty());
    // The numbers read with their intervals, and the table cell by cell.
    QVERIFY(window()->report().RmsLabel->accessibleName().contains(QStringLiteral("(90%: ")));
    QAccessibleInterface* table =
        QAccessible::queryAccessibleInterface(window()->report().ZoneTable);
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->tableInterface()->rowCount(), 5);
    QCOMPARE(table->tableInterface()->cellAt(0, 5)->text(QAccessible::Name),
             window()->report().ZoneTable->item(0, 5)->text());

    // Tab walks the set-up in order, then the photograph, the table and the buttons, and back.
    const QStringList order{"DiameterEntry", "RadiusChoice",     "RadiusEntry",
                            "GratingEntry",  "OffsetEntry",      "SideChoice",
                            "SourceChoice",  "WavelengthEntry",  "ReportWavelengthEntry",
                            "TargetEntry",   "ObstructionEntry", "OpenButton",
                            "ZoneTable",     "SaveButton",       "OpenReportButton",
                            "HelpButton"};
    window()->setup().DiameterEntry->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int press = 0; press < order.size(); ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order + QStringList{order.first()});
}

QTEST_MAIN(MeasureWindowTest)
#include "tst_measurewindow.moc"
