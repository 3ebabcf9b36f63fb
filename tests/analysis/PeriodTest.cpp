// Period analysis end to end: rows agree with kestrix-cli calc --model, the
// totals are the sums of the rows, bad rows are counted with their line and
// reason, and bad files are refused with nothing written.
#include "Period.h"
#include "PeriodCsv.h"
#include "PeriodOutput.h"
#include "PeriodTexts.h"

#include "CalcOptions.h"
#include "Texts.h"
#include "ZipEntry.h"
#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kestrix::analysis {
namespace {

namespace fs = std::filesystem;
using cli::CalcOptions;
using cli::CalcSession;

CalcOptions StartOptions() {
    CalcOptions o;
    o.catalogue = KESTRIX_SHIPPED_CATALOGUE;
    return o;
}

// The window's case after start-up, and a runner over it.
class PeriodTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(session_.Run(), 0);
        runner_ = std::make_unique<CaseRunner>(session_.Form().Case(), session_.Form().Component());
        dir_ = fs::temp_directory_path() /
               ("kestrix-period-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    struct Result {
        PeriodSummary summary;
        std::optional<std::string> error;
        std::vector<PeriodRow> rows;
        std::vector<DesignCase> cases;
        std::vector<RunOutcome> outcomes;
    };
    Result Analyse(const std::string& csv) {
        std::istringstream in(csv);
        PeriodCsvReader reader(in, runner_->BaseInputs());
        PeriodAnalysis analysis(*runner_, reader);
        Result r;
        analysis.SetRowSink([&r](const PeriodRow& row, const DesignCase& c, const RunOutcome& o) {
            r.rows.push_back(row);
            r.cases.push_back(c);
            r.outcomes.push_back(o);
        });
        // Small steps, as the window takes them.
        while (analysis.Step(3)) {
        }
        r.summary = analysis.Summary();
        r.error = analysis.Error();
        return r;
    }

    CalcOptions options_ = StartOptions();
    CalcSession session_{options_, "calc"};
    std::unique_ptr<CaseRunner> runner_;
    fs::path dir_;
};

// Rows in one file, each to agree with its own kestrix-cli calc --model run.
TEST_F(PeriodTest, EveryRowAgreesWithCalcWithTheModelPicked) {
    const std::string model = runner_->Model();
    const std::string csv = "Hours,TOA,woa,Tra,wra,vsa,vra,elev,time\n"
                            "1,50,51.8,75,65,600,600,0,design\n"
                            "2,55,60,78,80,620,580,500,humid\n"
                            "1,65,60,80,70,600,600,0,toa above limit\n"
                            "1,55,50,105,70,600,600,0,tra above limit\n"
                            "1,40,40,90,138,600,600,0,supersaturated\n"
                            "3,45,44,60,70,600,600,0,condensing\n"
                            "1,45,44,60,70,650,650,1500,elevated\n";
    const Result r = Analyse(csv);
    ASSERT_FALSE(r.error) << *r.error;
    ASSERT_EQ(r.cases.size(), 7u);
    for (std::size_t i = 0; i < r.cases.size(); ++i) {
        CalcOptions o = StartOptions();
        for (std::size_t k = 0; k < 7; ++k)
            o.typed.emplace_back(kInputFields[k].control,
                                 common::PlainNumberText(r.rows[i].values[k]));
        o.model = model;
        o.haveModel = true;
        CalcSession calc(o, "calc");
        ASSERT_EQ(calc.Run(), 0) << r.rows[i].time;
        const DesignCase& want = calc.Form().Case();
        const DesignCase& got = r.cases[i];
        EXPECT_EQ(got.ModelName, want.ModelName) << r.rows[i].time;
        for (double DesignCase::*m : std::initializer_list<double DesignCase::*>{
                 &DesignCase::Toa, &DesignCase::Woa, &DesignCase::Tsa, &DesignCase::Wsa,
                 &DesignCase::Tea, &DesignCase::Wea, &DesignCase::MoistRate, &DesignCase::HeatT,
                 &DesignCase::CondE, &DesignCase::VelS, &DesignCase::DPs})
            EXPECT_EQ(got.*m, want.*m) << r.rows[i].time;
    }
    // The corrections and the condensation the table was made for.
    EXPECT_TRUE(r.outcomes[2].corrected);
    EXPECT_TRUE(r.outcomes[3].corrected);
    EXPECT_TRUE(r.outcomes[4].corrected);
    EXPECT_GT(r.cases[5].CondE, 0);
    EXPECT_DOUBLE_EQ(r.summary.hours, 10);
    EXPECT_DOUBLE_EQ(r.summary.condensateHours, 3);
    const auto& w = r.summary.warnings;
    const auto toa = std::find_if(w.begin(), w.end(),
                                  [](const auto& p) { return p.first == kestrix::text::kToaMax; });
    ASSERT_NE(toa, w.end());
    EXPECT_DOUBLE_EQ(toa->second, 1);
}

