// The weather year: both file readers on good, older, gappy and broken files;
// the design points; the air handler's modes on hand-made hours checked
// against the model's formulas written out here; the worked example of the
// help page; and a made-up year whose hours, months and settings agree.
#include "WeatherFile.h"
#include "WeatherOutput.h"
#include "WeatherYear.h"
#include "ZipEntry.h"

#include "CalcOptions.h"
#include "MoistAir.h"
#include "Selection.h"
#include "Units.h"
#include "hygrovex/clsHygrovex.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kestrix::analysis {
namespace {

namespace fs = std::filesystem;

// An EPW file's eight header lines and its rows (month, day, hour, dry bulb
// and dew point in °C); every other field as a weather file fills it.
std::string Epw(const std::vector<std::string>& rows,
                const char* location = "LOCATION,Harbour Point,XX,USA,"
                                       "Made-up,999999,29.95,-90.07,-6.0,"
                                       "152.4") {
    std::string text = std::string(location) +
                       "\nDESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND "
                       "TEMPERATURES,0\nHOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\nCOMMENTS 1,\nCOMMENTS "
                       "2,\nDATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31\n";
    for (const std::string& r : rows)
        text += r + "\n";
    return text;
}
// A row of the current layout (35 fields); the older layout ends after field
// 32 (the snow depth, days since snow... left out: fields 33-35).
std::string EpwRow(int month, int day, int hour, const char* dry, const char* dew,
                   int fields = 35) {
    std::string row = "1999," + std::to_string(month) + "," + std::to_string(day) + "," +
                      std::to_string(hour) + ",60,?9?9?9?9E0?9?9?9," + dry + "," + dew +
                      ",63,101290,0,0,300,0,0,0,0,0,0,0,180,3.1,5,5,16.1,77777,9,999999999,0,"
                      "0.1,0,88,0.0,0.0,0.0";
    // Drop trailing fields down to the count asked for.
    for (int n = 35; n > fields; --n)
        row.erase(row.rfind(','));
    return row;
}

std::string Tmy3(const std::vector<std::string>& rows) {
    std::string text = "722310,\"HARBOUR POINT, MADE-UP\",XX,-6.0,29.950,-90.070,3\n"
                       "Date (MM/DD/YYYY),Time (HH:MM),GHI (W/m^2),Dry-bulb (C),Dry-bulb source,"
                       "Dew-point (C),Dew-point source\n";
    for (const std::string& r : rows)
        text += r + "\n";
    return text;
}

TEST(WeatherFiles, GoodFilesGiveTheirStationAndHours) {
    const WeatherReading epw =
        ParseWeather(Epw({EpwRow(1, 1, 1, "5.0", "-1.5"), EpwRow(7, 15, 24, "31.2", "24.8")}));
    ASSERT_TRUE(epw.file) << epw.error;
    EXPECT_EQ(epw.file->format, "EPW");
    EXPECT_EQ(epw.file->name, "Harbour Point");
    EXPECT_DOUBLE_EQ(epw.file->elevationM, 152.4);
    ASSERT_EQ(epw.file->hours.size(), 2u);
    const WeatherHour& july = epw.file->hours[1];
    EXPECT_EQ(july.month, 7);
    EXPECT_EQ(july.day, 15);
    EXPECT_EQ(july.hour, 24);
    EXPECT_DOUBLE_EQ(july.dryBulbC, 31.2);
    EXPECT_DOUBLE_EQ(july.dewPointC, 24.8);
    EXPECT_EQ(july.line, 10u);

    // Columns found by name; a quoted station name keeps its comma; CR LF lines.
    const WeatherReading tmy3 = ParseWeather(
        Tmy3({"01/01/1999,01:00,0,5.0,A,-1.5,A\r", "07/15/1999,24:00,0,31.2,A,24.8,A"}));
    ASSERT_TRUE(tmy3.file) << tmy3.error;
    EXPECT_EQ(tmy3.file->format, "TMY3");
    EXPECT_EQ(tmy3.file->name, "HARBOUR POINT, MADE-UP");
    EXPECT_DOUBLE_EQ(tmy3.file->elevationM, 3);
    ASSERT_EQ(tmy3.file->hours.size(), 2u);
    EXPECT_EQ(tmy3.file->hours[1].hour, 24);
    EXPECT_DOUBLE_EQ(tmy3.file->hours[1].dewPointC, 24.8);
}

// The older EPW layout ends its rows after field 32; EnergyPlus reads it, and
// so does the year: the same hours as its 35-field twin.
TEST(WeatherFiles, AThirtyTwoFieldFileReadsAsItsThirtyFiveFieldTwin) {
    std::vector<std::string> newer, older;
    for (int hour = 1; hour <= 24; ++hour) {
        const std::string dry = std::to_string(20 + hour % 7) + ".5";
        const std::string dew = std::to_string(10 + hour % 5) + ".2";
        newer.push_back(EpwRow(6, 3, hour, dry.c_str(), dew.c_str(), 35));
        older.push_back(EpwRow(6, 3, hour, dry.c_str(), dew.c_str(), 32));
    }
    ASSERT_EQ(std::count(older[0].begin(), older[0].end(), ','), 31);
    const WeatherReading a = ParseWeather(Epw(newer)), b = ParseWeather(Epw(older));
    ASSERT_TRUE(a.file) << a.error;
    ASSERT_TRUE(b.file) << b.error;
    ASSERT_EQ(a.file->hours.size(), b.file->hours.size());
    for (std::size_t i = 0; i < a.file->hours.size(); ++i) {
        EXPECT_EQ(a.file->hours[i].hour, b.file->hours[i].hour);
        EXPECT_EQ(a.file->hours[i].dryBulbC, b.file->hours[i].dryBulbC);
        EXPECT_EQ(a.file->hours[i].dewPointC, b.file->hours[i].dewPointC);
        EXPECT_EQ(a.file->hours[i].line, b.file->hours[i].line);
    }
    // Fields 33-35 are optional, 31 are too few and 36 too many.
    for (const int fields : {33, 34})
        EXPECT_TRUE(ParseWeather(Epw({EpwRow(1, 1, 1, "5", "1", fields)})).file) << fields;
    EXPECT_EQ(ParseWeather(Epw({EpwRow(1, 1, 1, "5", "1", 31)})).error,
              "line 9: the row has 31 fields where an EPW row has 32 to 35");
    EXPECT_EQ(ParseWeather(Epw({EpwRow(1, 1, 1, "5", "1") + ",9"})).error,
              "line 9: the row has 36 fields where an EPW row has 32 to 35");
}

TEST(WeatherFiles, MissingValuesAreSkippedAndCountedAndAByteOrderMarkIsRead) {
    // 99.9 is the format's missing code for both temperatures.
    const WeatherReading r = ParseWeather(
        "\xEF\xBB\xBF" + Epw({EpwRow(1, 1, 1, "5.0", "1.0"), EpwRow(1, 1, 2, "99.9", "1.0"),
                              EpwRow(1, 1, 3, "5.0", "99.9"), EpwRow(1, 1, 4, "6.0", "2.0")}));
    ASSERT_TRUE(r.file) << r.error;
    EXPECT_EQ(r.file->hours.size(), 2u);
    EXPECT_EQ(r.file->skippedHours, 2u);
    EXPECT_EQ(r.file->skippedLines, (std::vector<std::size_t>{10, 11}));
    EXPECT_EQ(r.file->Span().rows, 4u);
    // TMY3's code is -9900.
    const WeatherReading t = ParseWeather(
        Tmy3({"01/01/1999,01:00,0,-9900,A,-1.5,A", "01/01/1999,02:00,0,5.0,A,-1.5,A"}));
    ASSERT_TRUE(t.file) << t.error;
    EXPECT_EQ(t.file->hours.size(), 1u);
    EXPECT_EQ(t.file->skippedHours, 1u);
    // A file of nothing but missing hours is no weather.
    EXPECT_EQ(ParseWeather(Epw({EpwRow(1, 1, 1, "99.9", "99.9")})).error,
              "every hourly row of the EPW file lacks its dry bulb or dew point");
}

TEST(WeatherFiles, ABrokenFileNamesItsLineAndWhatIsWrong) {
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } kCases[] = {
        {"a row cut short", Epw({EpwRow(1, 1, 1, "5", "1"), "1999,1,1,2,60,x,5.0,1.0"}),
         "line 10: the row has 8 fields where an EPW row has 32 to 35"},
        {"an hour out of range", Epw({EpwRow(1, 1, 25, "5", "1")}),
         "line 9: the hour 25 is not 1 to 24"},
        {"a missing hour's date still checked", Epw({EpwRow(13, 1, 1, "99.9", "1")}),
         "line 9: the month 13 is not 1 to 12"},
        {"a missing dew point", Epw({EpwRow(1, 1, 1, "5", "")}),
         "line 9: the dew point (field 8) is missing or not a number"},
        {"an unreadable dry bulb", Epw({EpwRow(1, 1, 1, "warm", "1")}),
         "line 9: the dry bulb (field 7) is missing or not a number"},
        {"a header cut short", "LOCATION,X,XX,USA,S,1,0,0,0,3\nDESIGN CONDITIONS,0\n",
         "line 2: the EPW file ends within its 8 header lines"},
        {"no elevation", Epw({}, "LOCATION,X,XX,USA,S,1,0,0,0,high"),
         "line 1: the LOCATION line's elevation is not a number of metres"},
        {"no hours", Epw({}), "the EPW file holds no hourly rows after its header"},
        {"a TMY3 file without dew points",
         "722310,X,XX,-6,0,0,3\nDate (MM/DD/YYYY),Time (HH:MM),Dry-bulb (C)\n01/01/1999,01:00,5\n",
         "line 2: the column line lacks one of \"Date (MM/DD/YYYY)\", \"Time (HH:MM)\", "
         "\"Dry-bulb (C)\" and \"Dew-point (C)\""},
        {"a TMY3 time that is no time", Tmy3({"01/01/1999,one,0,5.0,A,-1.5,A"}),
         "line 3: the time is not HH:MM"},
        {"neither format", "time,toa,woa\n1,50,51.8\n",
         "this is neither an EPW weather file (its first line starts with \"LOCATION,\") nor a "
         "TMY3 file (its first line starts with the station's number and a comma)"},
    };
    for (const auto& c : kCases) {
        const WeatherReading r = ParseWeather(c.text);
        EXPECT_FALSE(r.file) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
    }
}

