/*
 * Puts a measurement into words, into JSON and onto disk, and reads a saved one back. One
 * photograph's numbers and the round part of a pair's go through the same helpers, roundLines for
 * text and insertRound for JSON, so both kinds of report agree. Saving adds the tester's entries
 * to the JSON; reading checks the keys and those entries before it fills anything in. Failures to
 * measure, open or write come back as words for the tester.
 */
#include "measure/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStringList>

#include <cmath>
#include <cstring>

namespace measure {

namespace {

QString fixed(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

QString withInterval(const optics::Measured& m, int decimals) {
    return QStringLiteral("%1 (90%: %2 to %3)")
        .arg(fixed(m.value, decimals), fixed(m.low, decimals), fixed(m.high, decimals));
}

QJsonArray interval(const optics::Measured& m) {
    return {m.low, m.high};
}

} // namespace

// The comparison is exact, so a target of -0.99 is given as a conic and not rounded to a
// paraboloid.
QString targetInWords(double conic) {
    if (conic == -1.0)
        return QStringLiteral("a paraboloid");
    if (conic == 0.0)
        return QStringLiteral("a sphere");
    return QStringLiteral("the conic %1").arg(conic);
}

namespace {

// What one photograph cannot tell, said under its report.
constexpr char kRoundOnly[] =
    "Astigmatism cannot be seen from one photograph: these are the numbers of the surface of "
    "revolution that fits it best. A second photograph with the grating turned a quarter turn "
    "measures the whole surface.";

// The round report's lines after its name, the warnings left for the caller.
QStringList roundLines(const core::MeasureSetup& setup, const optics::MirrorReport& r) {
    QStringList lines;
    lines << QStringLiteral("  Conic constant of best fit: %1").arg(withInterval(r.conic, 3));
    // The correction is a ratio to the target's conic, -0.95 against -1 being 95 per cent. A
    // sphere's conic is 0, so it has none and the line is left out.
    if (std::isfinite(r.correction.value))
        lines << QStringLiteral("  Correction: %1 per cent of the target's (%2): the conic of best "
                                "fit over the target's")
                     .arg(withInterval(r.correction, 1), targetInWords(setup.targetConic));
    // Wavelengths are held in millimetres: 0.00055 times 1e6 is printed as 550 nm.
    lines << QStringLiteral("  Wavefront error against %1, piston and focus removed, over %2 of "
                            "the radius, in waves of %3 nm:")
                 .arg(targetInWords(setup.targetConic), fixed(r.measuredRadius, 2),
                      fixed(setup.reportWavelength * 1e6, 0));
    lines << QStringLiteral("    P-V %1").arg(withInterval(r.pv, 3));
    lines << QStringLiteral("    RMS %1").arg(withInterval(r.rms, 3));
    lines << QStringLiteral("    Strehl ratio %1").arg(withInterval(r.strehl, 3));
    lines << QStringLiteral("  Zones, in millimetres (%1 source): radius, measured, target, "
                            "difference, Millies-Lacroix tolerance")
                 .arg(setup.source == core::Source::Moving ? QStringLiteral("moving")
                                                           : QStringLiteral("fixed"));
    // The difference is worked out here as measured less target, so it is positive where the
    // measured value is the larger; the last column is the verdict of the zone's own within().
    for (const optics::Zone& zone : r.zones)
        lines << QStringLiteral("    %1  %2  %3  %4  %5  %6")
                     .arg(fixed(zone.radius, 1), fixed(zone.measured, 3), fixed(zone.target, 3),
                          fixed(zone.measured - zone.target, 3), fixed(zone.tolerance, 3),
                          zone.within() ? QStringLiteral("within") : QStringLiteral("beyond"));
    return lines;
}

// The lines come by value, so the caller's list stays as it was when the name goes in front. The
// text ends in a newline, so blocks printed one after another do not run together.
QString block(const QString& name, QStringList lines, const std::vector<std::string>& warnings) {
    lines.prepend(name);
    for (const std::string& warning : warnings)
        lines << QStringLiteral("  Note: ") + QString::fromStdString(warning);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The round report's keys but the photograph's and the warnings.
void insertRound(QJsonObject& json, const core::MeasureSetup& setup,
                 const optics::MirrorReport& r) {
    json.insert(QStringLiteral("conic"), r.conic.value);
    json.insert(QStringLiteral("conic_interval"), interval(r.conic));
    // JSON has no infinity or NaN, so a correction that is not finite is caught here. Its key is
    // then written as null and correction_interval is left out: a reader must look at the type
    // before asking for the number.
    if (std::isfinite(r.correction.value)) {
        json.insert(QStringLiteral("correction_percent"), r.correction.value);
        json.insert(QStringLiteral("correction_interval"), interval(r.correction));
    } else {
        json.insert(QStringLiteral("correction_percent"), QJsonValue::Null);
    }
    json.insert(QStringLiteral("pv_waves"), r.pv.value);
    json.insert(QStringLiteral("pv_interval"), interval(r.pv));
    json.insert(QStringLiteral("rms_waves"), r.rms.value);
    json.insert(QStringLiteral("rms_interval"), interval(r.rms));
    json.insert(QStringLiteral("strehl"), r.strehl.value);
    json.insert(QStringLiteral("strehl_interval"), interval(r.strehl));
    json.insert(QStringLiteral("measured_radius_fraction"), r.measuredRadius);
    json.insert(QStringLiteral("report_wavelength_nm"), setup.reportWavelength * 1e6);
    json.insert(QStringLiteral("target_conic"), setup.targetConic);
    json.insert(QStringLiteral("source"), setup.source == core::Source::Fixed
                                              ? QStringLiteral("fixed")
                                              : QStringLiteral("moving"));
    QJsonArray zones;
    for (const optics::Zone& zone : r.zones)
        zones.append(QJsonObject{{QStringLiteral("radius"), zone.radius},
                                 {QStringLiteral("measured"), zone.measured},
                                 {QStringLiteral("target"), zone.target},
                                 {QStringLiteral("tolerance"), zone.tolerance},
                                 {QStringLiteral("within"), zone.within()}});
    json.insert(QStringLiteral("zones"), zones);
    // The profile is worked out from the report and the set-up at each call. Its radii come as
    // shares of the mirror's radius: 0.5 on a diameter of 200 is stored as 50 mm. The errors and
    // their limits are stored as they come.
    QJsonArray profile;
    for (const optics::ProfilePoint& point : optics::errorProfile(r, setup))
        profile.append(QJsonObject{{QStringLiteral("radius"), point.radius * setup.diameter / 2.0},
                                   {QStringLiteral("error"), point.error},
                                   {QStringLiteral("low"), point.low},
                                   {QStringLiteral("high"), point.high}});
    json.insert(QStringLiteral("profile"), profile);
    json.insert(QStringLiteral("mirror_radius"), setup.diameter / 2.0);
}

QJsonArray warningsOf(const std::vector<std::string>& warnings) {
    QJsonArray array;
    for (const std::string& warning : warnings)
        array.append(QString::fromStdString(warning));
    return array;
}

// The whole surface's numbers with their keys.
struct PairNumber {
    const char* key;
    optics::Measured optics::PairReport::*number;
};
// A row here gives both a key and its interval key in the JSON. The text report names its numbers
// by hand, so a new one needs a line there too.
constexpr PairNumber kPairNumbers[] = {
    {"astigmatism_waves", &optics::PairReport::astigmatism},
    {"astigmatism_angle_deg", &optics::PairReport::astigmatismAngle},
    {"coma_waves", &optics::PairReport::coma},
    {"trefoil_waves", &optics::PairReport::trefoil},
    {"map_pv_waves", &optics::PairReport::pv},
    {"map_rms_waves", &optics::PairReport::rms},
    {"map_strehl", &optics::PairReport::strehl},
};

// Takes the unit off before adding the ending: "astigmatism_angle_deg" gives
// "astigmatism_angle_interval". A key without a listed unit, such as "map_strehl", keeps its whole
// name.
QString intervalKey(const char* key) {
    QString name = QString::fromLatin1(key);
    for (const char* unit : {"_waves", "_deg"})
        if (name.endsWith(QLatin1String(unit)))
            name.chop(int(std::strlen(unit)));
    return name + QStringLiteral("_interval");
}

} // namespace

QString reportText(const core::MeasureSetup& setup, const PhotoResult& result) {
    if (!result.report)
        return QStringLiteral("%1: not measured. %2\n").arg(result.name, result.why);
    // A copy, so that the closing note can be added without changing the report passed in.
    std::vector<std::string> warnings = result.report->warnings;
    warnings.push_back(kRoundOnly);
    return block(result.name, roundLines(setup, *result.report), warnings);
}

QJsonObject reportJson(const core::MeasureSetup& setup, const PhotoResult& result) {
    QJsonObject json{{QStringLiteral("photo"), result.name}};
    if (!result.report) {
        json.insert(QStringLiteral("error"), result.why);
        return json;
    }
    insertRound(json, setup, *result.report);
    std::vector<std::string> warnings = result.report->warnings;
    warnings.push_back(kRoundOnly);
    json.insert(QStringLiteral("warnings"), warningsOf(warnings));
    return json;
}

// The round part is printed by the same roundLines as a single photograph. The note that
// astigmatism cannot be seen is not added, since two photographs do measure it.
QString reportText(const core::MeasureSetup& setup, const PairResult& result) {
    if (!result.report)
        return QStringLiteral("%1: not measured. %2\n").arg(result.names(), result.why);
    const optics::PairReport& r = *result.report;
    QStringList lines{QStringLiteral("  The round part, as from one photograph:")};
    lines << roundLines(setup, r.round);
    lines << QStringLiteral("  The whole surface, from both photographs (the %1 turned):")
                 .arg(result.turn == optics::SecondTurn::Mirror ? QStringLiteral("mirror")
                                                                : QStringLiteral("grating"));
    lines << QStringLiteral("    Astigmatism %1 waves P-V, its high side at %2 degrees "
                            "counter-clockwise from the first photograph's right")
                 .arg(withInterval(r.astigmatism, 3), withInterval(r.astigmatismAngle, 0));
    lines << QStringLiteral("    Coma %1 waves P-V").arg(withInterval(r.coma, 3));
    lines << QStringLiteral("    Trefoil %1 waves P-V").arg(withInterval(r.trefoil, 3));
    lines << QStringLiteral("    The whole map, piston, tilt and focus removed: P-V %1, RMS %2, "
                            "Strehl ratio %3")
                 .arg(withInterval(r.pv, 3), withInterval(r.rms, 3), withInterval(r.strehl, 3));
    return block(result.names(), lines, r.warnings);
}

QJsonObject reportJson(const core::MeasureSetup& setup, const PairResult& result) {
    // These three go in before the report is tested, so that a failed pair still tells which
    // photographs it was and what was turned.
    QJsonObject json{{QStringLiteral("photo"), result.first.name},
                     {QStringLiteral("second_photo"), result.second.name},
                     {QStringLiteral("turned"), result.turn == optics::SecondTurn::Mirror
                                                    ? QStringLiteral("mirror")
                                                    : QStringLiteral("grating")}};
    if (!result.report) {
        json.insert(QStringLiteral("error"), result.why);
        return json;
    }
    const optics::PairReport& r = *result.report;
    insertRound(json, setup, r.round);
    for (const PairNumber& number : kPairNumbers) {
        json.insert(QLatin1String(number.key), (r.*number.number).value);
        json.insert(intervalKey(number.key), interval(r.*number.number));
    }
    json.insert(QStringLiteral("warnings"), warningsOf(r.warnings));
    return json;
}

namespace {

// The entries of a saved report, each as typed.
struct SavedText {
    const char* key;
    std::string core::SetupTexts::*text;
};
// Used for writing and for reading alike, which keeps the two in step. readReport wants every key
// here as a string, so a row added or renamed makes it refuse files saved without that key.
constexpr SavedText kSavedTexts[] = {
    {"diameter", &core::SetupTexts::diameter},
    {"radius", &core::SetupTexts::radius},
    {"grating", &core::SetupTexts::grating},
    {"offset", &core::SetupTexts::offset},
    {"test_wavelength", &core::SetupTexts::testWavelength},
    {"report_wavelength", &core::SetupTexts::reportWavelength},
    {"target", &core::SetupTexts::targetConic},
    {"obstruction", &core::SetupTexts::obstruction},
};

// The numbers a report shown again cannot do without.
constexpr const char* kNeeded[] = {"photo",
                                   "conic",
                                   "conic_interval",
                                   "pv_waves",
                                   "pv_interval",
                                   "rms_waves",
                                   "rms_interval",
                                   "strehl",
                                   "strehl_interval",
                                   "zones",
                                   "measured_radius_fraction"};

} // namespace

QJsonObject savedReport(const core::SetupTexts& texts, const core::MeasureSetup& setup,
                        const PhotoResult& result) {
    // With a failed result this holds an error and no conic, which readReport refuses: a saved
    // report can be opened again only where the photograph was measured.
    QJsonObject json = reportJson(setup, result);
    QJsonObject entries;
    for (const SavedText& saved : kSavedTexts)
        entries.insert(QLatin1String(saved.key), QString::fromStdString(texts.*saved.text));
    // These three are not texts, so they stand outside the table and are read back one by one.
    entries.insert(QStringLiteral("focal_length"), texts.focalLength);
    entries.insert(QStringLiteral("inside"), texts.inside);
    entries.insert(QStringLiteral("source"), texts.source == core::Source::Fixed
                                                 ? QStringLiteral("fixed")
                                                 : QStringLiteral("moving"));
    json.insert(QStringLiteral("setup"), entries);
    return json;
}

OpenedReport readReport(const QByteArray& bytes, const QString& fileName) {
    OpenedReport opened;
    QJsonParseError error;
    // Bytes that do not parse give an empty document, whose objects are empty too, so the tests
    // below can run on them without a branch of their own.
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject json = document.object();
    const QJsonObject entries = json.value(QStringLiteral("setup")).toObject();
    bool whole =
        error.error == QJsonParseError::NoError && document.isObject() && !entries.isEmpty();
    // Only presence is tested here, not type. Keys outside kNeeded, such as profile and
    // target_conic, may be missing, so whoever shows the report needs a default for them.
    for (const char* key : kNeeded)
        whole = whole && json.contains(QLatin1String(key));
    // Entries are kept as typed, so a number where a string belongs, 200 for "200", makes the file
    // refused.
    for (const SavedText& saved : kSavedTexts)
        whole = whole && entries.value(QLatin1String(saved.key)).isString();
    if (!whole) {
        opened.why = QStringLiteral("%1 is not a report this program saved: it cannot be opened.")
                         .arg(fileName);
        return opened;
    }
    // Filled in only once the whole file has passed, so a refused one leaves the default entries.
    for (const SavedText& saved : kSavedTexts)
        opened.texts.*saved.text = entries.value(QLatin1String(saved.key)).toString().toStdString();
    opened.texts.focalLength = entries.value(QStringLiteral("focal_length")).toBool();
    // A missing `inside` counts as true, a missing `focal_length` as false, and any source other
    // than "fixed" as moving.
    opened.texts.inside = entries.value(QStringLiteral("inside")).toBool(true);
    opened.texts.source =
        entries.value(QStringLiteral("source")).toString() == QStringLiteral("fixed")
            ? core::Source::Fixed
            : core::Source::Moving;
    opened.report = json;
    return opened;
}

OpenedReport readReportFile(const QString& path) {
    // A saved report is a few kilobytes; a file far larger is not one.
    constexpr qint64 kLargest = 4 << 20;
    const QFileInfo info(path);
    QFile file(path);
    // isFile() is asked first, so a folder or a missing path gets its own words instead of the
    // file's error string.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        OpenedReport opened;
        opened.why = QStringLiteral("%1 cannot be opened: %2.")
                         .arg(info.fileName(), info.isFile() ? file.errorString()
                                                             : QStringLiteral("it is not a file"));
        return opened;
    }
    // Too large a file is passed on as no bytes at all. These do not parse, so it gets the same
    // refusal as any other file that is not a report.
    return readReport(file.size() > kLargest ? QByteArray() : file.read(kLargest), info.fileName());
}

SavedFiles writeReport(const QString& chosen, const QJsonObject& report, const QImage& picture) {
    QString path = chosen;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".json");
    const QFileInfo info(path);
    // completeBaseName drops just the last suffix, so "f8.mirror.json" gets "f8.mirror.png" beside
    // it.
    const QString picturePath =
        info.dir().filePath(info.completeBaseName() + QStringLiteral(".png"));
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves an earlier report as it was.
    QSaveFile file(path);
    const QByteArray json = QJsonDocument(report).toJson();
    // Each test is reached only where the one before passed, so a short write is never committed.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        return {
            false,
            QStringLiteral("%1 cannot be written: %2.").arg(info.fileName(), file.errorString())};
    QImageWriter writer(picturePath, "png");
    // The picture comes second: where it fails the report is already on disk, so false is returned
    // with words that say so.
    if (!writer.write(picture))
        return {false,
                QStringLiteral("The report is saved as %1, but its picture %2 cannot be written: "
                               "%3.")
                    .arg(info.fileName(), QFileInfo(picturePath).fileName(), writer.errorString())};
    return {true, QStringLiteral("The report is saved as %1, its picture as %2.")
                      .arg(info.fileName(), QFileInfo(picturePath).fileName())};
}

} // namespace measure
