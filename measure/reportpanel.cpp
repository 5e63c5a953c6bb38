/*
 * Shows a report in a window: lines of words, a zonal table and a plot of the error. It works from
 * the report's JSON keys alone, so one read back from a file can be shown like a new one. The
 * widgets are made once; show() fills them from a report, and clear() empties and hides them,
 * leaving at most one line of words. Reports hold lengths in millimetres, and show() gives them in
 * inches where asked.
 */
#include "measure/reportpanel.h"

#include "measure/errorplot.h"
#include "measure/report.h"

#include "platform/controls.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace measure {

namespace {

constexpr double kInch = 25.4;

// The window given is the label's parent and so deletes it. The object name lets the label be
// found among the window's children.
QLabel* line(QWidget* window, const char* name) {
    auto* label = new QLabel(window);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QString fixed(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// "0.213 wave (90%: 0.180 to 0.246)" from a report's value and its interval.
QString withInterval(const QJsonObject& report, const char* key, const char* interval, int decimals,
                     const QString& unit = {}) {
    // A missing key or a short array reads as 0 rather than failing, so the report must hold both
    // keys for the line to mean anything. The unit stands after the value and after the upper
    // limit: with "%" it reads "95% (90%: 93 to 97%)".
    const QJsonArray range = report.value(QLatin1String(interval)).toArray();
    return QStringLiteral("%1%2 (90%: %3 to %4%2)")
        .arg(fixed(report.value(QLatin1String(key)).toDouble(), decimals), unit,
             fixed(range.at(0).toDouble(), decimals), fixed(range.at(1).toDouble(), decimals));
}

} // namespace

// The widgets belong to `window`, not to the panel. Column is made without a parent, so it
// arranges them only once it is put into a window or another layout.
ReportPanel::ReportPanel(QWidget* window)
    : QObject(window), ConicLabel(line(window, "ConicLabel")),
      CorrectionLabel(line(window, "CorrectionLabel")), ErrorTitle(line(window, "ErrorTitle")),
      PvLabel(line(window, "PvLabel")), RmsLabel(line(window, "RmsLabel")),
      StrehlLabel(line(window, "StrehlLabel")), RadiusLabel(line(window, "RadiusLabel")),
      NotesLabel(line(window, "NotesLabel")), ZonesTitle(line(window, "ZonesTitle")),
      ZoneTable(new QTableWidget(0, 6, window)), Plot(new ErrorPlot(window)),
      Column(new QVBoxLayout) {
    ZoneTable->setObjectName(QStringLiteral("ZoneTable"));
    ZoneTable->setAccessibleName(QStringLiteral("Zonal table"));
    ZoneTable->verticalHeader()->hide();
    ZoneTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ZoneTable->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab then leaves the table for the next widget instead of going from cell to cell.
    ZoneTable->setTabKeyNavigation(false);
    ZoneTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The bar is not needed because show() sets the height to hold the rows.
    ZoneTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QLabel* label : {PvLabel, RmsLabel, StrehlLabel})
        label->setIndent(16);
    ConicLabel->setFont(platform::screenFont(13, true));
    // The order here is the order down the window. The list's type is written out because labels
    // and a table share no type that could be deduced.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ConicLabel, CorrectionLabel, ErrorTitle, PvLabel, RmsLabel, StrehlLabel, RadiusLabel,
             NotesLabel, ZonesTitle, ZoneTable})
        Column->addWidget(widget);
    // The plot takes the room left; without it, the numbers stay at the top.
    Column->addWidget(Plot, 100);
    Column->addStretch(1);
    // Last, since it touches the widgets made and placed above: the panel starts with nothing
    // shown.
    clear({});
}

// Empty text hides the label, so the column closes up around it. The accessible name follows the
// text, so a screen reader gets the same words.
void ReportPanel::setLine(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleName(text);
    label->setVisible(!text.isEmpty());
}