TEST(WeatherFiles, TheSpanOfAFileThatIsNotAWholeYear) {
    WeatherFile file;
    for (int month = 1; month <= 3; ++month)
        for (int day = 1; day <= 23; ++day)
            file.hours.push_back({month, day, 1, 0, 0, 0});
    const WeatherSpan span = file.Span();
    EXPECT_FALSE(span.WholeYear());
    EXPECT_EQ(span.Text(), "January 1 to March 23");
    EXPECT_EQ(span.MonthsText(), "January\u2013March");
    WeatherSpan year{1, 1, 12, 31, 8784};
    EXPECT_TRUE(year.WholeYear()); // a leap year counts as one year
    EXPECT_EQ(year.Text(), "the whole year");
}

TEST(DesignPoints, RankedDewPointsDryBulbsAndTheirCoincidentDryBulbs) {
    // 250 hours with dew points 1 to 250 °F apart by 1 °F (as °C), each with
    // a dry bulb 10 °F above; one more hour 0.3 °F below the highest, 20 °F
    // warmer. 0.4 % of 251 hours is rank 2, 1 % rank 3, 2 % rank 6.
    WeatherFile file;
    const auto c = [](double f) { return (f - 32) / 1.8; };
    for (int i = 1; i <= 250; ++i)
        file.hours.push_back({1, 1, 1, c(i + 10.0), c(i), 0});
    file.hours.push_back({1, 1, 1, c(269.7), c(249.7), 0});
    const DesignPoints p = FindDesignPoints(file, 14.696);
    EXPECT_NEAR(p.dp04.dewPoint, 249.7, 1e-9);
    // Within 0.5 °F of 249.7: the hours at 250 (260 °F) and 249.7 (269.7 °F).
    EXPECT_NEAR(p.dp04.mcdb, (260 + 269.7) / 2, 1e-9);
    EXPECT_NEAR(p.dp1.dewPoint, 249, 1e-9);
    EXPECT_NEAR(p.dp1.mcdb, 259, 1e-9);
    EXPECT_NEAR(p.dp2.dewPoint, 246, 1e-9);
    EXPECT_NEAR(p.dp2.mcdb, 256, 1e-9);
    // Dry bulbs from the top: 269.7, 260, ...: rank 2.
    EXPECT_NEAR(p.db04, 260, 1e-9);
}

