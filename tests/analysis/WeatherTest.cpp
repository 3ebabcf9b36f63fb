// The weather year: both file readers on good and broken files, the coil's
// leaving state and its inverse, the design points of a small made-up year,
// the air handler's loop on hand-made hours, and a whole made-up year whose
// totals are the sums of its hours.
#include "WeatherFile.h"
#include "WeatherOutput.h"
#include "WeatherYear.h"

#include "CalcOptions.h"
#include "Texts.h"
#include "Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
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
std::string EpwRow(int month, int day, int hour, const char* dry, const char* dew) {
    return "1999," + std::to_string(month) + "," + std::to_string(day) + "," +
           std::to_string(hour) + ",60,?9?9?9?9E0?9?9?9," + dry + "," + dew +
           ",63,101290,0,0,300,0,0,0,0,0,0,0,180,3.1,5,5,16.1,77777,9,999999999,0,0.1,0,88,0.0,"
           "0.0,0.0";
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

TEST(WeatherFiles, ABrokenFileNamesItsLineAndWhatIsWrong) {
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } kCases[] = {
        {"a row cut short", Epw({EpwRow(1, 1, 1, "5", "1"), "1999,1,1,2,60,x,5.0,1.0"}),
         "line 10: the row has 8 fields where an EPW row has 35"},
        {"an hour out of range", Epw({EpwRow(1, 1, 25, "5", "1")}),
         "line 9: the hour 25 is not 1 to 24"},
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

TEST(CoilState, LeavingMoistureAndTheDryBulbThatGivesIt) {
    // Worked out from the Hyland-Wexler saturation pressure at sea level,
    // 95 % relative humidity: 45 °F gives 41.9285 gr/lb, 50 °F 50.7114.
    AirHandler h;
    EXPECT_NEAR(CoilMoisture(50, h, 14.696), 50.7114, 1e-4);
    EXPECT_NEAR(CoilDryBulbFor(41.9285, h, 14.696), 45.0, 0.001);
    for (const double t : {-10.0, 33.5, 61.25})
        EXPECT_NEAR(CoilDryBulbFor(CoilMoisture(t, h, 14.696), h, 14.696), t, 0.001) << t;
}

TEST(DesignPoints, RankedDewPointsAndTheirCoincidentDryBulbs) {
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
}

// Air at (T °F, W gr/lb): enthalpy in Btu/lb of dry air, written out here.
double H(double t, double w) {
    return 0.24 * t + (1061 + 0.444 * t) * w / 7000;
}

class WeatherYearTest : public ::testing::Test {
protected:
    void SetUp() override {
        options_.catalogue = KESTRIX_SHIPPED_CATALOGUE;
        options_.typed = {{ctl::txtVsa, "3000"}, {ctl::txtVra, "3000"}};
        ASSERT_EQ(session_.Run(), 0);
        runner_ = std::make_unique<CaseRunner>(session_.Case(), session_.Component());
    }
    // Runs the hours given as (dry bulb, dew point) in °F through the handler.
    std::vector<WeatherHourResult> Run(const std::vector<std::pair<double, double>>& hours,
                                       const AirHandler& handler, WeatherSummary* summary) {
        file_ = WeatherFile{};
        for (std::size_t i = 0; i < hours.size(); ++i)
            file_.hours.push_back({1, 1, static_cast<int>(i % 24) + 1, FToCelsius(hours[i].first),
                                   FToCelsius(hours[i].second), i});
        WeatherYear year(*runner_, file_, handler, 0, 3000);
        std::vector<WeatherHourResult> results;
        year.SetHourSink([this, &results](const WeatherHourResult& r) {
            WeatherHourResult copy = r;
            copy.c = nullptr; // the case lives only as long as the call
            copy.outcome = nullptr;
            results.push_back(copy);
            if (r.c) {
                cases_.push_back(*r.c);
                condensate_.push_back(r.c->CondE + r.c->CondS);
            }
        });
        year.Run();
        if (summary)
            *summary = year.Summary();
        return results;
    }

    cli::CalcOptions options_;
    cli::CalcSession session_{options_, "weather"};
    std::unique_ptr<CaseRunner> runner_;
    WeatherFile file_;
    std::vector<DesignCase> cases_;
    std::vector<double> condensate_;
};

// The weather year's pressure follows the model in force when it starts, and
// its summary lines and JSON state the standard atmosphere, not the fit.
TEST_F(WeatherYearTest, TheStandardAtmosphereIsUsedAndStated) {
    file_ = WeatherFile{};
    file_.hours.push_back({7, 1, 12, FToCelsius(85), FToCelsius(65), 0});
    const AirHandler h;
    const std::string statement = kestrix::text::kPressureStandardChoice;
    const auto summaryOf = [&](PressureModel model) {
        DesignCase base = session_.Case();
        base.pressure = model;
        CaseRunner runner(base, session_.Component());
        WeatherYear year(runner, file_, h, 8000, 3000);
        year.Run();
        return year.Summary();
    };
    const auto stated = [&](const WeatherSummary& s) {
        int lines = 0;
        for (const WeatherLine& l : WeatherSummaryLines(s, h, {}))
            lines += l.label == "Pressure at elevation" && l.value == "ASHRAE standard atmosphere";
        EXPECT_EQ(WeatherJson(s, h).find(statement) != std::string::npos, lines == 1);
        return lines;
    };
    const WeatherSummary fit = summaryOf(PressureModel::Fit);
    const WeatherSummary standard = summaryOf(PressureModel::StandardAtmosphere);
    EXPECT_NEAR(fit.patm, 10.46629, 5e-6);
    EXPECT_NEAR(standard.patm, 10.91600, 5e-6);
    EXPECT_EQ(stated(fit), 0);
    EXPECT_EQ(stated(standard), 1);
}

TEST_F(WeatherYearTest, IdleCondensingAndAColdExhaustThatTakesTheLoopRoundAgain) {
    AirHandler h;
    h.outdoorFraction = 1; // all outdoor air: the hours' own states enter the rotor
    h.coilDb = 55;
    const double p = FitPressure(0);
    WeatherSummary s;
    const std::vector<WeatherHourResult> r = Run(
        {
            {70, 30},   // drier than the coil leaves it: idle
            {75, 70},   // warm and humid: the exhaust, cooled by the rotor, condenses
            {54.5, 54}, // below the coil's set point, wetter than it leaves air: the
                        // exhaust leaves colder than the coil and goes round again
        },
        h, &s);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].state, WeatherHourResult::State::Idle);
    EXPECT_EQ(r[0].iterations, 0);

    ASSERT_EQ(r[1].state, WeatherHourResult::State::Running);
    ASSERT_EQ(cases_.size(), 2u);
    EXPECT_GT(condensate_[0], 0.05);
    // The coil takes the exhaust: off-coil at the coil's set point.
    EXPECT_DOUBLE_EQ(r[1].tOa, 55);
    EXPECT_NEAR(r[1].wOa, CoilMoisture(55, h, p), 1e-12);

    ASSERT_EQ(r[2].state, WeatherHourResult::State::Running);
    const DesignCase& cold = cases_[1];
    EXPECT_LT(cold.Tea, 55);
    // The coil passes the colder exhaust at its own temperature, at the
    // coil's leaving humidity; settled: one more pass would move the off-coil
    // state by no more than 0.01.
    EXPECT_LT(r[2].tOa, 55);
    EXPECT_LE(std::fabs(cold.Tea - r[2].tOa), 0.01 + 1e-12);
    EXPECT_NEAR(r[2].wOa, CoilMoisture(r[2].tOa, h, p), 0.01 + 1e-12);

    // The energies of each running hour from their definitions.
    const double m = 3000 * 60 * 0.075;
    for (std::size_t i = 0; i < 2; ++i) {
        const WeatherHourResult& hour = r[i + 1];
        const DesignCase& c = cases_[i];
        EXPECT_NEAR(hour.coilRotorBtu, m * (H(c.Tea, c.Wea) - H(hour.tOa, hour.wOa)), 1e-6);
        EXPECT_NEAR(CoilMoisture(hour.coilOnlyDb, h, p), c.Wsa, 0.01);
        EXPECT_NEAR(hour.coilOnlyBtu, m * (H(hour.tMix, hour.wMix) - H(hour.coilOnlyDb, c.Wsa)),
                    1e-6);
        EXPECT_NEAR(hour.reheatBtu, m * (H(c.Tsa, c.Wsa) - H(hour.coilOnlyDb, c.Wsa)), 1e-6);
        EXPECT_NEAR(hour.fanKwh, 3000 * (c.DPs + c.DPr) / (6356 * 0.6) * 0.7457, 1e-12);
    }
    EXPECT_EQ(s.total.runningHours, 2);
    EXPECT_EQ(s.total.idleHours, 1);
    EXPECT_EQ(s.period.rows, 2u);
    EXPECT_NEAR(s.coilOnlyMinDb, std::min(r[1].coilOnlyDb, r[2].coilOnlyDb), 1e-12);
}

