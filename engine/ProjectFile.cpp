// Opening and saving project files; see ProjectFile.h.
#include "ProjectFile.h"

#include "SafeFile.h"

namespace kestrix {

namespace {

// The path is wrapped in double quotes as it stands, with nothing escaped, so messages show the
// exact name.
std::string QuotedPath(const std::string& path) {
    return "\"" + path + "\"";
}

std::string OpenFailed(const std::string& path, const std::string& reason) {
    return "The project file " + QuotedPath(path) + " could not be opened: " + reason +
           ". Nothing has been changed.";
}

std::string SaveFailed(const std::string& path, const std::string& reason) {
    return "The project could not be saved as " + QuotedPath(path) + ": " + reason +
           ". Any file already there is unchanged.";
}

} // namespace

// Delegates to OpenProject and drops the settings and skipped lines. Both ways of opening
// therefore refuse the same files with the same messages.
std::variant<ProjectRecord, std::string> OpenProjectFile(const std::string& path) {
    auto opened = OpenProject(path);
    if (auto* error = std::get_if<std::string>(&opened))
        return std::move(*error);
    return std::move(std::get<OpenedProject>(opened).record);
}

std::variant<OpenedProject, std::string> OpenProject(const std::string& path) {
    // tooLarge is tested before problem, so an oversized file gets the size message rather than a
    // read error.
    const files::FileText file = files::ReadRegularFile(path, kMaxProjectFileBytes);
    if (file.tooLarge)
        return OpenFailed(path, "it is far larger than any project file (over 64 KB)");
    if (!file.problem.empty())
        return OpenFailed(path, file.problem);

    auto result = ReadProjectText(file.text);
    if (auto* error = std::get_if<std::string>(&result))
        return OpenFailed(path, "it is not a Kestrix project file, because " + *error);
    // Settings are read only after the record has parsed whole. A bad settings line ends up in
    // skipped and never refuses the open.
    ProjectSettingsReading settings = ReadProjectSettingsText(file.text);
    return OpenedProject{std::move(std::get<ProjectRecord>(result)), std::move(settings.settings),
                         std::move(settings.skipped)};
}

std::optional<std::string> SaveProjectFile(const std::string& path, const ProjectRecord& record,
                                           const std::vector<ProjectSetting>& settings) {
    // The checks run in order: name, record, each setting, total size, then the write. Nothing
    // touches the disk until all of them have passed.
    if (path.empty())
        return SaveFailed(path, "no file name was given");
    if (auto problem = RecordProblem(record))
        return SaveFailed(path, *problem);
    for (const ProjectSetting& setting : settings)
        if (auto problem = ProjectSettingProblem(setting))
            return SaveFailed(path, *problem);
    const std::string text = WriteProjectText(record) + WriteProjectSettingsText(settings);
    // The cap covers the record and the settings together. Without it, a saved file could exceed
    // what OpenProject accepts and could not be opened again.
    if (text.size() > kMaxProjectFileBytes)
        return SaveFailed(path, "its settings would make a file larger than a project may be");
    if (auto problem = files::WriteFileAtomically(path, text))
        return SaveFailed(path, *problem);
    return std::nullopt;
}

// Examples: "1.5" becomes "1.5.pjt". "office." becomes "office" plus "pjt" (substr(1) drops the
// extension's dot), giving "office.pjt". For "office.PJT" the last four characters match
// case-insensitively, so it is returned unchanged.
std::string WithProjectExtension(const std::string& path) {
    // ".pjt" is added unless the name already ends in it (in any case), so
    // that "1.5" or "office.v2" become files Open lists rather than files
    // with an extension of their own; a name ending in a dot takes the
    // extension after it. A folder is left to the save to refuse.
    const std::string_view extension = kProjectExtension;
    // An empty name or one ending in '/' is returned unchanged, because appending an extension
    // there would not name a file in that folder.
    if (path.empty() || path.back() == '/')
        return path;
    const auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    if (path.size() >= extension.size() &&
        std::equal(extension.begin(), extension.end(),
                   path.end() - static_cast<long>(extension.size()),
                   [&](char a, char b) { return lower(a) == lower(b); }))
        return path;
    if (path.back() == '.')
        return path + std::string(extension.substr(1));
    return path + std::string(extension);
}

} // namespace kestrix