TEST(AirHandlerSettings, TheScheduleWrapsPastMidnight) {
    AirHandler h;
    h.scheduleStart = 22;
    h.scheduleEnd = 6;
    const struct {
        int hour;
        bool scheduled;
    } kCases[] = {{21, false}, {22, true}, {23, true}, {0, true}, {5, true}, {6, false}};
    for (const auto& c : kCases)
        EXPECT_EQ(h.Scheduled(c.hour), c.scheduled) << c.hour;
    EXPECT_FALSE(h.Problem());
    h.scheduleEnd = 22;
    EXPECT_EQ(h.Problem()->setting, Setting::Hours);
}

TEST(AirHandlerSettings, EachValueOutOfItsRangeNamesItsSetting) {
    const struct {
        const char* name;
        void (*set)(AirHandler&);
        Setting setting;
    } kCases[] = {
        {"no outdoor air", [](AirHandler& h) { h.outdoorFraction = 0; }, Setting::OutdoorFraction},
        {"more than all outdoor air", [](AirHandler& h) { h.outdoorFraction = 1.01; },
         Setting::OutdoorFraction},
        {"a SHR of 0", [](AirHandler& h) { h.roomShr = 0; }, Setting::RoomShr},
        {"a SHR above 1", [](AirHandler& h) { h.roomShr = 1.2; }, Setting::RoomShr},
        {"a negative load", [](AirHandler& h) { h.roomSensibleBtuh = -1; }, Setting::RoomSensible},
        {"a share above 1", [](AirHandler& h) { h.internalShare = 1.5; }, Setting::InternalShare},
        {"a limit of 100 %", [](AirHandler& h) { h.roomRh = 100; }, Setting::RoomRh},
        {"a room at 23 °F", [](AirHandler& h) { h.roomDb = 23.3; }, Setting::RoomDb},
        {"no COP", [](AirHandler& h) { h.cop = 0; }, Setting::Cop},
        {"a negative price", [](AirHandler& h) { h.price = -0.1; }, Setting::Price},
    };
    for (const auto& c : kCases) {
        AirHandler h;
        c.set(h);
        const auto p = h.Problem();
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->setting, c.setting) << c.name;
    }
    // A load of 0 and a share of 0 or 1 are allowed.
    AirHandler h;
    h.roomSensibleBtuh = 0;
    h.internalShare = 1;
    EXPECT_FALSE(h.Problem());
    EXPECT_EQ(SettingOption(Setting::CoilMin), std::string("--coil-min"));
    EXPECT_EQ(SettingArgument(Setting::FanEfficiency), "fan_efficiency");
}

TEST(AirHandlerSettings, ADesignDryBulbNotAboveTheRoomAndALimitWithoutSupplyMoistureAreRefused) {
    WeatherSite site;
    site.volumeScfm = 5000;
    DesignPoints design;
    design.db04 = 74; // a cool file: its 0.4 % dry bulb below the room's 75 °F
    AirHandler h;
    Derivation d = DeriveAirHandler(h, site, design);
    ASSERT_TRUE(d.problem);
    EXPECT_EQ(d.problem->setting, Setting::DesignDb);
    EXPECT_EQ(d.problem->message, "the design dry bulb (74 °F, the year's 0.4 % dry bulb) must "
                                  "lie above the room dry bulb (75 °F)");
    h.designDb = 90;
    h.roomRh = 5;
    h.roomShr = 0.5;
    d = DeriveAirHandler(h, site, design);
    ASSERT_TRUE(d.problem);
    EXPECT_EQ(d.problem->setting, Setting::RoomRh);
}

// Air at (T °F, W gr/lb): enthalpy in Btu/lb of dry air, written out here.
double H(double t, double w) {
    return 0.24 * t + (1061 + 0.444 * t) * w / 7000;
}
// The coil's leaving moisture at dry bulb t, 95 % RH, sea level (gr/lb).
double Wc(double t) {
    return HumRatio(SatPressure(t) * 0.95, 14.696) * 7000;
}
double MoistureAt(double dewPoint) {
    return HumRatio(SatPressure(dewPoint), 14.696) * 7000;
}

// The hand-made hours: 5,000 scfm at sea level, the defaults, T_d 94 °F.
class AirHandlerHours : public ::testing::Test {
protected:
    void SetUp() override {
        options_.catalogue = KESTRIX_SHIPPED_CATALOGUE;
        options_.typed = {{ctl::txtVsa, "5000"}, {ctl::txtVra, "5000"}};
        ASSERT_EQ(session_.Run(), 0);
        base_ = session_.Case();
        base_.Elev = 0;
        file_.hours.push_back({7, 1, 13, 30, 20, 9});
        site_.volumeScfm = 5000;
        settings_.designDb = 94;
    }
    // An hour's result points into its year (the rotor's state), so every
    // year made stays alive for the whole test.
    WeatherHourResult Hour(double dry, double dew, const AirHandler& h) {
        years_.push_back(std::make_unique<WeatherYear>(base_, base_.ModelName, session_.Component(),
                                                       file_, h, site_));
        EXPECT_FALSE(years_.back()->Problem());
        return years_.back()->ComputeHour(dry, dew);
    }

