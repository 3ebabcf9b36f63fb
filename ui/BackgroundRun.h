// Long work off the window's thread: one piece of work at a time on a thread
// of its own, its outcome brought back to the owner's thread through the
// event queue. A newer Start, or Stop, makes the work under way stale: it is
// told to stop, and whatever it gives is dropped.
#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace kestrix::ui {

class BackgroundRun : public QObject {
    Q_OBJECT
public:
    // What the work gives back: a step run on the owner's thread once the
    // work has ended and is still wanted.
    using Finish = std::function<void()>;
    // The work, on the worker thread; stop turns true when its outcome is no
    // longer wanted, and the work should end soon after.
    using Work = std::function<Finish(const std::atomic<bool>& stop)>;

    explicit BackgroundRun(QObject* parent = nullptr);
    // Stops the work under way and waits for it.
    ~BackgroundRun() override;
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // Runs work. Work under way is told to stop and its outcome dropped;
    // this work starts when it has ended, without waiting here.
    void Start(Work work);
    // Stops the work under way and waits for it to end; its outcome and any
    // work waiting to start are dropped.
    void Stop();
    // Work is under way or waiting to start.
    bool Busy() const { return thread_.joinable(); }
    // What a failure of the work (an exception it let out) does on the
    // owner's thread, in place of its outcome; without it the failure is
    // told through the message seam.
    void OnFailure(std::function<void(const std::string& what)> failed) {
        failed_ = std::move(failed);
    }

    // The worker threads run at a lower priority than the window's, so the
    // window keeps answering while every core works.
    static void LowerThisThreadsPriority();

private:
    void Launch(Work work);
    void Ended(unsigned run, const Finish& finish);
    void Failed(const std::string& what);

    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> stop_;
    unsigned run_ = 0; // the run whose outcome is wanted
    std::optional<Work> pending_;
    std::function<void(const std::string&)> failed_;
};

} // namespace kestrix::ui
