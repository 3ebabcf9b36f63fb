// Project files on disk: opening one whole or not at all, saving one without
// ever destroying a good file, and the name a save dialog returned.
#pragma once

#include "ProjectRecord.h"

#include <optional>
#include <string>
#include <variant>

namespace kestrix {

// Opens the project file at path: reads at most kMaxProjectFileBytes and
// checks the whole record. On failure the message names the file and the
// problem and nothing has been changed.
std::variant<ProjectRecord, std::string> OpenProjectFile(const std::string& path);

// A project as its file holds it: the record and the settings after it.
struct OpenedProject {
    ProjectRecord record;
    std::vector<ProjectSetting> settings;
    // The lines after the record that were passed over, each named.
    std::vector<std::string> skipped;
};
// Opens the project file at path as OpenProjectFile does, with the settings
// that follow the record. A line that is no setting never refuses the record.
std::variant<OpenedProject, std::string> OpenProject(const std::string& path);

// Saves the record to path without ever destroying a good file: the record is
// first checked to read back exactly as it is, then written to a temporary
// file in the same folder, flushed to disk and renamed over the target. On
// failure returns a message naming the file and the problem; an existing file
// at path is then left as it was.
// The settings follow the record, one line each, so the file's first line is
// the record alone.
std::optional<std::string> SaveProjectFile(const std::string& path, const ProjectRecord& record,
                                           const std::vector<ProjectSetting>& settings = {});

// The file a name a save dialog returned is written to: ".pjt" appended
// unless the name already ends in it ("1.5" -> "1.5.pjt", "office." ->
// "office.pjt", "office.PJT" kept).
std::string WithProjectExtension(const std::string& path);

} // namespace kestrix