    // The model's constants at 5,000 scfm.
    const double m = 5000 * 60 * 0.075;
    const double cs = 0.24 * m;
    const double cl = 1061 * m / 7000;
    const double qsd = cs * (75 - 55);
    const double ql = qsd * (1 / 0.85 - 1);
    const double wLim = HumRatio(SatPressure(75) * 0.55, 14.696) * 7000;
    const double wSmax = wLim - ql / cl;

    cli::CalcOptions options_;
    cli::CalcSession session_{options_, "weather"};
    DesignCase base_;
    WeatherFile file_;
    WeatherSite site_;
    AirHandler settings_;
    std::vector<std::unique_ptr<WeatherYear>> years_;
};

TEST_F(AirHandlerHours, AWinterHourVentsWithNoEnergy) {
    const WeatherHourResult r = Hour(40, 35, settings_);
    // Q_s = Q_sd (0.5 + 0.5 (40 − 75) / (94 − 75)) < 0: the supply above the
    // room, above the mixed air at 0.3·40 + 0.7·75.
    EXPECT_NEAR(r.qSensible, qsd * (0.5 + 0.5 * (40 - 75) / (94.0 - 75)), 1e-9);
    EXPECT_NEAR(r.tSupply, 75 - r.qSensible / cs, 1e-9);
    EXPECT_NEAR(r.tMix, 64.5, 1e-12);
    EXPECT_NEAR(r.wFree, MoistureAt(35) + 0.7 * ql / (0.3 * cl), 1e-9);
    EXPECT_LT(r.wFree, wSmax);
    EXPECT_EQ(r.mode, HourMode::Vent);
    EXPECT_EQ(r.rotor, RotorAction::None);
    EXPECT_EQ(r.kwhOnly, 0);
    EXPECT_EQ(r.kwhSystem, 0);
    EXPECT_EQ(r.coilOnlyBtuh, 0);
}

TEST_F(AirHandlerHours, AHotHumidHourCoolsWithTheRotorBypassed) {
    const WeatherHourResult r = Hour(94, 77, settings_);
    // At the design dry bulb the whole design load: a 55 °F supply.
    EXPECT_NEAR(r.tSupply, 55, 1e-9);
    const double tm = 0.3 * 94 + 0.7 * 75;
    const double wNat = std::min(MoistureAt(77) + 0.7 * ql / (0.3 * cl), Wc(55));
    EXPECT_NEAR(r.wNat, wNat, 1e-9);
    EXPECT_LE(wNat, wSmax);
    ASSERT_EQ(r.mode, HourMode::Cool);
    const double wRoom = wNat + ql / cl;
    const double wMix = 0.3 * MoistureAt(77) + 0.7 * wRoom;
    const double q = m * (H(tm, wMix) - H(55, wNat));
    EXPECT_NEAR(r.coilOnlyBtuh, q, 1e-6);
    EXPECT_NEAR(r.kwhOnly, q / (3412 * 3.0), 1e-9);
    EXPECT_EQ(r.rotor, RotorAction::None);
    EXPECT_EQ(r.kwhSystem, r.kwhOnly);
    EXPECT_EQ(r.coilSystemBtuh, r.coilOnlyBtuh);
    EXPECT_EQ(r.kwhSaved, 0);
}

// The energy of the rotor's run from its settled state, written out.
struct RotorEnergy {
    double fanKw, r0, reheat, coil;
};
RotorEnergy RotorEnergyOf(const WeatherHourResult& r, double m) {
    const core::State& c = *r.rotorState;
    RotorEnergy e;
    e.fanKw = (5000 * c.DPs + 5000 * c.DPr) / (6356 * 0.6) * 0.7457;
    const double fanHeat = 3412 * e.fanKw;
    e.r0 = c.Tsa < r.tSupply ? m * (H(r.tSupply, c.Wsa) - H(c.Tsa, c.Wsa)) : 0;
    e.reheat = std::max(0.0, e.r0 - fanHeat);
    e.coil = m * (H(c.Tea, c.Wea) - H(c.Toa, c.Woa)) + std::max(0.0, fanHeat - e.r0);
    return e;
}

