// Opening and saving project files; see ProjectFile.h.
#include "ProjectFile.h"

#include "SafeFile.h"

namespace kestrix {

namespace {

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

std::variant<ProjectRecord, std::string> OpenProjectFile(const std::string& path) {
    const files::FileText file = files::ReadRegularFile(path, kMaxProjectFileBytes);
    if (file.tooLarge)
        return OpenFailed(path, "it is far larger than any project file (over 64 KB)");
    if (!file.problem.empty())
        return OpenFailed(path, file.problem);

    auto result = ReadProjectText(file.text);
    if (auto* error = std::get_if<std::string>(&result))
        return OpenFailed(path, "it is not a Kestrix project file, because " + *error);
    return result;
}

std::optional<std::string> SaveProjectFile(const std::string& path, const ProjectRecord& record) {
    if (path.empty())
        return SaveFailed(path, "no file name was given");
    if (auto problem = RecordProblem(record))
        return SaveFailed(path, *problem);
    if (auto problem = files::WriteFileAtomically(path, WriteProjectText(record)))
        return SaveFailed(path, *problem);
    return std::nullopt;
}

std::string WithProjectExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (nameStart >= path.size())
        return path; // a folder, not a file name: left to the save to refuse
    const std::size_t dot = path.find_last_of('.');
    const bool hasDot = dot != std::string::npos && dot > nameStart;
    if (!hasDot)
        return path + kProjectExtension;
    if (dot + 1 == path.size())
        return path + (kProjectExtension + 1); // "office." -> "office.pjt"
    return path;
}

} // namespace kestrix