TEST_F(WeatherYearTest, TheScheduleLeavesOutHoursAndTheSavingFollowsItsFormula) {
    AirHandler h;
    h.scheduleStart = 7;
    h.scheduleEnd = 19;
    h.cop = 4;
    h.heatEfficiency = 0.8;
    h.price = 0.15;
    std::vector<std::pair<double, double>> hours(24, {88, 74});
    WeatherSummary s;
    const std::vector<WeatherHourResult> r = Run(hours, h, &s);
    std::size_t outside = 0;
    for (const WeatherHourResult& hour : r)
        outside += hour.state == WeatherHourResult::State::OutsideSchedule ? 1 : 0;
    // Hours 1-24 start at 0-23: 7 to 18 run.
    EXPECT_EQ(outside, 12u);
    EXPECT_EQ(r[6].state, WeatherHourResult::State::OutsideSchedule);  // starts at 6
    EXPECT_EQ(r[7].state, WeatherHourResult::State::Running);          // starts at 7
    EXPECT_EQ(r[18].state, WeatherHourResult::State::Running);         // starts at 18
    EXPECT_EQ(r[19].state, WeatherHourResult::State::OutsideSchedule); // starts at 19
    EXPECT_EQ(s.total.runningHours, 12);
    const EnergyTotals& t = s.total;
    EXPECT_NEAR(t.NetKwhSaved(h),
                (t.coilOnlyBtu - t.coilRotorBtu) / 3412 / 4 + t.reheatAvoidedBtu / 3412 / 0.8 -
                    t.fanKwh,
                1e-9);
    // January holds every hour, the other months none.
    EXPECT_EQ(s.months[0].runningHours, 12);
    EXPECT_EQ(s.months[6].runningHours, 0);
}

