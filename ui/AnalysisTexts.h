// The words the analysis windows (period, weather year) share around a run
// and its exports, and the tool windows' words the main window uses too.
#pragma once

namespace kestrix::ui {

// The rotor comparison window's title, also the title of the message a pick
// of a model outside the main window's list gives.
inline constexpr const char* kCompareRotorsTitle = "Compare Rotors";

} // namespace kestrix::ui

namespace kestrix::ui::frame {

inline constexpr const char* kCancel = "Cancel";
// The progress bar's name for a screen reader: it says how far the run is.
inline constexpr const char* kProgressName = "Progress of the run";
inline constexpr const char* kWritten = "Written: ";
// The status line while an export runs.
inline constexpr const char* kWriting = "Writing…";
inline constexpr const char* kCannotWrite = "The file could not be written.";
inline constexpr const char* kExportWorkbook = "Export &Workbook…";
inline constexpr const char* kExportPdf = "Export &PDF…";
inline constexpr const char* kExportWorkbookTitle = "Export the Workbook";
inline constexpr const char* kWorkbookFilter = "Excel workbooks (*.xlsx)";
inline constexpr const char* kPdfFilter = "PDF files (*.pdf)";

} // namespace kestrix::ui::frame
