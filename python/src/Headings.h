// The names, captions and units the package's data frames and notebook
// tables use, taken from the tables the CSV exports and the window use, so
// that a frame's columns are the exports' columns.
#pragma once

namespace pybind11 {
class module_;
}

namespace kestrix::python {

// Adds the headings to the compiled module.
void RegisterHeadings(pybind11::module_& m);

} // namespace kestrix::python
