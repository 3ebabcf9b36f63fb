// The fields and columns of a comparison or sweep row.
#include "ResultFields.h"

#include "CsvText.h"
#include "Texts.h"

#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace kestrix::analysis {

namespace {

// The result each field of a row carries, in the order of Field.
constexpr std::array<Result, kFieldCount> kFieldResults = {
    Result::Depth, Result::Area,  Result::VelS,      Result::VelE,  Result::VelSa,
    Result::VelEa, Result::DPs,   Result::DPr,       Result::Tsa,   Result::Wsa,
    Result::Tea,   Result::Wea,   Result::MoistRate, Result::HeatS, Result::HeatL,
    Result::HeatT, Result::CondS, Result::CondE,     Result::Frost,
};

std::size_t Index(Field field) {
    return static_cast<std::size_t>(field);
}

} // namespace

Result ResultOf(Field field) {
    return kFieldResults[Index(field)];
}

const char* FieldKey(Field field) {
    return Info(ResultOf(field)).key;
}

double CaseValue(const DesignCase& c, Field field) {
    return ResultValue(c, ResultOf(field));
}

FieldValues CaseValues(const DesignCase& c) {
    FieldValues values{};
    for (std::size_t i = 0; i < kFieldCount; ++i)
        values[i] = ResultValue(c, kFieldResults[i]);
    return values;
}

double ValueInUnits(Field field, double v, bool si) {
    return InUnits(Info(ResultOf(field)).quantity, v, si);
}

const std::vector<Column>& Columns() {
    static const std::vector<Column> columns = [] {
        std::vector<Column> out;
        for (const Field field :
             {Field::Depth, Field::Area, Field::VelSa, Field::VelEa, Field::DPs, Field::DPr,
              Field::Tsa, Field::Wsa, Field::Tea, Field::Wea, Field::MoistRate, Field::HeatS,
              Field::HeatL, Field::HeatT, Field::CondE, Field::Frost})
            out.push_back({field, Info(ResultOf(field)).caption});
        return out;
    }();
    return columns;
}

std::string ColumnUnit(const Column& column, bool si) {
    return UnitText(Info(ResultOf(column.field)).quantity, si);
}

std::vector<std::string> ColumnTexts(const DesignCase& c, bool si, const Separators& separators) {
    // The window's own texts for the results, by the table's patterns.
    std::vector<std::string> texts;
    texts.reserve(Columns().size());
    for (const Column& column : Columns()) {
        switch (column.field) {
        case Field::CondE:
            // The window hides the condensate below its threshold and when
            // the frost warning takes its place.
            texts.push_back(c.CondE >= core::kCondensateShown && c.Frost != 1
                                ? ResultText(c, Result::CondE, separators, si)
                                : std::string());
            break;
        case Field::Frost:
            texts.push_back(c.Frost == 1 ? text::kFrostWarning : "");
            break;
        default:
            texts.push_back(ResultText(c, ResultOf(column.field), separators, si));
        }
    }
    return texts;
}

std::vector<std::string> RowCsvHeading() {
    std::vector<std::string> heading = {"ModelName"};
    for (const Result result : kFieldResults)
        heading.emplace_back(Info(result).key);
    heading.insert(heading.end(), {"valid", "corrected", "messages"});
    return heading;
}

std::vector<std::string> RowCsvCells(const ResultRow& row) {
    std::vector<std::string> cells = {row.model};
    for (const double v : row.values)
        cells.push_back(CsvNumber(v));
    cells.insert(cells.end(), {row.valid ? "true" : "false", row.corrected ? "true" : "false",
                               JoinMessages(row.messages)});
    return cells;
}

ResultRow RowFromRun(const CaseRunner& runner, RunOutcome outcome) {
    ResultRow row;
    row.model = runner.Model();
    row.valid = outcome.valid;
    row.corrected = outcome.corrected;
    row.messages = std::move(outcome.messages);
    if (row.valid)
        row.values = CaseValues(runner.Case());
    else
        row.values.fill(std::numeric_limits<double>::quiet_NaN());
    return row;
}

} // namespace kestrix::analysis
