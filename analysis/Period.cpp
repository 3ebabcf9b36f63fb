// Period analysis: streaming the rows through the runner into the summary.
#include "Period.h"

#include "OutcomeTexts.h"
#include "PeriodTexts.h"
#include "Texts.h"
#include "Units.h"

#include <algorithm>
#include <cmath>

namespace kestrix::analysis {

namespace {

// The bars a plot can show side by side; more rows are merged into blocks.
constexpr std::size_t kMaxRowGroups = 48;

// True only for a non-empty run of ASCII digits, so a substring cut short by the end of the time
// text fails the date check.
bool IsDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "YYYY-MM-DD..." gives the month and day keys.
bool DateKeys(const std::string& time, std::string& month, std::string& day) {
    // Needs at least ten characters with dashes at positions 4 and 7; "YYYY-MM-DDThh:mm" gives the
    // month key "YYYY-MM" and the day key "YYYY-MM-DD". On any failure the keys are left as they
    // were.
    if (time.size() < 10 || time[4] != '-' || time[7] != '-')
        return false;
    const std::string_view t(time);
    if (!IsDigits(t.substr(0, 4)) || !IsDigits(t.substr(5, 2)) || !IsDigits(t.substr(8, 2)))
        return false;
    // Only a 'T' or a space may follow the date, so a time with an eleventh digit, or other text
    // run onto the date, counts as undated.
    if (time.size() > 10 && time[10] != 'T' && time[10] != ' ')
        return false;
    month.assign(time, 0, 7);
    day.assign(time, 0, 10);
    return true;
}

// Each rate is multiplied by the hours the row stands for, so a moisture rate of 2 lb/h over 0.5 h
// adds 1 lb to the group.
void AddTo(PeriodGroup& g, double hours, const DesignCase& c) {
    g.hours += hours;
    g.moistureLb += c.MoistRate * hours;
    g.heatSensibleBtu += c.HeatS * hours;
    g.heatLatentBtu += c.HeatL * hours;
    g.heatTotalBtu += c.HeatT * hours;
}

// Sums every total but keeps the label of into; used when two neighbouring row blocks become one
// bar.
void Merge(PeriodGroup& into, const PeriodGroup& from) {
    into.hours += from.hours;
    into.moistureLb += from.moistureLb;
    into.heatSensibleBtu += from.heatSensibleBtu;
    into.heatLatentBtu += from.heatLatentBtu;
    into.heatTotalBtu += from.heatTotalBtu;
}

} // namespace

// Minimum and maximum ignore the hours, so a row of zero hours still moves them; count counts
// rows, not hours.
void PeriodStat::Add(double value, double hours) {
    min = std::min(min, value);
    max = std::max(max, value);
    weightedSum += value * hours;
    weight += hours;
    ++count;
}

// Hours-weighted: 10 over 1 h and 20 over 3 h give (10 + 60) / 4 = 17.5.
double PeriodStat::Mean() const {
    return weight > 0 ? weightedSum / weight : std::nan("");
}

// The summary's unit flags come from the runner's current case, and the reader's units from the
// base case.
PeriodAnalysis::PeriodAnalysis(CaseRunner& runner, PeriodRows& reader)
    : runner_(runner), reader_(reader) {
    summary_.model = runner.Model();
    summary_.pressure = runner.Base().pressure;
    summary_.si = runner.Case().SIUnits;
    summary_.acfm = runner.Case().AcfmUnits;
    // Declared units are read into the units the runner takes; an actual
    // volume at the same ratio of actual over standard the fields use.
    const DesignCase& base = runner.Base();
    UnitsInForce units;
    units.si = base.SIUnits;
    units.acfm = base.AcfmUnits;
    // For each volume input, the ratio is taken from the base case's stream temperature and
    // moisture through the field's member pointers; every input also records whether the file has
    // its column.
    for (Input input : kInputs) {
        const InputField& f = FieldOf(input);
        if (f.kind == InputKind::Volume)
            units.actualRatio[static_cast<std::size_t>(input)] =
                ActualVolumeRatio(base, base.*f.streamT, base.*f.streamW);
        summary_.inputFromFile[static_cast<std::size_t>(input)] = reader_.HasColumn(input);
    }
    // The reader must have its units before the first Next, since it converts each cell as it
    // reads it.
    reader_.UseUnits(units);
    summary_.inputDefaults = runner.BaseInputs();
    // A reader that already refused the file ends the analysis at once: Step then reads nothing,
    // Finish never runs, and Error returns the reader's message.
    if (reader_.Error())
        done_ = true;
}

// Runs only when the file declares no units and at least one row was computed, so the note never
// questions units the user gave.
void PeriodAnalysis::UnitsNote() {
    PeriodSummary& s = summary_;
    if (reader_.DeclaresUnits() || s.rows == 0)
        return;
    // The limits a value in the other unit system runs into: the
    // temperatures' and moistures'. The one that corrected the most rows.
    std::optional<std::pair<core::Code, std::size_t>> most;
    // Among the temperature and moisture limit codes, the one that corrected the most rows wins;
    // with strict '>', a tie keeps the earlier code in the map's order.
    for (const auto& [code, rows] : limitRows_)
        if (code >= core::Code::TraMax && code <= core::Code::RaSupersaturated &&
            (!most || rows > most->second))
            most = {code, rows};
    // At least half the computed rows are needed: 60 of 100 gives 120 ≥ 100 and the note is added,
    // while 49 gives 98 < 100 and it is not.
    if (!most || most->second * 2 < s.rows)
        return;
    // The warning text is trimmed of trailing spaces and commas so it can sit inside the sentence.
    std::string limit = WarningText({most->first}, {});
    while (!limit.empty() && (limit.back() == ' ' || limit.back() == ','))
        limit.pop_back();
    // Counts use default separators, whatever the display's settings.
    const Separators plain;
    s.notes.push_back(FormatNumber(static_cast<double>(most->second), "#,##0", plain) +
                      text::kNoteOf + FormatNumber(static_cast<double>(s.rows), "#,##0", plain) +
                      text::kNoteCorrected + limit + text::kNoteReadIn +
                      UnitsReadText(s.si, s.acfm) + text::kNoteAsk + UnitsReadText(!s.si, s.acfm) +
                      text::kNoteDeclare + (s.si ? text::kNoteExampleIp : text::kNoteExampleSi) +
                      text::kNoteEnd);
}

// A row joins the last block while that block holds fewer than rowsPerGroup_ rows; otherwise a new
// block is opened.
PeriodGroup& PeriodAnalysis::RowGroup(const PeriodRow& row) {
    if (!rowBlocks_.empty() && rowBlocks_.back().rows < rowsPerGroup_) {
        RowBlock& b = rowBlocks_.back();
        b.last = row.line;
        ++b.rows;
        return b.group;
    }
    // With 48 blocks full, each pair is merged into one, leaving 24, and the block size doubles.
    // Because 48 is even, every block has a partner. Example: 48 single-row blocks, then row 49
    // gives 24 two-row blocks plus a new block, which row 50 then fills.
    if (rowBlocks_.size() == kMaxRowGroups) {
        // Twice as many rows per bar: pairs of bars become one.
        std::vector<RowBlock> merged;
        for (std::size_t i = 0; i + 1 < rowBlocks_.size(); i += 2) {
            RowBlock b = rowBlocks_[i];
            Merge(b.group, rowBlocks_[i + 1].group);
            b.last = rowBlocks_[i + 1].last;
            b.rows += rowBlocks_[i + 1].rows;
            merged.push_back(std::move(b));
        }
        rowBlocks_ = std::move(merged);
        rowsPerGroup_ *= 2;
    }
    // The label is set only in Finish; the first row's time is kept for a block that ends up
    // holding a single row.
    RowBlock b;
    b.first = b.last = row.line;
    b.time = row.time;
    b.rows = 1;
    rowBlocks_.push_back(std::move(b));
    // The reference stays valid only until the next call, since a push may reallocate the vector;
    // Add uses it at once.
    return rowBlocks_.back().group;
}

// Every total is a rate times h; condensate is the sum of both streams' rates.
void AddRun(PeriodSummary& s, double h, const DesignCase& c, const RunOutcome& outcome) {
    ++s.rows;
    s.hours += h;
    s.moistureLb += c.MoistRate * h;
    s.heatSensibleBtu += c.HeatS * h;
    s.heatLatentBtu += c.HeatL * h;
    s.heatTotalBtu += c.HeatT * h;
    const double condensate = c.CondS + c.CondE;
    s.condensateLb += condensate * h;
    if (condensate > 0)
        s.condensateHours += h;
    // Only a frost flag of exactly 1 counts as a frost hour.
    if (c.Frost == 1)
        s.frostHours += h;
    // A row's hours count once in warnedHours, however many warnings it gave.
    if (!outcome.Quiet())
        s.warnedHours += h;
    const std::vector<core::Warning>& ws = outcome.warnings;
    // Warnings are matched with SameWarning, not by position, and the summary keeps them in the
    // order first seen across all rows.
    for (std::size_t i = 0; i < ws.size(); ++i) {
        const core::Warning& m = ws[i];
        const auto same = [&m](const core::Warning& w) { return SameWarning(w, m); };
        // A warning given twice in one run counts that run's hours once.
        if (std::any_of(ws.begin(), ws.begin() + static_cast<long>(i), same))
            continue;
        // A linear search of the summary's list; a new warning is appended with this row's hours,
        // and a known one gains them.
        auto it = std::find_if(s.warnings.begin(), s.warnings.end(),
                               [&same](const auto& w) { return same(w.first); });
        if (it == s.warnings.end())
            s.warnings.emplace_back(m, h);
        else
            it->second += h;
    }
    s.supplyDb.Add(c.Tsa, h);
    s.supplyW.Add(c.Wsa, h);
    // Bin = supply moisture / 0.25, truncated: 10.6 gr/lb gives 42.4, so bin 42. NaN and negative
    // values get no bin, the cap at 1e6 bounds the vector's size, and new bins are zero-filled.
    if (std::isfinite(c.Wsa) && c.Wsa >= 0) {
        const auto bin =
            static_cast<std::size_t>(std::min(c.Wsa / PeriodSummary::kDurationStep, 1e6));
        if (s.durationHours.size() <= bin)
            s.durationHours.resize(bin + 1, 0.0);
        s.durationHours[bin] += h;
    }
}

// The totals are updated before the row's groups and the sink, so a sink sees the summary with
// this row already counted.
void PeriodAnalysis::Add(const PeriodRow& row, const DesignCase& c, const RunOutcome& outcome) {
    AddRun(summary_, row.hours, c, outcome);
    // The inputs used, in the units in force.
    for (std::size_t i = 0; i < row.values.size(); ++i)
        summary_.inputUsed[i].Add(row.inchPound[i] ? ShownInputValue(c, kInputFields[i], c.SIUnits)
                                                   : row.values[i],
                                  row.hours);
    // Each limit once per row.
    for (std::size_t i = 0; i < outcome.limits.size(); ++i)
        if (std::find(outcome.limits.begin(), outcome.limits.begin() + static_cast<long>(i),
                      outcome.limits[i]) == outcome.limits.begin() + static_cast<long>(i))
            ++limitRows_[outcome.limits[i]];
    // DateKeys writes the keys into members that persist between rows, which lets the cached group
    // pointers be compared by label.
    const double h = row.hours;
    if (DateKeys(row.time, month_, day_)) {
        // Rows come in time order: the month and day of the row before are
        // this row's most of the time, and the map's groups stay where they are.
        if (!monthGroup_ || month_ != monthGroup_->label) {
            // std::map nodes never move on insertion, so the cached pointer stays valid;
            // operator[] creates the group the first time its key appears.
            monthGroup_ = &months_[month_];
            monthGroup_->label = month_;
        }
        // Same caching for the day, so that rows within the day do not look up the map again.
        if (!dayGroup_ || day_ != dayGroup_->label) {
            dayGroup_ = &days_[day_];
            dayGroup_->label = day_;
        }
        AddTo(*monthGroup_, h, c);
        AddTo(*dayGroup_, h, c);
    } else {
        // Any undated row switches Finish to row blocks for the whole file.
        ++undatedRows_;
        AddTo(RowGroup(row), h, c);
    }
    // The sink is optional and sees only computed rows, never skipped ones.
    if (sink_)
        sink_(row, c, outcome);
}

// Every skipped row is counted with its hours, but only the first kSkippedListed (ten) are listed
// with their reasons.
void PeriodAnalysis::Skip(const PeriodRow& row, const std::string& reason) {
    PeriodSummary& s = summary_;
    ++s.skippedRows;
    s.skippedHours += row.hours;
    if (s.skipped.size() < PeriodSummary::kSkippedListed)
        s.skipped.push_back({row.line, reason});
}

// A skipped row and the end of the file each use up one of the maxRows turns; End runs Finish,
// which sets done_ and stops the loop.
bool PeriodAnalysis::Step(std::size_t maxRows) {
    for (std::size_t n = 0; n < maxRows && !done_; ++n) {
        switch (reader_.Next(row_, reason_)) {
        case PeriodRows::Result::End:
            Finish();
            break;
        case PeriodRows::Result::BadRow:
            Skip(row_, reason_);
            break;
        case PeriodRows::Result::Row: {
            // The runner takes the row's values together with the flags of those already converted
            // to inch-pound.
            const RunOutcome outcome = runner_.Run(row_.values, row_.inchPound);
            if (outcome.valid)
                Add(row_, runner_.Case(), outcome);
            else {
                const std::vector<std::string> messages =
                    RunMessages(outcome, runner_.NumberSeparators());
                Skip(row_,
                     messages.empty() ? std::string("the run gave no result") : messages.front());
            }
            break;
        }
        }
    }
    // False once done, including when the constructor ended the analysis.
    return !done_;
}

// 4096 rows per step until the file is done; this runs the whole file on the calling thread.
void PeriodAnalysis::Run() {
    while (Step(4096)) {
    }
}

void PeriodAnalysis::Finish() {
    // done_ is set first, so Error and Progress report completion from here on.
    done_ = true;
    PeriodSummary& s = summary_;
    UnitsNote();
    if (reader_.ReadAsCp1252())
        s.notes.push_back(std::string(text::kReadAsCp1252));
    // Dated rows: months, or days when they all fall in one month.
    if (!months_.empty() && undatedRows_ == 0) {
        // Keys are ISO strings, so the map's order is time order; a single month is shown by its
        // days instead.
        const bool byDay = months_.size() == 1;
        s.grouping = byDay ? PeriodSummary::Grouping::Day : PeriodSummary::Grouping::Month;
        for (const auto& [key, g] : byDay ? days_ : months_)
            s.groups.push_back(g);
    } else {
        s.grouping = PeriodSummary::Grouping::Row;
        // A one-row block is labelled with its time, or with its line when it has none; a larger
        // block is labelled with its first and last lines.
        for (RowBlock& b : rowBlocks_) {
            if (b.rows == 1)
                b.group.label =
                    b.time.empty() ? text::kSkippedLine + std::to_string(b.first) : b.time;
            else
                b.group.label =
                    text::kLines + std::to_string(b.first) + "–" + std::to_string(b.last);
            s.groups.push_back(std::move(b.group));
        }
        // Dated rows among undated ones join the bars as their months.
        for (const auto& [key, g] : months_)
            s.groups.push_back(g);
    }
}

// The reader's refusal comes first; once done, no computed row is also an error, even if rows were
// skipped.
std::optional<std::string> PeriodAnalysis::Error() const {
    // A row the reader cannot go past refuses the whole file.
    if (reader_.Error())
        return reader_.Error();
    if (done_ && summary_.rows == 0)
        return std::string(text::kNoComputedRow);
    return std::nullopt;
}

// Capped at 1 because the reader's estimate may overshoot; it reports 1 only once the analysis is
// done.
double PeriodAnalysis::Progress() const {
    if (done_)
        return 1;
    return std::min(1.0, reader_.Progress());
}

std::vector<SummaryLine> SummaryLines(const PeriodSummary& s, const Separators& sep) {
    const bool si = s.si;
    std::vector<SummaryLine> out;
    // Hours are whole in most files; a fraction shows one decimal.
    const auto hoursPattern = [](double h) { return h == std::round(h) ? "#,##0" : "#,##0.0"; };
    // A non-finite value shows as a dash, such as the infinite minimum of a statistic no row was
    // added to.
    const auto number = [&](const char* label, double v, const char* pattern, const char* unit) {
        out.push_back(
            {label, std::isfinite(v) ? FormatNumber(v, pattern, sep) : "–", unit, v, pattern});
    };
    out.push_back({text::kModel, s.model, "", std::nan(""), ""});
    out.push_back(
        {kestrix::text::kPressureAtElevation, PressureModelName(s.pressure), "", std::nan(""), ""});
    number(text::kHoursAnalysed, s.hours, hoursPattern(s.hours), text::kHoursUnit);
    number(text::kRowsAnalysed, static_cast<double>(s.rows), "#,##0", "");
    number(text::kHoursSkipped, s.skippedHours, hoursPattern(s.skippedHours), text::kHoursUnit);
    number(text::kRowsSkipped, static_cast<double>(s.skippedRows), "#,##0", "");
    const auto mass = [&](double lb) { return si ? LbToKg(lb) : lb; };
    // The Btu-to-watt factor is the same for Btu to Wh, so dividing by 1000 gives kWh (SI) or kBtu
    // (inch-pound).
    const auto energy = [&](double btu) { return si ? BtuhToW(btu) / 1000 : btu / 1000; };
    const char* massUnit = si ? text::kKg : text::kLb;
    const char* energyUnit = si ? text::kKWh : text::kKBtu;
    number(text::kMoistureRemoved, mass(s.moistureLb), "#,##0.0", massUnit);
    number(text::kHeatSensible, energy(s.heatSensibleBtu), "#,##0.0", energyUnit);
    number(text::kHeatLatent, energy(s.heatLatentBtu), "#,##0.0", energyUnit);
    number(text::kHeatTotal, energy(s.heatTotalBtu), "#,##0.0", energyUnit);
    number(text::kCondensate, mass(s.condensateLb), "#,##0.0", massUnit);
    number(text::kCondensateHours, s.condensateHours, hoursPattern(s.condensateHours),
           text::kHoursUnit);
    number(text::kFrostHours, s.frostHours, hoursPattern(s.frostHours), text::kHoursUnit);
    // The statistics are stored in °F and gr/lb and converted only here, for display.
    const auto temp = [&](double f) { return si ? FToCelsius(f) : f; };
    const auto moist = [&](double gr) { return si ? GrlbToGkg(gr) : gr; };
    const char* tUnit = si ? text::kDegC : text::kDegF;
    const char* wUnit = si ? text::kGKg : text::kGrLb;
    number(text::kSupplyDbMin, temp(s.supplyDb.min), "###.0", tUnit);
    number(text::kSupplyDbMean, temp(s.supplyDb.Mean()), "###.0", tUnit);
    number(text::kSupplyDbMax, temp(s.supplyDb.max), "###.0", tUnit);
    number(text::kSupplyWMin, moist(s.supplyW.min), "###.0", wUnit);
    number(text::kSupplyWMean, moist(s.supplyW.Mean()), "###.0", wUnit);
    number(text::kSupplyWMax, moist(s.supplyW.max), "###.0", wUnit);
    // One line per warning, in the order first shown, with its hours; these lines are flagged as
    // warnings.
    for (const auto& [warning, hours] : s.warnings) {
        std::string label = text::kWarningHours;
        // The texts end in a space or run long; the line shows them trimmed.
        std::string m = WarningText(warning, sep);
        while (!m.empty() && m.back() == ' ')
            m.pop_back();
        out.push_back({label + m, FormatNumber(hours, hoursPattern(hours), sep), text::kHoursUnit,
                       hours, hoursPattern(hours), true});
    }
    return out;
}

// Lists the four input kinds' units, joined with commas and a final "and".
std::string UnitsReadText(bool si, bool acfm) {
    return std::string(InputUnit(InputKind::Temperature, si, acfm)) + ", " +
           InputUnit(InputKind::Moisture, si, acfm) + ", " +
           InputUnit(InputKind::Volume, si, acfm) + text::kAnd +
           InputUnit(InputKind::Elevation, si, acfm);
}

// An input with no column shows the design case's value. For inputs that have a column, only
// volumes and elevation are listed, and only when some row used them.
std::vector<SummaryLine> InputLines(const PeriodSummary& s, const Separators& sep) {
    std::vector<SummaryLine> out;
    for (Input input : kInputs) {
        const std::size_t i = static_cast<std::size_t>(input);
        const InputField& f = FieldOf(input);
        const char* pattern = InputPattern(f.kind, s.si);
        const char* unit = InputUnit(f.kind, s.si, s.acfm);
        if (!s.inputFromFile[i]) {
            const double v = s.inputDefaults[i];
            out.push_back({f.heading + std::string(text::kFromDesignCase),
                           FormatNumber(v, pattern, sep), unit, v, pattern});
            continue;
        }
        const PeriodStat& used = s.inputUsed[i];
        if ((f.kind != InputKind::Volume && f.kind != InputKind::Elevation) || used.count == 0)
            continue;
        // A single value when min equals max; otherwise a range, whose number is NaN since no one
        // value stands for it.
        std::string range = FormatNumber(used.min, pattern, sep);
        if (used.max != used.min)
            range += text::kRangeDash + FormatNumber(used.max, pattern, sep);
        out.push_back({f.heading + std::string(text::kFromFile), range, unit,
                       used.min == used.max ? used.min : std::nan(""), pattern});
    }
    return out;
}

// The skipped row's line number followed by the reason it was skipped.
std::string SkippedText(const SkippedRow& row) {
    return text::kSkippedLine + std::to_string(row.line) + ": " + row.reason;
}

} // namespace kestrix::analysis
