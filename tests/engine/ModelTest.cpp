// The exchange model through whole runs: the worked example, condensation, the
// thin media, the residue of equal humidities and the input limits.
#include "EngineRig.h"
#include "MoistAir.h"
#include "Texts.h"
#include "Units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrix {
namespace {

using testing::Rig;

TEST(ExchangeModel, WorkedExampleAtSeaLevel) {
    Rig rig;
    ASSERT_TRUE(rig.Load(testing::WorkedExampleCatalogue()));
    const DesignCase& c = rig.Case();
    EXPECT_TRUE(rig.Port().Messages().empty());
    EXPECT_EQ(c.ModelName, "RW19-200");
    EXPECT_DOUBLE_EQ(c.Patm, 14.696);
    EXPECT_DOUBLE_EQ(c.VelS, 600);
    EXPECT_NEAR(c.RHoa, 97.0, 0.1);
    EXPECT_NEAR(c.RHra, 50.3, 0.1);
    EXPECT_NEAR(c.EffS, 0.3696, 1e-4);
    EXPECT_NEAR(c.dWs, 9.73, 0.01);
    EXPECT_NEAR(c.Hads, 1449.7, 0.1);
    EXPECT_NEAR(c.Tsa, 58.3, 0.05);
    EXPECT_NEAR(c.Wsa, 42.1, 0.05);
    EXPECT_NEAR(c.Tea, 66.7, 0.05);
    EXPECT_NEAR(c.Wea, 74.7, 0.05);
    EXPECT_EQ(c.CondS, 0);
    EXPECT_EQ(c.CondE, 0);
    EXPECT_DOUBLE_EQ(c.MassS, 2700);
    EXPECT_NEAR(c.MoistRate, 3.75, 0.005);
    EXPECT_NEAR(c.HeatS, -5388, 1);
    EXPECT_NEAR(c.HeatT, -1384, 1);
    EXPECT_NEAR(c.HeatL, 4005, 1);
    EXPECT_NEAR(c.VelSa, 589, 0.5);
    EXPECT_NEAR(c.VelEa, 612, 0.5);
    EXPECT_NEAR(c.DPs, 0.98, 0.005);
    EXPECT_NEAR(c.DPr, 1.03, 0.005);
    EXPECT_EQ(c.Voa, c.Vsa);
    EXPECT_EQ(c.Vea, c.Vra);
    EXPECT_EQ(c.ModelCaption, "Model: RW19-200");
    EXPECT_EQ(c.Frost, 0);
    // Wet bulbs from the component: below the dry bulb, above the dew point.
    EXPECT_LT(c.WBoa, c.Toa);
    EXPECT_GT(c.WBoa, DewPoint(c.Woa, c.Patm) - 0.5);
    EXPECT_LT(c.WBra, c.Tra);
    EXPECT_LT(c.WBsa, c.Tsa);
    EXPECT_LT(c.WBea, c.Tea);
}

TEST(ExchangeModel, ExhaustCondensateIsReportedInPoundsPerHour) {
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si ? "SI" : "IP");
        Rig rig;
        ASSERT_TRUE(rig.Load(testing::WorkedExampleCatalogue(), {si, false}));
        rig.Type("txtToa", si ? "12.8" : "55");           // 55 °F
        rig.Type("txtWoa", si ? "9.142857142857" : "64"); // 64 gr/lb
        rig.Type("txtTra", si ? "23.9" : "75");
        rig.Type("txtWra", si ? "18.285714285714" : "128");
        rig.Calc();
        const DesignCase& c = rig.Case();
        EXPECT_TRUE(rig.Port().Messages().empty()) << rig.MessageTexts().front();
        EXPECT_NEAR(c.CondE, 1.0, 0.05);
        EXPECT_GT(c.Tea, 32);
        EXPECT_EQ(c.Frost, 0);
        // Brought back to saturation along constant enthalpy.
        EXPECT_NEAR(c.Wea, *SatMoistAtEnthalpy(c.Hea, c.Patm), 1e-9);
        EXPECT_NEAR(Enthalpy(c.Tea, c.Wea), c.Hea, 1e-9);
        EXPECT_EQ(rig.Port().Text("lblWeaCondensed"), "1.0 lb/h");
        EXPECT_TRUE(rig.Port().Visible("lblWeaCondensed"));
        EXPECT_TRUE(rig.Port().Visible("lblCondensate"));
        EXPECT_FALSE(rig.Port().Visible("lblWsaCondensed"));
        EXPECT_FALSE(rig.Port().Visible("lblFrost"));
    }
}

TEST(ExchangeModel, ThinMediaMovesLessMoistureAndDropsLessPressure) {
    Rig thick, thin;
    ASSERT_TRUE(thick.Load(testing::WorkedExampleCatalogue(200)));
    ASSERT_TRUE(thin.Load(testing::WorkedExampleCatalogue(100)));
    EXPECT_EQ(thin.Case().Depth, 100);
    // The regression's moisture is 15 % less; the heat of sorption is floored
    // above 1080, so dTs is not raised to the floor here.
    EXPECT_NEAR(thin.Case().dWs, thick.Case().dWs * 0.85, 0.05);
    EXPECT_GT(thin.Case().Hads, 1080);
    EXPECT_NEAR(thin.Case().DPs,
                0.000620011 * thin.Case().VelSa + 3.64e-07 * thin.Case().VelSa * thin.Case().VelSa,
                1e-12);
    EXPECT_LT(thin.Case().DPs, thick.Case().DPs / 1.9);
}

