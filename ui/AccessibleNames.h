// What a screen reader calls each control of the main window, composed from
// the tables that hold the controls and their captions: an input field by its
// heading and unit ("Supply air volume, scfm"), a result label by its caption,
// value and unit ("Supply dry bulb 59.6 °F"), other controls by their row of
// the table of controls. The units follow the case's unit system and volume
// kind, the values the texts the window shows. No widgets here: the window
// writes the names onto its widgets.
#pragma once

#include "DisplayTexts.h"
#include "FormPort.h"

#include <string>
#include <vector>

namespace kestrix::ui {

// The accessible name of every control that has one of its own, for the
// unit system of c and the texts port shows now. A control left out is
// called by its caption.
std::vector<ControlText> AccessibleNames(const DesignCase& c, const FormPort& port);

} // namespace kestrix::ui
