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

// Saves the record to path without ever destroying a good file: the record is
// first checked to read back exactly as it is, then written to a temporary
// file in the same folder, flushed to disk and renamed over the target. On
// failure returns a message naming the file and the problem; an existing file
// at path is then left as it was.
std::optional<std::string> SaveProjectFile(const std::string& path, const ProjectRecord& record);

// The file a name a save dialog returned is written to: ".pjt" appended
// unless the name already ends in it ("1.5" -> "1.5.pjt", "office." ->
// "office.pjt", "office.PJT" kept).
std::string WithProjectExtension(const std::string& path);

} // namespace kestrix
