// kestrix.calc's door into the engine: a function made once for the package
// (its result class and its argument checks given), called with the
// arguments in a fixed order and answering with a result whose case, model
// list and messages stay C++ values until they are read.
#pragma once

namespace pybind11 {
class module_;
}

namespace kestrix::python {

// Adds calc_function to the compiled module.
void RegisterCalc(pybind11::module_& m);

} // namespace kestrix::python
