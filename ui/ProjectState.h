// Which project the main window holds and whether it has changed: the file it
// was last opened from or saved to (none for a project never saved) and the
// record that file holds. Plain C++, so the rules are tested without a window.
#pragma once

#include "DesignCase.h"
#include "ProjectRecord.h"

#include <string>
#include <vector>

namespace kestrix::ui {

// The record a Save of the case would write now (SavedModel = ModelName).
ProjectRecord RecordToSave(const DesignCase& dc);

class ProjectState {
public:
    // The case as it stands is the project: just opened from or saved to
    // path, or begun (path empty) by the load step or File > New. settings:
    // the lines a Save writes after the record (the weather year's).
    void Settle(const ProjectRecord& record, std::vector<ProjectSetting> settings,
                std::string path);

    // True when a Save would write something other than what was settled
    // (the record or the lines after it), or when an input field has been
    // edited since the last calculation (fieldsEdited: the results are
    // stale), so the case does not yet show it.
    bool Modified(const ProjectRecord& now, const std::vector<ProjectSetting>& settings,
                  bool fieldsEdited) const;

    // The project's file, empty when it has none.
    const std::string& Path() const { return path_; }

    // How the project is named to the user: its file's name without the
    // folder; without a file, the project title; without either, "Untitled".
    std::string Name(const std::string& title) const;

private:
    ProjectRecord settled_;
    std::vector<ProjectSetting> settledSettings_;
    std::string path_;
};

} // namespace kestrix::ui
