// Period analysis end to end: rows agree with kestrix-cli calc --model, the
// totals are the sums of the rows, bad rows are counted with their line and
// reason, and bad files are refused with nothing written.
#include "Period.h"
#include "PeriodCsv.h"
#include "PeriodOutput.h"
#include "PeriodTexts.h"

#include "CalcOptions.h"
#include "Texts.h"
#include "Units.h"
#include "ZipEntry.h"
#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace kestrix::analysis {
namespace {

namespace fs = std::filesystem;
using cli::CalcOptions;
using cli::CalcSession;

// Options for a session over the shipped catalogue, with everything else at its defaults.
CalcOptions StartOptions() {
    CalcOptions o;
    o.catalogue = KESTRIX_SHIPPED_CATALOGUE;
    return o;
}

// The window's case after start-up, and a runner over it.
class PeriodTest : public ::testing::Test {
protected:
    // Each test starts from the window's case after start-up; a failed run stops the test before
    // anything else runs.
    void SetUp() override {
        ASSERT_EQ(session_.Run(), 0);
        runner_ = std::make_unique<CaseRunner>(session_.Case(), session_.Component());
        // One directory per test, named after it and emptied first, so files left by an earlier
        // run cannot pass for this run's output.
        dir_ = fs::temp_directory_path() /
               ("kestrix-period-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // What one analysis gives: its summary and error and, for every row run, the row, its computed
    // case and its outcome, in the same order.
    struct Result {
        PeriodSummary summary;
        std::optional<std::string> error;
        std::vector<PeriodRow> rows;
        std::vector<DesignCase> cases;
        std::vector<RunOutcome> outcomes;
    };
    // The rows run over the start-up case, with the pressure model given.
    Result Analyse(const std::string& csv, PressureModel pressure = PressureModel::Fit) {
        // A copy, so the fixture's session case keeps its own pressure model; each call gets its
        // own runner over the copy.
        DesignCase base = session_.Case();
        base.pressure = pressure;
        CaseRunner runner(base, session_.Component());
        std::istringstream in(csv);
        PeriodCsvReader reader(in, runner.BaseInputs());
        PeriodAnalysis analysis(runner, reader);
        Result r;
        // The sink is called once for each row that runs. Skipped rows never reach it, so the
        // three vectors stay the same length.
        analysis.SetRowSink([&r](const PeriodRow& row, const DesignCase& c, const RunOutcome& o) {
            r.rows.push_back(row);
            r.cases.push_back(c);
            r.outcomes.push_back(o);
        });
        // Small steps, as the window takes them.
        while (analysis.Step(3)) {
        }
        // Read after the loop ends, when Step reports that nothing is left.
        r.summary = analysis.Summary();
        r.error = analysis.Error();
        return r;
    }

    // Declared before session_ because members are built in order of declaration, and the session
    // is made from these options.
    CalcOptions options_ = StartOptions();
    CalcSession session_{options_, "calc"};
    std::unique_ptr<CaseRunner> runner_;
    fs::path dir_;
};

// Rows in one file, each to agree with its own kestrix-cli calc --model run.
TEST_F(PeriodTest, EveryRowAgreesWithCalcWithTheModelPicked) {
    // Every row is re-run through calc with the runner's model forced, so the period analysis must
    // keep that model for every row.
    const std::string model = runner_->Model();
    // The header mixes case, as in TOA, Tra and Hours, which must match the same columns, and each
    // row is named in its time column. The hours sum to 10, and the condensing row carries 3 of
    // them.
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
        // The row's seven values, in the order of the first seven input fields, typed as text the
        // way the window would take them.
        for (std::size_t k = 0; k < 7; ++k)
            o.typed.emplace_back(kInputFields[k].control,
                                 common::PlainNumberText(r.rows[i].values[k]));
        // The same model for every row, set as the command's model option would set it.
        o.model = model;
        o.haveModel = true;
        CalcSession calc(o, "calc");
        // The row's time names the failing row in the message.
        ASSERT_EQ(calc.Run(), 0) << r.rows[i].time;
        const DesignCase& want = calc.Case();
        const DesignCase& got = r.cases[i];
        EXPECT_EQ(got.ModelName, want.ModelName) << r.rows[i].time;
        // Eleven fields are compared exactly, inputs included, so a corrected input must be
        // corrected the same way in both runs.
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
    // The condensing row must produce condensate on the exhaust side.
    EXPECT_GT(r.cases[5].CondE, 0);
    EXPECT_DOUBLE_EQ(r.summary.hours, 10);
    // 3 condensate hours is exactly the condensing row's 3 hours, so the elevated row with the
    // same temperatures adds none.
    EXPECT_DOUBLE_EQ(r.summary.condensateHours, 3);
    const auto& w = r.summary.warnings;
    // The toa-above-limit warning is looked up by its code.
    const auto toa = std::find_if(w.begin(), w.end(),
                                  [](const auto& p) { return p.first.code == core::Code::ToaMax; });
    ASSERT_NE(toa, w.end());
    // 1, matching the single one-hour row whose toa exceeds the limit.
    EXPECT_DOUBLE_EQ(toa->second, 1);
}

// Sixty dated rows: the first thirty fall in one month and the rest in the next. Every seventh row
// (i = 0, 7, …, 56, nine in all) stands for half an hour, so the rows cover 51 + 4.5 = 55.5 hours.
TEST_F(PeriodTest, TotalsAreTheSumsOfTheRowsCsv) {
    std::string csv = "time,toa,woa,tra,wra,hours\n";
    for (int i = 0; i < 60; ++i)
        csv += "2026-0" + std::to_string(6 + i / 30) + "-" + std::to_string(10 + i % 20) +
               "T00:00," + std::to_string(44 + i % 16) + "," + std::to_string(40 + i % 25) +
               ",75," + std::to_string(60 + i % 30) + "," + (i % 7 == 0 ? "0.5" : "1") + "\n";
    const fs::path rowsPath = dir_ / "rows.csv";
    // The rows file is written through the sink and only appears once it is committed.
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
    // A nullopt from Commit means the file was written.
    ASSERT_EQ(rows.Commit(), std::nullopt);
    const PeriodSummary& s = analysis.Summary();

    // Sum the written rows in file order, as the analysis did.
    std::ifstream file(rowsPath);
    std::string line;
    // The first line is the header. The writer ends lines with CR LF, and getline strips only the
    // LF.
    std::getline(file, line);
    // The column names, used below to find each column's index by name.
    const std::vector<std::string>& columns = PeriodRowsCsvColumns();
    // The header line must be exactly the header cells joined by commas, with the CR that getline
    // leaves.
    ASSERT_EQ(line, [&] {
        std::string h;
        for (const auto& c : PeriodRowsCsvHeader())
            h += (h.empty() ? "" : ",") + c;
        return h + "\r";
    }());
    std::map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < columns.size(); ++i)
        at[columns[i]] = i;
    double hours = 0, moisture = 0, heatS = 0, heatL = 0, heatT = 0, cond = 0;
    // The extremes start beyond any real temperature, so the first row sets both.
    double dbMin = 1e300, dbMax = -1e300, dbSum = 0;
    std::size_t n = 0;
    while (std::getline(file, line)) {
        std::vector<double> v;
        std::stringstream ss(line);
        std::string cell;
        // v.size() is the index of the cell being read. Empty cells and the time column read as 0,
        // and strtod also gives 0 for any other text, so only numeric columns are used below.
        while (std::getline(ss, cell, ','))
            v.push_back(
                cell.empty() || at["time"] == v.size() ? 0 : std::strtod(cell.c_str(), nullptr));
        // Each rate is weighted by its row's hours. The sums are compared exactly below, so they
        // must be added in file order from the numbers as written.
        const double h = v[at["hours"]];
        hours += h;
        moisture += v[at["MoistRate"]] * h;
        heatS += v[at["HeatS"]] * h;
        heatL += v[at["HeatL"]] * h;
        heatT += v[at["HeatT"]] * h;
        // Condensate counts both the supply and the exhaust side.
        cond += (v[at["CondS"]] + v[at["CondE"]]) * h;
        // Minimum and maximum are unweighted; only the mean is weighted by hours.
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
    // The mean is weighted by hours: the weighted sum divided by the 55.5 hours.
    EXPECT_DOUBLE_EQ(dbSum / hours, s.supplyDb.Mean());
    // Two months of dated rows: a bar per month, summing to the totals.
    ASSERT_EQ(s.grouping, PeriodSummary::Grouping::Month);
    // Two groups, one per month.
    ASSERT_EQ(s.groups.size(), 2u);
    EXPECT_EQ(s.groups[0].label, "2026-06");
    // The two month groups split the moisture total between them.
    EXPECT_DOUBLE_EQ(s.groups[0].moistureLb + s.groups[1].moistureLb, s.moistureLb);
    // The hours in the duration table must add up to all the hours analysed.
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
    // The quotes are removed, and each doubled quote inside becomes one.
    EXPECT_EQ(r.rows[0].time, "Mon, 6 July \"a\"");
    EXPECT_EQ(r.rows[1].line, 4u);
    EXPECT_EQ(r.rows[1].time, "two\nlines");
    // A quoted number is still read as a number.
    EXPECT_EQ(r.rows[1].values[0], 53.5);
    const InputValues base = runner_->BaseInputs();
    // Columns the file lacks take the design case's value; index 4 of the inputs is vsa.
    EXPECT_EQ(r.rows[0].values[4], base[4]); // vsa
    EXPECT_EQ(r.cases[0].Vsa, session_.Case().Vsa);
    EXPECT_EQ(r.cases[0].Elev, session_.Case().Elev);
    ASSERT_EQ(r.summary.skipped.size(), 1u);
    EXPECT_EQ(r.summary.skipped[0].line, 6u);
    EXPECT_EQ(r.summary.skipped[0].reason, "woa: \"bad\" is not a number");
    // Undated rows: a bar per row, labelled by its time.
    ASSERT_EQ(r.summary.grouping, PeriodSummary::Grouping::Row);
    ASSERT_EQ(r.summary.groups.size(), 2u);
    // The label keeps the line break of the quoted time.
    EXPECT_EQ(r.summary.groups[1].label, "two\nlines");
}

TEST_F(PeriodTest, BadRowsAreSkippedWithTheirLineAndReason) {
    // Each bad row with the reason it gets. Parse errors name the column, while out-of-range
    // inputs get the input check's own sentence. "0x10" is refused although strtod alone would
    // read it as hexadecimal.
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
    // Every bad row is counted, including any beyond those listed.
    EXPECT_EQ(r.summary.skippedRows, std::size(kBad));
    // The list holds kSkippedListed entries, and the loop checks each of them in file order.
    ASSERT_EQ(r.summary.skipped.size(), PeriodSummary::kSkippedListed);
    for (std::size_t i = 0; i < r.summary.skipped.size(); ++i) {
        EXPECT_EQ(r.summary.skipped[i].line, i + 3);
        EXPECT_EQ(r.summary.skipped[i].reason, kBad[i].reason) << kBad[i].row;
    }
}

// What each bad file says, and that nothing is written for it.
TEST_F(PeriodTest, BadFilesAreRefusedWithTheLineAndNothingIsWritten) {
    // Each file, its name, and the start of the error it must get.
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
        {"twice_with_a_unit", "toa,toa [°C]\n50,10\n", "Line 1: the column \"toa\" appears twice"},
        {"unknown_unit", "time,toa [K]\nA,283\n",
         "Line 1: the column \"toa [K]\" names an unknown unit \"K\" (toa takes °F, F, °C or C)."},
        {"unit_of_another_input", "woa [°F]\n50\n",
         "Line 1: the column \"woa [°F]\" names an unknown unit \"°F\" (woa takes gr/lb or g/kg)."},
        {"bare_cfm", "vsa [cfm]\n600\n", "Line 1: the column \"vsa [cfm]\" names an unknown unit"},
        {"unit_on_time", "time [s],toa\n1,50\n",
         "Line 1: the column \"time [s]\" names an unknown unit \"s\" (time takes no unit)."},
        {"result_without_rows_file", "toa,supply\n50,60\n", "Line 1: unknown column \"supply\""},
        {"header_only", "toa,woa\n", "Line 1: no rows follow the header"},
        {"no_readable_row", "toa,woa\nx,1\nnan,2\n", "The file has no readable row"},
        {"none_computed", "toa,elev\n50,99999\n", text::kNoComputedRow},
        {"binary", std::string("toa,woa\n50,5\x00\x01\x02", 13), "Line 2: a NUL byte"},
        {"huge_line", "toa\n" + std::string(200000, '5'), "Line 2: a row longer than 64 KiB"},
        {"open_quote", "time,toa\n\"never closed,50\n", "Line 2: a quoted value is not closed"},
    };
    // The binary file is built with an explicit length of 13: the header line's 8 bytes, the 4 of
    // "50,5" and the NUL, which a plain literal would end the string at. The huge line is 200,000
    // bytes, past the 64 KiB limit.
    for (const auto& f : kFiles) {
        const fs::path csv = dir_ / (std::string(f.name) + ".csv");
        // Written in binary, so the bytes, the NUL and the line ends reach the file exactly as
        // given.
        std::ofstream(csv, std::ios::binary) << f.content;
        const fs::path rowsOut = dir_ / (std::string(f.name) + "-rows.csv");
        const fs::path bookOut = dir_ / (std::string(f.name) + ".xlsx");
        std::optional<std::string> error;
        {
            // An error found on opening the file or reading its header comes from the reader;
            // otherwise the rows are run and the error comes from the analysis.
            const auto reader = PeriodCsvReader::Open(csv.string(), runner_->BaseInputs());
            error = reader->Error();
            if (!error) {
                // Both writers get every row, but neither is committed, so neither file may
                // appear.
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
        // An rfind at position 0 tests that the error starts with the expected text.
        EXPECT_EQ(error->rfind(f.message, 0), 0u) << f.name << ": " << *error;
        // The writers were destroyed at the end of the block without Commit or Finish, so neither
        // output may exist.
        EXPECT_FALSE(fs::exists(rowsOut)) << f.name;
        EXPECT_FALSE(fs::exists(bookOut)) << f.name;
    }
    // Only the input files, all ending in .csv, may remain; any other file was left behind by a
    // writer.
    std::size_t left = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        left += e.path().extension() != ".csv";
    EXPECT_EQ(left, 0u) << "temporary files left behind";

    // Not a regular file, no file at all.
    EXPECT_NE(PeriodCsvReader::Open(dir_.string(), {})->Error()->find("not a regular file"),
              std::string::npos);
    // A path with no file gives "no such file".
    EXPECT_NE(
        PeriodCsvReader::Open((dir_ / "none.csv").string(), {})->Error()->find("no such file"),
        std::string::npos);
}

// Every number is read as the nearest double, as strtod reads it, whatever
// its form, and rows that cross the reader's blocks of input (quoted values
// and line ends included) read whole.
TEST_F(PeriodTest, NumbersReadAsTheNearestDoubleAcrossTheInputsBlocks) {
    // Forms that test the parse: signs, leading zeros, negative zero, a missing integer or
    // fraction part, exponents, and more significant digits than a double holds.
    const char* const kForms[] = {"52.3",
                                  "-4",
                                  "0.25",
                                  "007.50",
                                  "-0",
                                  "123456789012345",
                                  "1234567890123456",
                                  "0.1234567890123456789",
                                  "1e2",
                                  "+5",
                                  "5.",
                                  ".5",
                                  "-.5",
                                  "2.5E-3",
                                  "9007199254740993"};
    // A fixed seed, so every run reads the same 20,000 numbers.
    std::mt19937 random(36);
    // Numbers have 1 to 17 digits, and a point goes before the digit at index at, so any at from
    // digits up to 18 gives a whole number.
    std::uniform_int_distribution<int> digit(0, 9), length(1, 17), point(0, 18);
    std::vector<std::string> numbers(std::begin(kForms), std::end(kForms));
    while (numbers.size() < 20000) {
        // About one number in four is negative.
        std::string n = random() % 4 == 0 ? "-" : "";
        const int digits = length(random), at = point(random);
        for (int i = 0; i < digits; ++i)
            n += (i == at ? "." : "") + std::to_string(digit(random));
        numbers.push_back(n);
    }
    std::string csv = "time,toa,woa\n";
    // Two numbers per row, so 10,000 rows. Every third row (i a multiple of 6) has a quoted time
    // holding a line break, and every fifth (i a multiple of 10) ends in CR LF.
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
        csv += (i % 6 == 0 ? "\"row\n" + std::to_string(i) + "\"" : std::to_string(i)) + "," +
               numbers[i] + "," + numbers[i + 1] + (i % 10 == 0 ? "\r\n" : "\n");
    // More than 4 × 65,536 bytes, so the rows cross several of the reader's blocks.
    ASSERT_GT(csv.size(), 4u * 65536) << "the rows cross several blocks";
    std::istringstream in(csv);
    PeriodCsvReader reader(in, runner_->BaseInputs());
    ASSERT_FALSE(reader.Error()) << *reader.Error();
    PeriodRow row;
    std::string reason;
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        ASSERT_EQ(reader.Next(row, reason), PeriodRows::Result::Row) << i << ": " << reason;
        EXPECT_EQ(row.time, i % 6 == 0 ? "row\n" + std::to_string(i) : std::to_string(i));
        for (std::size_t k = 0; k < 2; ++k) {
            // strtod's result is the reference for each number.
            const double expected = std::strtod(numbers[i + k].c_str(), nullptr);
            // Compared as bits, so -0 and 0 differ, and a result one step away from the nearest
            // double fails.
            EXPECT_EQ(std::memcmp(&row.values[k], &expected, sizeof expected), 0)
                << numbers[i + k] << " read as " << row.values[k];
        }
    }
    EXPECT_EQ(reader.Next(row, reason), PeriodRows::Result::End);
    EXPECT_FALSE(reader.Error());
    // The reader consumed every byte, the last line end included.
    EXPECT_EQ(reader.BytesRead(), csv.size());

    // A row of exactly 64 KiB, its line end included, is still read.
    const std::string longest = "time,toa\n" + std::string(65536 - 4, 'x') + ",50\n";
    std::istringstream longIn(longest);
    PeriodCsvReader longReader(longIn, runner_->BaseInputs());
    EXPECT_EQ(longReader.Next(row, reason), PeriodRows::Result::Row);
    EXPECT_FALSE(longReader.Error());
}

// A second runner over the same case with the other unit system in force.
std::unique_ptr<CaseRunner> SiRunner(CalcSession& session) {
    if (session.Run() != 0)
        return nullptr;
    return std::make_unique<CaseRunner>(session.Case(), session.Component());
}

// The summary, the error, and the case computed for each row.
struct Analysed {
    PeriodSummary summary;
    std::optional<std::string> error;
    std::vector<DesignCase> cases;
};
// Runs the whole file in one call; when a rows writer is given, every computed row is also written
// to it.
Analysed AnalyseWith(CaseRunner& runner, const std::string& csv, PeriodRowsCsv* rows = nullptr) {
    std::istringstream in(csv);
    PeriodCsvReader reader(in, runner.BaseInputs());
    PeriodAnalysis analysis(runner, reader);
    Analysed a;
    analysis.SetRowSink([&](const PeriodRow& row, const DesignCase& c, const RunOutcome& o) {
        a.cases.push_back(c);
        if (rows)
            rows->Write(row, c, o);
    });
    analysis.Run();
    a.summary = analysis.Summary();
    a.error = analysis.Error();
    return a;
}

// The same two rows (62 °F and 65 gr/lb are 16.67 °C and 9.29 g/kg; 1,699
// m³/h is 1,000 scfm; 500 m is 1,640.4 ft) in whichever units the header
// names: each run sees the same inch-pound inputs, whatever the units in force.
TEST_F(PeriodTest, DeclaredUnitsWinOverTheUnitsInForce) {
    // The reference rows in plain inch-pound numbers; 1,640.4199475065616 ft is 500 m.
    const std::string plainIp = "toa,woa,tra,wra,vsa,vra,elev\n"
                                "52,55,76,70,1000,1000,1640.4199475065616\n"
                                "62,65,80,75,900,1100,0\n";
    CalcOptions siOptions = StartOptions();
    siOptions.si = true;
    CalcSession siSession(siOptions, "calc");
    const std::unique_ptr<CaseRunner> si = SiRunner(siSession);
    ASSERT_NE(si, nullptr);
    const Analysed reference = AnalyseWith(*runner_, plainIp);
    ASSERT_FALSE(reference.error) << *reference.error;
    ASSERT_EQ(reference.cases.size(), 2u);

    // Built with the converter itself, so the m³/h texts read back as 1,000, 900 and 1,100 scfm.
    const std::string m3h1000 = common::PlainNumberText(ScfmToM3h(1000));
    const std::string m3h900 = common::PlainNumberText(ScfmToM3h(900));
    const std::string m3h1100 = common::PlainNumberText(ScfmToM3h(1100));
    // Unit names match regardless of case (GR/LB, SCFM), with or without the degree sign (F, C),
    // as m³/h, m3/h or scmh, and with spaces inside the brackets. In g/kg, 55 gr/lb is 55/7 =
    // 7.857142857142857, and 70 gr/lb is 10.
    const struct {
        const char* name;
        bool si; // the units in force
        std::string csv;
        bool cp1252 = false; // saved in Windows-1252: a note says it was read so
    } kFiles[] = {
        {"°F declared in an inch-pound run", false,
         "toa [°F],woa [gr/lb],tra [F],wra [GR/LB],vsa [scfm],vra [SCFM],elev [ft]\n"
         "52,55,76,70,1000,1000,1640.4199475065616\n62,65,80,75,900,1100,0\n"},
        {"°C declared in an inch-pound run", false,
         "toa [°C],woa [g/kg],tra [C],wra [g/kg],vsa [m³/h],vra [m3/h],elev [m]\n"
         "11.11111111111111,7.857142857142857,24.444444444444443,10," +
             m3h1000 + "," + m3h1000 +
             ",500\n16.666666666666668,9.285714285714286,26.666666666666668," +
             "10.714285714285714," + m3h900 + "," + m3h1100 + ",0\n"},
        {"°F declared in an SI run", true,
         "toa [°F],woa [gr/lb],tra [°F],wra [gr/lb],vsa [scfm],vra [scfm],elev [ft]\n"
         "52,55,76,70,1000,1000,1640.4199475065616\n62,65,80,75,900,1100,0\n"},
        {"mixed, spaces inside the brackets", true,
         "toa[ °F ],woa [g/kg],tra,wra [gr/lb],vsa [scmh],vra [scfm],elev [ft]\n"
         "52,7.857142857142857,24.444444444444443,70," +
             m3h1000 + ",1000,1640.4199475065616\n62,9.285714285714286,26.666666666666668,75," +
             m3h900 + ",1100,0\n"},
        {"°F in a file saved as Windows-1252", true,
         "toa [\xb0"
         "F],woa [gr/lb],tra [\xb0"
         "F],wra [gr/lb],vsa [scfm],vra [scfm],elev [ft]\n"
         "52,55,76,70,1000,1000,1640.4199475065616\n62,65,80,75,900,1100,0\n",
         true},
    };
    for (const auto& f : kFiles) {
        // Runs with the SI runner when the file's entry says SI is in force.
        const Analysed got = AnalyseWith(f.si ? *si : *runner_, f.csv);
        ASSERT_FALSE(got.error) << f.name << ": " << *got.error;
        ASSERT_EQ(got.cases.size(), 2u) << f.name;
        for (std::size_t i = 0; i < 2; ++i)
            for (const InputField& field : kInputFields) {
                const double want = reference.cases[i].*field.value;
                // The tolerance is relative to the value, with 1 added so that values near 0 still
                // get 1e-6.
                EXPECT_NEAR(got.cases[i].*field.value, want, 1e-6 * (1 + std::abs(want)))
                    << f.name << ", row " << i + 1 << ": " << field.name;
            }
        EXPECT_NEAR(got.summary.moistureLb, reference.summary.moistureLb,
                    1e-6 * reference.summary.moistureLb)
            << f.name;
        // Only the file read as Windows-1252 gets a note; any other note fails the check.
        const std::vector<std::string> notes =
            f.cp1252 ? std::vector<std::string>{text::kReadAsCp1252} : std::vector<std::string>{};
        EXPECT_EQ(got.summary.notes, notes) << f.name;
    }
}

// An actual volume declared while standard volumes are in force is taken at
// the ratio the fields use, the design case's stream state, and back.
TEST_F(PeriodTest, ActualVolumesDeclaredTurnIntoStandardAtTheFieldsRatio) {
    // The design case fixes the stream state the ratio is taken at.
    const DesignCase& base = runner_->Base();
    const InputField& vsa = FieldOf(Input::Vsa);
    // Taken at the supply stream's temperature and moisture from the design case.
    const double ratio = ActualVolumeRatio(base, base.*vsa.streamT, base.*vsa.streamW);
    ASSERT_NE(ratio, 1.0); // the stream is not at standard density
    // 1000 × ratio acfm must come back as 1,000 scfm, so a standard volume is the actual volume
    // divided by the ratio. The return volume is 800 acfm, given in m³/h.
    const Analysed got =
        AnalyseWith(*runner_, "vsa [acfm],vra [acmh]\n" + common::PlainNumberText(1000 * ratio) +
                                  "," + common::PlainNumberText(ScfmToM3h(800)) + "\n");
    ASSERT_FALSE(got.error) << *got.error;
    ASSERT_EQ(got.cases.size(), 1u);
    EXPECT_NEAR(got.cases[0].Vsa, 1000, 1e-9);
    const InputField& vra = FieldOf(Input::Vra);
    // 800 acfm divided by the return stream's own ratio.
    EXPECT_NEAR(got.cases[0].Vra,
                800 / ActualVolumeRatio(base, base.*vra.streamT, base.*vra.streamW), 1e-9);
}

// The rows CSV names every input's and result's unit in the units in force,
// so it reads back, in either unit system, to the summary it came from; the
// columns it adds are passed over.
TEST_F(PeriodTest, AnExportedRowsFileReadsBackToTheSameSummary) {
    // A second session and runner, with SI in force.
    CalcOptions siOptions = StartOptions();
    siOptions.si = true;
    CalcSession siSession(siOptions, "calc");
    const std::unique_ptr<CaseRunner> si = SiRunner(siSession);
    ASSERT_NE(si, nullptr);

    struct Export {
        const char* units;
        CaseRunner* runner;
        bool si;
        const char* header;
    };
    // The expected headers: every input and result column names its unit in the unit system in
    // force, while CondS and CondE stay in lb/h in both.
    const Export kExports[] = {
        {"inch-pound", runner_.get(), false,
         "line,time,hours,Toa [°F],Woa [gr/lb],Tra [°F],Wra [gr/lb],Vsa [scfm],Vra [scfm],"
         "Elev [ft],Tsa [°F],Wsa [gr/lb],Tea [°F],Wea [gr/lb],WBoa [°F],WBsa [°F],WBra [°F],"
         "WBea [°F],MoistRate [lb H2O/h],HeatS [BTU/h],HeatL [BTU/h],HeatT [BTU/h],"
         "CondS [lb/h],CondE [lb/h],Frost,VelS [afpm],VelE [afpm],DPs [in.WC],DPr [in.WC],"
         "warnings\r\n"},
        {"SI", si.get(), true,
         "line,time,hours,Toa [°C],Woa [g/kg],Tra [°C],Wra [g/kg],Vsa [scmh],Vra [scmh],"
         "Elev [m],Tsa [°C],Wsa [g/kg],Tea [°C],Wea [g/kg],WBoa [°C],WBsa [°C],WBra [°C],"
         "WBea [°C],MoistRate [kg H2O/h],HeatS [W],HeatL [W],HeatT [W],CondS [lb/h],"
         "CondE [lb/h],Frost,VelS [am/s],VelE [am/s],DPs [Pa],DPr [Pa],warnings\r\n"},
    };
    for (const Export& e : kExports) {
        const fs::path rowsPath = dir_ / (std::string(e.units) + "-rows.csv");
        std::optional<Analysed> first;
        {
            // Scoped, so the writer is gone once it has committed and the file can be read whole
            // below.
            PeriodRowsCsv rows(rowsPath.string(), e.si, false);
            // Three dated rows with 1, 2.5 and 1 hours; vra is left to the design case.
            first = AnalyseWith(*e.runner,
                                "time,hours,toa [°F],woa [gr/lb],tra [°F],wra [gr/lb],"
                                "vsa [scfm],elev [ft]\n"
                                "2026-07-06T00:00,1,52,55,76,70,650,0\n"
                                "2026-07-06T01:00,2.5,54,58,77,72,600,1200\n"
                                "2026-07-07T00:00,1,45,44,60,70,620,0\n",
                                &rows);
            ASSERT_EQ(rows.Commit(), std::nullopt);
        }
        ASSERT_FALSE(first->error) << e.units << ": " << *first->error;
        std::ifstream file(rowsPath, std::ios::binary);
        const std::string exported((std::istreambuf_iterator<char>(file)), {});
        // The header line, CR LF included, must match exactly.
        EXPECT_EQ(exported.substr(0, exported.find('\n') + 1), e.header) << e.units;
        // The first row's supply dry bulb in the file's units.
        if (e.si) {
            const std::string row = exported.substr(exported.find('\n') + 1);
            std::vector<std::string> cells;
            // The CR ends the last cell and is cut off before splitting.
            std::stringstream ss(row.substr(0, row.find('\r')));
            for (std::string cell; std::getline(ss, cell, ',');)
                cells.push_back(cell);
            ASSERT_GT(cells.size(), 10u);
            // Cell 3 is Toa and cell 10 is Tsa: line, time and hours come first, then Toa to Elev
            // fill cells 3 to 9.
            EXPECT_NEAR(std::strtod(cells[3].c_str(), nullptr), FToCelsius(52), 1e-9);
            EXPECT_NEAR(std::strtod(cells[10].c_str(), nullptr), FToCelsius(first->cases[0].Tsa),
                        1e-9);
        }

        // Each exported file is read back by both runners, so the declared units must win over the
        // units in force.
        for (CaseRunner* runner : {runner_.get(), si.get()}) {
            const Analysed back = AnalyseWith(*runner, exported);
            const std::string units =
                std::string(e.units) + " file, " + (runner == si.get() ? "SI" : "inch-pound");
            ASSERT_FALSE(back.error) << units << ": " << *back.error;
            const PeriodSummary& a = first->summary;
            const PeriodSummary& b = back.summary;
            EXPECT_EQ(b.rows, a.rows) << units;
            EXPECT_EQ(b.hours, a.hours) << units;
            // The extra columns (line, the wet bulbs, the results, warnings) are passed over, not
            // counted as bad rows.
            EXPECT_EQ(b.skippedRows, 0u) << units;
            EXPECT_NEAR(b.moistureLb, a.moistureLb, 1e-9 * std::abs(a.moistureLb)) << units;
            EXPECT_NEAR(b.heatTotalBtu, a.heatTotalBtu, 1e-9 * std::abs(a.heatTotalBtu)) << units;
            EXPECT_NEAR(b.supplyW.Mean(), a.supplyW.Mean(), 1e-9) << units;
            EXPECT_EQ(b.groups.size(), a.groups.size()) << units;
            // The header declares every unit, so no units note is raised.
            EXPECT_TRUE(b.notes.empty()) << units;
        }
    }
}

// 8,784 hours is 366 × 24.
TEST_F(PeriodTest, ARowStandsForAtMostALeapYear) {
    const struct {
        const char* hours;
        const char* reason; // empty: the row counts
    } kHours[] = {
        {"0", ""},
        {"8784", ""},
        {"8784.5", "hours: \"8784.5\" is more than the 8,784 hours of a leap year"},
        {"1e300", "hours: \"1e300\" is more than the 8,784 hours of a leap year"},
        {"-1", "hours: must not be negative"},
    };
    std::string csv = "toa,woa,tra,wra,hours\n";
    for (const auto& h : kHours)
        csv += std::string("50,51.8,75,65,") + h.hours + "\n";
    const Analysed r = AnalyseWith(*runner_, csv);
    ASSERT_FALSE(r.error) << *r.error;
    // The 0-hour and 8,784-hour rows count; a row of 0 hours is still a row.
    EXPECT_EQ(r.summary.rows, 2u);
    EXPECT_EQ(r.summary.hours, 8784);
    std::size_t skipped = 0;
    for (std::size_t i = 0; i < std::size(kHours); ++i) {
        // An empty reason marks a row that counts.
        if (!*kHours[i].reason)
            continue;
        ASSERT_LT(skipped, r.summary.skipped.size());
        // Entry i sits on line i + 2.
        EXPECT_EQ(r.summary.skipped[skipped].line, i + 2);
        EXPECT_EQ(r.summary.skipped[skipped++].reason, kHours[i].reason);
    }
    // All three skipped rows are both listed and counted.
    EXPECT_EQ(skipped, r.summary.skippedRows);
}

// A file in the other unit system runs into one input limit on most rows:
// the summary says so unless the header declares its units.
TEST_F(PeriodTest, MostRowsCorrectedByOneLimitGiveANoteOnTheUnits) {
    // Rows in °C and g/kg: read as °F, the off-coil temperature is below
    // its limit. One row in °F.
    const std::string celsius = "13.0,8.8,24.5,10.0\n";
    // The same kind of row in °F and gr/lb; these rows are not corrected.
    const std::string fahrenheit = "55.4,61.7,76.1,70.0\n";
    const auto repeat = [](const std::string& row, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += row;
        return out;
    };
    // A note is given when at least half the rows meet the same limit: 4 of 4 and 2 of 4 do, 1 of
    // 3 does not. Once toa's unit is declared, no note is given.
    const struct {
        const char* name;
        std::string csv;
        bool note;
    } kFiles[] = {
        {"all rows corrected", "toa,woa,tra,wra\n" + repeat(celsius, 4), true},
        {"half the rows corrected",
         "toa,woa,tra,wra\n" + repeat(celsius, 2) + repeat(fahrenheit, 2), true},
        {"less than half", "toa,woa,tra,wra\n" + repeat(celsius, 1) + repeat(fahrenheit, 2), false},
        {"units declared", "toa [°F],woa,tra,wra\n" + repeat(celsius, 4), false},
    };
    for (const auto& f : kFiles) {
        const Analysed r = AnalyseWith(*runner_, f.csv);
        ASSERT_FALSE(r.error) << f.name << ": " << *r.error;
        ASSERT_EQ(r.summary.notes.size(), f.note ? 1u : 0u) << f.name;
        if (!f.note)
            continue;
        // The note quotes the limit's message, and names the units the rows were read in and the
        // ones they may really be in.
        const std::string& note = r.summary.notes[0];
        EXPECT_NE(note.find(std::string("\"") +
                            [] {
                                // The message text ends in a space, which the note leaves out when
                                // quoting it.
                                std::string m = kestrix::text::kToaMin;
                                return m.substr(0, m.size() - 1); // without the trailing space
                            }() +
                            "\""),
                  std::string::npos)
            << note;
        EXPECT_NE(note.find("read in °F, gr/lb, scfm and ft. Are they in °C, g/kg, scmh and m"),
                  std::string::npos)
            << note;
    }
}

// Every input the rows did not carry, with the design case's value; the
// volumes and elevation the file gave as their range.
TEST_F(PeriodTest, InputLinesNameWhereEachInputCameFrom) {
    // vsa comes from the file as 600 and 650, while vra and elevation come from the design case.
    // The temperatures and moistures the rows carry give no line.
    const Analysed r = AnalyseWith(*runner_, "toa,woa,tra,wra,vsa\n52,55,76,70,600\n"
                                             "53,56,76,70,650\n");
    ASSERT_FALSE(r.error) << *r.error;
    const DesignCase& base = runner_->Base();
    std::map<std::string, std::string> lines;
    // Empty separators, the defaults, match how the expected texts are formatted.
    for (const SummaryLine& l : InputLines(r.summary, {}))
        lines[l.label] = l.value + " " + l.unit;
    // The file's range reads as lowest – highest; the design case's values are formatted as the
    // input fields format them.
    const std::map<std::string, std::string> want = {
        {"Supply air volume, from the file", "600 – 650 scfm"},
        {"Return/mixed air volume, from the design case",
         FormatNumber(base.Vra, InputPattern(InputKind::Volume, false), {}) + " scfm"},
        {"Elevation, from the design case",
         FormatNumber(base.Elev, InputPattern(InputKind::Elevation, false), {}) + " ft"},
    };
    EXPECT_EQ(lines, want);
}

// Sheet 1 is the summary; sheet 2 holds one row per computed file row.
TEST_F(PeriodTest, WorkbookHoldsTheSummaryAndTheHoursAsNumbers) {
    const fs::path bookPath = dir_ / "period.xlsx";
    PeriodWorkbook book(bookPath.string(), false, false);
    // There is no hours column; the 2 that the summary must hold as a number is the hours analysed
    // for these two rows.
    std::istringstream in("time,toa,woa,tra,wra\nA,52,55,76,70\nB,54,57,77,72\n");
    PeriodCsvReader reader(in, runner_->BaseInputs());
    PeriodAnalysis analysis(*runner_, reader);
    analysis.SetRowSink([&book](const PeriodRow& row, const DesignCase& c, const RunOutcome& o) {
        book.Write(row, c, o);
    });
    analysis.Run();
    ASSERT_FALSE(analysis.Error());
    // Finish writes the workbook from the summary; nullopt means it was written.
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

// The Summary sheet lists what the rows left to the design case, every
// warning in full and every skipped row the summary holds.
TEST_F(PeriodTest, WorkbookListsTheInputsUsedTheWarningsAndTheSkippedRows) {
    const fs::path bookPath = dir_ / "listed.xlsx";
    PeriodWorkbook book(bookPath.string(), false, false);
    std::string csv = "time,toa,woa,tra,wra,elev\nA,52,55,76,70,0\nB,65,60,80,70,1500\n";
    for (int i = 0; i < 12; ++i)
        csv += "bad,x,55,76,70,0\n";
    std::istringstream in(csv);
    PeriodCsvReader reader(in, runner_->BaseInputs());
    PeriodAnalysis analysis(*runner_, reader);
    analysis.SetRowSink([&book](const PeriodRow& row, const DesignCase& c, const RunOutcome& o) {
        book.Write(row, c, o);
    });
    analysis.Run();
    ASSERT_FALSE(analysis.Error());
    ASSERT_EQ(book.Finish(analysis.Summary(), {}), std::nullopt);
    const auto sheet = testing::ReadZipEntry(bookPath.string(), "xl/worksheets/sheet1.xml");
    ASSERT_TRUE(sheet);
    // The warning text ends in a space, which the sheet leaves out.
    std::string toaMax = kestrix::text::kToaMax;
    toaMax.pop_back(); // the trailing space
    for (const std::string& want : {
             std::string(text::kInputsHeading),
             std::string("Supply air volume, from the design case"),
             std::string("Return/mixed air volume, from the design case"),
             std::string("Elevation, from the file"),
             std::string("0 – 1,500"),
             std::string(text::kWarningsHeading),
             toaMax,
             std::string("Skipped rows (the first 10 of 12)"),
             std::string("line 4: toa: "),
             std::string("line 13: toa: "),
         })
        EXPECT_NE(sheet->find(want), std::string::npos) << want;
    EXPECT_EQ(sheet->find("…"), std::string::npos) << "nothing is cut";
}

// Under the standard atmosphere every row runs at its pressure. Every summary
// (window, PDF, workbook, text) and the JSON name the model the rows ran
// with, the default fit included, each once.
TEST_F(PeriodTest, ThePressureModelIsUsedAndStated) {
    // Row 1 is at 8,000 ft, where the two models differ; row 2 is at 0, where both give sea-level
    // pressure.
    const std::string csv = "toa,woa,tra,wra,elev\n50,51.8,75,65,8000\n52,55,76,70,0\n";
    // The tables (window, PDF, workbook, text) name the model; the JSON gives
    // the statement (the standard atmosphere's with its formula).
    const auto stated = [](const PeriodSummary& s, const std::string& name,
                           const std::string& statement) {
        int lines = 0;
        // The bool adds 1 for each line that names the model.
        for (const SummaryLine& l : SummaryLines(s, {}))
            lines += l.label == "Pressure at elevation" && l.value == name;
        common::JsonWriter w;
        w.BeginObject();
        WritePeriodSummaryMembers(w, s);
        w.EndObject();
        EXPECT_NE(w.Text().find("\"pressure_at_elevation\": \"" + statement + "\""),
                  std::string::npos)
            << w.Text();
        const std::string text = PeriodSummaryText(s, {});
        const std::size_t at = text.find("Pressure at elevation:");
        EXPECT_NE(at, std::string::npos) << text;
        // A second search from past the first match must find nothing, so the text names the model
        // only once.
        EXPECT_EQ(text.find("Pressure at elevation:", at + 1), std::string::npos) << text;
        EXPECT_NE(text.find(name, at), std::string::npos) << text;
        return lines;
    };
    const Result fit = Analyse(csv);
    const Result standard = Analyse(csv, PressureModel::StandardAtmosphere);
    ASSERT_EQ(fit.cases.size(), 2u);
    ASSERT_EQ(standard.cases.size(), 2u);
    // The two models give different pressures at 8,000 ft, and so different supply temperatures.
    EXPECT_NEAR(fit.cases[0].Patm, 10.46629, 5e-6);
    EXPECT_NEAR(standard.cases[0].Patm, 10.91600, 5e-6);
    EXPECT_NE(standard.cases[0].Tsa, fit.cases[0].Tsa);
    // At 0 ft the standard atmosphere gives exactly 14.696.
    EXPECT_EQ(standard.cases[1].Patm, 14.696);
    // The fit is named the same way in the tables and the JSON; for the standard atmosphere, the
    // JSON gives its statement instead.
    EXPECT_EQ(stated(fit.summary, "quadratic fit (default)", "quadratic fit (default)"), 1);
    EXPECT_EQ(stated(standard.summary, "ASHRAE standard atmosphere",
                     kestrix::text::kPressureStandardChoice),
              1)
        << "the runs' model";
}

TEST_F(PeriodTest, SummaryTextsFollowTheUnitsInForce) {
    // One row of 1,000 hours, to be shown with grouping.
    std::istringstream in("toa,woa,tra,wra,hours\n50,51.8,75,65,1000\n");
    PeriodCsvReader reader(in, runner_->BaseInputs());
    PeriodAnalysis analysis(*runner_, reader);
    analysis.Run();
    PeriodSummary s = analysis.Summary();
    // A missing label gives an empty line, so its checks fail rather than crash.
    const auto find = [](const std::vector<SummaryLine>& lines, const char* label) {
        for (const SummaryLine& l : lines)
            if (l.label == label)
                return l;
        return SummaryLine{};
    };
    // Empty separators give a decimal point and comma grouping, as in "1,000".
    const SummaryLine hours = find(SummaryLines(s, {}), text::kHoursAnalysed);
    EXPECT_EQ(hours.value, "1,000");
    // Sums picked by hand, so the expectations are worked out without the
    // code: 1,234.56 lb is 560.0 kg (x 0.4536), 1,000,000 Btu is 1,000.0 kBtu
    // or 293.0 kWh (x 0.293 / 1000).
    s.moistureLb = 1234.56;
    // The summary is edited by hand; the lines are formatted from whatever it holds.
    s.heatTotalBtu = 1000000;
    // In inch-pound units, 1,234.56 lb rounds to one decimal, 1,234.6.
    const SummaryLine ip = find(SummaryLines(s, {}), text::kMoistureRemoved);
    EXPECT_EQ(ip.unit, "lb");
    EXPECT_EQ(ip.value, "1,234.6");
    const SummaryLine heatIp = find(SummaryLines(s, {}), text::kHeatTotal);
    // Heat is shown in thousands of Btu: 1,000,000 Btu is 1,000.0 kBtu.
    EXPECT_EQ(heatIp.unit, "kBtu");
    EXPECT_EQ(heatIp.value, "1,000.0");
    // Switching to SI changes only the units and numbers the lines show.
    s.si = true;
    // These separators give a decimal comma: 560,0 and 293,0.
    const SummaryLine si = find(SummaryLines(s, {",", "."}), text::kMoistureRemoved);
    EXPECT_EQ(si.unit, "kg");
    EXPECT_EQ(si.value, "560,0");
    const SummaryLine heat = find(SummaryLines(s, {",", "."}), text::kHeatTotal);
    EXPECT_EQ(heat.unit, "kWh");
    EXPECT_EQ(heat.value, "293,0");
    // number keeps the converted value unformatted.
    EXPECT_NEAR(heat.number, 293.0, 1e-9);
}

} // namespace
} // namespace kestrix::analysis
