// The purchase decision over a weather year, checked against its formulas
// written out here: the weekdays of a file's hours and the OFF days, the
// stopped wheel's fans without a bypass damper, the price list, the demand
// and life-cycle economics (the help page's worked example among them) and
// the sensitivity's bounds.
#include "PriceList.h"
#include "WeatherDecisionOutput.h"
#include "WeatherEconomics.h"
#include "WeatherFile.h"
#include "WeatherSchedule.h"
#include "WeatherSensitivity.h"
#include "WeatherYear.h"
#include "ZipEntry.h"

#include "CalcOptions.h"
#include "MoistAir.h"
#include "hygrovex/clsHygrovex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kestrix::analysis {
namespace {

// An EPW file's header, its DATA PERIODS line naming firstDay, and a row for
// every hour of `days` days from January 1 (20 °C, dew point 10 °C).
std::string EpwWeek(const std::string& dataPeriods, int days) {
    std::string text = "LOCATION,Harbour Point,XX,USA,Made-up,999999,29.95,-90.07,-6.0,0\n"
                       "DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\n"
                       "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\nCOMMENTS 1,\nCOMMENTS 2,\n" +
                       dataPeriods + "\n";
    for (int d = 1; d <= days; ++d)
        for (int h = 1; h <= 24; ++h)
            text += "1999,1," + std::to_string(d) + "," + std::to_string(h) +
                    ",60,?9?9?9?9E0?9?9?9,20.0,10.0,63,101290,0,0,300,0,0,0,0,0,0,0,180,3.1,5,5,"
                    "16.1,77777,9,999999999,0,0.1,0,88,0.0,0.0,0.0\n";
    return text;
}

TEST(WeatherDays, TheDataPeriodsLineNamesTheFirstDay) {
    struct Case {
        const char* line;
        std::optional<Weekday> day;
    };
    for (const Case& c : {
             Case{"DATA PERIODS,1,1,Data,Friday, 1/ 1,12/31", Weekday::Fri},
             Case{"DATA PERIODS,1,1,Data,fri, 1/ 1,12/31", Weekday::Fri},
             Case{"data periods,1,1,Data, SATURDAY , 1/ 1,12/31", Weekday::Sat},
             Case{"DATA PERIODS,2,1,Data,Monday, 1/ 1,6/30,Data2,Tuesday,7/1,12/31", Weekday::Mon},
             Case{"DATA PERIODS,1,1,Data,Fr, 1/ 1,12/31", std::nullopt},
             Case{"DATA PERIODS,1,1,Data", std::nullopt},
             Case{"COMMENTS 2,Friday,Friday,Friday,Friday", std::nullopt},
         })
        EXPECT_EQ(DataPeriodsWeekday(c.line), c.day) << c.line;
}

// Three days skipped whole (rows missing their values) still count as days.
TEST(WeatherDays, DaysCountFromTheRowsAndSkippedDaysStillCount) {
    std::vector<WeatherHour> hours;
    for (const auto& [month, day] : {std::pair{1, 1}, {1, 2}, {1, 6}, {2, 28}, {3, 1}})
        for (int h = 1; h <= 2; ++h)
            hours.push_back({month, day, h, 20, 10, 0});
    const std::vector<Weekday> w = HourWeekdays(hours, Weekday::Fri);
    ASSERT_EQ(w.size(), 10u);
    EXPECT_EQ(w[0], Weekday::Fri);
    EXPECT_EQ(w[1], Weekday::Fri);
    EXPECT_EQ(w[2], Weekday::Sat);
    EXPECT_EQ(w[4], Weekday::Wed); // January 6: five days after a Friday
    // February 28 is day 58 of the year, March 1 the next (no February 29).
    EXPECT_EQ(w[6], WeekdayAfter(Weekday::Fri, 58));
    EXPECT_EQ(w[8], WeekdayAfter(Weekday::Fri, 59));
}

// The hand-made hours: 5,000 scfm at sea level, the defaults, T_d 94 °F.
class DecisionYear : public ::testing::Test {
protected:
    void SetUp() override {
        options_.catalogue = KESTRIX_SHIPPED_CATALOGUE;
        options_.typed = {{ctl::txtVsa, "5000"}, {ctl::txtVra, "5000"}};
        ASSERT_EQ(session_.Run(), 0);
        base_ = session_.Case();
        base_.Elev = 0;
        site_.volumeScfm = 5000;
        settings_.designDb = 94;
        file_.hours.push_back({7, 1, 13, 30, 20, 9});
    }
    WeatherYear& Year(const AirHandler& h, const WeatherFile* file = nullptr) {
        years_.push_back(std::make_unique<WeatherYear>(base_, base_.ModelName, session_.Component(),
                                                       file ? *file : file_, h, site_));
        EXPECT_FALSE(years_.back()->Problem());
        return *years_.back();
    }
    WeatherHourResult Hour(double dry, double dew, const AirHandler& h) {
        return Year(h).ComputeHour(dry, dew);
    }
    // kW_fan of the wheel at the case's own run (its drops at 5,000 scfm).
    double FanKw(double efficiency = 0.6) const {
        return (5000 * base_.DPs + 5000 * base_.DPr) / (6356 * efficiency) * 0.7457;
    }

