#include "Headings.h"

#include "Controls.h"
#include "DisplayTexts.h"
#include "PeriodOutput.h"
#include "ResultFields.h"
#include "ResultTable.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

namespace py = pybind11;

namespace kestrix::python {

namespace {

const char* KindName(InputKind kind) {
    switch (kind) {
    case InputKind::Temperature:
        return "temperature";
    case InputKind::Moisture:
        return "moisture";
    case InputKind::Volume:
        return "volume";
    case InputKind::Elevation:
        return "elevation";
    }
    return "";
}

} // namespace

void RegisterHeadings(py::module_& m) {
    // The period rows CSV: the column names, and the header cells (the
    // inputs with their inch-pound unit).
    m.attr("PERIOD_ROWS_COLUMNS") = analysis::PeriodRowsCsvColumns();
    m.attr("PERIOD_ROWS_HEADER") = analysis::PeriodRowsCsvHeader();
    // The columns of a comparison row or sweep point in the CSV exports.
    m.attr("ROW_CSV_HEADING") = analysis::RowCsvHeading();
    // Each result by its key: caption and inch-pound unit ("" for none).
    std::vector<py::tuple> results;
    for (const ResultInfo& info : kResults)
        results.push_back(py::make_tuple(info.key, info.caption,
                                         std::string(UnitText(info.quantity, false, false))));
    m.attr("RESULTS") = results;
    // Each input by its argument name: what it measures, and its unit in
    // inch-pound and in SI units (standard volumes).
    std::vector<py::tuple> inputs;
    for (const InputField& f : kInputFields)
        inputs.push_back(py::make_tuple(f.name, KindName(f.kind),
                                        std::string(InputUnit(f.kind, false, false)),
                                        std::string(InputUnit(f.kind, true, false))));
    m.attr("INPUT_UNITS") = inputs;
}

} // namespace kestrix::python
