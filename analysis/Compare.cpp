// Running the candidate models side by side and writing the table.
#include "Compare.h"

#include "CsvText.h"
#include "PickedRun.h"
#include "Workbook.h"

#include <algorithm>
#include <cstddef>

namespace kestrix::analysis {

// The units come from the runner's current case. Each model in scope is fixed in turn and run with
// one set of inputs prepared once before the loop; a name UseModel refuses gets no row, so the
// table can hold fewer rows than the scope has models.
Comparison CompareModels(CaseRunner& runner, CompareScope scope, const Separators& separators) {
    Comparison comparison;
    comparison.si = runner.Case().SIUnits;
    comparison.acfm = runner.Case().AcfmUnits;
    const std::vector<std::string> models =
        scope == CompareScope::ListedModels ? runner.ListedModels() : runner.CatalogueModels();
    const std::string kept = runner.Model();
    // The inputs as the fields show them, which is what a pick in the list reads.
    const InputValues inputs = AsFieldsShow(runner.BaseInputs(), separators);
    comparison.rows.reserve(models.size());
    for (const std::string& model : models) {
        if (!runner.UseModel(model))
            continue;
        ResultRow row = RowFromRun(runner, RunAsPicked(runner, inputs, separators));
        // A row without a valid run still gets one empty text per column, so every row has as many
        // cells as there are columns.
        row.texts = row.valid ? ColumnTexts(runner.Case(), comparison.si, separators)
                              : std::vector<std::string>(Columns().size());
        comparison.rows.push_back(std::move(row));
    }
    // The model is taken before the loop because each UseModel call replaces it; an empty name
    // means none was fixed, and the runner then stays on the last model it accepted.
    if (!kept.empty())
        runner.UseModel(kept);
    return comparison;
}

// The unit is added in parentheses only when the column has one: heading "Supply dry bulb" with
// unit "°F" gives "Supply dry bulb (°F)".
std::string ColumnHeading(const Column& column, bool si) {
    const std::string unit = ColumnUnit(column, si);
    return unit.empty() ? std::string(column.heading)
                        : std::string(column.heading) + " (" + unit + ")";
}

std::string ComparisonTabText(const Comparison& comparison) {
    std::string text = "Model";
    for (const Column& column : Columns())
        text += '\t' + ColumnHeading(column, comparison.si);
    text += '\n';
    for (const ResultRow& row : comparison.rows) {
        text += row.model;
        for (const std::string& cell : row.texts)
            text += '\t' + cell;
        text += '\n';
    }
    return text;
}

std::string ComparisonText(const Comparison& comparison) {
    // Two heading lines (name, unit), then the rows; every column as wide as
    // its widest cell, numbers to the right.
    const std::vector<Column>& columns = Columns();
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> names = {"Model"};
    std::vector<std::string> units = {""};
    for (const Column& column : columns) {
        names.emplace_back(column.heading);
        units.push_back(ColumnUnit(column, comparison.si));
    }
    cells.push_back(names);
    cells.push_back(units);
    for (const ResultRow& row : comparison.rows) {
        std::vector<std::string> line = {row.model};
        line.insert(line.end(), row.texts.begin(), row.texts.end());
        // Pads or cuts each row to the model cell plus one per column, the length of the two
        // heading lines, so every index into widths below is in range.
        line.resize(columns.size() + 1);
        cells.push_back(std::move(line));
    }
    // Widths count code points, not bytes, so "°F" is two wide; each width is the largest over all
    // lines, so no pad below goes negative.
    std::vector<std::size_t> widths(columns.size() + 1, 0);
    for (const auto& line : cells)
        for (std::size_t i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], Utf8Width(line[i]));

    std::string text;
    for (const auto& line : cells) {
        std::string out;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const std::string pad(widths[i] - Utf8Width(line[i]), ' ');
            if (i > 0)
                out += "  ";
            // The model column is left-aligned, the rest right-aligned: a cell "12" in a column
            // five wide becomes three spaces then "12".
            out += i == 0 ? line[i] + pad : pad + line[i];
        }
        // Empty cells at the end of a line, as in the units line, leave only spaces, which are
        // dropped.
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        text += out + '\n';
    }
    // An invalid row is reported as "no result" before its own messages, each line led by the
    // model name.
    for (const ResultRow& row : comparison.rows) {
        if (!row.valid)
            text += row.model + ": no result\n";
        for (const std::string& message : row.messages)
            text += row.model + ": " + message + '\n';
    }
    return text;
}

std::string ComparisonCsv(const Comparison& comparison) {
    std::string text = CsvLine(RowCsvHeading());
    for (const ResultRow& row : comparison.rows)
        text += CsvLine(RowCsvCells(row));
    return text;
}

std::optional<std::string> SaveComparisonWorkbook(const Comparison& comparison,
                                                  const std::string& path) {
    Workbook book(path);
    book.AddSheet("Comparison");
    const std::vector<Column>& columns = Columns();
    std::vector<std::string> heading = {"Model"};
    for (const Column& column : columns)
        heading.push_back(ColumnHeading(column, comparison.si));
    heading.emplace_back("Messages");
    book.Header(heading);
    // Column 0 is 12 wide and the messages column 40; each result column is 0.9 of its heading's
    // character count, at least 10, so a 30-character heading gives 27.
    book.ColumnWidth(0, 12);
    for (std::size_t c = 0; c < columns.size(); ++c)
        book.ColumnWidth(static_cast<int>(c + 1),
                         std::max<double>(10, Utf8Width(heading[c + 1]) * 0.9));
    book.ColumnWidth(static_cast<int>(columns.size() + 1), 40);
    for (const ResultRow& row : comparison.rows) {
        book.NextRow();
        book.Text(0, row.model);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto col = static_cast<int>(c + 1);
            const Result result = columns[c].result;
            // The frost flag goes in as the row's text, not a number; a row with fewer texts gets
            // an empty cell.
            if (result == Result::Frost) {
                book.Text(col, c < row.texts.size() ? row.texts[c] : "");
                continue;
            }
            const ResultInfo& info = Info(result);
            // Other results go in as numbers converted to the units in force, formatted from the
            // display text of those units.
            book.Number(col, InUnits(info.quantity, row.Value(result), comparison.si),
                        SpreadsheetFormat(comparison.si ? info.si.text : info.ip.text));
        }
        book.Text(static_cast<int>(columns.size() + 1), JoinMessages(row.messages));
    }
    return book.Save();
}

} // namespace kestrix::analysis