TEST_F(PeriodTest, TotalsAreTheSumsOfTheRowsCsv) {
    std::string csv = "time,toa,woa,tra,wra,hours\n";
    for (int i = 0; i < 60; ++i)
        csv += "2026-0" + std::to_string(6 + i / 30) + "-" + std::to_string(10 + i % 20) +
               "T00:00," + std::to_string(44 + i % 16) + "," + std::to_string(40 + i % 25) +
               ",75," + std::to_string(60 + i % 30) + "," + (i % 7 == 0 ? "0.5" : "1") + "\n";
    const fs::path rowsPath = dir_ / "rows.csv";
    PeriodRowsCsv rows(rowsPath.string());
    ASSERT_FALSE(rows.Error());
    std::istringstream in(csv);
    PeriodCsvReader reader(in, runner_->BaseInputs());
    PeriodAnalysis analysis(*runner_, reader);
    analysis.SetRowSink([&rows](const PeriodRow& row, const DesignCase& c, const RunOutcome& o) {
        rows.Write(row, c, o);
    });
    analysis.Run();
    ASSERT_FALSE(analysis.Error());
    ASSERT_EQ(rows.Commit(), std::nullopt);
    const PeriodSummary& s = analysis.Summary();

    // Sum the written rows in file order, as the analysis did.
    std::ifstream file(rowsPath);
    std::string line;
    std::getline(file, line);
    const std::vector<std::string>& columns = PeriodRowsCsvColumns();
    ASSERT_EQ(line, [&] {
        std::string h;
        for (const auto& c : columns)
            h += (h.empty() ? "" : ",") + c;
        return h + "\r";
    }());
    std::map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < columns.size(); ++i)
        at[columns[i]] = i;
    double hours = 0, moisture = 0, heatS = 0, heatL = 0, heatT = 0, cond = 0;
    double dbMin = 1e300, dbMax = -1e300, dbSum = 0;
    std::size_t n = 0;
    while (std::getline(file, line)) {
        std::vector<double> v;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, ','))
            v.push_back(
                cell.empty() || at["time"] == v.size() ? 0 : std::strtod(cell.c_str(), nullptr));
        const double h = v[at["hours"]];
        hours += h;
        moisture += v[at["MoistRate"]] * h;
        heatS += v[at["HeatS"]] * h;
        heatL += v[at["HeatL"]] * h;
        heatT += v[at["HeatT"]] * h;
        cond += (v[at["CondS"]] + v[at["CondE"]]) * h;
        dbMin = std::min(dbMin, v[at["Tsa"]]);
        dbMax = std::max(dbMax, v[at["Tsa"]]);
        dbSum += v[at["Tsa"]] * h;
        ++n;
    }
    EXPECT_EQ(n, s.rows);
    EXPECT_EQ(hours, s.hours);
    EXPECT_EQ(moisture, s.moistureLb);
    EXPECT_EQ(heatS, s.heatSensibleBtu);
    EXPECT_EQ(heatL, s.heatLatentBtu);
    EXPECT_EQ(heatT, s.heatTotalBtu);
    EXPECT_EQ(cond, s.condensateLb);
    EXPECT_EQ(dbMin, s.supplyDb.min);
    EXPECT_EQ(dbMax, s.supplyDb.max);
    EXPECT_DOUBLE_EQ(dbSum / hours, s.supplyDb.Mean());
    // Two months of dated rows: a bar per month, summing to the totals.
    ASSERT_EQ(s.grouping, PeriodSummary::Grouping::Month);
    ASSERT_EQ(s.groups.size(), 2u);
    EXPECT_EQ(s.groups[0].label, "2026-06");
    EXPECT_DOUBLE_EQ(s.groups[0].moistureLb + s.groups[1].moistureLb, s.moistureLb);
    double duration = 0;
    for (double h : s.durationHours)
        duration += h;
    EXPECT_DOUBLE_EQ(duration, s.hours);
}

