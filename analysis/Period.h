// Period analysis: every row of a period file run through the runner with the
// model fixed, the results summed by the hours each row stands for. Rows are
// streamed: the analysis holds the summary, not the rows, and works in steps
// so a window can stay responsive between them.
#pragma once

#include "CaseRunner.h"
#include "PeriodCsv.h"
#include "Units.h"

#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrix::analysis {

// Minimum, hours-weighted mean and maximum of a quantity (inch-pound).
struct PeriodStat {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    double weightedSum = 0;
    double weight = 0;
    std::size_t count = 0;
    void Add(double value, double hours);
    // NaN when no row was added or the rows weigh nothing.
    double Mean() const;
};

struct SkippedRow {
    std::size_t line = 0;
    std::string reason;
};

// The totals of a group of rows: a month, a day, a bin or a block of rows.
struct PeriodGroup {
    std::string label;
    double hours = 0;
    double moistureLb = 0;
    double heatSensibleBtu = 0;
    double heatLatentBtu = 0;
    double heatTotalBtu = 0;
};

struct PeriodSummary {
    std::string model;
    bool si = false; // the units in force
    bool acfm = false;
    std::size_t rows = 0; // computed
    double hours = 0;     // their weighted sum
    std::size_t skippedRows = 0;
    double skippedHours = 0; // the hours of the skipped rows (1 when unreadable)
    double moistureLb = 0;
    double heatSensibleBtu = 0;
    double heatLatentBtu = 0;
    double heatTotalBtu = 0;
    double condensateLb = 0; // both streams
    double condensateHours = 0;
    double frostHours = 0;
    double warnedHours = 0; // the hours of the rows that showed any warning
    // Each warning (by its code; the RH order by its two humidities too) and
    // the hours of the rows that showed it, in the order first shown.
    std::vector<std::pair<core::Warning, double>> warnings;
    // What the summary has to say about the file as a whole: that most rows
    // were corrected by one input limit, so the file may be in the other
    // unit system.
    std::vector<std::string> notes;
    // Whether the file has a column for each input; the inputs it has none
    // for take the design case's value (inputDefaults, in the units in force).
    std::array<bool, kInputFieldCount> inputFromFile{};
    InputValues inputDefaults{};
    // The inputs the computed rows gave, in the units in force.
    std::array<PeriodStat, kInputFieldCount> inputUsed;
    PeriodStat supplyDb;             // °F
    PeriodStat supplyW;              // gr/lb
    std::vector<SkippedRow> skipped; // the first ten
    static constexpr std::size_t kSkippedListed = 10;

    // The bars of the plot: months (or days when the rows span one month) for
    // rows whose time is an ISO 8601 date, else each row (a bin), merged into
    // blocks of rows when there are many.
    enum class Grouping { Month, Day, Row };
    Grouping grouping = Grouping::Row;
    std::vector<PeriodGroup> groups;

    // The duration curve of the supply moisture: hours at each moisture,
    // in steps of kDurationStep gr/lb from 0.
    static constexpr double kDurationStep = 0.25;
    std::vector<double> durationHours;
    PressureModel pressure = PressureModel::Fit; // the runs' pressure model
};

// Adds one computed run that stands for h hours to the summary's totals,
// warnings, supply statistics and duration curve.
void AddRun(PeriodSummary& s, double h, const DesignCase& c, const RunOutcome& outcome);

class PeriodAnalysis {
public:
    // Called for every computed row with the row as read, the case after the
    // run (inch-pound, full precision) and the run's outcome.
    using RowSink =
        std::function<void(const PeriodRow& row, const DesignCase& c, const RunOutcome& outcome)>;

    // The runner with its model fixed, and rows (a period file's reader, or
    // columns of numbers) whose Error() is empty.
    PeriodAnalysis(CaseRunner& runner, PeriodRows& reader);
    // It points into its own groups.
    PeriodAnalysis(const PeriodAnalysis&) = delete;
    PeriodAnalysis& operator=(const PeriodAnalysis&) = delete;
    void SetRowSink(RowSink sink) { sink_ = std::move(sink); }

    // Reads and computes up to maxRows rows (skipped ones included). Returns
    // false once the file is done.
    bool Step(std::size_t maxRows);
    // Runs to the end of the file.
    void Run();
    bool Done() const { return done_; }
    // Why the file cannot be analysed: the reader's refusal, or no row that
    // could be computed. Only meaningful once Done().
    std::optional<std::string> Error() const;
    // Complete once Done().
    const PeriodSummary& Summary() const { return summary_; }
    // Share of the file read, 0 to 1 (0 when the size is unknown).
    double Progress() const;

private:
    void Add(const PeriodRow& row, const DesignCase& c, const RunOutcome& outcome);
    void Skip(const PeriodRow& row, const std::string& reason);
    void Finish();
    // The note that the file may be in the other unit system.
    void UnitsNote();
    PeriodGroup& RowGroup(const PeriodRow& row);

    CaseRunner& runner_;
    PeriodRows& reader_;
    RowSink sink_;
    PeriodSummary summary_;
    PeriodRow row_;
    std::string reason_;
    bool done_ = false;
    // Groups while reading: by month and by day for dated rows; by row (or
    // block of rows) otherwise.
    std::map<std::string, PeriodGroup> months_, days_;
    struct RowBlock {
        PeriodGroup group;
        std::size_t first = 0, last = 0, rows = 0;
        std::string time; // of the first row
    };
    std::vector<RowBlock> rowBlocks_;
    std::size_t rowsPerGroup_ = 1;
    // The rows each input limit corrected.
    std::map<core::Code, std::size_t> limitRows_;
    std::size_t undatedRows_ = 0;
    // The month and day keys of the last dated row, and their groups.
    std::string month_, day_;
    PeriodGroup* monthGroup_ = nullptr;
    PeriodGroup* dayGroup_ = nullptr;
};

// The summary as the window, the text output, the workbook and the printed
// page show it, in the units in force: one line per quantity.
struct SummaryLine {
    std::string label;
    std::string value; // formatted with the display's patterns and separators
    std::string unit;
    double number = 0;        // the value in the units shown (NaN for a text line)
    const char* pattern = ""; // the number's pattern
    bool warning = false;     // the hours of one warning: label "Hours warned: <message>"
};
std::vector<SummaryLine> SummaryLines(const PeriodSummary& s, const Separators& separators);

// The inputs the rows used, in the units in force: each input the file has
// no column for with the design case's value ("Supply air volume, from the
// design case"), and the volumes and elevation the file gave as their range.
std::vector<SummaryLine> InputLines(const PeriodSummary& s, const Separators& separators);

// The units the undeclared columns are read in: "°F, gr/lb, scfm and ft".
std::string UnitsReadText(bool si, bool acfm);

// The label of a skipped row: "line 12: toa: \"x\" is not a number".
std::string SkippedText(const SkippedRow& row);

} // namespace kestrix::analysis
