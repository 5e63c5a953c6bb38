// The random-use soak of the whole program.
//
//   kestrova_soak [--seed S] [--actions N] [--warm-up W --memory-growth KIB] [--progress N]
//                 [--hang-seconds S]
//       draws N actions (default 3000) from seed S (default 1) and runs them in a child process,
//       so that a crash, a sanitizer's report or an action that does not end within
//       --hang-seconds (60) is a finding too. On a finding it cuts the actions
//       down to the shortest run that still fails within --shrink-seconds (120), prints the seed
//       and those actions, and ends with 1. --print prints the actions instead.
//   kestrova_soak --replay FILE
//       runs the actions of FILE (one a line, as printed) in this process.
//
// The program runs on the platform Qt is given (the tests use offscreen).
#include "soak.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// Where a child writes how many actions it has begun, so that a crash shows where it came.
constexpr char kProgressVariable[] = "KESTROVA_SOAK_PROGRESS";

bool write(const QString& path, const std::vector<soak::Action>& actions) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (const soak::Action& action : actions) {
        const QString line = soak::toText(action);
        if (soak::fromText(line) != action)
            return false; // a kind without its name would drop out of the run
        out << line << '\n';
    }
    return true;
}

std::optional<std::vector<soak::Action>> read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    std::vector<soak::Action> actions;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const std::optional<soak::Action> action = soak::fromText(line);
        if (!action)
            return std::nullopt;
        actions.push_back(*action);
    }
    return actions;
}

// The child's run: the actions of the file, in this process.
int replay(const QString& path, const soak::Options& options) {
    const std::optional<std::vector<soak::Action>> actions = read(path);
    if (!actions) {
        std::fprintf(stderr, "%s: not a list of actions\n", qPrintable(path));
        return 2;
    }
    const soak::Report report = soak::run(*actions, options);
    std::printf("%d actions in %.1f s (%.0f a second), the program started %d times again; "
                "peak memory %ld KiB after the warm-up, %ld KiB at the end\n",
                report.done, report.seconds, report.done / std::max(report.seconds, 1e-9),
                report.restarts, report.peakAfterWarmUpKib, report.peakAtEndKib);
    QStringList shown = report.windowsShown;
    shown.sort();
    std::printf(
        "CALCULATE gave %d results, %d warnings and %d error boxes; %lld windows were shown: "
        "%s\n",
        report.results, report.warnings, report.errors, static_cast<long long>(shown.size()),
        qPrintable(shown.join(QStringLiteral(", "))));
    std::printf("Dropped on the check window: %d photographs opened, %d bad files refused\n",
                report.photographsOpened, report.filesRefused);
    if (const std::vector<long>& heap = report.heapAtRestartsKib; heap.size() >= 4) {
        // A leak grows the heap with every session; caches fill early and then stay.
        const auto median = [](std::vector<long> part) {
            std::nth_element(part.begin(), part.begin() + part.size() / 2, part.end());
            return part[part.size() / 2];
        };
        const std::size_t quarter = heap.size() / 4;
        std::printf("Heap in use with every window closed, %zu times: first %ld KiB, median of the "
                    "first quarter %ld KiB, of the last %ld KiB, most %ld KiB\n",
                    heap.size(), heap.front(), median({heap.begin(), heap.begin() + long(quarter)}),
                    median({heap.end() - long(quarter), heap.end()}),
                    *std::max_element(heap.begin(), heap.end()));
        // The most of each tenth of the run: a cache levels off, a leak keeps climbing.
        if (heap.size() >= 10) {
            std::printf("Most of each tenth, KiB:");
            for (std::size_t tenth = 0; tenth < 10; ++tenth)
                std::printf(" %ld",
                            *std::max_element(heap.begin() + long(heap.size() * tenth / 10),
                                              heap.begin() + long(heap.size() * (tenth + 1) / 10)));
            std::printf("\n");
        }
    }
    if (report.finding) {
        std::printf("finding after action %d: %s\n", report.finding->action + 1,
                    qPrintable(report.finding->what));
        return 1;
    }
    return 0;
}

class Soak {
public:
    Soak(QStringList passOn, int hangSeconds)
        : passOn_(std::move(passOn)), hangSeconds_(hangSeconds) {}

