#include "Headings.h"

#include "Controls.h"
#include "DisplayTexts.h"
#include "PeriodOutput.h"
#include "ResultFields.h"
#include "ResultTable.h"

#include "Units.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <stdexcept>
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

// A quantity by the name the package uses for it.
struct QuantityName {
    const char* name;
    Quantity quantity;
};
constexpr QuantityName kQuantityNames[] = {
    {"temperature", Quantity::Temperature},
    {"moisture", Quantity::Moisture},
    {"volume", Quantity::Volume},
    {"velocity", Quantity::Velocity},
    {"pressure", Quantity::Pressure},
    {"heat", Quantity::Heat},
    {"moisture_rate", Quantity::MoistureRate},
    {"condensate", Quantity::Condensate},
    {"depth", Quantity::Depth},
    {"area", Quantity::Area},
    {"flag", Quantity::Flag},
};

const char* NameOf(Quantity quantity) {
    for (const QuantityName& q : kQuantityNames)
        if (q.quantity == quantity)
            return q.name;
    return "";
}

// An inch-pound value in the units the window shows with si: the results'
// conversions, standard volumes as m³/h, elevations as metres.
double ShownValue(const std::string& quantity, double v, bool si) {
    if (!si)
        return v;
    if (quantity == "elevation")
        return FtToMetres(v);
    if (quantity == "volume")
        return ScfmToM3h(v);
    for (const QuantityName& q : kQuantityNames)
        if (quantity == q.name)
            return InUnits(q.quantity, v, si);
    throw std::invalid_argument("quantity: unknown quantity '" + quantity + "'");
}

using Values = py::array_t<double, py::array::c_style | py::array::forcecast>;

py::array_t<double> ShownValues(const std::string& quantity, const Values& values, bool si) {
    py::array_t<double> out(values.request().shape);
    const double* in = values.data();
    double* to = out.mutable_data();
    for (py::ssize_t i = 0; i < values.size(); ++i)
        to[i] = ShownValue(quantity, in[i], si);
    return out;
}

// Values of several quantities at once (a case's members): quantities[i]
// says what values[i] measures.
py::array_t<double> ShownEach(const std::vector<std::string>& quantities, const Values& values,
                              bool si) {
    if (values.ndim() != 1 || static_cast<std::size_t>(values.size()) != quantities.size())
        throw std::invalid_argument("values: one value per quantity is expected");
    py::array_t<double> out(values.size());
    const double* in = values.data();
    double* to = out.mutable_data();
    for (std::size_t i = 0; i < quantities.size(); ++i)
        to[i] = ShownValue(quantities[i], in[i], si);
    return out;
}

std::string ShownUnit(const std::string& quantity, bool si, bool acfm) {
    if (quantity == "elevation")
        return si ? "m" : "ft";
    for (const QuantityName& q : kQuantityNames)
        if (quantity == q.name)
            return UnitText(q.quantity, si, acfm);
    throw std::invalid_argument("quantity: unknown quantity '" + quantity + "'");
}

} // namespace

void RegisterHeadings(py::module_& m) {
    // Each result by its key: what it measures (for shown_values).
    std::vector<py::tuple> quantities;
    for (const ResultInfo& info : kResults)
        quantities.push_back(py::make_tuple(info.key, NameOf(info.quantity)));
    m.attr("RESULT_QUANTITIES") = quantities;
    m.def("shown_values", &ShownValues);
    m.def("shown_each", &ShownEach);
    m.def("shown_unit", &ShownUnit);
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