TEST_F(PeriodTest, MissingColumnsTakeTheDesignCaseAndFormatsFollowRfc4180) {
    // A byte-order mark, CRLF ends, quoted values with commas, quotes and a
    // line break, a blank line: the rows' line numbers count physical lines.
    const std::string csv = "\xEF\xBB\xBFtime,toa,woa,tra,wra\r\n"
                            "\"Mon, 6 July \"\"a\"\"\",52,55,76,70\r\n"
                            "\r\n"
                            "\"two\nlines\",\"53.5\",56,76,70\r\n"
                            "bin,54,bad,76,70\r\n";
    const Result r = Analyse(csv);
    ASSERT_FALSE(r.error) << *r.error;
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].line, 2u);
    EXPECT_EQ(r.rows[0].time, "Mon, 6 July \"a\"");
    EXPECT_EQ(r.rows[1].line, 4u);
    EXPECT_EQ(r.rows[1].time, "two\nlines");
    EXPECT_EQ(r.rows[1].values[0], 53.5);
    const InputValues base = runner_->BaseInputs();
    EXPECT_EQ(r.rows[0].values[4], base[4]); // vsa
    EXPECT_EQ(r.cases[0].Vsa, session_.Form().Case().Vsa);
    EXPECT_EQ(r.cases[0].Elev, session_.Form().Case().Elev);
    ASSERT_EQ(r.summary.skipped.size(), 1u);
    EXPECT_EQ(r.summary.skipped[0].line, 6u);
    EXPECT_EQ(r.summary.skipped[0].reason, "woa: \"bad\" is not a number");
    // Undated rows: a bar per row, labelled by its time.
    ASSERT_EQ(r.summary.grouping, PeriodSummary::Grouping::Row);
    ASSERT_EQ(r.summary.groups.size(), 2u);
    EXPECT_EQ(r.summary.groups[1].label, "two\nlines");
}

TEST_F(PeriodTest, BadRowsAreSkippedWithTheirLineAndReason) {
    const struct {
        const char* row;
        const char* reason;
    } kBad[] = {
        {"50,51.8,75", "3 values where the header names 5 columns"},
        {",51.8,75,65,1", "toa: no value"},
        {"abc,51.8,75,65,1", "toa: \"abc\" is not a number"},
        {"NaN,51.8,75,65,1", "toa: \"NaN\" is not a finite number"},
        {"1e999,51.8,75,65,1", "toa: \"1e999\" is not a finite number"},
        {"50,51.8,75,65,-2", "hours: must not be negative"},
        {"50,-3,75,65,1", "Off-coil air moisture must not be negative."},
        {"-500,51.8,75,65,1",
         "Off-coil air temperature must be a temperature above absolute zero."},
        {"50,51.8,75,65,1,", "6 values where the header names 5 columns"},
        {"50,51.8,\"75\"x,65,1", "tra: \"75x\" is not a number"},
        {"50,51.8,75,65,0x10", "hours: \"0x10\" is not a number"},
    };
    std::string csv = "toa,woa,tra,wra,hours\n50,51.8,75,65,2\n";
    for (const auto& b : kBad)
        csv += std::string(b.row) + "\n";
    csv += "50,51.8,75,65,3\n";
    const Result r = Analyse(csv);
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.summary.rows, 2u);
    EXPECT_EQ(r.summary.hours, 5);
    EXPECT_EQ(r.summary.skippedRows, std::size(kBad));
    ASSERT_EQ(r.summary.skipped.size(), PeriodSummary::kSkippedListed);
    for (std::size_t i = 0; i < r.summary.skipped.size(); ++i) {
        EXPECT_EQ(r.summary.skipped[i].line, i + 3);
        EXPECT_EQ(r.summary.skipped[i].reason, kBad[i].reason) << kBad[i].row;
    }
}