    cli::CalcOptions options_;
    cli::CalcSession session_{options_, "weather"};
    DesignCase base_;
    WeatherFile file_;
    WeatherSite site_;
    AirHandler settings_;
    std::vector<std::unique_ptr<WeatherYear>> years_;
};

TEST_F(DecisionYear, WeekdaysTurnTheWeekendOffFromTheFilesFirstDayOrTheOption) {
    WeatherReading reading = ParseWeather(EpwWeek("DATA PERIODS,1,1,Data,Friday, 1/ 1,12/31", 7));
    ASSERT_TRUE(reading.file) << reading.error;
    const WeatherFile week = *reading.file;
    EXPECT_EQ(week.firstWeekday, Weekday::Fri);
    struct Case {
        std::optional<Weekday> option;
        FirstDaySource source;
        std::vector<int> offDays; // days of January
    };
    for (const Case& c : {Case{std::nullopt, FirstDaySource::File, {2, 3}},
                          Case{Weekday::Mon, FirstDaySource::Option, {6, 7}},
                          Case{Weekday::Sun, FirstDaySource::Option, {1, 7}}}) {
        AirHandler h = settings_;
        h.days = Days::Weekdays;
        h.scheduleStart = 7;
        h.scheduleEnd = 19;
        h.firstDay = c.option;
        std::vector<WeatherHourResult> hours;
        WeatherYear& year = Year(h, &week);
        year.SetHourSink([&](const WeatherHourResult& r) { hours.push_back(r); });
        year.Run();
        EXPECT_EQ(year.Summary().firstDay.source, c.source);
        ASSERT_EQ(hours.size(), 168u);
        for (std::size_t i = 0; i < hours.size(); ++i) {
            const int day = static_cast<int>(i / 24) + 1, clock = static_cast<int>(i % 24);
            const bool weekend = day == c.offDays[0] || day == c.offDays[1];
            EXPECT_EQ(hours[i].mode == HourMode::Off, weekend || clock < 7 || clock >= 19)
                << "day " << day << " hour " << clock;
        }
        EXPECT_EQ(year.Summary().total.offHours, 2 * 24 + 5 * 12);
    }
    // Without a readable weekday the file starts on a Sunday; all days run.
    reading = ParseWeather(EpwWeek("DATA PERIODS,1,1,Data,Someday, 1/ 1,12/31", 1));
    ASSERT_TRUE(reading.file);
    EXPECT_FALSE(reading.file->firstWeekday);
    WeatherYear& year = Year(settings_, &*reading.file);
    year.Run();
    EXPECT_EQ(year.Summary().firstDay.day, Weekday::Sun);
    EXPECT_EQ(year.Summary().firstDay.source, FirstDaySource::Default);
    EXPECT_EQ(year.Summary().total.offHours, 0);
}

// Without a damper the stopped wheel's fans run in every scheduled hour the
// rotor does not, their heat F = 3412·kW_fan offsetting reheat first.
TEST_F(DecisionYear, WithoutADamperTheStoppedWheelsFansCostTheirEnergy) {
    AirHandler none = settings_;
    none.bypass = Bypass::None;
    none.reheat = ReheatSource::New;
    none.heatEfficiency = 0.8; // k = 1.25
    AirHandler damper = none;
    damper.bypass = Bypass::Damper;
    const double kw = FanKw(), f = 3412 * kw, k = 1 / 0.8;
    ASSERT_GT(kw, 0);

    // VENT: E′ = kW_fan, its heat not charged.
    const WeatherHourResult vent = Hour(40, 35, none);
    ASSERT_EQ(vent.mode, HourMode::Vent);
    EXPECT_NEAR(vent.kwhSystem, kw, 1e-9);
    EXPECT_NEAR(vent.fanSystemKwh, kw, 1e-9);
    EXPECT_EQ(vent.coilSystemBtuh, 0);
    EXPECT_NEAR(vent.kwhSaved, -kw, 1e-9);

    // COOL: no reheat, so the whole F loads the coil.
    const WeatherHourResult cool = Hour(94, 60, none);
    ASSERT_EQ(cool.mode, HourMode::Cool);
    EXPECT_NEAR(cool.coilSystemBtuh, cool.coilOnlyBtuh + f, 1e-6);
    EXPECT_EQ(cool.reheatSystemBtuh, 0);
    EXPECT_NEAR(cool.kwhSystem, (cool.coilOnlyBtuh + f) / (3412 * 3.0) + kw, 1e-9);
    EXPECT_NEAR(cool.kwhSaved, cool.kwhOnly - cool.kwhSystem, 1e-12);

    // DEHUM with the rotor bypassed: R′ = max(0, R − F), Q′ = Q + max(0, F − R);
    // at 86 °F the reheat R is above F, at 90 °F below it.
    for (const double dry : {86.0, 90.0}) {
        const WeatherHourResult dehum = Hour(dry, 66, none);
        ASSERT_EQ(dehum.mode, HourMode::Dehum);
        ASSERT_EQ(dehum.rotor, RotorAction::Bypassed);
        const double q = dehum.coilOnlyBtuh, r = dehum.reheatOnlyBtuh;
        EXPECT_EQ(r > f, dry == 86.0);
        const double rPrime = std::max(0.0, r - f), qPrime = q + std::max(0.0, f - r);
        const double ePrime = qPrime / (3412 * 3.0) + k * rPrime / 3412 + kw;
        EXPECT_NEAR(dehum.reheatSystemBtuh, rPrime, 1e-6);
        EXPECT_NEAR(dehum.coilSystemBtuh, qPrime, 1e-6);
        EXPECT_NEAR(dehum.kwhSystem, ePrime, 1e-9);
        EXPECT_NEAR(dehum.fanSystemKwh, kw, 1e-9);
        // Bypassed because running costs more than the stopped wheel, E_r ≥ E′_b.
        EXPECT_GE(dehum.kwhRotorRun, ePrime);
        EXPECT_NEAR(dehum.kwhSaved, dehum.kwhOnly - ePrime, 1e-9);
    }

    // With a damper the same hours cost the coil alone's.
    for (const auto& [dry, dew] : {std::pair{40.0, 35.0}, {94.0, 60.0}, {86.0, 66.0}}) {
        const WeatherHourResult d = Hour(dry, dew, damper);
        EXPECT_EQ(d.kwhSystem, d.kwhOnly);
        EXPECT_EQ(d.fanSystemKwh, 0);
    }
}

// Without a damper the rotor is weighed against the stopped wheel: with
// recovered reheat an hour it sits out with a damper it may run without one,
// never the other way (new heat below 100 % efficiency can make the stopped
// wheel's fan heat the cheaper reheat).
TEST_F(DecisionYear, TheDehumDecisionWeighsTheRotorAgainstTheStoppedWheel) {
    AirHandler none = settings_;
    none.bypass = Bypass::None;
    for (const auto& [dry, dew] :
         {std::pair{70.0, 68.0}, {80.0, 66.0}, {85.0, 66.0}, {75.0, 66.0}}) {
        const WeatherHourResult with = Hour(dry, dew, settings_);
        const WeatherHourResult without = Hour(dry, dew, none);
        ASSERT_EQ(with.mode, HourMode::Dehum);
        if (with.rotor == RotorAction::On) {
            EXPECT_EQ(without.rotor, RotorAction::On);
        }
        if (without.rotor == RotorAction::Bypassed) {
            EXPECT_EQ(with.rotor, RotorAction::Bypassed);
        }
        EXPECT_LE(with.kwhSystem, without.kwhSystem + 1e-9);
    }
}

TEST(PriceLists, ReadInAnyOrderAndRefusedWithTheirLine) {
    PriceListReading good =
        ParsePriceList("\xEF\xBB\xBF First_Cost , MODEL\r\n\r\n25000,RW19-100\r\n"
                       "1e3,\"Wheel, \"\"special\"\"\"\n");
    ASSERT_TRUE(good.list) << good.error;
    EXPECT_EQ(good.list->Cost("rw19-100"), 25000);
    EXPECT_EQ(good.list->Cost("wheel, \"special\""), 1000);
    struct Case {
        const char* text;
        const char* error;
    };
    good = ParsePriceList("model,first_cost\nRW19-100,25000\nRW22-100,31500\nNOT-A-ROTOR,0\n");
    ASSERT_TRUE(good.list);
    EXPECT_EQ(good.list->Cost("RW22-100"), 31500);
    EXPECT_EQ(good.list->Cost("NOT-A-ROTOR"), 0);
    for (const Case& c : {
             Case{"model,first_cost\nRW19-100,25000\n\nrw19-100,26000\n",
                  "line 4: the model rw19-100 is named twice"},
             Case{"model,first_cost,note\nRW19-100,1,a\n",
                  "line 1: the column \"note\" is not one of a price list's (model, first_cost)"},
             Case{"model\nRW19-100\n",
                  "line 1: the header lacks the column first_cost (a price list's header is "
                  "model,first_cost)"},
             Case{"model,first_cost\nRW19-100,25000,3\n",
                  "line 2: the row has 3 fields where the header names 2"},
             Case{"model,first_cost\nRW19-100,nan\n",
                  "line 2: the first cost of RW19-100 is not a number of at least 0 ('nan')"},
             Case{"model,first_cost\nRW19-100,inf\n",
                  "line 2: the first cost of RW19-100 is not a number of at least 0 ('inf')"},
             Case{"model,first_cost\nRW19-100,-5\n",
                  "line 2: the first cost of RW19-100 is not a number of at least 0 ('-5')"},
             Case{"\n\n", "line 1: the price list is empty (its header is model,first_cost)"},
         }) {
        const PriceListReading r = ParsePriceList(c.text);
        EXPECT_FALSE(r.list) << c.text;
        EXPECT_EQ(r.error, c.error);
    }
}

// A whole year of hand-set totals: a model's price, a year's saving and the
// two systems' peaks, with the settings in force.
WeatherSummary HandYear(double kwhSaved, double peakOnlyTons, double peakRotorTons) {
    WeatherSummary s;
    s.model = "RW19-100";
    s.span.rows = 8760;
    s.total.kwhOnly = 100000;
    s.total.kwhRotor = 100000 - kwhSaved;
    s.peakCoilOnlyBtuh = peakOnlyTons * 12000;
    s.peakCoilRotorBtuh = peakRotorTons * 12000;
    s.settings.price = 0.12;
    s.settings.prices.Set("RW19-100", 20000);
    s.settings.firstCost = 99999; // for the models the list does not name
    return s;
}

// The help page's worked example: a 20,000 wheel, 3,000 installation and a
// 1,000 damper; 25,000 kWh a year at 0.12; 200 a year of maintenance; 3 %
// discount, 2 % escalation, 15 years; a chiller at 1,500 per ton and the peak
// from 20 to 21 tons.
TEST(WeatherEconomics, TheHelpPagesWorkedExample) {
    WeatherSummary s = HandYear(25000, 20, 21);
    EconomicSettings& e = s.settings.economics;
    e.installCost = 3000;
    e.damperCost = 1000;
    e.chillerCost = 1500;
    e.maintenance = 200;
    e.escalation = 0.02;
    const Economics x = YearEconomics(s);
    EXPECT_EQ(x.modelCost, 20000);
    EXPECT_EQ(x.firstCost, 24000);
    EXPECT_DOUBLE_EQ(*x.chillerCredit, -1500); // a penalty: the peak rises a ton
    EXPECT_DOUBLE_EQ(*x.firstCostAfterCredit, 25500);
    EXPECT_DOUBLE_EQ(*x.yearlySaving, 3000);
    // n_t = 3000·1.02^(t−1) − 200, discounted at 3 %.
    double pv = 0, running = 0, discounted = -1;
    for (int t = 1; t <= 15; ++t) {
        const double year = (3000 * std::pow(1.02, t - 1) - 200) / std::pow(1.03, t);
        if (discounted < 0 && running + year >= 25500)
            discounted = t - 1 + (25500 - running) / year;
        running += year;
        pv += year;
    }
    EXPECT_NEAR(pv, 38453.91, 0.01); // written out to the cent on the page
    EXPECT_NEAR(*x.npv, pv - 25500, 1e-6);
    EXPECT_NEAR(*x.npv, 12953.91, 0.01);
    EXPECT_NEAR(*x.sir, pv / 25500, 1e-12);
    EXPECT_NEAR(*x.sir, 1.508, 0.001);
    EXPECT_NEAR(*x.simplePaybackYears, 25500.0 / 2800, 1e-12);
    EXPECT_NEAR(*x.discountedPaybackYears, discounted, 1e-9);
    EXPECT_NEAR(*x.discountedPaybackYears, 9.73, 0.01);
    EXPECT_EQ(x.paysBack, true);
    // payback_years keeps its meaning: the first cost ÷ the cost saved.
    EXPECT_NEAR(*s.PaybackYears(), 24000.0 / 3000, 1e-12);
    // Without a damper its cost drops out.
    s.settings.bypass = Bypass::None;
    EXPECT_EQ(YearEconomics(s).firstCost, 23000);
    EXPECT_EQ(YearEconomics(s).damperCost, 0);
}

TEST(WeatherEconomics, LifeCycleByHandIncludingOneThatNeverPaysBack) {
    EconomicSettings e;
    e.lifeYears = 3;
    e.discount = 0.1;
    // 1000 paid back by 500 a year at 10 %: 454.545..., 413.223..., 375.657...
    LifeCycle l = LifeCycleOf(1000, 500, e);
    const double y1 = 500 / 1.1, y2 = 500 / 1.21, y3 = 500 / 1.331;
    EXPECT_NEAR(l.npv, y1 + y2 + y3 - 1000, 1e-9);
    EXPECT_NEAR(*l.sir, (y1 + y2 + y3) / 1000, 1e-12);
    EXPECT_NEAR(*l.simplePaybackYears, 2, 1e-12);
    EXPECT_NEAR(*l.discountedPaybackYears, 2 + (1000 - y1 - y2) / y3, 1e-12);
    EXPECT_TRUE(l.paysBack);
    // 10,000 against 500 a year for 15 years at 3 %: 5,968.97 in today's money.
    e = EconomicSettings{};
    l = LifeCycleOf(10000, 500, e);
    EXPECT_NEAR(l.npv, 500 * (1 - std::pow(1.03, -15)) / 0.03 - 10000, 1e-6);
    EXPECT_NEAR(*l.simplePaybackYears, 20, 1e-12);
    EXPECT_FALSE(l.discountedPaybackYears);
    EXPECT_FALSE(l.paysBack);
    // Maintenance above the saving: no simple payback.
    e.maintenance = 600;
    l = LifeCycleOf(10000, 500, e);
    EXPECT_FALSE(l.simplePaybackYears);
    EXPECT_FALSE(l.paysBack);
    // Nothing to recover (the credit covers the cost): paid back at once, no
    // SIR; the simple payback still none when nothing is saved.
    l = LifeCycleOf(-100, 500, e);
    EXPECT_EQ(l.discountedPaybackYears, 0);
    EXPECT_FALSE(l.simplePaybackYears);
    EXPECT_FALSE(l.sir);
    EXPECT_TRUE(l.paysBack);
    e.maintenance = 0;
    l = LifeCycleOf(0, 500, e);
    EXPECT_EQ(l.simplePaybackYears, 0);
    EXPECT_EQ(l.discountedPaybackYears, 0);
}

TEST(WeatherEconomics, DemandAPriceAWholeYearAndAFirstCostEachDecideWhatIsGiven) {
    WeatherSummary s = HandYear(10000, 20, 18);
    s.months[6].peakKwOnly = 30;
    s.months[6].peakKwRotor = 26;
    s.months[7].peakKwOnly = 28;
    s.months[7].peakKwRotor = 29; // the rotor's peak above: a negative saving
    EXPECT_FALSE(DemandSaved(s));
    EXPECT_DOUBLE_EQ(*YearlySaving(s), 1200);
    s.settings.economics.demandCharge = 15;
    EXPECT_DOUBLE_EQ(*DemandSaved(s), 15 * 4 - 15 * 1);
    EXPECT_DOUBLE_EQ(*YearlySaving(s), 1200 + 45);
    s.settings.economics.chillerCost = 1000;
    EXPECT_DOUBLE_EQ(*YearEconomics(s).chillerCredit, 2000);
    EXPECT_DOUBLE_EQ(*YearEconomics(s).firstCostAfterCredit, 18000);
    EXPECT_FALSE(PeakRaised(s));
    // A model the list does not name takes the first cost given for all.
    s.model = "RW22-100";
    EXPECT_EQ(YearEconomics(s).modelCost, 99999);
    s.settings.firstCost.reset();
    Economics e = YearEconomics(s);
    EXPECT_FALSE(e.firstCost);
    EXPECT_FALSE(e.npv);
    EXPECT_FALSE(e.paysBack);
    // No price: no S and no results; not a whole year: inputs and credit only.
    s.model = "RW19-100";
    s.settings.price.reset();
    EXPECT_FALSE(YearlySaving(s));
    EXPECT_FALSE(YearEconomics(s).npv);
    s.settings.price = 0.12;
    s.span.rows = 8000;
    s.span.lastMonth = 11;
    e = YearEconomics(s);
    EXPECT_EQ(e.firstCost, 20000);
    EXPECT_DOUBLE_EQ(*e.chillerCredit, 2000);
    EXPECT_FALSE(e.npv);
    EXPECT_FALSE(e.simplePaybackYears);
}

TEST(WeatherEconomics, SettingsOutOfRangeNameTheirOption) {
    struct Case {
        void (*set)(EconomicSettings&);
        Setting setting;
        const char* option;
    };
    for (const Case& c : {
             Case{[](EconomicSettings& e) { e.installCost = -1; }, Setting::InstallCost,
                  "--install-cost"},
             Case{[](EconomicSettings& e) { e.damperCost = -0.01; }, Setting::DamperCost,
                  "--damper-cost"},
             Case{[](EconomicSettings& e) { e.demandCharge = -2; }, Setting::DemandCharge,
                  "--demand-charge"},
             Case{[](EconomicSettings& e) { e.chillerCost = -2; }, Setting::ChillerCost,
                  "--chiller-cost"},
             Case{[](EconomicSettings& e) { e.lifeYears = 0; }, Setting::Life, "--life"},
             Case{[](EconomicSettings& e) { e.lifeYears = 2.5; }, Setting::Life, "--life"},
             Case{[](EconomicSettings& e) { e.maintenance = -1; }, Setting::Maintenance,
                  "--maintenance"},
             Case{[](EconomicSettings& e) { e.discount = -1; }, Setting::Discount, "--discount"},
             Case{[](EconomicSettings& e) { e.escalation = -1.5; }, Setting::Escalation,
                  "--escalation"},
         }) {
        EconomicSettings e;
        c.set(e);
        const auto problem = e.Problem();
        ASSERT_TRUE(problem) << c.option;
        EXPECT_EQ(problem->setting, c.setting);
        EXPECT_EQ(DecisionOption(problem->setting), std::string(c.option));
        // The same range as the air handler's settings, which hold the economics.
        AirHandler h;
        h.economics = e;
        if (c.setting != Setting::Life || e.lifeYears == 0) {
            ASSERT_TRUE(h.Problem()) << c.option;
            EXPECT_EQ(h.Problem()->message, problem->message) << c.option;
        }
    }
    EXPECT_FALSE(EconomicSettings{}.Problem());
    EconomicSettings e;
    e.lifeYears = 2.5;
    EXPECT_EQ(e.Problem()->message, "must be a whole number of years from 1 to 1000");
    EXPECT_EQ(DecisionArgument(Setting::FirstDay), "first_day");
}

// The rows of the sensitivity at their bounds, each run's own economics, and
// the order of the swing.
TEST_F(DecisionYear, TheSensitivityStopsAtItsBoundsAndOrdersBySwing) {
    WeatherReading reading = ParseWeather(EpwWeek("DATA PERIODS,1,1,Data,Monday, 1/ 1,12/31", 2));
    ASSERT_TRUE(reading.file);
    // Humid hours the rotor runs in: 24 °C, dew point 19 °C.
    for (WeatherHour& h : reading.file->hours) {
        h.dryBulbC = 24;
        h.dewPointC = 19;
    }
    AirHandler h = settings_;
    h.outdoorFraction = 1; // its high side cannot move
    h.roomShr = 0.98;      // its high side held at 1
    h.cop = 1.5;           // its low side held at 1
    h.price.reset();       // no price: the price cannot move, and no NPV
    WeatherYear& year = Year(h, &*reading.file);
    year.Run();
    std::unique_ptr<hygrovex::_clsHygrovex, decltype(&HygrovexReleaseObject)> second(
        HygrovexCreateObject(hygrovex::kClassId), &HygrovexReleaseObject);
    const Sensitivity s = RunSensitivity(base_, *reading.file, site_, year.Summary(),
                                         {&session_.Component(), second.get()});
    EXPECT_FALSE(s.byNpv);
    ASSERT_EQ(s.rows.size(), 8u);
    const auto row = [&s](const std::string& setting) -> const SensitivityRow& {
        for (const SensitivityRow& r : s.rows)
            if (r.setting == setting)
                return r;
        throw std::runtime_error("no row " + setting);
    };
    EXPECT_EQ(row("oa").high.reason,
              "cannot move: the outdoor-air fraction is already 1, its upper bound");
    EXPECT_TRUE(row("oa").low.Ran());
    EXPECT_DOUBLE_EQ(row("oa").low.number, 0.9);
    EXPECT_TRUE(row("room_shr").high.Ran());
    EXPECT_EQ(row("room_shr").high.number, 1);
    EXPECT_TRUE(row("cop").low.Ran());
    EXPECT_DOUBLE_EQ(row("cop").low.number, 1);
    EXPECT_EQ(row("price").low.reason, "cannot move: no price given");
    EXPECT_EQ(row("price").swing, 0);
    // A swap's low side is the year in force.
    EXPECT_EQ(row("bypass").low.name, "damper");
    EXPECT_EQ(row("bypass").high.name, "none");
    EXPECT_DOUBLE_EQ(row("bypass").low.netKwhSaved, year.Summary().total.NetKwhSaved());
    EXPECT_EQ(row("schedule").high.days, Days::Weekdays);
    EXPECT_EQ(row("schedule").high.hours, "7-19");
    // The humidity limit ± 5 is not clamped, and a lower COP saves more.
    EXPECT_DOUBLE_EQ(row("room_rh").low.number, 50);
    EXPECT_GT(row("cop").low.netKwhSaved, row("cop").high.netKwhSaved);
    // The swing of net kWh: |high − low|, else |side − year in force|.
    const SensitivityRow& cop = row("cop");
    EXPECT_DOUBLE_EQ(cop.swing, std::fabs(cop.high.netKwhSaved - cop.low.netKwhSaved));
    const SensitivityRow& oa = row("oa");
    EXPECT_DOUBLE_EQ(oa.swing, std::fabs(oa.low.netKwhSaved - s.netKwhSaved));
    for (std::size_t i = 1; i < s.rows.size(); ++i)
        EXPECT_GE(s.rows[i - 1].swing, s.rows[i].swing);
    // The workbook's Economics and Sensitivity sheets, the rows by their labels.
    const std::filesystem::path book =
        std::filesystem::temp_directory_path() / "kestrix-weather-decision.xlsx";
    ASSERT_FALSE(SaveWeatherWorkbook(book.string(), year.Summary(), {}, {}, &s));
    const auto sheets = testing::ReadZipEntry(book.string(), "xl/workbook.xml");
    const auto economics = testing::ReadZipEntry(book.string(), "xl/worksheets/sheet4.xml");
    const auto movedSheet = testing::ReadZipEntry(book.string(), "xl/worksheets/sheet5.xml");
    std::filesystem::remove(book);
    ASSERT_TRUE(sheets && economics && movedSheet);
    EXPECT_NE(sheets->find("name=\"Economics\""), std::string::npos);
    EXPECT_NE(sheets->find("name=\"Sensitivity\""), std::string::npos);
    for (const char* text : {"Net present value", "none (no price)", "First day of the file",
                             "mon (from the file)", "Discounted payback"})
        EXPECT_NE(economics->find(text), std::string::npos) << text;
    for (const char* text : {"Outdoor-air fraction", "cannot move: no price given", "Wheel bypass",
                             "every day 0-24", "weekdays 7-19", "Swing of net saved (kWh)"})
        EXPECT_NE(movedSheet->find(text), std::string::npos) << text;
    // Each run, run alone, gives the same year.
    AirHandler moved = h;
    moved.cop = 2.5;
    WeatherYear& alone = Year(moved, &*reading.file);
    alone.Run();
    EXPECT_DOUBLE_EQ(cop.high.netKwhSaved, alone.Summary().total.NetKwhSaved());
}

TEST(WeatherEconomics, TheRotorsRankByNpvThenNetKwhWithoutACostLast) {
    std::vector<RotorYear> rotors(5);
    const auto set = [&](std::size_t i, const char* model, std::optional<double> npv, double kwh,
                         bool cost, bool ran = true) {
        rotors[i].model = model;
        rotors[i].ran = ran;
        rotors[i].economics.npv = npv;
        rotors[i].economics.firstCost = cost ? std::optional<double>(1) : std::nullopt;
        rotors[i].total.kwhOnly = kwh;
    };
    set(0, "A", std::nullopt, 900, false);
    set(1, "B", 100, 10, true);
    set(2, "C", 500, 5, true);
    set(3, "D", std::nullopt, 50, false, false);
    set(4, "E", std::nullopt, 20, true);
    std::string order;
    for (const RotorYear* r : RankedRotors(rotors))
        order += r->model;
    EXPECT_EQ(order, "CBEAD");
}

} // namespace
} // namespace kestrix::analysis
