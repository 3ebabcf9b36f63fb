/*
 * Runs work on a std::thread and posts its outcome through the Qt event queue to Ended, on the
 * owner's thread. Ended joins the thread, then either launches the work that waited or runs the
 * outcome. Each launch gets a new stop flag and a new run number. Stop and a newer Start make
 * older outcomes stale, through run_ or through the flag.
 */
#include "BackgroundRun.h"

#include "Seams.h"

#include <exception>

#include <sys/resource.h>
#include <unistd.h>

namespace kestrix::ui {

namespace {
constexpr const char* kFailed = "The calculation could not be completed";
}

BackgroundRun::BackgroundRun(QObject* parent) : QObject(parent) {}

BackgroundRun::~BackgroundRun() {
    Stop();
}

void BackgroundRun::Start(Work work) {
    // While a thread is alive, new work only waits in pending_. A later Start replaces it, so
    // Ended launches only the latest work.
    if (thread_.joinable()) {
        stop_->store(true);
        pending_ = std::move(work);
        return;
    }
    Launch(std::move(work));
}

void BackgroundRun::Launch(Work work) {
    // A new flag for each run: the thread holds its own shared copy, so a later run's flag never
    // reaches an earlier thread.
    stop_ = std::make_shared<std::atomic<bool>>(false);
    const unsigned run = ++run_;
    thread_ = std::thread([this, run, work = std::move(work), stop = stop_] {
        LowerThisThreadsPriority();
        Finish finish;
        try {
            finish = work(*stop);
        } catch (const std::exception& error) {
            // An exception becomes a Finish that reports the failure on the owner's thread, so
            // none escapes the thread.
            finish = [this, what = std::string(error.what())] { Failed(what); };
        } catch (...) {
            finish = [this] { Failed({}); };
        }
        // Posted to this object: dropped by Qt if it is gone by then.
        QMetaObject::invokeMethod(
            this, [this, run, finish = std::move(finish)] { Ended(run, finish); },
            Qt::QueuedConnection);
    });
}

void BackgroundRun::Ended(unsigned run, const Finish& finish) {
    // Stop moves run_ on, so an outcome posted before Stop joined the thread is ignored here.
    if (run != run_ || !thread_.joinable())
        return; // a run Stop() has already waited for
    thread_.join();
    const bool stopped = stop_->load();
    if (pending_) {
        Work next = std::move(*pending_);
        pending_.reset();
        Launch(std::move(next));
        return;
    }
    // The outcome of a stopped run is dropped, failures included.
    if (!stopped && finish)
        finish();
}

void BackgroundRun::Failed(const std::string& what) {
    if (failed_) {
        failed_(what);
        return;
    }
    // Without a handler the failure shows as an error message with no parent window, with the
    // exception's text after the fixed words when it has any.
    const QString text = what.empty()
                             ? QString(kFailed)
                             : QString("%1: %2").arg(kFailed, QString::fromStdString(what));
    Messages().Show(nullptr, "Kestrix", text, MessageKind::Error);
}

void BackgroundRun::Stop() {
    pending_.reset();
    if (!thread_.joinable())
        return;
    stop_->store(true);
    thread_.join();
    ++run_; // its outcome, already on its way, is dropped
}

// Launch calls this first on each worker thread, so every worker runs at nice 10.
void BackgroundRun::LowerThisThreadsPriority() {
    // On Linux a thread's nice value is its own: 0 is the window's.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}

} // namespace kestrix::ui
