// The texts of the main window's project commands: the name of a project
// never saved, and the question before unsaved work would be set aside.
#pragma once

namespace kestrix::text {

// The name of a project that has neither a file nor a title.
inline constexpr const char* kUntitledProject = "Untitled";
// The question's window title and text; %1 is the project's name.
inline constexpr const char* kSaveChangesTitle = "Kestrix";
inline constexpr const char* kSaveChangesQuestion = "Save changes to %1?";
// The file dialogs' titles.
inline constexpr const char* kSaveDialogTitle = "Save";
inline constexpr const char* kSaveAsDialogTitle = "Save As";
// Save when the values typed could not be calculated; %1 is the run's own
// warning, or empty when the run gave none.
inline constexpr const char* kNotSavedUncalculated =
    "The project was not saved: the values typed could not be calculated%1. "
    "The file is unchanged; correct the values and save again.";
// The title bar: the project's name (with the modified mark's place) before
// the program's caption.
inline constexpr const char* kWindowTitleWithProject = "%1[*] - %2";

} // namespace kestrix::text
