// A period file as a job: its reader and its analysis, owned together, the
// rows computed a step's worth at a time.
#pragma once

#include "Job.h"
#include "Period.h"
#include "PeriodCsv.h"

#include <memory>
#include <optional>
#include <string>

namespace kestrix::analysis {

class PeriodFileJob final : public Job {
public:
    // Opens the file with the runner's inputs as the defaults of the columns
    // it lacks; ReadError() says why it cannot be read (the job is then done).
    PeriodFileJob(CaseRunner& runner, const std::string& path, std::size_t rowsPerStep)
        : reader_(PeriodCsvReader::Open(path, runner.BaseInputs())), perStep_(rowsPerStep) {
        if (!reader_->Error())
            analysis_ = std::make_unique<PeriodAnalysis>(runner, *reader_);
    }
    const std::optional<std::string>& ReadError() const { return reader_->Error(); }
    // Only when ReadError() is empty.
    PeriodAnalysis& Analysis() { return *analysis_; }
    double Progress() const override { return analysis_ ? analysis_->Progress() : 1.0; }

protected:
    void DoStep() override { analysis_->Step(perStep_); }
    bool Finished() const override { return !analysis_ || analysis_->Done(); }

private:
    std::unique_ptr<PeriodCsvReader> reader_;
    std::unique_ptr<PeriodAnalysis> analysis_;
    std::size_t perStep_;
};

} // namespace kestrix::analysis
