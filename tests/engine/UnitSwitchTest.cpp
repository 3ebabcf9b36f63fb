// Switching the unit system or the volume basis changes what the fields show,
// never the case: a long random walk of Main Units and Air Flow Units choices
// leaves every input and result bit for bit as it was and nothing marked
// stale, from the start-up case and from a volume typed in SI.
#include "EngineRig.h"

#include "DesignCase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <type_traits>

namespace kestrix {
namespace {

using testing::Rig;

// Every member of the core's state (inputs, derived values, results), by name.
void ExpectSameState(const DesignCase& got, const DesignCase& want, const std::string& step) {
    ForEachStateMember(
        [&step]<class T>(const char* name, const T& a, const T& b) {
            if constexpr (std::is_same_v<T, double>)
                if (std::isnan(a) && std::isnan(b))
                    return;
            EXPECT_EQ(a, b) << name << " after " << step;
        },
        static_cast<core::State&>(const_cast<DesignCase&>(got)),
        static_cast<core::State&>(const_cast<DesignCase&>(want)));
}

// Main Units' OK (without the calculator) and Air Flow Units' OK, as the
// window's dialogs apply them.
void ChooseMainUnits(Rig& rig, bool si) {
    rig.Form().ApplyMainUnits(si, {});
}
void ChooseAirFlowUnits(Rig& rig, bool acfm) {
    rig.Case().AcfmUnits = acfm;
    rig.Form().RunCalc();
}

// 100 choices in a random (but repeatable) order, each checked.
void RandomWalk(Rig& rig, const DesignCase& want) {
    std::mt19937 random(20261213);
    for (int i = 0; i < 100; ++i) {
        const bool mainUnits = random() % 2 == 0;
        const bool on = random() % 2 == 0;
        const std::string step = std::to_string(i + 1) +
                                 (mainUnits ? ": Main Units " : ": Air Flow Units ") +
                                 (on ? "on" : "off");
        if (mainUnits)
            ChooseMainUnits(rig, on);
        else
            ChooseAirFlowUnits(rig, on);
        ExpectSameState(rig.Case(), want, step);
        EXPECT_EQ(rig.Case().ModelName, want.ModelName) << step;
        EXPECT_FALSE(rig.Port().Enabled("CmdCalc")) << "stale after " << step;
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(UnitSwitch, NeverChangesTheStartUpCase) {
    Rig rig;
    ASSERT_TRUE(rig.Load(testing::WorkedExampleCatalogue()));
    const DesignCase want = rig.Case();
    RandomWalk(rig, want);
}

TEST(UnitSwitch, AVolumeTypedInSiSurvivesAsTyped) {
    Rig rig;
    ASSERT_TRUE(rig.Load(testing::WorkedExampleCatalogue(), {true, false}));
    // 1,020 m³/h typed where 1,019 shows: 1020 / 1.699 scfm, kept exactly.
    rig.Type(ctl::txtVsa, "1020");
    rig.Type(ctl::txtVra, "1020");
    rig.Calc();
    ASSERT_EQ(rig.Case().Vsa, 1020 / 1.699);
    ASSERT_EQ(rig.Case().Vra, 1020 / 1.699);
    const DesignCase want = rig.Case();
    RandomWalk(rig, want);
}

} // namespace
} // namespace kestrix
