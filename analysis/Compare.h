// A comparison of candidate rotors: every model of the model list (or of the
// catalogue) run with the same inputs, one row each, as the main window shows
// the results after that model is picked in its list.
#pragma once

#include "CaseRunner.h"
#include "ResultFields.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrix::analysis {

enum class CompareScope {
    ListedModels, // the models the sizing lists, in list order
    AllModels,    // every catalogue model, in catalogue order
};

struct Comparison {
    bool si = false;   // the units in force of the texts
    bool acfm = false; // volumes as actual volumes
    std::vector<ResultRow> rows;
};

// Runs every model in scope with the runner's base inputs as the fields show
// them, each as the window calculates after that model is picked in its list
// (see PickedRun.h). The runner's model is restored afterwards. Texts are
// written with the given separators.
Comparison CompareModels(CaseRunner& runner, CompareScope scope, const Separators& separators = {});

// The table heading of a column with its unit in the units in force:
// "Supply dry bulb (°F)"; "Model" for the model column.
std::string ColumnHeading(const Column& column, bool si);

// The table as the window shows it, tab-separated as a spreadsheet takes a
// paste: a heading row, then one row per model; rows end in LF.
std::string ComparisonTabText(const Comparison& comparison);

// The table as aligned plain text for a terminal, with the run messages of
// each model after the table.
std::string ComparisonText(const Comparison& comparison);

// The design-case values as CSV: a heading row of the field names
// ("ModelName", "Depth", ..., "valid", "corrected", "messages") and one row
// per model, numbers in full precision, inch-pound; messages joined by " | ".
std::string ComparisonCsv(const Comparison& comparison);

// The table as an Excel workbook, sheet "Comparison": the headings with their
// units, the numbers as numbers in the units in force with the window's
// decimals, the frost flag and the run messages as texts. A message naming
// the file when it could not be written (the target left as it was).
std::optional<std::string> SaveComparisonWorkbook(const Comparison& comparison,
                                                  const std::string& path);

} // namespace kestrix::analysis