// What each bad file says, and that nothing is written for it.
TEST_F(PeriodTest, BadFilesAreRefusedWithTheLineAndNothingIsWritten) {
    const struct {
        const char* name;
        std::string content;
        const char* message; // the start of the message
    } kFiles[] = {
        {"empty", "", "Line 1: the file is empty"},
        {"blank_lines_only", "\n\n\n", "Line 3: the file has no header row"},
        {"no_header", "50,51.8,75,65\n51,52,75,65\n", "Line 1: no header row"},
        {"unknown_column", "toa,woa,temp\n50,51.8,75\n", "Line 1: unknown column \"temp\""},
        {"empty_column_name", "toa,,woa\n", "Line 1: column 2 of the header has no name"},
        {"twice", "toa,TOA\n50,50\n", "Line 1: the column \"toa\" appears twice"},
        {"header_only", "toa,woa\n", "Line 1: no rows follow the header"},
        {"no_readable_row", "toa,woa\nx,1\nnan,2\n", "The file has no readable row"},
        {"none_computed", "toa,elev\n50,99999\n", text::kNoComputedRow},
        {"binary", std::string("toa,woa\n50,5\x00\x01\x02", 13), "Line 2: a NUL byte"},
        {"huge_line", "toa\n" + std::string(200000, '5'), "Line 2: a row longer than 64 KiB"},
        {"not_utf8", "time,toa\n\xff\xfe,50\n", "Line 2: not UTF-8 text"},
        {"open_quote", "time,toa\n\"never closed,50\n", "Line 2: a quoted value is not closed"},
    };
    for (const auto& f : kFiles) {
        const fs::path csv = dir_ / (std::string(f.name) + ".csv");
        std::ofstream(csv, std::ios::binary) << f.content;
        const fs::path rowsOut = dir_ / (std::string(f.name) + "-rows.csv");
        const fs::path bookOut = dir_ / (std::string(f.name) + ".xlsx");
        std::optional<std::string> error;
        {
            const auto reader = PeriodCsvReader::Open(csv.string(), runner_->BaseInputs());
            error = reader->Error();
            if (!error) {
                PeriodRowsCsv rows(rowsOut.string());
                PeriodWorkbook book(bookOut.string(), false, false);
                PeriodAnalysis analysis(*runner_, *reader);
                analysis.SetRowSink(
                    [&](const PeriodRow& row, const DesignCase& c, const RunOutcome& o) {
                        rows.Write(row, c, o);
                        book.Write(row, c, o);
                    });
                analysis.Run();
                error = analysis.Error();
                // As the command does: outputs are committed only without an error.
            }
        }
        ASSERT_TRUE(error) << f.name;
        EXPECT_EQ(error->rfind(f.message, 0), 0u) << f.name << ": " << *error;
        EXPECT_FALSE(fs::exists(rowsOut)) << f.name;
        EXPECT_FALSE(fs::exists(bookOut)) << f.name;
    }
    std::size_t left = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        left += e.path().extension() != ".csv";
    EXPECT_EQ(left, 0u) << "temporary files left behind";

    // Not a regular file, no file at all.
    EXPECT_NE(PeriodCsvReader::Open(dir_.string(), {})->Error()->find("not a regular file"),
              std::string::npos);
    EXPECT_NE(
        PeriodCsvReader::Open((dir_ / "none.csv").string(), {})->Error()->find("no such file"),
        std::string::npos);
}

TEST_F(PeriodTest, WorkbookHoldsTheSummaryAndTheHoursAsNumbers) {
    const fs::path bookPath = dir_ / "period.xlsx";
    PeriodWorkbook book(bookPath.string(), false, false);
    std::istringstream in("time,toa,woa,tra,wra\nA,52,55,76,70\nB,54,57,77,72\n");
    PeriodCsvReader reader(in, runner_->BaseInputs());
    PeriodAnalysis analysis(*runner_, reader);
    analysis.SetRowSink([&book](const PeriodRow& row, const DesignCase& c, const RunOutcome& o) {
        book.Write(row, c, o);
    });
    analysis.Run();
    ASSERT_FALSE(analysis.Error());
    ASSERT_EQ(book.Finish(analysis.Summary(), {}), std::nullopt);

    const auto summary = testing::ReadZipEntry(bookPath.string(), "xl/worksheets/sheet1.xml");
    const auto hours = testing::ReadZipEntry(bookPath.string(), "xl/worksheets/sheet2.xml");
    ASSERT_TRUE(summary);
    ASSERT_TRUE(hours);
    EXPECT_NE(summary->find(text::kMoistureRemoved), std::string::npos);
    EXPECT_NE(summary->find("<v>2</v>"), std::string::npos) << "hours analysed as a number";
    EXPECT_NE(hours->find("Tsa (°F)"), std::string::npos);
    EXPECT_NE(hours->find("HeatT (BTU/h)"), std::string::npos);
    // Row 2 holds line 2's results as numbers.
    EXPECT_NE(hours->find("<c r=\"A2\" s=\""), std::string::npos);
    EXPECT_NE(hours->find("<c r=\"D2\" s=\""), std::string::npos);
}