TEST_F(AirHandlerHours, AMildHumidHourDehumidifiesWithTheRotorAndReheatCountsOnlyWhenNew) {
    const WeatherHourResult recovered = Hour(70, 68, settings_);
    AirHandler newHeat = settings_;
    newHeat.reheat = ReheatSource::New;
    const WeatherHourResult charged = Hour(70, 68, newHeat);
    for (const WeatherHourResult* r : {&recovered, &charged}) {
        ASSERT_EQ(r->mode, HourMode::Dehum);
        // The coil alone cools to T_b, where W_c(T_b) = W_smax.
        EXPECT_NEAR(Wc(r->coilOnlyDb), wSmax, 0.01);
        EXPECT_FALSE(r->coilOnlyUnmet);
        const double tb = r->coilOnlyDb, wb = std::min(Wc(tb), r->wFree);
        const double wMix = 0.3 * MoistureAt(68) + 0.7 * (wb + ql / cl);
        EXPECT_NEAR(r->coilOnlyBtuh, m * (H(r->tMix, wMix) - H(tb, wb)), 1e-6);
        EXPECT_NEAR(r->reheatOnlyBtuh, m * (H(r->tSupply, wb) - H(tb, wb)), 1e-6);
        EXPECT_GT(r->reheatOnlyBtuh, 0);
        // The rotor holds the limit below the supply dry bulb.
        ASSERT_TRUE(r->rotorState);
        const core::State& c = *r->rotorState;
        EXPECT_LE(c.Wsa, wSmax);
        EXPECT_LE(c.Tsa, r->tSupply);
        EXPECT_DOUBLE_EQ(r->offCoilDb, std::min(r->tW, r->tT));
        EXPECT_DOUBLE_EQ(c.Tra, r->tMix);
        EXPECT_NEAR(c.Wra, 0.3 * MoistureAt(68) + 0.7 * wLim, 1e-9);
        const RotorEnergy e = RotorEnergyOf(*r, m);
        EXPECT_NEAR(r->fanKw, e.fanKw, 1e-12);
        EXPECT_NEAR(r->coilRotorRunBtuh, e.coil, 1e-6);
        EXPECT_NEAR(r->reheatRotorRunBtuh, e.reheat, 1e-6);
    }
    // Recovered reheat costs nothing; new reheat is charged at η_h = 1.
    EXPECT_NEAR(recovered.kwhOnly, recovered.coilOnlyBtuh / (3412 * 3.0), 1e-9);
    EXPECT_NEAR(charged.kwhOnly,
                charged.coilOnlyBtuh / (3412 * 3.0) + charged.reheatOnlyBtuh / 3412, 1e-9);
    EXPECT_NEAR(charged.kwhRotorRun,
                charged.coilRotorRunBtuh / (3412 * 3.0) + charged.reheatRotorRunBtuh / 3412 +
                    charged.fanKw,
                1e-9);
    // The rotor runs where it is cheaper: in this hour under both sources.
    EXPECT_EQ(recovered.rotor, RotorAction::On);
    EXPECT_EQ(charged.rotor, RotorAction::On);
    EXPECT_EQ(recovered.kwhSystem, recovered.kwhRotorRun);
    EXPECT_GT(charged.kwhSaved, recovered.kwhSaved);
}

// The settled state is the Cromer loop's: the off-coil air the coil makes of
// the rotor's exhaust at T′, and a run of the core at it gives the same supply.
TEST_F(AirHandlerHours, TheRotorsStateIsTheSettledLoopAtTheChosenOffCoilDryBulb) {
    const WeatherHourResult r = Hour(70, 68, settings_);
    ASSERT_TRUE(r.rotorState);
    const core::State& c = *r.rotorState;
    const double next = std::min(r.offCoilDb, c.Tea);
    EXPECT_LE(std::fabs(next - c.Toa), 0.01);
    EXPECT_LE(std::fabs(std::min(c.Wea, Wc(next)) - c.Woa), 0.01);
    // T′ is the highest that holds: 0.02 °F warmer it no longer does (or T′
    // is the top of the range).
    if (r.offCoilDb < 60) {
        const double tWarmer = r.offCoilDb + 0.02;
        const double wOa = Wc(tWarmer);
        core::Inputs in{tWarmer, std::min(c.Wra, wOa), c.Tra, c.Wra, 5000, 5000, 0, 14.696};
        struct NoWetBulb : core::WetBulbSource {
            double WetBulb(double t, double, double, PressureModel) override { return t; }
        } wb;
        const core::Outcome warmer = core::Run(in, *core::FindRotor(base_.Rotors, base_.ModelName),
                                               wb, {base_.DPs, base_.DPr});
        EXPECT_TRUE(warmer.state.Wsa > wSmax - 0.05 || warmer.state.Tsa > r.tSupply - 0.05);
    }
}

TEST_F(AirHandlerHours, HumidityGainedWhereTheCoilAloneCannotReachTheLimit) {
    AirHandler h = settings_;
    h.coilMinDb = 58;
    h.reheat = ReheatSource::New;
    const WeatherHourResult r = Hour(70, 68, h);
    ASSERT_EQ(r.mode, HourMode::Dehum);
    // W_c(58) > W_smax: the coil alone stops at 58 °F, short of the limit.
    EXPECT_GT(Wc(58), wSmax);
    EXPECT_TRUE(r.coilOnlyUnmet);
    EXPECT_EQ(r.coilOnlyDb, 58);
    EXPECT_NEAR(r.coilOnlyW, std::min(Wc(58), r.wFree), 1e-12);
    // The rotor holds it from T_lo = 58 °F up, and runs though dearer.
    ASSERT_EQ(r.rotor, RotorAction::On);
    EXPECT_GE(r.offCoilDb, 58);
    EXPECT_LE(r.rotorState->Wsa, wSmax);

    WeatherFile file;
    file.hours.push_back({7, 1, 13, FToCelsius(70), FToCelsius(68), 9});
    WeatherYear year(base_, base_.ModelName, session_.Component(), file, h, site_);
    year.Run();
    EXPECT_EQ(year.Summary().total.coilOnlyUnmetHours, 1);
    EXPECT_EQ(year.Summary().total.systemUnmetHours, 0);
    EXPECT_EQ(year.Summary().total.HoursGained(), 1);
}

TEST_F(AirHandlerHours, TheRotorIsUnableWithoutAnOffCoilRange) {
    AirHandler h = settings_;
    h.coilMinDb = 62; // above the model's 60 °F: no range
    const WeatherHourResult r = Hour(70, 68, h);
    ASSERT_EQ(r.mode, HourMode::Dehum);
    EXPECT_EQ(r.rotor, RotorAction::Unable);
    EXPECT_TRUE(r.coilOnlyUnmet);
    EXPECT_FALSE(r.rotorState);
    EXPECT_EQ(r.kwhSystem, r.kwhOnly);
    // A mixed air above the rotor's 100 °F limit is corrected: unable too.
    AirHandler hot = settings_;
    hot.outdoorFraction = 1;
    hot.designDb = 120;
    const WeatherHourResult h2 = Hour(104, 80, hot);
    ASSERT_EQ(h2.mode, HourMode::Dehum);
    EXPECT_EQ(h2.rotor, RotorAction::Unable);
}

