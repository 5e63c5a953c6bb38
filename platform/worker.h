#pragma once

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <utility>

// Work that would hold up a window, done on the program's own threads and handed back to the
// window's thread. Qt Concurrent does the same, as a library of its own the program need not load.
namespace platform {

// The program's two pools of threads: one for work that only computes, one for reading files,
// which a slow or stuck device may hold up for long. Neither is Qt's global pool, which Qt
// paints with, so that no task of the program's holds up painting; and the program, once
// closed, exits without waiting for a task still under way.
enum class Pool { Compute, Files };
QThreadPool& threads(Pool pool);

// Runs `work` on a pool's thread; `watcher` signals finished on its own thread once the result
// is there. Watching this run drops what an earlier one, still running, would report. The work
// must hold copies of all it reads: the watcher's owner may go while it runs. (The program's
// constant tables, such as an estimate's rules and kind, which a copy refers to, outlive it.)
template <class T, class Work>
void runOnWorker(QFutureWatcher<T>& watcher, Work work, Pool pool = Pool::Compute) {
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    watcher.setFuture(promise->future());
    threads(pool).start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
}

// Whether the run the watcher watches now has ended with its result: false for a finished signal
// that an earlier run, or none, left behind.
template <class T> bool hasResult(const QFutureWatcher<T>& watcher) {
    return watcher.isFinished() && watcher.future().resultCount() > 0;
}

} // namespace platform
