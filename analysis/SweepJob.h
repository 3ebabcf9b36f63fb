// A sweep as a job: one model's points a step, so a window can show the
// progress between models and cancel. The points are those of RunSweep over
// the same models, in the same order.
#pragma once

#include "Job.h"
#include "Sweep.h"

#include <string>
#include <utility>
#include <vector>

namespace kestrix::analysis {

class SweepJob final : public Job {
public:
    // models: as RunSweep takes them (empty: the runner's model).
    SweepJob(CaseRunner& runner, SweepRange range, std::vector<std::string> models,
             Separators separators = {})
        : runner_(runner), range_(range), models_(std::move(models)),
          separators_(std::move(separators)) {
        if (models_.empty())
            models_.emplace_back(); // one step with the runner's model
    }
    double Progress() const override {
        return static_cast<double>(next_) / static_cast<double>(models_.size());
    }
    // Complete once Done() and not cancelled.
    const SweepResult& Result() const { return result_; }

protected:
    void DoStep() override {
        const std::string& model = models_[next_++];
        SweepResult part =
            RunSweep(runner_, range_,
                     model.empty() ? std::vector<std::string>{} : std::vector<std::string>{model},
                     separators_);
        if (next_ == 1) {
            result_ = std::move(part);
            return;
        }
        result_.models.insert(result_.models.end(), part.models.begin(), part.models.end());
        result_.points.insert(result_.points.end(), part.points.begin(), part.points.end());
    }
    bool Finished() const override { return next_ >= models_.size(); }

private:
    CaseRunner& runner_;
    SweepRange range_;
    std::vector<std::string> models_;
    Separators separators_;
    std::size_t next_ = 0;
    SweepResult result_;
};

} // namespace kestrix::analysis
