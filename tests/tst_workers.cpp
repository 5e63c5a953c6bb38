// The program's own threads: tasks stuck on a device, as a read of a named pipe nobody writes to
// is, hold up neither Qt's painting, which uses Qt's global pool, nor the program's other work,
// nor its exit once closed.
#include "platform/worker.h"

#include <QFile>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Tasks held until the test lets them go.
class Held {
public:
    ~Held() { release(); }
    void start(int count, platform::Pool pool) {
        for (int i = 0; i < count; ++i) {
            watchers_.push_back(std::make_unique<QFutureWatcher<int>>());
            platform::runOnWorker(
                *watchers_.back(),
                [gate = gate_] {
                    gate->acquire();
                    return 0;
                },
                pool);
        }
        started_ += count;
    }
    void release() {
        gate_->release(started_);
        started_ = 0;
    }

private:
    std::shared_ptr<QSemaphore> gate_ = std::make_shared<QSemaphore>();
    std::vector<std::unique_ptr<QFutureWatcher<int>>> watchers_;
    int started_ = 0;
};

// Whether a task run now on the pool ends within `ms`.
bool runs(platform::Pool pool, int ms = 5000) {
    QFutureWatcher<int> watcher;
    platform::runOnWorker(
        watcher, [] { return 1; }, pool);
    return QTest::qWaitFor([&] { return platform::hasResult(watcher); }, ms);
}

// The child process of exitsWithAReadStuck: a read of the pipe begun on a worker, which blocks
// until someone writes to the pipe, and the program closed a moment later.
int stuckOnAPipe(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString pipe = QString::fromLocal8Bit(argv[2]);
    QFutureWatcher<bool> reading;
    platform::runOnWorker(
        reading, [pipe] { return QFile(pipe).open(QIODevice::ReadOnly); }, platform::Pool::Files);
    QTimer::singleShot(200, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace

class WorkersTest : public QObject {
    Q_OBJECT
private slots:
    void stuckTasksLeaveTheRestFree();
    void exitsWithAReadStuck();
};

void WorkersTest::stuckTasksLeaveTheRestFree() {
    Held held;
    // More stuck reads than Qt's global pool has threads, as many as leave one of the program's.
    held.start(std::max(QThreadPool::globalInstance()->maxThreadCount(),
                        platform::threads(platform::Pool::Files).maxThreadCount() - 1),
               platform::Pool::Files);
    QTRY_COMPARE(platform::threads(platform::Pool::Files).activeThreadCount(),
                 platform::threads(platform::Pool::Files).maxThreadCount() - 1);
    QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
    QVERIFY(runs(platform::Pool::Files));
    QVERIFY(runs(platform::Pool::Compute));
    // Work that only computes, stuck in every thread of its own, leaves reads free, and Qt's pool.
    held.start(platform::threads(platform::Pool::Compute).maxThreadCount(),
               platform::Pool::Compute);
    QTRY_COMPARE(platform::threads(platform::Pool::Compute).activeThreadCount(),
                 platform::threads(platform::Pool::Compute).maxThreadCount());
    QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
    QVERIFY(!runs(platform::Pool::Compute, 300));
    QVERIFY(runs(platform::Pool::Files));
}

void WorkersTest::exitsWithAReadStuck() {
#ifdef Q_OS_UNIX
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("x.jpg"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--stuck-on"), pipe});
    QVERIFY(child.waitForStarted());
    // Long enough for any machine; a program that waits for the read never exits at all.
    const bool exited = child.waitForFinished(20000);
    if (!exited) {
        // Let the stuck read go, so that the child can end.
        QFile writer(pipe);
        if (writer.open(QIODevice::WriteOnly))
            writer.close();
        child.waitForFinished(5000);
    }
    QVERIFY2(exited, "the program did not exit with a read stuck on a named pipe");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
#else
    QSKIP("named pipes are not files in folders here");
#endif
}

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--stuck-on")
        return stuckOnAPipe(argc, argv);
    QGuiApplication app(argc, argv);
    WorkersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_workers.moc"
