// Hygrovex from several threads at once: each thread with objects of its own
// gets exactly the answers a lone thread gets, and its range messages reach
// its own handler. Built and run under ThreadSanitizer by scripts/test.sh.
#include "PsychFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace hygrovex {
namespace {

using testing::MessageRecorder;
using testing::NewObject;

struct Sample {
    const char* name;
    bool si;
    std::int16_t moistCode;
    double moisture;
    double dryBulb;
    double elevation;
    bool failed; // the range message shows
};

// A mix of moisture forms, unit systems, elevations and one state out of range.
constexpr Sample kSamples[] = {
    {"off-coil air by wet bulb", false, kWetBulb, 48.9, 50, 0, false},
    {"return air by grains", false, kGrains, 65, 75, 0, false},
    {"summer air by RH at altitude", false, kRelHum, 40, 95, 5000, false},
    {"cold air by dew point", false, kDewPoint, 10, 20, 0, false},
    {"metric air by g/kg", true, kGrains, 9.3, 24, 300, false},
    {"metric air by wet bulb", true, kWetBulb, 18, 30, 0, false},
    {"humidity ratio in lb/lb", false, kLbPerLb, 0.012, 80, -1000, false},
    {"RH above 100 %", false, kRelHum, 150, 70, 0, true},
};
constexpr std::size_t kSampleCount = std::size(kSamples);

struct Outputs {
    double wetBulb, dewPoint, rh, grains, humRatio, enthalpy, specVol, stdVol, actVol;
    bool failed;
    bool operator==(const Outputs&) const = default;
};

Outputs Calculate(_clsHygrovex& psych, const Sample& s) {
    psych.SI(s.si);
    psych.MoistUnitsI(s.moistCode);
    psych.MoistureI(s.moisture);
    psych.TemperatureI(s.dryBulb);
    psych.StandardUnitsI(true);
    psych.ElevationI(s.elevation);
    psych.VolumeI(1000);
    psych.Calculate();
    return {psych.WBTempO(),      psych.DPTempO(),
            psych.RHO(),          psych.HumidRatio1O(),
            psych.HumidRatio2O(), psych.EnthalpyO(),
            psych.SpecVolO(),     psych.AirVolStandO(),
            psych.AirVolActO(),   psych.LastCalculateFailed()};
}

TEST(HygrovexThreads, EachThreadGetsTheAnswersOfALoneThread) {
    // The answers of one thread, each sample after a good one; a refused
    // sample is judged by its flag and message only, since its outputs are
    // what the thread's record held before.
    std::array<Outputs, kSampleCount> expected{};
    {
        auto psych = NewObject();
        MessageRecorder messages;
        for (std::size_t i = 0; i < kSampleCount; ++i) {
            expected[i] = Calculate(*psych, kSamples[i]);
            ASSERT_EQ(expected[i].failed, kSamples[i].failed) << kSamples[i].name;
        }
        ASSERT_EQ(messages.shown.size(), 1u);
    }

    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    struct Tally {
        int wrong = 0;
        std::string firstWrong;
        std::size_t messages = 0;
    };
    std::array<Tally, kThreads> tallies{};
    MessageRecorder mainThreadMessages;
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &tallies, &expected, &start] {
            auto psych = NewObject();
            MessageRecorder messages;
            Tally& tally = tallies[static_cast<std::size_t>(t)];
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) {
                // Each thread walks the samples from its own starting point.
                const std::size_t i = static_cast<std::size_t>(round + t * 3) % kSampleCount;
                const Outputs got = Calculate(*psych, kSamples[i]);
                const bool right = kSamples[i].failed ? got.failed : got == expected[i];
                if (!right && tally.wrong++ == 0)
                    tally.firstWrong = kSamples[i].name;
            }
            tally.messages = messages.shown.size();
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        const Tally& tally = tallies[static_cast<std::size_t>(t)];
        EXPECT_EQ(tally.wrong, 0) << "first wrong: " << tally.firstWrong;
        // One refused sample in every pass over the samples, each reported
        // to the handler of the thread that calculated it.
        std::size_t refused = 0;
        for (int round = 0; round < kRounds; ++round)
            refused += kSamples[static_cast<std::size_t>(round + t * 3) % kSampleCount].failed;
        EXPECT_EQ(tally.messages, refused);
    }
    EXPECT_TRUE(mainThreadMessages.shown.empty());
}

TEST(HygrovexThreads, ObjectsOnOneThreadStillShareTheRecord) {
    // What a refused Calculate leaves in the outputs is the record's earlier
    // state on this thread, whichever object computed it, and never a state
    // computed on another thread.
    auto first = NewObject();
    auto second = NewObject();
    MessageRecorder messages;
    const Outputs good = Calculate(*first, kSamples[1]);

    std::thread other([] {
        auto psych = NewObject();
        MessageRecorder otherMessages;
        Calculate(*psych, kSamples[2]);
    });
    other.join();

    const Outputs refused = Calculate(*second, kSamples[kSampleCount - 1]);
    ASSERT_TRUE(refused.failed);
    EXPECT_EQ(refused.wetBulb, good.wetBulb);
    EXPECT_EQ(refused.enthalpy, good.enthalpy);
    EXPECT_EQ(messages.shown.size(), 1u);
}

} // namespace
} // namespace hygrovex
