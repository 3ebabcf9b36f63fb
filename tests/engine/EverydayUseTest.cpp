// Ordinary work in the window that must never surprise the user: a model
// picked without a run marks the results stale, a unit switch leaves the
// inputs as they were, an opened project shows its saved rotor, the volume
// ratio stays where the model holds, results that cannot be physical are not
// shown, and a project with impossible values is refused whole.
#include "EngineRig.h"
#include "ProjectLoad.h"
#include "Texts.h"

#include <gtest/gtest.h>

#include <limits>

namespace kestrix {
namespace {

using testing::Model;
using testing::Rig;

// Exercises the window the way a user does: each test builds a Rig, loads a catalogue (which
// already runs the start-up calculation), types into fields, presses Calc or switches units, and
// checks both the DesignCase and the HeadlessForm's texts, list and messages. Stale reads the
// state that needs a new Calc, SwitchUnits applies the unit choice, and Project builds a saved
// project record for LoadProjectIntoForm. kFourSizes holds four rotors of the same depth with
// growing face areas.
const std::vector<Model> kFourSizes = {{"RW27-200", 200, 4.0},
                                       {"RW33-200", 200, 6.0},
                                       {"RW41-200", 200, 9.0},
                                       {"RW48-200", 200, 12.6}};

// Both conditions are needed: the Calc button is enabled and the status panel asks for a
// calculation instead of naming a model.
bool Stale(Rig& rig) {
    return rig.Port().Enabled("CmdCalc") &&
           rig.Port().Text("sbrStatus.Panel3") == text::kRequiresCalculation;
}

// Applies the Main Units choice as its OK button does (no calculator here).
void SwitchUnits(Rig& rig, bool si) {
    rig.Form().ApplyMainUnits(si, {});
}

TEST(EverydayUse, APickRecordedWithoutARunMarksTheResultsStale) {
    Rig rig;
    ASSERT_TRUE(rig.Load(kFourSizes));
    rig.Type("txtVsa", "1,500");
    rig.Type("txtVra", "1,500");
    rig.Calc(); // sized automatically: RW33-200 of RW27-200 and RW33-200
    ASSERT_FALSE(Stale(rig));
    ASSERT_EQ(rig.Case().ModelName, "RW33-200");

    // At 1500 scfm the list holds RW27-200 and RW33-200, so index 0 picks the model that was not
    // calculated.
    rig.Port().SetListIndex("lstRotor", 0);
    EXPECT_TRUE(Stale(rig)) << "the list shows RW27-200 while RW33-200 is calculated";
    EXPECT_EQ(rig.Port().BackColor("CmdCalc"), 0xFFFF00u);

    // Calc now runs the picked model instead of resizing, and the status panel names it.
    rig.Calc();
    EXPECT_EQ(rig.Case().ModelName, "RW27-200");
    EXPECT_EQ(rig.Port().Text("sbrStatus.Panel3"), "Model: RW27-200");
    EXPECT_FALSE(Stale(rig));
}

TEST(EverydayUse, SwitchingUnitsBackAndForthKeepsEveryInput) {
    struct Row {
        const char* name;
        Control field;
        const char* typed;
        double DesignCase::*value;
        double expected;
    };
    // Each row must come back unchanged after the unit round trips; 65 gr/lb shown as 9.3 g/kg
    // would read back as 65.1, and 1000 ft shown as 305 m as about 1000.7, so the value must not
    // drift through the rounded field text.
    const Row rows[] = {
        {"return moisture, one decimal in g/kg", "txtWra", "65.0", &DesignCase::Wra, 65},
        {"off-coil moisture", "txtWoa", "51.8", &DesignCase::Woa, 51.8},
        {"return temperature", "txtTra", "75.3", &DesignCase::Tra, 75.3},
        {"off-coil temperature", "txtToa", "50.1", &DesignCase::Toa, 50.1},
        {"elevation, whole metres in SI", "txtElev", "1000", &DesignCase::Elev, 1000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig rig;
        ASSERT_TRUE(rig.Load(testing::WorkedExampleCatalogue()));
        rig.Type(row.field, row.typed);
        rig.Calc();
        // Cleared so that only messages from the Calc after the unit switches are checked.
        rig.Port().ClearMessages();
        // Three round trips, so any drift per switch would add up and show.
        for (int round = 0; round < 3; ++round) {
            SwitchUnits(rig, true);
            SwitchUnits(rig, false);
        }
        EXPECT_DOUBLE_EQ(rig.Case().*row.value, row.expected);
        EXPECT_EQ(rig.Port().Text(row.field), row.typed);
        // The switch rewrote the elevation field, but the user did not touch
        // it: the next Calc shows no elevation warning.
        rig.Type("txtToa", "50.2");
        rig.Calc();
        EXPECT_TRUE(rig.MessageTexts().empty());
    }
}

TEST(EverydayUse, ATypedElevationStillAsksForTheWarningOnce) {
    Rig rig;
    // Starts in SI, so the typed 305 is metres and differs from the start-up elevation, which asks
    // for the elevation warning.
    ASSERT_TRUE(rig.Load(testing::WorkedExampleCatalogue(), {true, false}));
    rig.Type("txtElev", "305");
    rig.Calc();
    EXPECT_EQ(rig.MessageTexts(), std::vector<std::string>{text::kElevation});
    rig.Port().ClearMessages();
    SwitchUnits(rig, false);
    SwitchUnits(rig, true);
    rig.Type("txtToa", "11");
    rig.Calc();
    // The warning is not repeated after two unit switches, and the field still shows the typed
    // 305.
    EXPECT_TRUE(rig.MessageTexts().empty());
    EXPECT_EQ(rig.Port().Text("txtElev"), "305");
}

// A saved project with equal supply and return volumes, the worked example's temperatures and
// moistures, and the given saved rotor.
ProjectRecord Project(const std::string& model, double vsa) {
    ProjectRecord r;
    r.Title = "Level 2";
    r.Vsa = vsa;
    r.Vra = vsa;
    r.Toa = 50;
    r.Woa = 51.8;
    r.Tra = 75;
    r.Wra = 65;
    r.Depth = 200;
    r.SavedModel = model;
    return r;
}

TEST(EverydayUse, OpeningAProjectShowsItsSavedRotor) {
    struct Row {
        const char* name;
        const char* saved;
        double vsa;
        const char* shown;
        std::vector<std::string> messages;
    };
    // The expected messages join the fixed texts with the refused saved model and the model shown
    // instead.
    const std::string outside = std::string(text::kSavedModel1) + "RW48-200" +
                                text::kSavedModelOutsideWindow + "RW33-200" + text::kSavedModel2;
    const std::string missing = std::string(text::kSavedModel1) + "RW99-100" +
                                text::kSavedModelNotInCatalogue + "RW33-200" + text::kSavedModel2;
    const Row rows[] = {
        // 1500 scfm lists RW27-200 (750 fpm) and RW33-200 (500 fpm); the
        // sizing alone prefers RW33-200.
        {"a listed model other than the preferred one", "RW27-200", 1500, "RW27-200", {}},
        {"the preferred model", "RW33-200", 1500, "RW33-200", {}},
        {"a model too large for the volume", "RW48-200", 1500, "RW33-200", {outside}},
        {"a model no longer in the catalogue", "RW99-100", 1500, "RW33-200", {missing}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig rig;
        ASSERT_TRUE(rig.Load(kFourSizes));
        rig.Port().ClearMessages();
        // A false result means the project was accepted without a problem text.
        ASSERT_FALSE(LoadProjectIntoForm(rig.Form(), Project(row.saved, row.vsa)));
        // The checks below run after a unit switch, so the shown rotor also survives the display
        // being rewritten.
        SwitchUnits(rig, false);
        EXPECT_EQ(rig.Case().ModelName, row.shown);
        EXPECT_EQ(rig.Port().ListItem("lstRotor", rig.Port().ListIndex("lstRotor")), row.shown);
        EXPECT_EQ(rig.Port().Text("sbrStatus.Panel3"), std::string("Model: ") + row.shown);
        EXPECT_EQ(rig.MessageTexts(), row.messages);

        // Only the opening run favours the saved model.
        rig.Port().ClearMessages();
        rig.Type("txtVsa", "1,501");
        rig.Calc();
        EXPECT_TRUE(rig.MessageTexts().empty());
    }
}

TEST(EverydayUse, TheVolumeRatioStaysWhereTheModelHolds) {
    struct Row {
        const char* name;
        const char* vra;
        double expectedVra;
        std::vector<std::string> messages;
    };
    // Return volumes above 900 (ratio 1.5 against the 600 scfm supply) are cut to 900 with one
    // warning; 300 and even 60 pass unchanged.
    const Row rows[] = {
        {"ratio 10 of the report: 115 °F supply", "6000", 900, {text::kVraMax}},
        {"ratio 33: negative supply moisture", "20000", 900, {text::kVraMax}},
        {"just inside at the top", "900", 900, {}},
        {"just inside at the bottom", "300", 300, {}},
        {"ratio 0.1: the exhaust side alone changes more", "60", 60, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig rig;
        ASSERT_TRUE(rig.Load(testing::WorkedExampleCatalogue()));
        rig.Port().ClearMessages();
        rig.Type("txtVra", row.vra);
        rig.Calc();
        const DesignCase& c = rig.Case();
        EXPECT_EQ(rig.MessageTexts(), row.messages);
        EXPECT_DOUBLE_EQ(c.Vra, row.expectedVra);
        EXPECT_DOUBLE_EQ(c.VolRatio, row.expectedVra / 600);
        EXPECT_GE(c.Wsa, 0);
        // Upper bound on supply temperature: the return temperature plus the rise if all off-coil
        // moisture's latent heat became sensible heat; with Woa 51.8 that is 51.8 / 7000 × 1060 /
        // 0.24, about 32.7 °F, so 107.7 °F.
        EXPECT_LE(c.Tsa, 75 + c.Woa / 7000 * 1060 / 0.24);
        EXPECT_FALSE(Stale(rig));
    }
}

TEST(EverydayUse, ResultsThatCannotBePhysicalAreNotShown) {
    // A return/mixed air far below the off-coil limit drags the off-coil air
    // with it; the regressions then remove more moisture than the air holds.
    Rig rig;
    ASSERT_TRUE(rig.Load(testing::WorkedExampleCatalogue()));
    // Snapshot of the case before the failing run, to show that its results are kept.
    const DesignCase before = rig.Case();
    const std::string tsaShown = rig.Port().Text("lblTsa");
    rig.Port().ClearMessages();
    rig.Type("txtTra", "-100");
    rig.Calc();
    const std::vector<std::string> messages = rig.MessageTexts();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), text::kSupplyMoistureNegative);
    EXPECT_TRUE(Stale(rig));
    // The label still shows the earlier result, not a value from the refused run.
    EXPECT_EQ(rig.Port().Text("lblTsa"), tsaShown);
    EXPECT_DOUBLE_EQ(rig.Case().Wsa, before.Wsa);
    EXPECT_DOUBLE_EQ(rig.Case().Tsa, before.Tsa);
    // RunCalc reports the failure, so callers that run it first can stop.
    EXPECT_FALSE(rig.Form().RunCalc()) << "print and copy run the calculation first";
}

TEST(EverydayUse, AProjectWithImpossibleValuesIsRefusedWhole) {
    constexpr double kHuge = 1e308;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        double ProjectRecord::*field;
        double value;
        const char* named;
    };
    const Row rows[] = {
        {"huge supply volume", &ProjectRecord::Vsa, kHuge, "supply air volume"},
        {"zero return volume", &ProjectRecord::Vra, 0, "return/mixed air volume"},
        {"huge off-coil temperature", &ProjectRecord::Toa, kHuge, "off-coil air temperature"},
        {"below absolute zero", &ProjectRecord::Tra, -500, "return/mixed air temperature"},
        {"negative moisture", &ProjectRecord::Woa, -1, "off-coil air moisture"},
        {"not a number", &ProjectRecord::Wra, nan, "return/mixed air moisture"},
        {"elevation out of range", &ProjectRecord::Elev, 30000, "elevation"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig rig;
        ASSERT_TRUE(rig.Load(testing::WorkedExampleCatalogue()));
        const DesignCase before = rig.Case();
        // Every control text before the attempt, compared whole after the refusal.
        const auto texts = rig.Port().Texts();
        ProjectRecord r = Project("RW19-200", 600);
        // SI is set in the refused record so the check at 616 also shows that the unit flag was
        // not applied.
        r.SIUnits = true;
        r.*row.field = row.value;
        const auto problem = LoadProjectIntoForm(rig.Form(), r);
        ASSERT_TRUE(problem);
        // The problem text names the field that holds the bad value.
        EXPECT_NE(problem->find(row.named), std::string::npos) << *problem;
        // Nothing changed: not the title, the unit flags, the inputs or the display.
        EXPECT_EQ(rig.Case().Title, before.Title);
        EXPECT_EQ(rig.Case().SIUnits, before.SIUnits);
        EXPECT_DOUBLE_EQ(rig.Case().Vsa, before.Vsa);
        EXPECT_EQ(rig.Port().Texts(), texts);
    }
    // The base record has no problem, so each refusal above comes from the single field that row
    // changes.
    EXPECT_FALSE(ProjectValueProblem(Project("RW19-200", 600)));
}

} // namespace
} // namespace kestrix
