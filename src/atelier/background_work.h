#pragma once

#include "frame_document.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace quarnel::atelier {

// One kind of heavy work of the window (the frames of a long noisy line, a file of hundreds of
// megabytes) done on a thread beside it, so that the window answers every input within a frame.
// The newest ask wins: an ask, or cancel(), drops the work still running, whose result is never
// delivered; the work notices at its next progress report and stops there.
class BackgroundWork : public QObject {
    Q_OBJECT
public:
    explicit BackgroundWork(QObject* parent = nullptr);
    ~BackgroundWork() override; // drops the work, and waits for its thread to notice

    // `job` runs on a thread of its own and reports its progress to the document::Progress it is
    // given, which throws once the job is dropped; `done` gets the job's result on the window's
    // thread, unless it was dropped first. The job throws nothing else. `what` names the work
    // for its progress: "Calcul des trames".
    template <typename Result>
    void start(const QString& what, std::function<Result(const document::Progress&)> job,
               std::function<void(Result)> done) {
        launch(what,
               [job = std::move(job), done = std::move(done)](
                   const document::Progress& progress) -> std::function<void()> {
                   return [done, result = job(progress)]() mutable { done(std::move(result)); };
               });
    }
    void cancel();
    bool running() const { return current_ != nullptr; }
    // How far the running work has gone, from 0 to 1.
    double progress() const;

signals:
    void started(const QString& what);
    void finished(); // delivered, or dropped

private:
    struct Run;
    using Job = std::function<std::function<void()>(const document::Progress&)>;
    void launch(const QString& what, Job job);
    void deliver(const std::shared_ptr<Run>& run, const std::function<void()>& result);
    void joinEnded();

    std::shared_ptr<Run> current_;
    std::vector<std::pair<std::shared_ptr<Run>, std::thread>> threads_;
    // Held by the window's thread only; a finished job reaches this object through it, or not
    // at all once it is gone.
    std::shared_ptr<BackgroundWork*> self_;
};

} // namespace quarnel::atelier
