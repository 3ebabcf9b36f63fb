// The control of the main window a test table names; a name the table of
// controls does not hold fails the test that uses it.
#pragma once

#include "engine/Controls.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrix::testing {

inline Control ControlNamed(std::string_view name) {
    if (const std::optional<Control> control = Control::Find(name))
        return *control;
    throw std::invalid_argument("no control named " + std::string(name));
}

} // namespace kestrix::testing
