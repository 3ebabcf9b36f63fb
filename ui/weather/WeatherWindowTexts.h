// The captions and messages of the weather year window.
#pragma once

namespace kestrix::ui::weather {

inline constexpr const char* kWindowTitle = "Weather Year";
inline constexpr const char* kOpenFile = "&Open Weather File…";
inline constexpr const char* kOpenTitle = "Open a Weather File";
inline constexpr const char* kFileFilter =
    "Weather files (*.epw *.csv);;EnergyPlus weather files (*.epw);;TMY3 files (*.csv);;All "
    "files (*)";
inline constexpr const char* kNoFile =
    "Choose the site's hourly weather: an EnergyPlus weather file (EPW) or a TMY3 file.";
inline constexpr const char* kHandler = "Air handler";
inline constexpr const char* kOutdoorFraction = "Outdoor-&air fraction:";
inline constexpr const char* kRoomDb = "Room dry &bulb:";
inline constexpr const char* kRoomRh = "Room relative &humidity:";
inline constexpr const char* kCoilDb = "Coil &leaving dry bulb:";
inline constexpr const char* kCoilRh = "Coil leaving relative h&umidity:";
inline constexpr const char* kScheduleFrom = "&Schedule, from hour:";
inline constexpr const char* kScheduleTo = "to hour:";
inline constexpr const char* kFanEfficiency = "&Fan efficiency:";
inline constexpr const char* kCop = "Cooling &COP:";
inline constexpr const char* kHeatEfficiency = "Reheat effic&iency:";
inline constexpr const char* kPrice = "Price per &kWh:";
inline constexpr const char* kNoPrice = "none";
inline constexpr const char* kRun = "&Run the Year";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kUseDesign = "Use the 0.4 % Point as the &Design Case";
inline constexpr const char* kExportRows = "E&xport Hours…";
inline constexpr const char* kExportWorkbook = "Export &Workbook…";
inline constexpr const char* kExportPdf = "Export &PDF…";
inline constexpr const char* kExportRowsTitle = "Export the Hours as CSV";
inline constexpr const char* kExportWorkbookTitle = "Export the Workbook";
inline constexpr const char* kExportPdfTitle = "Export the Year as PDF";
inline constexpr const char* kCsvFilter = "CSV files (*.csv)";
inline constexpr const char* kWorkbookFilter = "Excel workbooks (*.xlsx)";
inline constexpr const char* kPdfFilter = "PDF files (*.pdf)";
inline constexpr const char* kCalculating = "Calculating…";
inline constexpr const char* kCancelled = "Cancelled; nothing was changed.";
inline constexpr const char* kDone = "Done.";
inline constexpr const char* kWritten = "Written: ";
inline constexpr const char* kCannotRead = "The weather file cannot be read.";
inline constexpr const char* kCannotRun = "The year cannot be run.";
inline constexpr const char* kCannotWrite = "The file could not be written.";
inline constexpr const char* kMonthsTitle = "Coil energy per month, with and without the rotor";
inline constexpr const char* kCoilRotorSeries = "Coil with the rotor";
inline constexpr const char* kCoilOnlySeries = "Coil alone";
inline constexpr const char* kReheatSeries = "Reheat avoided";
inline constexpr const char* kDewPointTitle = "Hours by outdoor dew point";
inline constexpr const char* kHoursAxis = "Hours";
inline constexpr const char* kSummaryName = "Weather year summary";
inline constexpr const char* kMonthsName = "Coil energy per month plot";
inline constexpr const char* kDewPointName = "Hours by outdoor dew point plot";
inline constexpr const char* kScheduleToName = "Schedule, to hour";
inline constexpr const char* kDesignPoints = "Design dew points (%1): 0.4 % %2, 1 % %3, 2 % %4";

} // namespace kestrix::ui::weather
