// A long analysis run in steps: a window's worker thread does one step after
// another while the window shows the progress, and the window may cancel the
// run from its own thread at any time. The period
// file, the weather year and the comparison of rotors over a year are jobs.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>

namespace kestrix::analysis {

class Job {
public:
    virtual ~Job() = default;

    // Does the next piece of the work; nothing once the job is done.
    void Step() {
        if (!Done())
            DoStep();
    }
    // The share of the work done, 0 to 1.
    virtual double Progress() const = 0;
    // Finished or cancelled.
    bool Done() const { return cancelled_ || Finished(); }
    // Stops the job: no further step runs, and what it made is not to be used.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }
    // For a step that runs long: it checks the flag as it goes.
    const std::atomic<bool>& CancelFlag() const { return cancelled_; }

protected:
    virtual void DoStep() = 0;
    virtual bool Finished() const = 0;

private:
    std::atomic<bool> cancelled_{false};
};

// A job over a run that works in steps of a number of units (rows, hours):
// anything with Step(n), Done() and Progress(). The job owns the run when it
// is given one to own.
template <class Run> class SteppedJob final : public Job {
public:
    SteppedJob(Run& run, std::size_t perStep) : run_(run), perStep_(perStep) {}
    SteppedJob(std::unique_ptr<Run> run, std::size_t perStep)
        : owned_(std::move(run)), run_(*owned_), perStep_(perStep) {}
    double Progress() const override { return run_.Progress(); }
    Run& Of() { return run_; }

protected:
    void DoStep() override { run_.Step(perStep_); }
    bool Finished() const override { return run_.Done(); }

private:
    std::unique_ptr<Run> owned_;
    Run& run_;
    std::size_t perStep_;
};

} // namespace kestrix::analysis
