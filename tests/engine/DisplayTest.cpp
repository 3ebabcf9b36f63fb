// The display texts: number patterns and captions of every result and input in
// IP and SI, actual volumes, the frost label and the face-velocity warning.
#include "DisplayTexts.h"
#include "EngineRig.h"
#include "MoistAir.h"
#include "Texts.h"

#include <gtest/gtest.h>

#include <map>

namespace kestrix {
namespace {

using testing::Rig;

// Checks the texts the display shows for a design case: the result, input-field, unit-caption and
// tooltip text lists are built from a DesignCase, turned into maps or compared in order by control
// name, and matched against fixed IP and SI strings. The remaining tests load a Rig, change frost
// or velocity values on its case, call RotorForm's FillCaptions or ShowResults, and read back the
// HeadlessForm's visibility and messages. AsMap keys each text by its control's name, so a control
// written twice keeps only its last text and makes the map smaller than the list.
std::map<std::string, std::string> AsMap(const std::vector<ControlText>& texts) {
    std::map<std::string, std::string> m;
    for (const ControlText& t : texts)
        m[t.control.NameString()] = t.text;
    return m;
}

// Fixed values for the fields the result texts read; the fractions show rounding and separators in
// the expected strings, for example HeatS 12345.6 becomes "12,346" and Tsa 58.26 becomes "58.3".
DesignCase SampleCase() {
    DesignCase c;
    c.Patm = 14.696;
    c.Woa = 51.8;
    c.Toa = 50;
    c.Wra = 65;
    c.Tra = 75;
    c.Vsa = 1000;
    c.Vra = 600;
    c.Voa = 1000;
    c.Vea = 0;
    c.Elev = 1000;
    c.VelSa = 512.4;
    c.VelEa = 0;
    c.DPs = 0.314;
    c.DPr = 0;
    c.HeatS = 12345.6;
    c.HeatL = -2000.4;
    c.HeatT = 0;
    c.Tsa = 58.26;
    c.Wsa = 42.07;
    c.Tea = 66.66;
    c.Wea = 74.73;
    c.MoistRate = 3.749;
    c.ModelCaption = "Model: RW19-200";
    return c;
}

// One control name with its expected IP and SI texts.
struct Row {
    const char* control;
    const char* ip;
    const char* si;
};

TEST(Display, ResultPatternsInBothUnitSystems) {
    // Zero values are empty in some patterns and not others: VelEa 0 shows "" in IP but "0.00" in
    // SI, while DPr 0 shows "0.00" in IP but "" in SI.
    const Row rows[] = {
        {"fmeHeat", "Heat Transfer, BTU/h", "Heat Transfer, Watts"},
        {"lblVels", "512", "2.60"},
        {"lblVelE", "", "0.00"}, // "####" of zero is empty
        {"lblWea", "74.7", "10.7"},
        {"lblVea", "", ""},
        {"lblVoa", "1,000", "1,699"},
        {"lblTsa", "58.3", "14.6"},
        {"lblTea", "66.7", "19.3"},
        {"lblWsa", "42.1", "6.0"},
        {"lbldWh", "3.7", "1.7"},
        {"lblDPs", "0.31", "78"},
        {"lblDPr", "0.00", ""},
        {"lblHeatS", "12,346", "3,617"},
        {"lblHeatL", "-2,000", "-586"},
        {"lblHeatT", "", ""},
        {"sbrStatus.Panel3", "Model: RW19-200", "Model: RW19-200"},
    };
    const DesignCase c = SampleCase();
    const auto ip = AsMap(ResultTexts(c, {}, false));
    const auto si = AsMap(ResultTexts(c, {}, true));
    // The map's size matches the row count only if ResultTexts writes each listed control once and
    // no others.
    EXPECT_EQ(ip.size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control);
        // at() throws for a control that has no text, and gtest reports that as a failure of this
        // test.
        EXPECT_EQ(ip.at(r.control), r.ip);
        EXPECT_EQ(si.at(r.control), r.si);
    }
}

TEST(Display, InputFieldsInBothUnitSystems) {
    const Row rows[] = {
        {"txtTitle", "Level 2 office", "Level 2 office"},
        {"txtWoa", "51.8", "7.4"},
        {"txtToa", "50.0", "10.0"},
        {"txtWra", "65.0", "9.3"},
        {"txtTra", "75.0", "23.9"},
        {"txtVsa", "1,000", "1,699"},
        {"txtVra", "600", "1,019"},
        {"txtElev", "1000", "305"},
    };
    DesignCase c = SampleCase();
    c.Title = "Level 2 office";
    const std::vector<ControlText> ip = InputFieldTexts(c, {}, false);
    const std::vector<ControlText> si = InputFieldTexts(c, {}, true);
    ASSERT_EQ(ip.size(), std::size(rows));
    // Compared by index rather than through AsMap, so the order of the returned list is checked as
    // well as its texts.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].control);
        // Written in this order, so the change handlers run in this order.
        EXPECT_EQ(ip[i].control.Name(), rows[i].control);
        EXPECT_EQ(ip[i].text, rows[i].ip);
        EXPECT_EQ(si[i].text, rows[i].si);
    }
    // A zero SI volume still shows a digit; a zero IP volume shows nothing.
    c.Vsa = 0;
    EXPECT_EQ(AsMap(InputFieldTexts(c, {}, true)).at("txtVsa"), "0");
    EXPECT_EQ(AsMap(InputFieldTexts(c, {}, false)).at("txtVsa"), "");
    // Fractional elevations stay exact in IP.
    c.Elev = 1234.5;
    EXPECT_EQ(AsMap(InputFieldTexts(c, {}, false)).at("txtElev"), "1234.5");
}