// The help page's worked example: its numbers, as the page prints them.
TEST_F(AirHandlerHours, TheHelpPagesWorkedExample) {
    AirHandler h = settings_;
    h.reheat = ReheatSource::New;
    const WeatherHourResult r = Hour(70, 68, h);
    const auto round = [](double v, int decimals) {
        const double f = std::pow(10.0, decimals);
        return std::round(v * f) / f;
    };
    EXPECT_EQ(base_.ModelName, "RW60-100");
    EXPECT_EQ(round(m, 0), 22500);
    EXPECT_EQ(round(qsd, 0), 108000);
    EXPECT_EQ(round(ql, 0), 19059);
    EXPECT_EQ(round(wLim, 2), 71.22);
    EXPECT_EQ(round(wSmax, 2), 65.64);
    EXPECT_EQ(round(r.wOut, 2), 102.87);
    EXPECT_EQ(round(r.tSupply, 2), 67.63);
    EXPECT_EQ(round(r.tMix, 2), 73.50);
    EXPECT_EQ(round(r.wNat, 2), 96.35);
    EXPECT_EQ(round(r.coilOnlyDb, 2), 56.94);
    EXPECT_EQ(round(r.coilOnlyBtuh, 0), 143972);
    EXPECT_EQ(round(r.reheatOnlyBtuh, 0), 58713);
    EXPECT_EQ(round(r.kwhOnly, 2), 31.27);
    EXPECT_EQ(round(r.offCoilDb, 2), 59.00);
    EXPECT_EQ(round(r.rotorState->Wsa, 2), 65.63);
    EXPECT_EQ(round(r.rotorState->Tsa, 2), 65.28);
    EXPECT_EQ(round(r.fanKw, 3), 0.814);
    EXPECT_EQ(round(r.reheatRotorRunBtuh, 0), 10136);
    EXPECT_EQ(round(r.coilRotorRunBtuh, 0), 98106);
    EXPECT_EQ(round(r.kwhRotorRun, 2), 13.37);
    EXPECT_EQ(round(r.kwhSaved, 2), 17.90);
}

// A made-up year of a humid coastal site through the handler.
class MadeUpYear : public AirHandlerHours {
protected:
    void SetUp() override {
        AirHandlerHours::SetUp();
        // A folder of this test's own: CTest runs the year's tests side by side.
        const fs::path dir =
            fs::temp_directory_path() /
            ("kestrix-weather-year-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
        fs::create_directories(dir);
        const fs::path epw = dir / "year.epw";
        const std::string command =
            std::string("python3 ") + KESTRIX_WEATHER_GENERATOR + " epw " + epw.string();
        ASSERT_EQ(std::system(command.c_str()), 0);
        WeatherReading reading = ReadWeatherFile(epw.string());
        ASSERT_TRUE(reading.file) << reading.error;
        year_file_ = std::move(*reading.file);
        fs::remove_all(dir);
        ASSERT_EQ(year_file_.hours.size(), 8760u);
    }
    WeatherSummary Year(const AirHandler& h, WeatherYear::HourSink sink = {}) {
        WeatherYear year(base_, base_.ModelName, session_.Component(), year_file_, h, site_);
        if (sink)
            year.SetHourSink(std::move(sink));
        year.Run();
        return year.Summary();
    }
    WeatherFile year_file_;
};

TEST_F(MadeUpYear, HoursAndMonthsAddUpToTheYearAndTheYearToItsHours) {
    AirHandler h;
    h.scheduleStart = 22;
    h.scheduleEnd = 18; // off 18:00 to 22:00
    h.reheat = ReheatSource::New;
    h.price = 0.12;
    h.firstCost = 20000;
    WeatherTotals sum;
    std::size_t hours = 0;
    double peak = 0;
    const WeatherSummary s = Year(h, [&](const WeatherHourResult& r) {
        ++hours;
        sum.Add(r);
        peak = std::max(peak, r.coilSystemBtuh);
        EXPECT_EQ(r.mode == HourMode::Off, r.clockHour >= 18 && r.clockHour < 22);
    });
    const WeatherTotals& t = s.total;
    EXPECT_EQ(hours, 8760u);
    EXPECT_EQ(t.offHours, 365 * 4);
    EXPECT_EQ(t.offHours + t.ventHours + t.coolHours + t.dehumHours, 8760);
    EXPECT_EQ(t.rotorOnHours + t.rotorBypassedHours + t.rotorUnableHours, t.dehumHours);
    EXPECT_GT(t.ventHours, 0);
    EXPECT_GT(t.coolHours, 0);
    EXPECT_GT(t.rotorOnHours, 0);
    EXPECT_GT(t.rotorBypassedHours, 0);
    // The months add up to the year, member by member.
    WeatherTotals months;
    for (const WeatherTotals& m : s.months) {
        EXPECT_EQ(m.rotorOnHours + m.rotorBypassedHours + m.rotorUnableHours, m.dehumHours);
        for (const auto& [total, part] : {std::pair{&months.offHours, m.offHours},
                                          {&months.ventHours, m.ventHours},
                                          {&months.coolHours, m.coolHours},
                                          {&months.dehumHours, m.dehumHours},
                                          {&months.rotorOnHours, m.rotorOnHours},
                                          {&months.coilOnlyBtu, m.coilOnlyBtu},
                                          {&months.coilRotorBtu, m.coilRotorBtu},
                                          {&months.reheatOnlyBtu, m.reheatOnlyBtu},
                                          {&months.reheatRotorBtu, m.reheatRotorBtu},
                                          {&months.fanKwh, m.fanKwh},
                                          {&months.kwhOnly, m.kwhOnly},
                                          {&months.kwhRotor, m.kwhRotor},
                                          {&months.rotorRuns.moistureLb, m.rotorRuns.moistureLb}})
            *total += part;
    }
    for (const auto& [a, b] : {std::pair{months.offHours, t.offHours},
                               {months.ventHours, t.ventHours},
                               {months.coolHours, t.coolHours},
                               {months.dehumHours, t.dehumHours},
                               {months.rotorOnHours, t.rotorOnHours},
                               {sum.dehumHours, t.dehumHours},
                               {sum.rotorOnHours, t.rotorOnHours}})
        EXPECT_EQ(a, b);
    for (const auto& [a, b] : {std::pair{months.coilOnlyBtu, t.coilOnlyBtu},
                               {months.coilRotorBtu, t.coilRotorBtu},
                               {months.reheatOnlyBtu, t.reheatOnlyBtu},
                               {months.reheatRotorBtu, t.reheatRotorBtu},
                               {months.fanKwh, t.fanKwh},
                               {months.kwhOnly, t.kwhOnly},
                               {months.kwhRotor, t.kwhRotor},
                               {months.rotorRuns.moistureLb, t.rotorRuns.moistureLb},
                               {sum.kwhOnly, t.kwhOnly},
                               {sum.kwhRotor, t.kwhRotor}})
        EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(b)));
    EXPECT_EQ(s.peakCoilRotorBtuh, peak);
    // The rotor never costs more than the coil alone in an hour it runs by
    // choice, so the year saves.
    EXPECT_GT(t.NetKwhSaved(), 0);
    ASSERT_TRUE(s.PaybackYears());
    EXPECT_NEAR(*s.PaybackYears(), 20000 / (t.NetKwhSaved() * 0.12), 1e-9);
}

