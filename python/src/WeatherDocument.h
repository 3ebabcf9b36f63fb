// The weather year as Python objects: the mapping with kestrix-cli
// weather's JSON keys and values (inch-pound), without JSON text between.
#pragma once

#include "WeatherSensitivity.h"
#include "WeatherYear.h"

#include <pybind11/pybind11.h>

#include <vector>

namespace kestrix::python {

// "location", "model", "design", "air_handler", "summary", "months" and,
// with rotors, "rotors", with a sensitivity "sensitivity", as json.loads
// gives the command's JSON: every text valid UTF-8, a number that is not
// finite None. Called with the interpreter lock held.
pybind11::object WeatherDocument(const analysis::WeatherSummary& s,
                                 const std::vector<analysis::RotorYear>* rotors = nullptr,
                                 const analysis::Sensitivity* sensitivity = nullptr);

} // namespace kestrix::python