TEST(Display, ActualVolumesAreShownAtEachStreamsState) {
    DesignCase c = SampleCase();
    // With AcfmUnits set, volume fields and results show actual volumes, each at its own stream's
    // state.
    c.AcfmUnits = true;
    // A nonzero exhaust volume, since SampleCase's Vea of 0 would show as an empty label.
    c.Vea = 600;
    const auto ip = AsMap(InputFieldTexts(c, {}, false));
    const auto res = AsMap(ResultTexts(c, {}, false));
    // Worked out from v = 53.352 (T + 459.67)(1 + 1.6078 W/7000) / (144 P)
    // ft³/lb at P = 14.696 psia, against 13.333 ft³/lb for standard air:
    // 1000 scfm at 58.26 °F, 42.07 gr/lb is 988.8 acfm; 600 at 75 °F, 65 gr
    // 615.7; 600 at 66.66 °F, 74.73 gr 607.4; 1000 at 50 °F, 51.8 gr 975.2.
    // The supply field at the supply state, not the off-coil state.
    EXPECT_EQ(ip.at("txtVsa"), "989");
    EXPECT_EQ(ip.at("txtVra"), "616");
    EXPECT_EQ(res.at("lblVea"), "607");
    EXPECT_EQ(res.at("lblVoa"), "975");
    // Warmer than standard air: a larger actual volume.
    EXPECT_GT(std::stod(ip.at("txtVra")), 600);
}

TEST(Display, UnitCaptions) {
    struct Caps {
        bool si, acfm;
        std::map<std::string, std::string> expected;
    };
    // The acfm rows check only the volume caption; the 23-caption count and the optUnits(2) check
    // still apply to them.
    const Caps cases[] = {
        {false,
         false,
         {{"lblscfm(3)", "scfm"},
          {"lblFDB(0)", " °F DB"},
          {"lblGrlb(2)", "gr/lb"},
          {"lblInWC(1)", "in.WC"},
          {"lblFPM(0)", "afpm"},
          {"lblElev", "ft."},
          {"lbllbh", "lb H2O/h"},
          {"optUnits(0)", "°F Wet Bulb"},
          {"optUnits(1)", "°F Dew Point"},
          {"optUnits(3)", "lb/lb"},
          {"optUnits(4)", "gr/lb"},
          {"lblTii(0)", "°F"}}},
        {false, true, {{"lblscfm(0)", "acfm"}}},
        {true,
         false,
         {{"lblscfm(1)", "scmh"},
          {"lblFDB(3)", " °C DB"},
          {"lblGrlb(0)", "g/kg"},
          {"lblInWC(0)", "Pa"},
          {"lblFPM(1)", "am/s"},
          {"lblElev", "m"},
          {"lbllbh", "kg H2O/h"},
          {"optUnits(0)", "°C Wet Bulb"},
          {"optUnits(1)", "°C Dew Point"},
          {"optUnits(3)", "kg/kg"},
          {"optUnits(4)", "g/kg"},
          {"lblTii(0)", "°C"}}},
        {true, true, {{"lblscfm(2)", "acmh"}}},
    };
    for (const Caps& k : cases) {
        DesignCase c;
        c.SIUnits = k.si;
        c.AcfmUnits = k.acfm;
        const auto caps = AsMap(UnitCaptionTexts(c));
        // The same 23 captions are written in all four unit combinations; only their texts differ.
        EXPECT_EQ(caps.size(), 23u);
        EXPECT_EQ(caps.count("optUnits(2)"), 0u); // keeps "%RH"
        for (const auto& [control, text] : k.expected)
            EXPECT_EQ(caps.at(control), text) << control << (k.si ? " SI" : " IP");
    }
}