TEST(ExchangeModel, EqualHumiditiesMoveTheTokenMoistureNotAResidue) {
    // Off-coil RH below return RH: the limits raise Woa to the return RH, so
    // the two humidities agree up to rounding and the regression's moisture
    // difference is a residue of the order of 1e-15.
    Rig rig;
    ASSERT_TRUE(rig.Load(testing::WorkedExampleCatalogue()));
    rig.Type("txtToa", "60");
    rig.Type("txtWoa", "35");
    rig.Calc();
    const DesignCase& c = rig.Case();
    ASSERT_EQ(rig.MessageTexts(),
              std::vector<std::string>{"Off-coil air RH (45.7%) must be >= Return/Mixed air RH "
                                       "(50.3%), Off-Coil Moisture will be adjusted"});
    EXPECT_NEAR(c.Woa, 38.5, 0.05);
    EXPECT_NEAR(c.dRH, 0, 1e-12);
    EXPECT_DOUBLE_EQ(c.dWs, 0.0001);
    EXPECT_GT(c.Hads, 1080);
    EXPECT_TRUE(std::isfinite(c.Tsa));
    EXPECT_LT(std::fabs(c.Tsa - c.Toa), 60); // not the runaway a 1e-15 divisor gives
}

TEST(ExchangeModel, SaturationSearchThatFindsNothingWarnsOnceAndCountsNoCondensate) {
    Rig rig;
    ASSERT_TRUE(rig.Load(testing::WorkedExampleCatalogue()));
    DesignCase& c = rig.Case();
    c.Wea = 500; // far beyond saturation, were saturation found
    c.Patm = 0;  // no saturated state exists at zero pressure
    core::Report report;
    core::Condensation(c, report);
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_EQ(report.warnings[0].code, core::Code::SaturationNotFound);
    EXPECT_EQ(c.CondE, 0);
    EXPECT_EQ(c.CondS, 0);
    EXPECT_EQ(c.Wea, 500);
    EXPECT_TRUE(std::isfinite(c.MoistRate));
    EXPECT_FALSE(rig.Port().Visible("lblWeaCondensed"));
}

struct LimitCase {
    const char* name;
    const char *toa, *woa, *tra, *wra;
    std::vector<std::string> messages;
    double Toa, Woa, Tra, Wra; // after the corrections; NaN: not checked
};

TEST(InputLimits, WarnInOrderAndCorrect) {
    const double any = std::nan("");
    const LimitCase cases[] = {
        {"start-up values pass", "50", "51.8", "75", "65", {}, 50, 51.8, 75, 65},
        {"limits themselves pass", "50", "51.8", "100", "140", {}, 50, 51.8, 100, 140},
        {"return above its maxima",
         "50",
         "51.8",
         "100.1",
         "140.1",
         {text::kTraMax, text::kWraMax},
         50,
         51.8,
         100,
         140},
        {"off-coil above 60 and above return",
         "65",
         "40",
         "58",
         "40",
         {text::kToaMax, text::kToaAboveTra},
         58,
         any,
         58,
         40},
        {"off-coil below 40 and above return",
         "35",
         "30",
         "38",
         "30",
         {text::kToaMin, text::kToaAboveTra},
         38,
         any,
         38,
         30},
        {"supersaturated off-coil",
         "50",
         "60",
         "75",
         "65",
         {text::kOaSupersaturated},
         50,
         any,
         75,
         65},
    };
    for (const LimitCase& k : cases) {
        SCOPED_TRACE(k.name);
        Rig rig;
        ASSERT_TRUE(rig.Load(testing::WorkedExampleCatalogue()));
        rig.Type("txtToa", k.toa);
        rig.Type("txtWoa", k.woa);
        rig.Type("txtTra", k.tra);
        rig.Type("txtWra", k.wra);
        rig.Form().RunCalc();
        std::vector<std::string> texts = rig.MessageTexts();
        // The RH order check may follow; it is not what these rows show.
        if (!texts.empty() && texts.back().rfind(text::kRhOrder1, 0) == 0)
            texts.pop_back();
        EXPECT_EQ(texts, k.messages);
        const DesignCase& c = rig.Case();
        EXPECT_DOUBLE_EQ(c.Toa, k.Toa);
        if (!std::isnan(k.Woa)) {
            EXPECT_DOUBLE_EQ(c.Woa, k.Woa);
        }
        EXPECT_DOUBLE_EQ(c.Tra, k.Tra);
        EXPECT_DOUBLE_EQ(c.Wra, k.Wra);
        for (const MessageRecord& m : rig.Port().Messages())
            EXPECT_EQ(m.title, "Warning");
    }
}

TEST(InputLimits, SupersaturatedAirLandsJustBelowSaturation) {
    Rig rig;
    ASSERT_TRUE(rig.Load(testing::WorkedExampleCatalogue()));
    rig.Type("txtWoa", "60");
    rig.Form().RunCalc();
    EXPECT_NEAR(rig.Case().WsatOa, 53.4, 0.05);
    // The model's second saturation check may clip again; the first left it here.
    EXPECT_NEAR(rig.Case().Woa, SatMoist(50, 14.696) - 0.01, 1e-9);
    EXPECT_EQ(rig.MessageTexts().front(), text::kOaSupersaturated);
}

} // namespace
} // namespace kestrix
