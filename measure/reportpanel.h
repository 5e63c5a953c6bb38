#pragma once

#include <QJsonObject>
#include <QObject>

class QLabel;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace measure {

class ErrorPlot;

// The measurement window's numbers: the conic and correction, the wavefront's P-V, RMS and
// Strehl ratio, each with its 90% interval, how much of the radius was measured, the warnings,
// the zonal table and the plot of the error across the radius. Shown from a report as saved
// (report.h), whether just measured or opened again, so that both read alike.
class ReportPanel : public QObject {
    Q_OBJECT
public:
    explicit ReportPanel(QWidget* window);

    QLabel* const ConicLabel;
    QLabel* const CorrectionLabel;
    QLabel* const ErrorTitle; // what the wavefront's numbers are against, and in what
    QLabel* const PvLabel;
    QLabel* const RmsLabel;
    QLabel* const StrehlLabel;
    QLabel* const RadiusLabel;
    QLabel* const NotesLabel;
    QLabel* const ZonesTitle; // what the zonal table gives, and in what unit
    QTableWidget* const ZoneTable;
    ErrorPlot* const Plot;
    QVBoxLayout* const Column;

    // Shows the report; the zones' lengths in inches where `inches`, else millimetres.
    void show(const QJsonObject& report, bool inches);
    // Shows no numbers, and `words` in their place.
    void clear(const QString& words);

private:
    void setLine(QLabel* label, const QString& text);
};

} // namespace measure
