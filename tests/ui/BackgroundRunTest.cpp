// Work off the window's thread: the outcome comes back on the window's thread,
// an outcome a newer run or a Stop has made stale is dropped, and a failure
// is told where the work was asked for.
#include "BackgroundRun.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace kestrix::ui::test {
namespace {

// Work that runs until it is told to stop (or for a long while), then gives
// back a step that records its name and the thread it ran on.
BackgroundRun::Work Named(std::string name, std::string& got, QThread*& on,
                          std::atomic<bool>* stopped = nullptr, bool waitForStop = false) {
    return [name, &got, &on, stopped, waitForStop](const std::atomic<bool>& stop) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (waitForStop && !stop.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (stopped)
            *stopped = stop.load();
        return BackgroundRun::Finish([name, &got, &on] {
            got += name;
            on = QThread::currentThread();
        });
    };
}

TEST(BackgroundRun, TheOutcomeComesBackOnTheOwnersThread) {
    BackgroundRun run;
    std::string got;
    QThread* on = nullptr;
    run.Start(Named("a", got, on));
    EXPECT_TRUE(run.Busy());
    ASSERT_TRUE(WaitUntil([&run] { return !run.Busy(); }));
    EXPECT_EQ(got, "a");
    EXPECT_EQ(on, QThread::currentThread());
}

TEST(BackgroundRun, ANewerRunStopsTheOlderAndDropsItsOutcome) {
    BackgroundRun run;
    std::string got;
    QThread* on = nullptr;
    std::atomic<bool> firstStopped{false};
    run.Start(Named("old", got, on, &firstStopped, true));
    run.Start(Named("new", got, on));
    ASSERT_TRUE(WaitUntil([&run] { return !run.Busy(); }));
    EXPECT_TRUE(firstStopped);
    EXPECT_EQ(got, "new");

    // Three in a row: only the last is shown.
    got.clear();
    run.Start(Named("1", got, on, nullptr, true));
    run.Start(Named("2", got, on, nullptr, true));
    run.Start(Named("3", got, on));
    ASSERT_TRUE(WaitUntil([&run] { return !run.Busy(); }));
    EXPECT_EQ(got, "3");
}

TEST(BackgroundRun, StopWaitsForTheWorkAndDropsItsOutcome) {
    std::string got;
    QThread* on = nullptr;
    {
        BackgroundRun run;
        std::atomic<bool> stopped{false};
        run.Start(Named("a", got, on, &stopped, true));
        run.Stop();
        EXPECT_FALSE(run.Busy());
        EXPECT_TRUE(stopped);
        // The outcome already on its way is not run.
        QCoreApplication::processEvents();
        EXPECT_EQ(got, "");
        // Going away with work under way waits for it too.
        run.Start(Named("b", got, on, nullptr, true));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(got, "");
}

TEST(BackgroundRun, AFailureIsToldOnTheOwnersThread) {
    BackgroundRun run;
    std::string what;
    QThread* on = nullptr;
    run.OnFailure([&what, &on](const std::string& w) {
        what = w;
        on = QThread::currentThread();
    });
    run.Start([](const std::atomic<bool>&) -> BackgroundRun::Finish {
        throw std::runtime_error("the file went away");
    });
    ASSERT_TRUE(WaitUntil([&run] { return !run.Busy(); }));
    EXPECT_EQ(what, "the file went away");
    EXPECT_EQ(on, QThread::currentThread());
}

} // namespace
} // namespace kestrix::ui::test