TEST_F(MadeUpYear, NewReheatSavesAtLeastWhatRecoveredSaves) {
    AirHandler recovered;
    AirHandler charged;
    charged.reheat = ReheatSource::New;
    const WeatherSummary a = Year(recovered), b = Year(charged);
    EXPECT_GE(b.total.NetKwhSaved(), a.total.NetKwhSaved());
    EXPECT_GT(b.total.NetKwhSaved(), 0);
    // The same hours dehumidify; only the rotor's choice changes.
    EXPECT_EQ(a.total.dehumHours, b.total.dehumHours);
    EXPECT_GE(b.total.rotorOnHours, a.total.rotorOnHours);
}

TEST_F(MadeUpYear, AHigherHumidityLimitNeverAddsDehumidificationHours) {
    double last = 1e9;
    for (const double rh : {45.0, 50.0, 55.0, 60.0, 65.0}) {
        AirHandler h;
        h.roomRh = rh;
        const double dehum = Year(h).total.dehumHours;
        EXPECT_LE(dehum, last) << rh;
        last = dehum;
    }
}

TEST_F(MadeUpYear, PartOfAYearStatesItsSpanAndGivesNoPayback) {
    year_file_.hours.resize(24 * (31 + 28 + 23)); // January 1 to March 23
    AirHandler h;
    h.designDb = 94;
    h.price = 0.1;
    h.firstCost = 1000;
    const WeatherSummary s = Year(h);
    EXPECT_FALSE(s.WholeYear());
    EXPECT_FALSE(s.PaybackYears());
    ASSERT_FALSE(s.notes.empty());
    EXPECT_NE(s.notes[0].find("January 1 to March 23"), std::string::npos) << s.notes[0];
    bool designSaysMonths = false;
    for (const WeatherLine& l : WeatherDesignLines(s, {}))
        designSaysMonths |= l.label.find("(January\u2013March only)") != std::string::npos;
    EXPECT_TRUE(designSaysMonths);
    EXPECT_NE(WeatherJson(s).find("\"whole_year\": false"), std::string::npos);
}

// The comparison runs each model's year on threads of its own, each with its
// own component object, and gives what the year of that model gives alone.
TEST_F(MadeUpYear, TheComparisonOnThreadsEqualsEachModelsOwnYear) {
    year_file_.hours.resize(24 * (31 + 30)); // May and June: humid, quick
    for (WeatherHour& h : year_file_.hours)
        h.month = h.month + 4;
    AirHandler h;
    h.designDb = 94;
    h.reheat = ReheatSource::New;
    h.price = 0.2;
    const std::vector<std::string> models = {"RW48-100", "RW54-200", "RW60-100", "RW66-200",
                                             "no such model"};
    struct Release {
        void operator()(hygrovex::_clsHygrovex* p) const { HygrovexReleaseObject(p); }
    };
    std::vector<std::unique_ptr<hygrovex::_clsHygrovex, Release>> owned;
    std::vector<hygrovex::_clsHygrovex*> components;
    for (int i = 0; i < 3; ++i) {
        owned.emplace_back(HygrovexCreateObject(hygrovex::kClassId));
        components.push_back(owned.back().get());
    }
    RotorYearComparison comparison(base_, models, year_file_, h, site_, components);
    comparison.Start();
    comparison.Wait();
    ASSERT_TRUE(comparison.Done());
    EXPECT_EQ(comparison.Progress(), 1.0);
    const std::vector<RotorYear>& rows = comparison.Results();
    ASSERT_EQ(rows.size(), models.size());
    for (std::size_t i = 0; i + 1 < models.size(); ++i) {
        WeatherYear alone(base_, models[i], session_.Component(), year_file_, h, site_);
        alone.Run();
        const WeatherSummary& s = alone.Summary();
        EXPECT_EQ(rows[i].model, models[i]);
        ASSERT_TRUE(rows[i].ran) << models[i];
        EXPECT_EQ(rows[i].total.rotorOnHours, s.total.rotorOnHours) << models[i];
        EXPECT_EQ(rows[i].total.HoursGained(), s.total.HoursGained()) << models[i];
        EXPECT_EQ(rows[i].total.NetKwhSaved(), s.total.NetKwhSaved()) << models[i];
        EXPECT_EQ(rows[i].peakCoilRotorBtuh, s.peakCoilRotorBtuh) << models[i];
        EXPECT_EQ(rows[i].costSaved, s.total.CostSaved(h)) << models[i];
        EXPECT_FALSE(rows[i].paybackYears); // two months are no year
    }
    EXPECT_FALSE(rows.back().ran);
}

