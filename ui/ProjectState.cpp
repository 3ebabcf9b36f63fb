// Which project the main window holds; see ProjectState.h.
#include "ProjectState.h"

#include "ProjectTexts.h"

namespace kestrix::ui {

// RecordFromCase builds the record; SavedModel is the one field set here, after that copy, from
// the case's ModelName.
ProjectRecord RecordToSave(const DesignCase& dc) {
    ProjectRecord record = RecordFromCase(dc);
    record.SavedModel = dc.ModelName;
    return record;
}

void ProjectState::Settle(const ProjectRecord& record, std::vector<ProjectSetting> settings,
                          std::string path) {
    settled_ = record;
    settledSettings_ = std::move(settings);
    path_ = std::move(path);
}

bool ProjectState::Modified(const ProjectRecord& now, const std::vector<ProjectSetting>& settings,
                            bool fieldsEdited) const {
    // fieldsEdited alone is enough to count as modified; otherwise the record is compared with its
    // own ==, and the settings vectors element by element, so the same lines in another order also
    // count as modified.
    return fieldsEdited || !(now == settled_) || settings != settledSettings_;
}

std::string ProjectState::Name(const std::string& title) const {
    if (!path_.empty()) {
        const std::size_t slash = path_.find_last_of('/');
        // Only '/' separates folders here: "/data/a.kx" gives "a.kx", and a path with no slash is
        // returned whole.
        return slash == std::string::npos ? path_ : path_.substr(slash + 1);
    }
    return title.empty() ? kestrix::text::kUntitledProject : title;
}

} // namespace kestrix::ui
