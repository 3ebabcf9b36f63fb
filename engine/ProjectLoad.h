// Opening a checked project record into the window logic: every value is
// held against what the window's own fields would take before anything of
// the design case changes, so a project with impossible numbers is refused
// whole. The file reading itself is ProjectFile.h.
#pragma once

#include "ProjectFile.h"

#include <optional>
#include <string>

namespace kestrix {

class RotorForm;

// The first value of the record the window would not take, as a sentence
// naming the field, the value and the range it must lie in; nullopt when
// every value is acceptable.
std::optional<std::string> ProjectValueProblem(const ProjectRecord& record);

// Steps 3, 4 and 6 of File > Open after the values are checked: stores the
// record (RotorForm::StoreProject) and asks the next sizing to show the model the
// project was saved with. Returns the problem, with nothing changed, when a
// value is not acceptable. The caller then applies the Main Units choice.
std::optional<std::string> LoadProjectIntoForm(RotorForm& form, const ProjectRecord& record);

} // namespace kestrix