// A tooltip that names a unit names the one in force; the calculator's dry
// bulb has its own, not the off-coil field's.
TEST(Display, ToolTipsFollowTheUnitsInForce) {
    const struct {
        const char* name;
        bool si;
        const char* elevation;
    } kRows[] = {
        {"inch_pound", false, "Enter Location Elevation in Feet above Sea Level"},
        {"si", true, "Enter Location Elevation in Metres above Sea Level"},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        DesignCase c;
        c.SIUnits = row.si;
        std::map<std::string, std::string> tips;
        for (const ControlText& t : ToolTipTexts(c))
            tips[t.control.NameString()] = t.text;
        // operator[] adds an empty entry for a missing control, so a tooltip that was never
        // written fails as a mismatch against "".
        EXPECT_EQ(tips["txtElev"], row.elevation);
        EXPECT_EQ(tips["txtToa"], "Enter Air Temperature for Process Side");
        EXPECT_EQ(tips["txtT"], text::kCalculatorDryBulbTip);
        EXPECT_NE(tips["txtT"], tips["txtToa"]);
    }
}

// Only Frost equal to 1 shows the label; the order 1, 0, 2 also checks that a label once shown is
// hidden again.
TEST(Display, FrostLabelFollowsTheFrostFlag) {
    Rig rig;
    ASSERT_TRUE(rig.Load(testing::WorkedExampleCatalogue()));
    for (const std::int16_t frost : {1, 0, 2}) {
        rig.Case().Frost = frost;
        rig.Form().FillCaptions();
        EXPECT_EQ(rig.Port().Visible("lblFrost"), frost == 1);
    }
}

// The warning needs a velocity strictly above 800 that differs from the previous one: 800 stays
// quiet, 800.1 warns, 800.1 again does not, 900 warns, and 500 does not.
TEST(Display, VelocityWarningShowsOncePerNewVelocityAbove800) {
    struct Step {
        double velS;
        bool warned;
    };
    const Step steps[] = {{800.0, false}, {800.1, true}, {800.1, false}, {900, true}, {500, false}};
    Rig rig;
    ASSERT_TRUE(rig.Load(testing::WorkedExampleCatalogue()));
    for (const Step& s : steps) {
        // Cleared each step so that only this step's ShowResults messages are compared.
        rig.Port().ClearMessages();
        rig.Case().VelS = s.velS;
        rig.Form().ShowResults();
        EXPECT_EQ(rig.MessageTexts(), s.warned ? std::vector<std::string>{text::kExcessiveVelocity}
                                               : std::vector<std::string>{})
            << s.velS;
        // After each ShowResults the previous velocity equals the current one and the change flag
        // is cleared, whether or not a warning was shown.
        EXPECT_EQ(rig.Case().VelPrev, s.velS);
        EXPECT_FALSE(rig.Case().VelChanged);
    }
}

// A default case shows zero differently by field: Tsa 0 shows ".0", while zero heat and velocity
// show nothing.
TEST(Display, BeforeTheFirstRunTheResultsAreZero) {
    DesignCase c;
    EXPECT_EQ(c.ModelCaption, "Model: RW48-100");
    EXPECT_EQ(c.Tsa, 0);
    const auto ip = AsMap(ResultTexts(c, {}, false));
    EXPECT_EQ(ip.at("lblTsa"), ".0");
    EXPECT_EQ(ip.at("lblHeatS"), "");
    EXPECT_EQ(ip.at("lblVels"), "");
}

} // namespace
} // namespace kestrix
