// Every text the engine and the main window's logic show the user: warning
// titles and texts, unit captions, status texts and the model caption. Written
// once here and used by the window, the report, the clipboard and the CLI.
// Several warnings end with a space; it is part of the text.
#pragma once

namespace kestrix::text {

inline constexpr const char* kWarningTitle = "Warning";

// The pressure model: the preference's frame and choices; the summaries and
// the exports state the model in force with the frame's words as the label.
inline constexpr const char* kPressureAtElevation = "Pressure at elevation";
inline constexpr const char* kPressureFitChoice = "quadratic fit (default)";
inline constexpr const char* kPressureStandardChoice =
    "ASHRAE standard atmosphere, p = 14.696 (1 − 6.8754·10⁻⁶ Z)^5.2559 psia";
// The same models in a summary table's value column.
inline constexpr const char* kPressureFitName = "quadratic fit (default)";
inline constexpr const char* kPressureStandardName = "ASHRAE standard atmosphere";
inline constexpr const char* kErrorTitle = "Error";

// Input limits.
inline constexpr const char* kTraMax =
    "Return/Mixed air temperature is out of range, maximum allowed temperature will be used ";
inline constexpr const char* kWraMax =
    "Return/Mixed air moisture level is out of range, maximum allowed level will be used ";
inline constexpr const char* kToaMax =
    "Off-Coil air temperature is out of range, maximum allowed temperature will be used ";
inline constexpr const char* kToaMin =
    "Off-Coil air temperature is out of range, minimum allowed temperature will be used ";
inline constexpr const char* kToaAboveTra =
    "Off-coil air temperature must be <= Return/mixed air temperature, ";
inline constexpr const char* kOaSupersaturated =
    "Off-Coil air is supersaturated, saturated condition will be used ";
inline constexpr const char* kRaSupersaturated =
    "Return/mixed air is supersaturated, saturated condition will be used ";
// The RH message is built from these pieces around the two RH values ("##0.0").
inline constexpr const char* kRhOrder1 = "Off-coil air RH (";
inline constexpr const char* kRhOrder2 = "%) must be >= Return/Mixed air RH (";
inline constexpr const char* kRhOrder3 = "%), Off-Coil Moisture will be adjusted";

// The largest volume ratio (return/mixed over supply) the rotor model holds for.
inline constexpr const char* kVraMax =
    "Return/Mixed air volume is out of range (at most 1.5 times the supply air volume), maximum "
    "allowed volume will be used ";

// Rotor sizing.
inline constexpr const char* kNoMatchMax =
    "No rotor matches your selection, maximum air volume and rotor size will be selected.";
inline constexpr const char* kNoMatchMin =
    "No rotor matches your selection, minimum air volume and rotor size will be selected.";
// No catalogue model lies between 400 and 800 fpm for the supply volume.
inline constexpr const char* kNoModelInWindow =
    "No rotor model runs between 400 and 800 fpm at this supply air volume; the model "
    "nearest 600 fpm will be used.";

// Exchange model and display.
inline constexpr const char* kIcing = "Exhaust air is supersaturated, icing condition may result.";
inline constexpr const char* kExcessiveVelocity =
    "Excessive velocity, suggest increasing wheel size.";
inline constexpr const char* kElevation =
    "Air moisture content at elevations above sea level may need to be recalculated. Please use "
    "the adjacent Moisture Calculator as necessary, and reselect Korvane Product as required.";
inline constexpr const char* kSaturationNotFound =
    "The saturation state of an air stream could not be found; condensation has not been "
    "checked for this calculation.";
// The last guard of a run: results that cannot be physical are not shown.
inline constexpr const char* kSupplyMoistureNegative =
    "These inputs give a negative supply air moisture, which cannot be; the previous results "
    "are still shown. Please check the inputs and calculate again.";
inline constexpr const char* kExhaustMoistureNegative =
    "These inputs give a negative exhaust air moisture, which cannot be; the previous results "
    "are still shown. Please check the inputs and calculate again.";
inline constexpr const char* kSupplyTooWarm =
    "These inputs give a supply air warmer than its inlets and the heat of the moisture it "
    "gives up can make it, which cannot be; the previous results are still shown. Please check "
    "the inputs and calculate again.";
// Opening a project whose rotor model the sizing cannot use: the pieces
// around the saved and the used model names.
inline constexpr const char* kSavedModel1 = "The project's rotor model ";
inline constexpr const char* kSavedModelNotInCatalogue = " is not in the rotor catalogue; ";
inline constexpr const char* kSavedModelOutsideWindow =
    " does not run between 400 and 800 fpm at this supply air volume; ";
inline constexpr const char* kSavedModel2 = " is used instead.";
inline constexpr const char* kRunIncomplete =
    "These inputs lie outside what the rotor model can calculate; the previous results are "
    "still shown. Please check the inputs and calculate again.";

inline constexpr const char* kModelPrefix = "Model: ";
inline constexpr const char* kInitialModelCaption = "Model: RW48-100";
inline constexpr const char* kParametersExceeded = "Program Parameters Exceeded, Contact Korvane";
inline constexpr const char* kRequiresCalculation = "Requires Calculation";
inline constexpr const char* kLbPerHourSuffix = " lb/h";
// The frost label's caption, shown when the exhaust may ice.
inline constexpr const char* kFrostWarning = "Frost Warning";

// Opening a project whose values the window would not take:
// "The project's <field> is <value>; it must be <range>. Nothing was opened."
inline constexpr const char* kProjectValue1 = "The project's ";
inline constexpr const char* kProjectValue2 = " is ";
inline constexpr const char* kProjectValue3 = "; it must be ";
inline constexpr const char* kProjectValue4 = ". Nothing was opened.";

// Field reading: "<field> must be a number." and the like.
inline constexpr const char* kMustBeNumber = " must be a number.";
inline constexpr const char* kMustBePositive = " must be a number greater than zero.";
inline constexpr const char* kMustBeAboveAbsoluteZero =
    " must be a temperature above absolute zero.";
inline constexpr const char* kMustNotBeNegative = " must not be negative.";
inline constexpr const char* kElevationRangeIp =
    "Elevation must be a number between -2,000 and 20,000 ft.";
inline constexpr const char* kElevationRangeSi =
    "Elevation must be a number between -610 and 6,096 m.";

// The moisture calculator's dry bulb field.
inline constexpr const char* kCalculatorDryBulbTip =
    "Enter Air Dry Bulb Temperature for the Moisture Calculator";

// Unit captions, IP then SI.
inline constexpr const char* kScfm = "scfm";
inline constexpr const char* kAcfm = "acfm";
inline constexpr const char* kScmh = "scmh";
inline constexpr const char* kAcmh = "acmh";
inline constexpr const char* kFdb = " °F DB";
inline constexpr const char* kCdb = " °C DB";
inline constexpr const char* kGrlb = "gr/lb";
inline constexpr const char* kGkg = "g/kg";
inline constexpr const char* kInWc = "in.WC";
inline constexpr const char* kPa = "Pa";
inline constexpr const char* kAfpm = "afpm";
inline constexpr const char* kAms = "am/s";
inline constexpr const char* kFt = "ft.";
inline constexpr const char* kM = "m";
// Feet where a heading or a table names the unit (the window's caption is kFt).
inline constexpr const char* kFeet = "ft";
inline constexpr const char* kLbH2oH = "lb H2O/h";
inline constexpr const char* kKgH2oH = "kg H2O/h";
inline constexpr const char* kFWetBulb = "°F Wet Bulb";
inline constexpr const char* kCWetBulb = "°C Wet Bulb";
inline constexpr const char* kFDewPoint = "°F Dew Point";
inline constexpr const char* kCDewPoint = "°C Dew Point";
inline constexpr const char* kLbLb = "lb/lb";
inline constexpr const char* kKgKg = "kg/kg";
inline constexpr const char* kDegF = "°F";
inline constexpr const char* kDegC = "°C";
inline constexpr const char* kBtuh = "BTU/h";
inline constexpr const char* kW = "W";
inline constexpr const char* kLbh = "lb/h";
inline constexpr const char* kMm = "mm";
inline constexpr const char* kSquareFeet = "ft²";
inline constexpr const char* kSquareMetres = "m²";
inline constexpr const char* kHeatIp = "Heat Transfer, BTU/h";
inline constexpr const char* kHeatSi = "Heat Transfer, Watts";

} // namespace kestrix::text
