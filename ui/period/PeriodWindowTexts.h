// The captions and messages of the period analysis window.
#pragma once

#include "AnalysisTexts.h"

namespace kestrix::ui::period {

// The words every analysis window shares.
using frame::kCancel;
using frame::kCannotWrite;
using frame::kExportPdf;
using frame::kExportWorkbook;
using frame::kExportWorkbookTitle;
using frame::kPdfFilter;
using frame::kWorkbookFilter;
using frame::kWriting;
using frame::kWritten;

inline constexpr const char* kWindowTitle = "Period Analysis";
inline constexpr const char* kOpenFile = "&Open File…";
inline constexpr const char* kOpenTitle = "Open a Period File";
inline constexpr const char* kCsvFilter = "Period files (*.csv);;All files (*)";
inline constexpr const char* kExportRows = "Export &Rows…";
inline constexpr const char* kExportRowsTitle = "Export the Rows as CSV";
inline constexpr const char* kExportPdfTitle = "Export the Summary as PDF";
inline constexpr const char* kNoFile = "Choose a period file: a CSV file with a header row naming "
                                       "its columns (toa, woa, tra, wra, vsa, vra, elev, time, "
                                       "hours).";
inline constexpr const char* kModelLabel = "Model: ";
inline constexpr const char* kCalculating = "Calculating…";
// The status line ends in the outcome of the last run.
inline constexpr const char* kCancelled = "Cancelled";
inline constexpr const char* kRefused = "Refused: ";
// %1 rows computed, %2 rows skipped, %3 hours of rows that showed a warning.
inline constexpr const char* kDone = "Done — %1 rows, %2 skipped, warnings on %3 hours";
// Ends the status line when the summary has a note: the file may be in the
// other unit system.
inline constexpr const char* kSeeNote = " — check the units: see the note";
// Whether the shown summary is the main window's case.
inline constexpr const char* kRequiresCalc =
    "The main window's inputs are not calculated: press Calc there, then open the file again.";
inline constexpr const char* kCaseChanged =
    "The main window's case has changed since this file was analysed: open it again.";
inline constexpr const char* kStale = " The results below are out of date.";
inline constexpr const char* kSummaryName = "Period summary";
inline constexpr const char* kNoteName = "Note on the period file";
inline constexpr const char* kWarningsName = "Warnings and skipped rows";
// Ends the statement of the units undeclared columns are read in.
// %1: a column name with a unit of the other system.
inline constexpr const char* kUnitsReadEnd =
    "; a column whose name gives its unit in brackets, as %1, is read in that unit.";
inline constexpr const char* kBarsName = "Moisture removed and heat exchanged plot";
inline constexpr const char* kDurationName = "Supply moisture duration curve";
inline constexpr const char* kSkippedPrefix = "Skipped ";
inline constexpr const char* kCannotAnalyse = "The period file cannot be analysed.";
inline constexpr const char* kBarsTitleMonth = "Moisture removed and heat exchanged per month";
inline constexpr const char* kBarsTitleDay = "Moisture removed and heat exchanged per day";
inline constexpr const char* kBarsTitleRow = "Moisture removed and heat exchanged per bin";
inline constexpr const char* kMoistureSeries = "Moisture removed";
inline constexpr const char* kHeatSeries = "Total heat exchanged";
// The vertical axes' titles, before their units.
inline constexpr const char* kMoistureAxis = "Moisture";
inline constexpr const char* kHeatAxis = "Total heat";
inline constexpr const char* kDurationTitle = "Supply air moisture: duration curve";
inline constexpr const char* kDurationAxis = "Hours at or above";
inline constexpr const char* kDurationSeries = "Supply moisture";
inline constexpr const char* kPdfTitle = "Period Analysis";
inline constexpr const char* kPdfProject = "Project:";
inline constexpr const char* kPdfDate = "Date:";
inline constexpr const char* kPdfFile = "Period file:";
// The heading of a page the lists run on to: the file's name and the project.
inline constexpr const char* kPdfContinued = "Period Analysis, %1 (continued)";
inline constexpr const char* kPdfModel = "Model Number:";

} // namespace kestrix::ui::period
