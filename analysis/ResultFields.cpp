// The fields and columns of a comparison or sweep row.
#include "ResultFields.h"

#include "CsvText.h"
#include "Texts.h"

#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace kestrix::analysis {

// Slot i holds the value of kRowResults[i], so ResultRow::Value, which finds the slot with
// RowIndex, reads the result it names; no unit conversion happens here.
RowValues CaseValues(const DesignCase& c) {
    RowValues values{};
    for (std::size_t i = 0; i < kRowResultCount; ++i)
        values[i] = ResultValue(c, kRowResults[i]);
    return values;
}

const std::vector<Column>& Columns() {
    // The lambda runs once, on the first call, and later calls return the same vector; it lists 16
    // columns, leaving out VelS, VelE and CondS, which rows carry but the table does not show.
    static const std::vector<Column> columns = [] {
        std::vector<Column> out;
        for (const Result result :
             {Result::Depth, Result::Area, Result::VelSa, Result::VelEa, Result::DPs, Result::DPr,
              Result::Tsa, Result::Wsa, Result::Tea, Result::Wea, Result::MoistRate, Result::HeatS,
              Result::HeatL, Result::HeatT, Result::CondE, Result::Frost})
            out.push_back({result, Info(result).caption});
        return out;
    }();
    return columns;
}

std::string ColumnUnit(const Column& column, bool si) {
    return UnitText(Info(column.result).quantity, si);
}

std::vector<std::string> ColumnTexts(const DesignCase& c, bool si, const Separators& separators) {
    // The window's own texts for the results, by the table's patterns.
    std::vector<std::string> texts;
    texts.reserve(Columns().size());
    for (const Column& column : Columns()) {
        switch (column.result) {
        case Result::CondE:
            // The window hides the condensate below its threshold and when
            // the frost warning takes its place.
            texts.push_back(c.CondE >= core::kCondensateShown && c.Frost != 1
                                ? ResultText(c, Result::CondE, separators, si)
                                : std::string());
            break;
        case Result::Frost:
            texts.push_back(c.Frost == 1 ? text::kFrostWarning : "");
            break;
        default:
            texts.push_back(ResultText(c, column.result, separators, si));
        }
    }
    return texts;
}

std::vector<std::string> RowCsvHeading() {
    // One model name, 19 result keys in kRowResults order and three flags: 23 names, cell for cell
    // with RowCsvCells.
    std::vector<std::string> heading = {"ModelName"};
    for (const Result result : kRowResults)
        heading.emplace_back(Info(result).key);
    heading.insert(heading.end(), {"valid", "corrected", "messages"});
    return heading;
}

std::vector<std::string> RowCsvCells(const ResultRow& row) {
    std::vector<std::string> cells = {row.model};
    // Values go in kRowResults order, under their keys in RowCsvHeading; an invalid row's NaN
    // values go through CsvNumber like any other.
    for (const double v : row.values)
        cells.push_back(CsvNumber(v));
    cells.insert(cells.end(), {row.valid ? "true" : "false", row.corrected ? "true" : "false",
                               JoinMessages(row.messages)});
    return cells;
}

ResultRow RowFromRun(const CaseRunner& runner, const RunOutcome& outcome) {
    ResultRow row;
    row.model = runner.Model();
    row.valid = outcome.valid;
    row.corrected = outcome.corrected;
    // Messages are gathered for valid and invalid runs alike, but only a valid run's case is read;
    // otherwise Value gives NaN for every result. texts is left empty here.
    row.messages = RunMessages(outcome, runner.NumberSeparators());
    if (row.valid)
        row.values = CaseValues(runner.Case());
    else
        row.values.fill(std::numeric_limits<double>::quiet_NaN());
    return row;
}

} // namespace kestrix::analysis