// Under the standard atmosphere every row runs at its pressure, and the
// summary (window, PDF, workbook, text) and the JSON say so; they keep saying
// it for these results when the model changes afterwards. The fit says nothing.
TEST_F(PeriodTest, TheStandardAtmosphereIsUsedAndStated) {
    const std::string csv = "toa,woa,tra,wra,elev\n50,51.8,75,65,8000\n52,55,76,70,0\n";
    // The tables (window, PDF, workbook, text) name the model; the JSON gives
    // its formula.
    const std::string name = "ASHRAE standard atmosphere";
    const std::string statement = kestrix::text::kPressureStandardChoice;
    const auto stated = [&name, &statement](const PeriodSummary& s) {
        int lines = 0;
        for (const SummaryLine& l : SummaryLines(s, {}))
            lines += l.label == "Pressure at elevation" && l.value == name;
        const bool json =
            PeriodSummaryJsonMembers(s, "").find("\"pressure_at_elevation\": \"" + statement +
                                                 "\"") != std::string::npos;
        const bool text =
            PeriodSummaryText(s, {}).find("Pressure at elevation:") != std::string::npos;
        EXPECT_EQ(json, lines == 1);
        EXPECT_EQ(text, lines == 1);
        return lines;
    };
    const Result fit = Analyse(csv);
    SetPressureModel(PressureModel::StandardAtmosphere);
    const Result standard = Analyse(csv);
    SetPressureModel(PressureModel::Fit);
    ASSERT_EQ(fit.cases.size(), 2u);
    ASSERT_EQ(standard.cases.size(), 2u);
    EXPECT_NEAR(fit.cases[0].Patm, 10.46629, 5e-6);
    EXPECT_NEAR(standard.cases[0].Patm, 10.91600, 5e-6);
    EXPECT_NE(standard.cases[0].Tsa, fit.cases[0].Tsa);
    EXPECT_EQ(standard.cases[1].Patm, 14.696);
    EXPECT_EQ(stated(fit.summary), 0);
    EXPECT_EQ(stated(standard.summary), 1) << "the runs' model, not the one now in force";
}

TEST_F(PeriodTest, SummaryTextsFollowTheUnitsInForce) {
    std::istringstream in("toa,woa,tra,wra,hours\n50,51.8,75,65,1000\n");
    PeriodCsvReader reader(in, runner_->BaseInputs());
    PeriodAnalysis analysis(*runner_, reader);
    analysis.Run();
    PeriodSummary s = analysis.Summary();
    const auto find = [](const std::vector<SummaryLine>& lines, const char* label) {
        for (const SummaryLine& l : lines)
            if (l.label == label)
                return l;
        return SummaryLine{};
    };
    const SummaryLine hours = find(SummaryLines(s, {}), text::kHoursAnalysed);
    EXPECT_EQ(hours.value, "1,000");
    // Sums picked by hand, so the expectations are worked out without the
    // code: 1,234.56 lb is 560.0 kg (x 0.4536), 1,000,000 Btu is 1,000.0 kBtu
    // or 293.0 kWh (x 0.293 / 1000).
    s.moistureLb = 1234.56;
    s.heatTotalBtu = 1000000;
    const SummaryLine ip = find(SummaryLines(s, {}), text::kMoistureRemoved);
    EXPECT_EQ(ip.unit, "lb");
    EXPECT_EQ(ip.value, "1,234.6");
    const SummaryLine heatIp = find(SummaryLines(s, {}), text::kHeatTotal);
    EXPECT_EQ(heatIp.unit, "kBtu");
    EXPECT_EQ(heatIp.value, "1,000.0");
    s.si = true;
    const SummaryLine si = find(SummaryLines(s, {",", "."}), text::kMoistureRemoved);
    EXPECT_EQ(si.unit, "kg");
    EXPECT_EQ(si.value, "560,0");
    const SummaryLine heat = find(SummaryLines(s, {",", "."}), text::kHeatTotal);
    EXPECT_EQ(heat.unit, "kWh");
    EXPECT_EQ(heat.value, "293,0");
    EXPECT_NEAR(heat.number, 293.0, 1e-9);
}

} // namespace
} // namespace kestrix::analysis
