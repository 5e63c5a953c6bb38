#pragma once

#include "measure/pipeline.h"

#include <QImage>
#include <QJsonObject>
#include <QString>

// The measurement's report, as the command-line tool prints it and saves it: words for the
// tester, or a JSON object with every number.
namespace measure {

// The target surface in words: "a paraboloid", "a sphere", "the conic -1.2".
QString targetInWords(double conic);

// One block of lines for the photograph: its numbers with their 90% intervals, the zonal table
// and the warnings; or why it could not be measured.
QString reportText(const core::MeasureSetup& setup, const PhotoResult& result);

// The same as JSON: photo, conic, conic_interval, correction_percent (null for a sphere),
// correction_interval, pv_waves, pv_interval, rms_waves, rms_interval, strehl, strehl_interval,
// measured_radius_fraction, zones (radius, measured, target, tolerance, in millimetres; within),
// profile (the wavefront error across the radius: radius in millimetres, error, low, high),
// mirror_radius (millimetres), warnings (among them that astigmatism cannot be seen from one
// photograph); or photo and error.
QJsonObject reportJson(const core::MeasureSetup& setup, const PhotoResult& result);

// The same for two photographs: the round part's block and the whole surface's numbers; in JSON
// photo, second_photo, turned ("grating" or "mirror"), the round part's keys as above, and
// astigmatism_waves, astigmatism_angle_deg, coma_waves, trefoil_waves, map_pv_waves,
// map_rms_waves, map_strehl, each with its *_interval (astigmatism_interval, ...,
// map_strehl_interval); or photo, second_photo, turned and error.
QString reportText(const core::MeasureSetup& setup, const PairResult& result);
QJsonObject reportJson(const core::MeasureSetup& setup, const PairResult& result);

// The report as "Save report..." writes it: reportJson's keys, and under "setup" the entries as the
// tester typed them, so that "Open report..." shows them again.
QJsonObject savedReport(const core::SetupTexts& texts, const core::MeasureSetup& setup,
                        const PhotoResult& result);

// A saved report read back from a file's bytes: the entries and the report's numbers; or why the
// file is not one, in words that name `fileName`.
struct OpenedReport {
    core::SetupTexts texts;
    QJsonObject report;
    QString why;
};
OpenedReport readReport(const QByteArray& bytes, const QString& fileName);
// The same from the file at `path`; why not where it cannot be read.
OpenedReport readReportFile(const QString& path);

// Writes the report at `path` (".json" added where it has no suffix) and its picture beside it,
// named the same with ".png"; says how it went.
struct SavedFiles {
    bool written = false;
    QString words;
};
SavedFiles writeReport(const QString& path, const QJsonObject& report, const QImage& picture);

} // namespace measure