// The workbook states every assumption: the project, the file and station,
// the airflow, the model, the price in its currency; months by name; the
// hours with the clock hour.
TEST_F(MadeUpYear, TheWorkbookStatesItsAssumptionsAndNamesTheMonths) {
    AirHandler h;
    h.price = 0.14;
    h.currency = "CHF";
    h.firstCost = 18000;
    base_.Title = "Archive wing";
    year_file_.path = "/somewhere/Harbour-Point.epw";
    const fs::path book = fs::temp_directory_path() / "kestrix-weather-book.xlsx";
    WeatherWorkbook workbook(book.string(), false);
    WeatherYear year(base_, base_.ModelName, session_.Component(), year_file_, h, site_);
    year.SetHourSink([&workbook](const WeatherHourResult& r) { workbook.Write(r); });
    year.Run();
    RotorYear other;
    other.model = "RW44-100";
    ASSERT_FALSE(workbook.Finish(year.Summary(), {other}, {}));
    const auto sheets = testing::ReadZipEntry(book.string(), "xl/workbook.xml");
    // The texts stand in the sheets themselves (the writer streams its rows).
    std::optional<std::string> strings = "";
    for (int i = 1; i <= 4; ++i)
        if (const auto sheet = testing::ReadZipEntry(book.string(), "xl/worksheets/sheet" +
                                                                        std::to_string(i) + ".xml"))
            *strings += *sheet;
    fs::remove(book);
    ASSERT_TRUE(sheets);
    for (const char* sheet : {"Summary", "Months", "Rotors", "Hours"})
        EXPECT_NE(sheets->find(std::string("name=\"") + sheet + "\""), std::string::npos) << sheet;
    for (const char* text :
         {"Archive wing", "Harbour-Point.epw (EPW)", "Harbour Point", "Supply air volume",
          "RW60-100", "CHF per kWh", "Pressure at elevation", "quadratic fit (default)", "January",
          "December", "Hour (0-23, start)", "DEHUM", "Reheat source",
          "recovered heat, costs nothing", "Payback"})
        EXPECT_NE(strings->find(text), std::string::npos) << text;
}

// In SI heat and electricity are both in kWh: each says which it is, in the
// summary's lines and in the tables' headings; inch-pound keeps kBtu and kWh.
TEST(WeatherUnits, HeatAndElectricityAreNamedApartInSi) {
    const struct {
        const char* name;
        bool si;
        const char* heat;        // the unit of "Coil, coil alone"
        const char* electricity; // of "Electricity saved"
        const char* monthHeat;   // the months' heading of the coil alone
        const char* monthSaved;  // and of the electricity saved
        const char* rotorsSaved; // the rotors' heading of the net saving
    } kRows[] = {
        {"inch_pound", false, "kBtu", "kWh", "Coil alone (kBtu)", "Saved (kWh)", "Net saved (kWh)"},
        {"si", true, "kWh of heat", "kWh of electricity", "Coil alone (kWh of heat)",
         "Saved (kWh of electricity)", "Net saved (kWh of electricity)"},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        WeatherSummary s;
        s.si = row.si;
        const auto unitOf = [&s](const std::string& label) {
            for (const WeatherLine& l : WeatherResultLines(s, Separators{}))
                if (l.label == label)
                    return l.unit;
            return std::string("(no line)");
        };
        EXPECT_EQ(unitOf("Coil, coil alone"), row.heat);
        EXPECT_EQ(unitOf("Reheat, with the rotor"), row.heat);
        EXPECT_EQ(unitOf("Electricity saved"), row.electricity);
        EXPECT_EQ(unitOf("Rotor fans"), row.electricity);
        const std::vector<std::string> months = WeatherMonthHeadings(s);
        EXPECT_NE(std::find(months.begin(), months.end(), row.monthHeat), months.end());
        EXPECT_EQ(months.back(), row.monthSaved);
        const std::vector<std::string> rotors = RotorYearHeadings(s);
        EXPECT_NE(std::find(rotors.begin(), rotors.end(), row.rotorsSaved), rotors.end());
        // No bare "kWh" in SI: every one says what it measures.
        for (const std::string& h : months)
            EXPECT_TRUE(!row.si || h.find("(kWh)") == std::string::npos) << h;
    }
}

// The design point as the case: numbers at the site's elevation and pressure
// model, the off-coil air at the coil's leaving state, never supersaturated.
TEST(DesignCase, ADesignPointCarriesTheSitesElevationAndPressure) {
    WeatherSite site;
    site.elevationFt = 5279;
    site.pressure = PressureModel::StandardAtmosphere;
    site.volumeScfm = 5000;
    const double p = PressureAtElevation(5279, PressureModel::StandardAtmosphere);
    const DesignPoint point{62, 84, HumRatio(SatPressure(62), p) * 7000};
    const AirHandler h;
    const core::Inputs in = DesignCaseInputs(point, h, site);
    EXPECT_EQ(in.Elev, 5279);
    EXPECT_DOUBLE_EQ(in.Patm, p);
    EXPECT_DOUBLE_EQ(in.Vsa, 5000);
    EXPECT_DOUBLE_EQ(in.Vra, 5000);
    EXPECT_DOUBLE_EQ(in.Tra, 0.3 * 84 + 0.7 * 75);
    const double wLim = HumRatio(SatPressure(75) * 0.55, p) * 7000;
    EXPECT_NEAR(in.Wra, 0.3 * point.w + 0.7 * wLim, 1e-9);
    EXPECT_DOUBLE_EQ(in.Toa, 45);
    EXPECT_NEAR(in.Woa, HumRatio(SatPressure(45) * 0.95, p) * 7000, 1e-9);
    EXPECT_LT(in.Woa, SatMoist(in.Toa, p));
}

} // namespace
} // namespace kestrix::analysis
