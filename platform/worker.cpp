#include "platform/worker.h"

#include <QThread>

#include <algorithm>

namespace platform {

namespace {

// Reads that a device holds up each keep a thread; this many may, and the next reads still run.
constexpr int kFileThreads = 32;

// Made once and never destroyed: destroying a pool waits for its tasks, and a task stuck on a
// device would hold up the program's exit for as long as it is stuck.
QThreadPool* made(int threads) {
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(threads);
    return pool;
}

} // namespace

QThreadPool& threads(Pool pool) {
    static QThreadPool* const compute = made(std::max(1, QThread::idealThreadCount()));
    static QThreadPool* const files = made(kFileThreads);
    return pool == Pool::Files ? *files : *compute;
}

} // namespace platform
