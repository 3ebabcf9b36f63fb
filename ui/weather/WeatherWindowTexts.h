// The captions and messages of the weather year window.
#pragma once

#include "AnalysisTexts.h"

namespace kestrix::ui::weather {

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

inline constexpr const char* kWindowTitle = "Weather Year";
// The & before a letter makes that letter the caption's keyboard mnemonic in Qt, so Alt with it
// presses the control. Each caption here that has an & works the same way, and captions shown
// together need different letters.
inline constexpr const char* kOpenFile = "&Open Weather File…";
inline constexpr const char* kOpenTitle = "Open a Weather File";
// A Qt file dialog filter: entries are separated by ;; and each is a label followed by its
// patterns in parentheses. The first entry lists every accepted suffix at once, so a file of any
// accepted kind shows without the user switching entries.
inline constexpr const char* kFileFilter =
    "Weather files (*.epw *.tmy3 *.csv *.zip);;EnergyPlus weather files (*.epw);;TMY3 files "
    "(*.tmy3 *.csv);;Station archives (*.zip);;All files (*)";
inline constexpr const char* kNoFile =
    "Choose the site's hourly weather: an EnergyPlus weather file (EPW) or a TMY3 file.";

// The settings, grouped as the model groups them.
inline constexpr const char* kSettingsTab = "&Settings";
// Tabs shown side by side need different mnemonic letters: Settings takes S, so Summary takes its
// u.
inline constexpr const char* kSummaryTab = "S&ummary";
inline constexpr const char* kHoursTab = "&Hours";
inline constexpr const char* kEnergyTab = "&Energy";
inline constexpr const char* kRotorsTab = "Ro&tors";
// The three groups mirror how the model groups the settings. Purchase holds the choices that are
// combo boxes rather than number fields.
inline constexpr const char* kRoomGroup = "Room and loads";
inline constexpr const char* kCoilGroup = "Coil";
inline constexpr const char* kPlantGroup = "Plant and prices";
inline constexpr const char* kPurchaseGroup = "Purchase";
inline constexpr const char* kReheat = "Reheat source";
// These label the two radio buttons of the reheat source; only one of them is taken as chosen.
inline constexpr const char* kReheatRecovered = "Recovered (free)";
inline constexpr const char* kReheatNew = "New heat";
inline constexpr const char* kCurrency = "Currency";
inline constexpr const char* kScheduleTo = "to";
inline constexpr const char* kFromVolume = "from volume";
inline constexpr const char* kFromFile = "0.4 % of file";
inline constexpr const char* kNone = "none";

inline constexpr const char* kRun = "&Run the Year";
inline constexpr const char* kUseDesign = "Use the 0.4 % Point as the &Design Case";
// Asked before the design point replaces the main window's inputs.
inline constexpr const char* kUseDesignQuestion =
    "The main window's elevation, off-coil air and return air will be replaced by the "
    "file's 0.4 % design point, and the case calculated again.";
inline constexpr const char* kCompare = "&Compare the Rotors over the Year";
inline constexpr const char* kUseModel = "Use the &Model of the Row";
inline constexpr const char* kExportRows = "E&xport Hours…";
inline constexpr const char* kExportRowsTitle = "Export the Hours as CSV";
inline constexpr const char* kExportPdfTitle = "Export the Year as PDF";
inline constexpr const char* kCsvFilter = "CSV files (*.csv)";
// Shown in the status line while the run steps the year.
inline constexpr const char* kCalculating = "Calculating…";
inline constexpr const char* kComparing = "Comparing the rotors…";
// The sensitivity: the year again with each setting moved, as a tornado.
inline constexpr const char* kSensitivityTab = "Sens&itivity";
inline constexpr const char* kRunSensitivity = "Mo&ve Each Setting";
inline constexpr const char* kMovingSettings = "Running the year with each setting moved…";
inline constexpr const char* kTornadoName = "How far the answer moves";
inline constexpr const char* kTornadoNpv = "net present value";
inline constexpr const char* kTornadoKwh = "net electricity saved, kWh";
inline constexpr const char* kLowSeries = "Low side";
inline constexpr const char* kHighSeries = "High side";
// Both Cancelled and Done end a run's status line. Cancelled promises the shown results were left
// as they were, so a cancelled run must not replace them.
inline constexpr const char* kCancelled = "Cancelled; nothing was changed.";
inline constexpr const char* kDone = "Done.";
inline constexpr const char* kCannotRead = "The weather file cannot be read.";
inline constexpr const char* kCannotRun = "The year cannot be run.";
// Shown when one of the runs' component objects cannot be loaded; Components then returns none.
inline constexpr const char* kNoComponent = "The psychrometric component could not be created.";

// Whether the shown year is the main window's case.
inline constexpr const char* kRequiresCalc =
    "The main window's inputs are not calculated: press Calc there, then run the year again.";
// %1 the model and volume the shown year ran with.
inline constexpr const char* kCaseChanged =
    "The main window's case has changed since this year was run (it ran %1): run it again.";
// Settings, prices and the main window's case are three separate reasons why the shown year no
// longer matches what it ran on.
inline constexpr const char* kSettingsChanged =
    "The settings have changed since this year was run: run it again.";
// Begins with a space so it can follow one of the reasons above in the same line.
inline constexpr const char* kStale = " The results below are out of date.";

inline constexpr const char* kHoursTitle = "Hours by mode per month";
inline constexpr const char* kEnergyTitle = "Electricity per month, coil alone and with the rotor";
// Axis titles carry their unit after a comma.
inline constexpr const char* kHoursAxis = "Hours, h";
inline constexpr const char* kEnergyAxis = "Electricity, kWh";
// The stacked bars: the modes of the coil alone, DEHUM split into the hours
// the rotor runs (on top) and the others.
inline constexpr const char* kOffSeries = "Off";
inline constexpr const char* kVentSeries = "Vent";
inline constexpr const char* kCoolSeries = "Cool";
inline constexpr const char* kRotorOnSeries = "Rotor on";
inline constexpr const char* kRotorOffSeries = "Dehum";
// The two series of the energy plot, each giving one bar per month against the electricity axis.
inline constexpr const char* kOnlySeries = "Coil alone";
inline constexpr const char* kRotorSeries = "With the rotor";
inline constexpr const char* kSummaryName = "Weather year summary";
inline constexpr const char* kPagesName = "Weather year pages";
inline constexpr const char* kRotorsName = "Rotors compared over the year";
// The rotors table's own prices: a column of each model's first cost, typed
// or read from a price list (model,first_cost).
inline constexpr const char* kImportPrices = "Import Price &List\u2026";
inline constexpr const char* kImportPricesTitle = "Import a Price List";
inline constexpr const char* kPriceListFilter = "Price lists (*.csv);;All files (*)";
// %1 the currency, or nothing.
inline constexpr const char* kModelCostHeading = "Model's first cost%1";
inline constexpr const char* kModelCostTip =
    "The model's own first cost; empty: the first cost setting, if any. The install and damper "
    "costs are added to it.";
// %1 the model, %2 what was typed.
inline constexpr const char* kBadModelCost =
    "The first cost of %1 must be a number of at least 0 (or empty for none), not \u201c%2\u201d.";
// A third reason why a result is out of date, beside the settings and the main window's case.
inline constexpr const char* kPricesChanged =
    "The prices have changed since this year was run: run it again.";
// A project's weather lines that were passed over; %1 the lines, one each.
inline constexpr const char* kProjectSettingsSkipped =
    "Some of the project's weather settings were passed over; the others are used:\n\n%1";
inline constexpr const char* kHoursName = "Hours by mode per month plot";
inline constexpr const char* kEnergyName = "Electricity per month plot";
// QString::arg replaces only a % followed by digits, so the literal "0.4 %" followed by a space
// stays as text. %7 takes kDesignMonthsOnly or nothing.
inline constexpr const char* kDesignPoints =
    "%1, %2: design dew points 0.4 % %3, 1 % %4, 2 % %5; 0.4 % dry bulb %6%7";
inline constexpr const char* kDesignMonthsOnly = " (from %1 only)";
// Both published texts begin with "; " so that either can follow the design points line directly.
inline constexpr const char* kPublishedPoints =
    "; published: design dew points 0.4 % %1, 1 % %2, 2 % %3; 0.4 % dry bulb %4";
inline constexpr const char* kNoPublishedPoints = "; the file publishes no design conditions";
inline constexpr const char* kChooseMemberTitle = "Weather File in the Archive";
// Asked when an opened .zip archive holds more than one weather file, so that only one is read.
inline constexpr const char* kChooseMember = "The archive holds several weather files. Open:";

} // namespace kestrix::ui::weather
