// The main window's project and preference commands: File > New, Edit > Title,
// File > Save, File > Open, Preferences > Main Units and Air Flow Units, and
// the settings the load and unload steps read and write. Owns the title
// dialog and the two unit dialogs, which live as long as the main window.
#pragma once

#include "ProjectFile.h"
#include "ProjectState.h"
#include "RotorForm.h"

#include <QObject>

#include <memory>

namespace kestrix::ui {

class FrmNew;
class dlgOptions;
class frmPref;
class frmRotor;

class ProjectCommands : public QObject {
    Q_OBJECT
public:
    // Creates the dialogs, makes the title dialog's field known to the window
    // as "txtTitle" and fills the window's command hooks. calculator is the
    // moisture calculator's part of the Main Units choice.
    ProjectCommands(frmRotor& window, CalculatorUnitSteps calculator);
    ~ProjectCommands() override;

    FrmNew& TitleDialog() const { return *titleDialog_; }
    frmPref& MainUnitsDialog() const { return *mainUnits_; }
    dlgOptions& AirFlowDialog() const { return *airFlow_; }

    void mnuFileNew_Click();
    void mnuEditTitle_Click();
    // Saves to the project's file, or asks for a name (as Save As…) when the
    // project has none. Values typed and not yet calculated are calculated
    // first, as Calc does; when that run is refused nothing is written. True
    // when the project was written.
    bool mnuFileSave_Click();
    bool mnuFileSaveAs_Click();
    void mnuFileOpen_Click();
    // Closes the project, after the question about unsaved changes: the
    // window goes on with an untitled project of the inputs as they stand,
    // which no file holds yet.
    void mnuFileClose_Click();
    void mnuUnits_Click();
    void mnuVol_Click();

    // Open's steps 3 to 7 for a record already read and checked.
    // False, after a message naming the value, when the record was refused.
    bool LoadProject(const ProjectRecord& record);

    // File > 1 to 5: opens the recent project at index (0 is the top) as
    // File > Open does once its dialog has named the file. A file that cannot
    // be opened is reported as Open reports it and leaves the list.
    void mnuFileRecent_Click(int index);

    // Whether the window may set the project aside (Exit, close, New, Open,
    // a recent project): true when nothing is unsaved, or when the user chose
    // Discard, or Save and the save completed; false for Cancel.
    bool MaySetProjectAside();
    // The project as the title bar shows it.
    const ProjectState& Project() const { return project_; }
    bool Modified() const;
    // The title bar's name and modified mark, from the case as it stands.
    void ShowProjectState();

private:
    void InstallHooks();
    // An input typed since the last calculation (Calc is enabled).
    bool FieldsEdited() const;
    // Runs Calc when an input was typed and not calculated. False, after a
    // message saying why nothing is saved, when the run was refused.
    bool CalculateTypedValues();
    // Writes the case to path; false, after a message, when it could not.
    bool SaveTo(const std::string& path);
    // The case as it stands is the project now (saved, opened or begun).
    void Settle(std::string path);
    // The recent projects: path goes to the top of the stored list, or
    // leaves it; the File menu then shows the stored list.
    void RememberRecentProject(const std::string& path);
    void ForgetRecentProject(const std::string& path);
    void ShowRecentProjects();
    // The weather year's settings and prices a save keeps with the project:
    // the Weather Year window's, else those it opens with.
    std::vector<ProjectSetting> WeatherProjectLines() const;
    // Gives the Weather Year window (or the one opened next) the settings
    // the project keeps, and names the lines passed over.
    void UseWeatherLines(const OpenedProject& project);

    frmRotor& window_;
    CalculatorUnitSteps calculator_;
    // Top-level windows of their own (no owner), deleted with the main window.
    std::unique_ptr<FrmNew> titleDialog_;
    std::unique_ptr<frmPref> mainUnits_;
    std::unique_ptr<dlgOptions> airFlow_;
    ProjectState project_;
    // File > New showed the title dialog: its OK begins a new project.
    bool newPending_ = false;
};

// Installs the commands on the window; the returned object is a child of the
// window and lives as long as it.
ProjectCommands* InstallProjectCommands(frmRotor& window, CalculatorUnitSteps calculator);

} // namespace kestrix::ui
