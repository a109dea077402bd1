/*
 * Runs each launched job on a std::thread of its own and hands its result back through a queued
 * call on the application object, where deliver runs it only if that run is still current. A Run
 * record is shared by the object and its thread: dropped ends the job at its next progress report,
 * ended lets joinEnded join finished threads, and the handing mutex keeps a drop from falling
 * between the thread's check and its queued call.
 */
#include "background_work.h"

#include <QCoreApplication>
#include <atomic>
#include <mutex>

namespace quarnel::atelier {

namespace {

// Thrown by the progress report of a dropped job, out of whatever it was doing.
struct Dropped {};

} // namespace

struct BackgroundWork::Run {
    std::atomic<bool> dropped = false;
    std::atomic<bool> ended = false;
    std::atomic<double> progress = 0;
    // Held while a result is handed to the window's thread, and while the work is dropped: no
    // result is handed over once this object is gone.
    std::mutex handing;
};

BackgroundWork::BackgroundWork(QObject* parent)
    : QObject(parent), self_(std::make_shared<BackgroundWork*>(this)) {}

BackgroundWork::~BackgroundWork() {
    // Reset first, so that results already queued find no object when their lambda locks the weak
    // pointer.
    self_.reset();
    for (auto& [run, thread] : threads_) {
        {
            // Taking the lock waits out a thread that is queueing its result at this moment; once
            // it is released, no thread of these runs queues one.
            const std::lock_guard lock(run->handing);
            run->dropped = true;
        }
        // Joins every thread, ended or not; a running job leaves at its next progress report.
        thread.join();
    }
}

void BackgroundWork::launch(const QString& what, Job job) {
    cancel();
    // Threads that have ended are joined here, so the list keeps only runs that may still be
    // going.
    joinEnded();
    auto run = std::make_shared<Run>();
    current_ = run;
    std::weak_ptr<BackgroundWork*> self = self_;
    std::thread thread([run, job = std::move(job), self] {
        std::function<void()> result;
        try {
            result = job([&run](double done) {
                if (run->dropped)
                    throw Dropped{};
                run->progress = done;
            });
        } catch (const Dropped&) {
            run->ended = true;
            return;
        }
        // The check and the queued call happen under the lock, so cancel cannot set dropped
        // between them.
        const std::lock_guard lock(run->handing);
        if (!run->dropped)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [run, result, self] {
                    if (const auto work = self.lock())
                        (*work)->deliver(run, result);
                },
                Qt::QueuedConnection);
        run->ended = true;
    });
    threads_.emplace_back(run, std::move(thread));
    emit started(what);
}

void BackgroundWork::deliver(const std::shared_ptr<Run>& run, const std::function<void()>& result) {
    // A run superseded by a later launch, or dropped, delivers nothing: its result is discarded.
    if (run != current_ || run->dropped)
        return;
    current_.reset();
    result();
    emit finished();
}

void BackgroundWork::cancel() {
    if (!current_)
        return;
    {
        const std::lock_guard lock(current_->handing);
        current_->dropped = true;
    }
    current_.reset();
    emit finished();
}

double BackgroundWork::progress() const {
    return current_ ? current_->progress.load() : 0;
}

void BackgroundWork::joinEnded() {
    std::erase_if(threads_, [](auto& entry) {
        if (!entry.first->ended)
            return false;
        entry.second.join();
        return true;
    });
}

} // namespace quarnel::atelier