void ReportPanel::show(const QJsonObject& report, bool inches) {
    setLine(ConicLabel, QStringLiteral("Conic constant of best fit: %1")
                            .arg(withInterval(report, "conic", "conic_interval", 3)));
    // A report without this key counts as one against a paraboloid.
    const double target = report.value(QStringLiteral("target_conic")).toDouble(-1.0);
    // Null for a sphere, and a missing key is no number either: both give the second text.
    const QJsonValue correction = report.value(QStringLiteral("correction_percent"));
    setLine(CorrectionLabel,
            correction.isDouble()
                ? QStringLiteral("Correction: %1 of %2, the conic of best fit over the target's")
                      .arg(withInterval(report, "correction_percent", "correction_interval", 0,
                                        QStringLiteral("%")),
                           targetInWords(target))
                : QStringLiteral("Correction: none against a sphere; the conic says how far it "
                                 "is from one."));
    setLine(ErrorTitle,
            QStringLiteral("Wavefront error against %1, piston, tilt and focus removed, in waves "
                           "of %2 nm:")
                .arg(targetInWords(target),
                     fixed(report.value(QStringLiteral("report_wavelength_nm")).toDouble(), 0)));
    setLine(PvLabel, QStringLiteral("P-V %1").arg(withInterval(report, "pv_waves", "pv_interval", 3,
                                                               QStringLiteral(" wave"))));
    setLine(RmsLabel, QStringLiteral("RMS %1").arg(withInterval(report, "rms_waves", "rms_interval",
                                                                3, QStringLiteral(" wave"))));
    setLine(StrehlLabel, QStringLiteral("Strehl ratio %1 (Marechal)")
                             .arg(withInterval(report, "strehl", "strehl_interval", 2)));
    setLine(
        RadiusLabel,
        QStringLiteral("Measured out to %1% of the radius.")
            .arg(fixed(100.0 * report.value(QStringLiteral("measured_radius_fraction")).toDouble(),
                       0)));
    QStringList notes;
    for (const QJsonValue& note : report.value(QStringLiteral("warnings")).toArray())
        notes << note.toString();
    // No warnings make an empty text, which hides the line.
    setLine(NotesLabel, notes.join(QLatin1Char(' ')));

    // Lengths as the tester measures them: thousandths of an inch, or millimetres.
    const double unit = inches ? kInch : 1.0;
    // A ten-thousandth of an inch is 0.00254 mm, so inches need the fourth decimal to come near
    // the 0.001 mm of three.
    const int decimals = inches ? 4 : 3;
    setLine(ZonesTitle,
            QStringLiteral("Zones, in %1: where each zone's centre of curvature lies beyond the "
                           "centre's, with the source %2.")
                .arg(inches ? QStringLiteral("inches") : QStringLiteral("millimetres"),
                     report.value(QStringLiteral("source")).toString() == QStringLiteral("fixed")
                         ? QStringLiteral("fixed")
                         : QStringLiteral("moving with the grating")));
    ZoneTable->setHorizontalHeaderLabels({QStringLiteral("Radius"), QStringLiteral("Measured"),
                                          QStringLiteral("Target"), QStringLiteral("Difference"),
                                          QStringLiteral("Tolerance"), QStringLiteral("Verdict")});
    const QJsonArray zones = report.value(QStringLiteral("zones")).toArray();
    ZoneTable->setRowCount(int(zones.size()));
    for (int row = 0; row < zones.size(); ++row) {
        const QJsonObject zone = zones.at(row).toObject();
        const double measured = zone.value(QStringLiteral("measured")).toDouble();
        const double aimed = zone.value(QStringLiteral("target")).toDouble();
        const double tolerance = zone.value(QStringLiteral("tolerance")).toDouble();
        // Judged in millimetres before any rounding, so the choice of unit cannot change the
        // verdict, and a difference equal to the tolerance is within. Measured 2.10 against 2.00
        // with a tolerance of 0.12 is within; in inches the cells read 0.0039 and ± 0.0047.
        const bool within = std::abs(measured - aimed) <= tolerance;
        const QStringList cells{
            fixed(zone.value(QStringLiteral("radius")).toDouble() / unit, inches ? 2 : 1),
            fixed(measured / unit, decimals),
            fixed(aimed / unit, decimals),
            fixed((measured - aimed) / unit, decimals),
            QStringLiteral("± ") + fixed(tolerance / unit, decimals),
            within ? QStringLiteral("within") : QStringLiteral("beyond")};
        for (int column = 0; column < cells.size(); ++column) {
            // The table takes the item over and deletes the one it replaces, so a filled table can
            // be filled again.
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(Qt::AlignCenter);
            ZoneTable->setItem(row, column, item);
        }
    }
    ZoneTable->setAccessibleDescription(ZonesTitle->text());
    // Header, rows and the frame above and below: 25 + 8 × 30 + 2 × 1 makes 267 pixels. The first
    // row's height stands for them all, so the sum holds only while the rows are equally high.
    ZoneTable->setFixedHeight(ZoneTable->horizontalHeader()->height() +
                              ZoneTable->rowHeight(0) * int(zones.size()) +
                              2 * ZoneTable->frameWidth());
    // Needed because clear() hides the table, as it does the plot shown again below.
    ZoneTable->show();

    std::vector<ErrorPlot::Point> points;
    for (const QJsonValue& value : report.value(QStringLiteral("profile")).toArray()) {
        const QJsonObject point = value.toObject();
        points.push_back({point.value(QStringLiteral("radius")).toDouble(),
                          point.value(QStringLiteral("error")).toDouble(),
                          point.value(QStringLiteral("low")).toDouble(),
                          point.value(QStringLiteral("high")).toDouble()});
    }
    // Lengths go over in millimetres, unlike the table's cells, with the size of the shown unit
    // and its name beside them. `points` is moved from here and must not be read afterwards.
    Plot->setProfile(std::move(points), report.value(QStringLiteral("mirror_radius")).toDouble(),
                     unit, inches ? QStringLiteral("in") : QStringLiteral("mm"));
    Plot->show();
}

void ReportPanel::clear(const QString& words) {
    // The one line that can stay, for words in place of a report; empty words hide it too.
    setLine(ConicLabel, words);
    for (QLabel* label : {CorrectionLabel, ErrorTitle, PvLabel, RmsLabel, StrehlLabel, RadiusLabel,
                          NotesLabel, ZonesTitle})
        setLine(label, {});
    // Takes the old cells away as well, so no zone of the last report is left behind.
    ZoneTable->setRowCount(0);
    ZoneTable->hide();
    Plot->clear();
    Plot->hide();
}

} // namespace measure
