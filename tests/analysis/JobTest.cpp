// The analyses as jobs: stepped to the end they give what the one-call runs
// give, their progress rises to 1, and a cancelled job takes no further step.
#include "AnalysisTestSupport.h"

#include "Period.h"
#include "PeriodJob.h"
#include "SweepJob.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kestrix::analysis {
namespace {

using test::Options;
using test::Session;
using test::TypedCase;

// The inch-pound standard case, used as the base of both job tests.
const TypedCase kBase{"ip_standard", false, false, {50, 51.8, 75, 65, 2400, 2200, 0}};

// Steps a job to its end, checking that its progress never falls.
void StepToEnd(Job& job) {
    // Progress is read before the first step, so even the first step must not lower it.
    double progress = job.Progress();
    while (!job.Done()) {
        job.Step();
        EXPECT_GE(job.Progress(), progress);
        progress = job.Progress();
    }
    // A finished job must report exactly full progress.
    EXPECT_DOUBLE_EQ(job.Progress(), 1.0);
}

// For each model list, a sweep job stepped to its end must give the same models and points, in
// order, as RunSweep gives in one call.
TEST(Jobs, ASweepSteppedModelByModelIsTheSweepInOneCall) {
    Session base(Options(kBase));
    ASSERT_EQ(base.status, 0);
    CaseRunner runner(base.calc.Case(), base.calc.Component());
    const SweepRange range{Input::Toa, 45, 60, 5};
    // Three lists: the listed models, an empty list, and an unknown name before a real one.
    // Unknown models and an empty request must therefore come out of the stepped sweep as they do
    // from the one-call sweep.
    for (const std::vector<std::string>& models :
         {runner.ListedModels(), std::vector<std::string>{},
          std::vector<std::string>{"NO-SUCH", runner.ListedModels().front()}}) {
        const SweepResult whole = RunSweep(runner, range, models);
        SweepJob job(runner, range, models);
        StepToEnd(job);
        EXPECT_EQ(job.Result().models, whole.models);
        ASSERT_EQ(job.Result().points.size(), whole.points.size());
        for (std::size_t i = 0; i < whole.points.size(); ++i) {
            EXPECT_EQ(job.Result().points[i].row.model, whole.points[i].row.model);
            EXPECT_EQ(job.Result().points[i].value, whole.points[i].value);
            EXPECT_EQ(job.Result().points[i].row.valid, whole.points[i].row.valid);
            EXPECT_EQ(job.Result().points[i].row.messages, whole.points[i].row.messages);
        }
    }
}

// A stepped period job must add up to what the one-call analysis gives. A cancelled job is done
// and stops counting rows. A missing file is an error, and that job is done at once.
TEST(Jobs, APeriodFileSteppedIsTheAnalysisAndCancelStopsIt) {
    Session base(Options(kBase));
    ASSERT_EQ(base.status, 0);
    CaseRunner runner(base.calc.Case(), base.calc.Component());
    // Both runs must use the same model, so the sized one is fixed first.
    ASSERT_TRUE(runner.UseModel(runner.SizedModel()));
    const std::string path =
        (std::filesystem::temp_directory_path() / "kestrix-job-test.csv").string();
    {
        // The stream closes at the end of the block, so the data is on disk before the reader
        // opens the file.
        std::ofstream csv(path);
        csv << "toa,woa,tra,wra\n";
        // Fifty rows, with toa cycling from 45 to 54 and tra from 70 to 76.
        for (int i = 0; i < 50; ++i)
            csv << 45 + i % 10 << ",50," << 70 + i % 7 << ",65\n";
    }
    const auto reader = PeriodCsvReader::Open(path, runner.BaseInputs());
    PeriodAnalysis whole(runner, *reader);
    whole.Run();

    PeriodFileJob job(runner, path, 7);
    ASSERT_FALSE(job.ReadError());
    StepToEnd(job);
    EXPECT_EQ(job.Analysis().Summary().rows, 50u);
    // Exact equality: both runs must add the same rows in the same order.
    EXPECT_EQ(job.Analysis().Summary().moistureLb, whole.Summary().moistureLb);

    PeriodFileJob cancelled(runner, path, 7);
    cancelled.Step();
    const std::size_t rows = cancelled.Analysis().Summary().rows;
    cancelled.Cancel();
    EXPECT_TRUE(cancelled.Done());
    // A step after Cancel must not read or add any row.
    cancelled.Step();
    EXPECT_EQ(cancelled.Analysis().Summary().rows, rows);

    // There is no file at that path, so the job reports a read error and is done before any step.
    PeriodFileJob missing(runner, path + ".none", 7);
    EXPECT_TRUE(missing.ReadError());
    EXPECT_TRUE(missing.Done());
    std::filesystem::remove(path);
}

} // namespace
} // namespace kestrix::analysis