TEST_F(WeatherYearTest, AMadeUpYearsTotalsAreTheSumsOfItsHours) {
    const fs::path dir = fs::temp_directory_path() / "kestrix-weather-year";
    fs::create_directories(dir);
    const fs::path epw = dir / "year.epw";
    const std::string command =
        std::string("python3 ") + KESTRIX_WEATHER_GENERATOR + " epw " + epw.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const WeatherReading reading = ReadWeatherFile(epw.string());
    ASSERT_TRUE(reading.file) << reading.error;
    ASSERT_EQ(reading.file->hours.size(), 8760u);

    AirHandler h;
    h.scheduleStart = 6;
    h.scheduleEnd = 22;
    WeatherYear year(*runner_, *reading.file, h, 500, 3000);
    EnergyTotals sum;
    double moisture = 0, heat = 0;
    std::size_t outside = 0;
    year.SetHourSink([&](const WeatherHourResult& r) {
        switch (r.state) {
        case WeatherHourResult::State::OutsideSchedule:
            ++outside;
            return;
        case WeatherHourResult::State::Idle:
            sum.idleHours += 1;
            return;
        case WeatherHourResult::State::NotConverged:
            sum.notConvergedHours += 1;
            return;
        case WeatherHourResult::State::Running:
            sum.runningHours += 1;
            sum.coilRotorBtu += r.coilRotorBtu;
            sum.coilOnlyBtu += r.coilOnlyBtu;
            sum.reheatAvoidedBtu += r.reheatBtu;
            sum.fanKwh += r.fanKwh;
            moisture += r.c->MoistRate;
            heat += r.c->HeatT;
        }
    });
    year.Run();
    const WeatherSummary& s = year.Summary();
    EXPECT_EQ(outside, 365u * 8);
    EXPECT_EQ(s.total.runningHours + s.total.idleHours + s.total.notConvergedHours, 365.0 * 16);
    EXPECT_EQ(s.total.runningHours, sum.runningHours);
    EXPECT_EQ(s.total.idleHours, sum.idleHours);
    EXPECT_NEAR(s.total.coilRotorBtu, sum.coilRotorBtu, 1e-6 * std::fabs(sum.coilRotorBtu));
    EXPECT_NEAR(s.total.coilOnlyBtu, sum.coilOnlyBtu, 1e-6 * std::fabs(sum.coilOnlyBtu));
    EXPECT_NEAR(s.total.reheatAvoidedBtu, sum.reheatAvoidedBtu, 1e-6 * sum.reheatAvoidedBtu);
    EXPECT_NEAR(s.total.fanKwh, sum.fanKwh, 1e-9 * sum.fanKwh);
    EXPECT_NEAR(s.period.moistureLb, moisture, 1e-9 * moisture);
    EXPECT_NEAR(s.period.heatTotalBtu, heat, 1e-9 * std::fabs(heat));
    double monthsRunning = 0, monthsCoil = 0;
    for (const EnergyTotals& m : s.months) {
        monthsRunning += m.runningHours;
        monthsCoil += m.coilRotorBtu;
    }
    EXPECT_EQ(monthsRunning, s.total.runningHours);
    EXPECT_NEAR(monthsCoil, s.total.coilRotorBtu, 1e-6 * std::fabs(monthsCoil));
    // The site: 500 ft.
    EXPECT_NEAR(s.patm, 14.696 - 0.000529560941478 * 500 + 1.0592442992e-10 * 500 * 500, 1e-12);
    fs::remove_all(dir);
}

} // namespace
} // namespace kestrix::analysis