    // Runs the actions in a child; true when it ends well. `reached` is how far it got;
    // `output` is what it wrote, printed as it comes too when `echo` is set.
    bool passes(const std::vector<soak::Action>& actions, int* reached = nullptr,
                QString* output = nullptr, bool echo = false) {
        const QString file = dir_.filePath(QStringLiteral("actions.txt"));
        const QString progress = dir_.filePath(QStringLiteral("progress"));
        QFile::remove(progress);
        if (!write(file, actions))
            qFatal("cannot write the actions to %s", qPrintable(file));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kProgressVariable), progress);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    QStringList{QStringLiteral("--replay"), file} + passOn_);
        QByteArray written;
        // An action that never ends is a finding too: the child is stopped once its progress
        // has stood still that long.
        QElapsedTimer still;
        still.start();
        QByteArray lastProgress;
        bool hung = false;
        while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
            if (child.bytesAvailable() == 0)
                child.waitForReadyRead(1000);
            if (QFile counted(progress); counted.open(QIODevice::ReadOnly)) {
                const QByteArray now = counted.readAll();
                if (now != lastProgress) {
                    lastProgress = now;
                    still.restart();
                }
            }
            if (!hung && child.state() != QProcess::NotRunning &&
                still.elapsed() > hangSeconds_ * 1000LL) {
                hung = true;
                child.kill();
                child.waitForFinished(-1);
                const QByteArray said = QStringLiteral("finding after action %1: it did not end "
                                                       "within %2 s\n")
                                            .arg(lastProgress.trimmed().isEmpty()
                                                     ? QStringLiteral("0")
                                                     : QString::fromLatin1(lastProgress.trimmed()))
                                            .arg(hangSeconds_)
                                            .toUtf8();
                written += said;
                if (echo)
                    std::fputs(said.constData(), stdout);
            }
            const QByteArray more = child.readAll();
            written += more;
            if (echo) {
                std::fwrite(more.constData(), 1, std::size_t(more.size()), stdout);
                std::fflush(stdout);
            }
        }
        if (output)
            *output = QString::fromLocal8Bit(written);
        if (reached) {
            QFile counted(progress);
            *reached = counted.open(QIODevice::ReadOnly) ? counted.readAll().trimmed().toInt()
                                                         : int(actions.size());
        }
        return !hung && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }

    // Delta debugging: drops ever smaller runs of actions while the rest still fails, for as
    // long as `seconds` allow; what is left then still fails.
    std::vector<soak::Action> shrink(std::vector<soak::Action> failing, int seconds) {
        QElapsedTimer clock;
        clock.start();
        const auto budget = [&] { return clock.elapsed() < seconds * 1000LL; };
        std::size_t parts = 2;
        while (failing.size() > 1 && budget()) {
            const std::size_t chunk = (failing.size() + parts - 1) / parts;
            bool dropped = false;
            for (std::size_t start = 0; start < failing.size() && budget(); start += chunk) {
                std::vector<soak::Action> rest(failing.begin(), failing.begin() + long(start));
                rest.insert(rest.end(),
                            failing.begin() + long(std::min(failing.size(), start + chunk)),
                            failing.end());
                if (!rest.empty() && !passes(rest)) {
                    failing = std::move(rest);
                    parts = std::max<std::size_t>(parts - 1, 2);
                    dropped = true;
                    break;
                }
            }
            if (!dropped) {
                if (chunk == 1)
                    break;
                parts = std::min(failing.size(), parts * 2);
            }
        }
        return failing;
    }

private:
    QStringList passOn_;
    int hangSeconds_;
    QTemporaryDir dir_;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed."),
                                  QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption count(QStringLiteral("actions"), QStringLiteral("Actions."),
                                   QStringLiteral("N"), QStringLiteral("3000"));
    const QCommandLineOption warmUp(QStringLiteral("warm-up"),
                                    QStringLiteral("Actions before memory is watched."),
                                    QStringLiteral("W"), QStringLiteral("-1"));
    const QCommandLineOption growth(QStringLiteral("memory-growth"),
                                    QStringLiteral("KiB the peak memory may grow after it."),
                                    QStringLiteral("KIB"), QStringLiteral("0"));
    const QCommandLineOption progress(QStringLiteral("progress"),
                                      QStringLiteral("Report every N actions."),
                                      QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption shrinkSeconds(QStringLiteral("shrink-seconds"),
                                           QStringLiteral("How long to cut a finding down."),
                                           QStringLiteral("S"), QStringLiteral("120"));
    const QCommandLineOption hangSeconds(QStringLiteral("hang-seconds"),
                                         QStringLiteral("How long one action may take."),
                                         QStringLiteral("S"), QStringLiteral("60"));
    const QCommandLineOption print(QStringLiteral("print"),
                                   QStringLiteral("Print the actions, one a line, and end."));
    const QCommandLineOption replayFile(QStringLiteral("replay"),
                                        QStringLiteral("Run the actions of FILE here."),
                                        QStringLiteral("FILE"));
    parser.addOptions(
        {seed, count, warmUp, growth, progress, shrinkSeconds, hangSeconds, print, replayFile});
    parser.addHelpOption();
    parser.process(application);

    soak::Options options;
    options.warmUp = parser.value(warmUp).toInt();
    options.memoryGrowthKib = parser.value(growth).toLong();
    options.progressEvery = parser.value(progress).toInt();
    options.progressFile = qEnvironmentVariable(kProgressVariable);
    if (parser.isSet(replayFile))
        return replay(parser.value(replayFile), options);

    const std::uint64_t seedValue = parser.value(seed).toULongLong();
    const std::vector<soak::Action> actions =
        soak::generate(seedValue, parser.value(count).toInt());
    if (parser.isSet(print)) {
        for (const soak::Action& action : actions)
            std::printf("%s\n", qPrintable(soak::toText(action)));
        return 0;
    }
    Soak soak({QStringLiteral("--warm-up"), parser.value(warmUp), QStringLiteral("--memory-growth"),
               parser.value(growth), QStringLiteral("--progress"), parser.value(progress)},
              parser.value(hangSeconds).toInt());
    int reached = 0;
    QString output;
    const bool passed = soak.passes(actions, &reached, &output, true);
    if (passed)
        return 0;

    // The actions up to the one that failed, cut down to those that still make it fail.
    std::vector<soak::Action> failing(
        actions.begin(), actions.begin() + std::min<long>(reached, long(actions.size())));
    if (failing.empty() || soak.passes(failing))
        failing = actions;
    const std::vector<soak::Action> shortest =
        soak.shrink(failing, parser.value(shrinkSeconds).toInt());
    soak.passes(shortest, nullptr, &output);
    std::printf("\nseed %llu fails; the shortest run found that still fails, %zu actions:\n",
                static_cast<unsigned long long>(seedValue), shortest.size());
    for (const soak::Action& action : shortest)
        std::printf("    %s\n", qPrintable(soak::toText(action)));
    std::printf("which gives:\n%s", qPrintable(output));
    return 1;
}
