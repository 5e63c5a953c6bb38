// The random-use soak of the whole program.
//
//   kestrova_soak [--seed S] [--actions N] [--warm-up W --memory-growth KIB] [--progress N]
//                 [--hang-seconds S] [--shrink-seconds S]
//       draws N actions (default 3000) from seed S (default 1) and runs them. Each program life,
//       from the program's start to its main window's close, runs in a child process of its own,
//       and the next starts where the last closed: a user who closes the program starts it again
//       as a new process. A crash, a sanitizer's report (at the process's end too) or an action
//       that does not end within --hang-seconds (60) is a finding too. With --warm-up, once a
//       life has performed W actions, its heap in use at a quiet moment may grow by
//       --memory-growth KiB at most over the most it was at such moments before. On a finding it
//       cuts the actions down to the shortest run that still fails within --shrink-seconds (120),
//       prints the seed and those actions, and ends with 1.
//       --print prints the actions instead.
//   kestrova_soak --replay FILE
//       runs the actions of FILE (one a line, as printed) the same way, without cutting down.
//
// The program runs on the platform Qt is given (the tests use offscreen).
#include "soak.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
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

// One program life, in this process: the actions of the file from `options.first`, until the
// program closes or they end. Its report goes to `reportPath` for the run that started it.
int life(const QString& path, const soak::Options& options, const QString& reportPath) {
    const std::optional<std::vector<soak::Action>> actions = read(path);
    if (!actions) {
        std::fprintf(stderr, "%s: not a list of actions\n", qPrintable(path));
        return 2;
    }
    const soak::Report report = soak::run(*actions, options);
    QFile out(reportPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(soak::toText(report).toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write the report to %s\n", qPrintable(reportPath));
        return 2;
    }
    return report.finding ? 1 : 0;
}

long medianOf(std::vector<long> values) {
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// What the lives of a run add up to.
void printSummary(const std::vector<soak::Report>& lives, double seconds) {
    int done = 0, results = 0, warnings = 0, errors = 0, opened = 0, refused = 0;
    int measured = 0, notMeasured = 0;
    int warmedUp = 0;
    long peak = 0, growth = 0, heapGrowth = 0;
    QStringList shown;
    std::vector<long> heap;
    for (const soak::Report& life : lives) {
        done += life.done;
        results += life.results;
        warnings += life.warnings;
        errors += life.errors;
        opened += life.photographsOpened;
        refused += life.filesRefused;
        measured += life.mirrorsMeasured;
        notMeasured += life.notMeasured;
        peak = std::max(peak, life.peakAtEndKib);
        if (life.peakAfterWarmUpKib > 0) {
            ++warmedUp;
            growth = std::max(growth, life.peakAtEndKib - life.peakAfterWarmUpKib);
            if (life.quietHeapAfterWarmUpKib > 0)
                heapGrowth =
                    std::max(heapGrowth, life.quietHeapAfterWarmUpKib - life.quietHeapInWarmUpKib);
        }
        for (const QString& name : life.windowsShown)
            if (!shown.contains(name))
                shown << name;
        heap.push_back(life.heapAtCloseKib);
    }
    shown.sort();
    std::printf("%d actions in %.1f s (%.0f a second); the program was started %zu times, each "
                "time as a new process; its highest peak memory %ld KiB\n",
                done, seconds, done / std::max(seconds, 1e-9), lives.size(), peak);
    if (warmedUp > 0)
        std::printf("%d lives ran past the warm-up; after it, the heap in use at a quiet moment "
                    "grew by %ld KiB at most over the warm-up's most, and the peak memory by %ld "
                    "KiB\n",
                    warmedUp, heapGrowth, growth);
    std::printf(
        "CALCULATE gave %d results, %d warnings and %d error boxes; %lld windows were shown: "
        "%s\n",
        results, warnings, errors, static_cast<long long>(shown.size()),
        qPrintable(shown.join(QStringLiteral(", "))));
    std::printf("Dropped on the check window: %d photographs opened, %d bad files refused\n",
                opened, refused);
    std::printf("The measurement window measured %d mirrors and could not measure %d "
                "photographs\n",
                measured, notMeasured);
    if (lives.size() >= 4) {
        // Each life starts afresh: a leak shows as the heap at close growing with what a life
        // did, the longer lives holding more than the shorter.
        std::vector<const soak::Report*> byLength;
        for (const soak::Report& life : lives)
            byLength.push_back(&life);
        std::sort(byLength.begin(), byLength.end(),
                  [](const soak::Report* a, const soak::Report* b) { return a->done < b->done; });
        const auto heapOf = [](auto begin, auto end) {
            std::vector<long> heap;
            for (auto life = begin; life != end; ++life)
                heap.push_back((*life)->heapAtCloseKib);
            return heap;
        };
        const auto middle = byLength.begin() + long(byLength.size() / 2);
        std::printf("Heap in use as the program closed, every window gone: median %ld KiB over "
                    "the shorter half of the lives (up to %d actions), %ld KiB over the longer "
                    "(up to %d); most %ld KiB\n",
                    medianOf(heapOf(byLength.begin(), middle)), (*(middle - 1))->done,
                    medianOf(heapOf(middle, byLength.end())), byLength.back()->done,
                    *std::max_element(heap.begin(), heap.end()));
    }
}

// What a run of the actions came to.
struct Outcome {
    int reached = 0;   // actions begun
    int lifeBegan = 0; // the first action of the last life, the one that failed if any did
    QString output;    // what the lives wrote, the soak's own findings among it
    std::vector<soak::Report> lives;
};

// The number of actions begun, as a progress file holds it.
int begun(const QByteArray& progress) {
    return progress.trimmed().toInt();
}

class Soak {
public:
    Soak(QStringList passOn, int hangSeconds)
        : passOn_(std::move(passOn)), hangSeconds_(hangSeconds) {}

    // Runs the actions, each program life in a child of its own, the next started where the last
    // closed the program; true when every life ends well. What the children write is printed as
    // it comes when `echo` is set.
    bool passes(const std::vector<soak::Action>& actions, bool echo = false,
                Outcome* outcome = nullptr) {
        Outcome record;
        const QString file = dir_.filePath(QStringLiteral("actions.txt"));
        const QString progress = dir_.filePath(QStringLiteral("progress"));
        const QString report = dir_.filePath(QStringLiteral("report.json"));
        const QString files = dir_.filePath(QStringLiteral("files"));
        QFile::remove(progress);
        if (!write(file, actions) || !QDir().mkpath(files))
            qFatal("cannot write the actions to %s", qPrintable(file));
        QByteArray written, lastProgress;
        const auto say = [&](const QString& text) {
            const QByteArray bytes = text.toUtf8();
            written += bytes;
            if (echo) {
                std::fputs(bytes.constData(), stdout);
                std::fflush(stdout);
            }
        };
        bool passed = true;
        for (int first = 0; passed;) {
            record.lifeBegan = first;
            QFile::remove(report);
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kProgressVariable), progress);
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        QStringList{QStringLiteral("--life"), file, QStringLiteral("--from"),
                                    QString::number(first), QStringLiteral("--report"), report,
                                    QStringLiteral("--files"), files} +
                            passOn_);
            lastProgress = watch(child, progress, written, echo);
            if (child.state() != QProcess::NotRunning) { // it stood still: stopped
                child.kill();
                child.waitForFinished(-1);
                say(QStringLiteral("finding after action %1: it did not end within %2 s\n")
                        .arg(begun(lastProgress))
                        .arg(hangSeconds_));
                passed = false;
                break;
            }
            QFile reported(report);
            const std::optional<soak::Report> life =
                reported.open(QIODevice::ReadOnly)
                    ? soak::reportFromText(QString::fromUtf8(reported.readAll()))
                    : std::nullopt;
            if (life)
                record.lives.push_back(*life);
            if (life && life->finding) {
                say(QStringLiteral("finding after action %1: %2\n")
                        .arg(life->finding->action + 1)
                        .arg(life->finding->what));
                passed = false;
                break;
            }
            // A crash, or a sanitizer's report at any time up to the process's end.
            if (!life || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
                say(QStringLiteral("finding after action %1: the program %2\n")
                        .arg(begun(lastProgress))
                        .arg(child.exitStatus() == QProcess::CrashExit
                                 ? QStringLiteral("crashed")
                                 : QStringLiteral("ended with %1").arg(child.exitCode())));
                passed = false;
                break;
            }
            if (!life->closed || life->next >= int(actions.size()))
                break;
            if (life->next <= first) {
                say(QStringLiteral("finding after action %1: the program closed before it acted\n")
                        .arg(first + 1));
                passed = false;
                break;
            }
            first = life->next; // the user starts the program again
        }
        record.output = QString::fromLocal8Bit(written);
        record.reached = passed ? int(actions.size()) : begun(lastProgress);
        if (outcome)
            *outcome = std::move(record);
        return passed;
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
    // Passes on what the child writes until it ends, or until its progress has stood still for
    // longer than an action may take: an action that never ends is a finding too. Returns the
    // progress last read.
    QByteArray watch(QProcess& child, const QString& progress, QByteArray& written, bool echo) {
        const auto read = [&progress] {
            QFile counted(progress);
            return counted.open(QIODevice::ReadOnly) ? counted.readAll() : QByteArray();
        };
        QElapsedTimer still;
        still.start();
        QByteArray lastProgress;
        while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
            if (child.bytesAvailable() == 0)
                child.waitForReadyRead(1000);
            if (const QByteArray now = read(); now != lastProgress) {
                lastProgress = now;
                still.restart();
            }
            const QByteArray more = child.readAll();
            written += more;
            if (echo) {
                std::fwrite(more.constData(), 1, std::size_t(more.size()), stdout);
                std::fflush(stdout);
            }
            if (child.state() != QProcess::NotRunning && still.elapsed() > hangSeconds_ * 1000LL)
                break;
        }
        return read(); // what it wrote as it ended
    }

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
                                    QStringLiteral("KiB the quiet heap may grow after it."),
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
    const QCommandLineOption replayFile(
        QStringLiteral("replay"),
        QStringLiteral("Run the actions of FILE, one a line, as printed."), QStringLiteral("FILE"));
    // One program life, the children's own: the actions of FILE from N, the report to R.
    QCommandLineOption lifeFile(QStringLiteral("life"), QStringLiteral("Child: actions."),
                                QStringLiteral("FILE"));
    QCommandLineOption from(QStringLiteral("from"), QStringLiteral("Child: first action."),
                            QStringLiteral("N"), QStringLiteral("0"));
    QCommandLineOption reportFile(QStringLiteral("report"),
                                  QStringLiteral("Child: where to write its report."),
                                  QStringLiteral("R"));
    QCommandLineOption filesFolder(QStringLiteral("files"),
                                   QStringLiteral("Child: the files to drop."),
                                   QStringLiteral("DIR"));
    for (QCommandLineOption* child : {&lifeFile, &from, &reportFile, &filesFolder})
        child->setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({seed, count, warmUp, growth, progress, shrinkSeconds, hangSeconds, print,
                       replayFile, lifeFile, from, reportFile, filesFolder});
    parser.addHelpOption();
    parser.process(application);

    if (parser.isSet(lifeFile)) {
        soak::Options options;
        options.first = parser.value(from).toInt();
        options.warmUp = parser.value(warmUp).toInt();
        options.memoryGrowthKib = parser.value(growth).toLong();
        options.progressEvery = parser.value(progress).toInt();
        options.progressFile = qEnvironmentVariable(kProgressVariable);
        options.filesFolder = parser.value(filesFolder);
        return life(parser.value(lifeFile), options, parser.value(reportFile));
    }

    const std::uint64_t seedValue = parser.value(seed).toULongLong();
    std::vector<soak::Action> actions;
    if (parser.isSet(replayFile)) {
        std::optional<std::vector<soak::Action>> listed = read(parser.value(replayFile));
        if (!listed) {
            std::fprintf(stderr, "%s: not a list of actions\n",
                         qPrintable(parser.value(replayFile)));
            return 2;
        }
        actions = std::move(*listed);
    } else {
        actions = soak::generate(seedValue, parser.value(count).toInt());
    }
    if (parser.isSet(print)) {
        for (const soak::Action& action : actions)
            std::printf("%s\n", qPrintable(soak::toText(action)));
        return 0;
    }
    Soak soak({QStringLiteral("--warm-up"), parser.value(warmUp), QStringLiteral("--memory-growth"),
               parser.value(growth), QStringLiteral("--progress"), parser.value(progress)},
              parser.value(hangSeconds).toInt());
    Outcome outcome;
    QElapsedTimer clock;
    clock.start();
    const bool passed = soak.passes(actions, true, &outcome);
    printSummary(outcome.lives, clock.elapsed() / 1000.0);
    if (passed)
        return 0;
    std::printf("The program life that failed began at action %d.\n", outcome.lifeBegan + 1);
    if (parser.isSet(replayFile))
        return 1; // replayed as it stands

    // The life that failed began afresh, so its own actions up to the one that failed most
    // likely fail again alone; else with all before them; else the whole run. Then cut down.
    const auto part = [&](int from, int to) {
        to = std::clamp(to, 0, int(actions.size()));
        return std::vector<soak::Action>(actions.begin() + std::min(from, to),
                                         actions.begin() + to);
    };
    std::vector<soak::Action> failing = part(outcome.lifeBegan, outcome.reached);
    if (failing.empty() || soak.passes(failing))
        failing = part(0, outcome.reached);
    if (failing.empty() || soak.passes(failing))
        failing = actions;
    const std::vector<soak::Action> shortest =
        soak.shrink(failing, parser.value(shrinkSeconds).toInt());
    Outcome again;
    soak.passes(shortest, false, &again);
    std::printf("\nseed %llu fails; the shortest run found that still fails, %zu actions "
                "(kestrova_soak --replay FILE runs them again from a file, one a line):\n",
                static_cast<unsigned long long>(seedValue), shortest.size());
    for (const soak::Action& action : shortest)
        std::printf("    %s\n", qPrintable(soak::toText(action)));
    std::printf("which gives:\n%s", qPrintable(again.output));
    return 1;
}
