// kestrovas-measure: measures a mirror from photographs of its Ronchigram, without the windows.
//
//   kestrovas-measure [--json] --diameter LEN (--roc LEN | --focal LEN) --grating GRATING
//       (--offset LEN | --inside | --outside) [--source moving|fixed] [--wavelength NM]
//       [--report-wavelength NM] [--target K] [--obstruction LEN] PHOTO...
//
// Prints one block of the report for each photograph, or with --json one JSON object a line.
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
    int status = 0;
    for (const std::string& photo : arguments.photos) {
        const measure::PhotoResult result =
            measure::measureFile(arguments.setup, QString::fromStdString(photo));
        if (!result.measured())
            status = 1;
        const QByteArray out = arguments.json
                                   ? QJsonDocument(measure::reportJson(arguments.setup, result))
                                             .toJson(QJsonDocument::Compact) +
                                         '\n'
                                   : measure::reportText(arguments.setup, result).toUtf8();
        std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
    }
    return status;
}
