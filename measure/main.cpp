// kestrovas-measure: measures a mirror from photographs of its Ronchigram, without the windows.
//
//   kestrovas-measure [--json] --diameter LEN (--roc LEN | --focal LEN) --grating GRATING
//       (--offset LEN | --inside | --outside) [--source moving|fixed] [--wavelength NM]
//       [--report-wavelength NM] [--target K] [--obstruction LEN]
//       (PHOTO... | (--second PHOTO2 | --mirror-turned PHOTO2) PHOTO)
//
// Prints one block of the report for each photograph, or with --json one JSON object a line.
// With a second photograph, one block for the pair: the whole surface, astigmatism included. The
// photographs do not show whether the grating or the mirror was turned between them, so the
// option says it: --second for the grating turned a quarter turn in its own plane, the mirror
// and its errors left where they were; --mirror-turned for the mirror turned a quarter turn
// counter-clockwise, as the photograph shows it, about its disc's centre, the grating left as it
// was, so that the mirror's errors turn with it.
// Exits 0 when every photograph was measured, 1 when one could not be (its reason printed), 2
// for a command line or set-up it refuses (the entry and the reason printed, nothing measured).
#include "measure/pipeline.h"
#include "measure/report.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::vector<std::string> args;
    for (const QString& arg : QCoreApplication::arguments().mid(1))
        args.push_back(arg.toStdString());
    const auto parsed = core::parseMeasureArguments(args);
    if (const auto* fault = std::get_if<core::ArgumentFault>(&parsed)) {
        std::fprintf(stderr, "kestrovas-measure: %s: %s\n", fault->entry.c_str(),
                     fault->reason.c_str());
        return 2;
    }
    const auto& arguments = std::get<core::MeasureArguments>(parsed);
    // One photograph's or one pair's block, or its JSON object on a line.
    const auto print = [&](const auto& result) {
        const QByteArray out = arguments.json
                                   ? QJsonDocument(measure::reportJson(arguments.setup, result))
                                             .toJson(QJsonDocument::Compact) +
                                         '\n'
                                   : measure::reportText(arguments.setup, result).toUtf8();
        std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
        return result.measured();
    };
    if (!arguments.second.empty())
        return print(measure::measurePairFiles(
                   arguments.setup, QString::fromStdString(arguments.photos.front()),
                   QString::fromStdString(arguments.second),
                   arguments.mirrorTurned ? optics::SecondTurn::Mirror
                                          : optics::SecondTurn::Grating))
                   ? 0
                   : 1;
    int status = 0;
    for (const std::string& photo : arguments.photos)
        if (!print(measure::measureFile(arguments.setup, QString::fromStdString(photo))))
            status = 1;
    return status;
}
