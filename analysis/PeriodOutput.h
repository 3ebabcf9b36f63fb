// The outputs of a period analysis: the per-row CSV (design-case values,
// inch-pound, full precision), the workbook (Summary and Hours sheets in the
// units in force with the window's number patterns) and the readable summary.
// Each file is written under a temporary name and appears only when complete.
#pragma once

#include "CaseRunner.h"
#include "OutputFile.h"
#include "Period.h"
#include "PeriodRowsLayout.h"
#include "Workbook.h"

#include <common/JsonWriter.h>

#include <memory>
#include <optional>
#include <string>

namespace kestrix::analysis {

// The per-row CSV in the layout of PeriodRowsLayout.h (line, time, hours,
// the design-case fields by their record names, warnings); the inputs and
// results in the units in force (full precision), each name with its unit: "Toa [°F]", "Vsa
// [scfm]", "Tsa [°C]". Inch-pound files give the volumes as standard volumes, whatever the window
// shows.
class PeriodRowsCsv {
public:
    // si/acfm: the units in force.
    explicit PeriodRowsCsv(const std::string& path, bool si = false, bool acfm = false);
    const std::optional<std::string>& Error() const { return file_.Error(); }
    void Write(const PeriodRow& row, const DesignCase& c, const RunOutcome& outcome);
    std::optional<std::string> Commit() { return file_.Commit(); }

private:
    OutputFile file_;
    bool si_;
    std::string line_;
};

class PeriodWorkbook {
public:
    // si/acfm: the units in force.
    PeriodWorkbook(const std::string& path, bool si, bool acfm);
    void Write(const PeriodRow& row, const DesignCase& c, const RunOutcome& outcome);
    // Writes the Summary sheet and the file.
    std::optional<std::string> Finish(const PeriodSummary& summary, const Separators& separators);

    // Excel's last row: the Hours sheet holds at most this many rows.
    static constexpr std::size_t kMaxHours = 1048575;

private:
    Workbook book_;
    bool si_;
    std::size_t rows_ = 0;
};

// "Skipped rows", with "(the first 10 of 25)" when the summary lists only some.
std::string SkippedHeading(const PeriodSummary& summary);

// The readable summary in the units in force (kestrix-cli period --format text).
std::string PeriodSummaryText(const PeriodSummary& summary, const Separators& separators);

// The period summary's JSON members into the object open in w (inch-pound,
// full precision): pressure_at_elevation (the standard atmosphere only),
// rows, hours, skipped_rows, skipped_hours, moisture_lb, the heats,
// condensate_lb, condensate_hours, frost_hours, warnings, supply_db, supply_w.
void WritePeriodSummaryMembers(common::JsonWriter& w, const PeriodSummary& s);

} // namespace kestrix::analysis
