// The project and preference commands of the main window; see ProjectCommands.h.
#include "ProjectCommands.h"

#include "FrmNew.h"
#include "ProjectLoad.h"
#include "ProjectTexts.h"
#include "RecentProjects.h"
#include "Seams.h"
#include "Settings.h"
#include "WeatherProjectSettings.h"
#include "dlgOptions.h"
#include "frmPref.h"
#include "frmRotor.h"
#include "weather/WeatherWindow.h"
#include "weather/WeatherWindowTexts.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cctype>
#include <exception>
#include <string_view>

namespace kestrix::ui {

namespace {

// The file-type filter of both the Open and the Save As dialog.
QString ProjectFilter() {
    return QString::fromUtf8(text::kProjectFilterDescription);
}

} // namespace

// The dialogs are owned here and not by the window. The title field is registered before any
// display step runs. The hooks are installed before the recent entries are first shown.
ProjectCommands::ProjectCommands(frmRotor& window, CalculatorUnitSteps calculator)
    : QObject(&window), window_(window), calculator_(std::move(calculator)),
      titleDialog_(std::make_unique<FrmNew>()), mainUnits_(std::make_unique<frmPref>()),
      airFlow_(std::make_unique<dlgOptions>()) {
    setObjectName("ProjectCommands");
    // The display step writes the title into the dialog's field from the start.
    window_.RegisterControl("txtTitle", titleDialog_->txtTitle());

    // The title goes into the case and into lblTitle before the project is settled or its state
    // shown, so the project name is taken from the new title.
    connect(titleDialog_.get(), &FrmNew::TitleAccepted, this, [this](const QString& title) {
        window_.Form().Case().Title = title.toStdString();
        window_.Form().Port().SetText("lblTitle", window_.Form().Case().Title);
        // OK after File > New begins a new project with the inputs as they
        // stand; after Edit > Title it changes the project.
        if (newPending_)
            Settle({});
        else
            ShowProjectState();
    });
    // Finished arrives after TitleAccepted, so newPending_ is cleared only after the title handler
    // has read it. Cancel after File > New therefore leaves the project unchanged.
    connect(titleDialog_.get(), &FrmNew::Finished, this, [this] {
        newPending_ = false;
        window_.raise();
        window_.activateWindow();
    });

    // The modified mark follows every edit, and every calculation (a unit
    // choice, a model pick).
    for (const char* field :
         {"txtToa", "txtWoa", "txtTra", "txtWra", "txtVsa", "txtVra", "txtElev"})
        if (auto* edit = window_.findChild<QLineEdit*>(field))
            connect(edit, &QLineEdit::textChanged, this, &ProjectCommands::ShowProjectState);
    connect(&window_, &frmRotor::ResultsChanged, this, &ProjectCommands::ShowProjectState);

    // The pressure model is stored as a user setting as soon as it is applied.
    mainUnits_->ApplyPressure = [this](PressureModel model) {
        window_.Form().Calculation().SetPressure(model);
        WritePressureSetting(model);
    };
    // The stored flag is the case's SIUnits after ApplyMainUnits, not the requested value.
    mainUnits_->ApplyUnits = [this](bool si) {
        window_.Form().ApplyMainUnits(si, calculator_);
        airFlow_->ShowUnits(window_.Form().Case().SIUnits);
        WriteMainUnitsSetting(window_.Form().Case().SIUnits);
    };
    // The air-flow flag goes straight into the case; the calculation runs only through
    // Recalculate.
    airFlow_->SetAcfmUnits = [this](bool acfm) { window_.Form().Case().AcfmUnits = acfm; };
    airFlow_->Recalculate = [this] { window_.Form().RunCalc(); };

    InstallHooks();

    // The File menu's recent project entries.
    for (int i = 0; i < kRecentProjectCount; ++i) {
        // Each entry captures its index, and the path is looked up when the entry is clicked, so
        // the entry follows the list's current order.
        if (auto* action = window_.findChild<QAction*>(QStringLiteral("mnuRecent(%1)").arg(i)))
            connect(action, &QAction::triggered, this, [this, i] { mnuFileRecent_Click(i); });
    }
    ShowRecentProjects();
}

ProjectCommands::~ProjectCommands() = default;

void ProjectCommands::InstallHooks() {
    Commands& hooks = window_.Cmds();
    hooks.FileNew = [this] { mnuFileNew_Click(); };
    hooks.EditTitle = [this] { mnuEditTitle_Click(); };
    hooks.FileSave = [this] { mnuFileSave_Click(); };
    hooks.FileSaveAs = [this] { mnuFileSaveAs_Click(); };
    hooks.FileOpen = [this] { mnuFileOpen_Click(); };
    hooks.FileClose = [this] { mnuFileClose_Click(); };
    hooks.Units = [this] { mnuUnits_Click(); };
    hooks.Vol = [this] { mnuVol_Click(); };

    // Load step 2 and 8: the unit flags, and the dialogs' choices to match.
    hooks.ReadSettings = [this] {
        const StartupSettings settings = ReadStartupSettings();
        mainUnits_->SetChoice(settings.SIUnits);
        // The pressure model is the user's, kept apart from any project.
        window_.Form().Calculation().SetPressure(ReadPressureSetting());
        mainUnits_->SetPressureChoice(window_.Form().Calculation().Pressure());
        airFlow_->ShowUnits(settings.SIUnits);
        if (settings.AcfmUnits)
            airFlow_->SetChoice(true);
        return settings;
    };
    // Load step 7: the stored left and top edges, kept on a screen.
    hooks.WindowPosition = [this] {
        const StoredPosition position = PlaceStoredPosition(window_);
        const auto twips = [](float value) {
            return static_cast<int>(std::clamp(value, -1.0e7f, 1.0e7f));
        };
        return QPoint(twips(position.left), twips(position.top));
    };
    // Unload steps 2 and 3.
    hooks.WriteSettings = [this] { WriteShutdownSettings(window_, window_.Form().Case()); };

    // The load step's case is a new project; closing asks about unsaved work.
    hooks.ProjectLoaded = [this] { Settle({}); };
    hooks.MayCloseProject = [this] { return MaySetProjectAside(); };
}

// The project counts as modified when its saveable record or weather lines differ from the settled
// ones, or when typed values still wait for Calc.
bool ProjectCommands::Modified() const {
    return project_.Modified(RecordToSave(window_.Form().Case()), WeatherProjectLines(),
                             FieldsEdited());
}

void ProjectCommands::ShowProjectState() {
    window_.ShowProject(QString::fromStdString(project_.Name(window_.Form().Case().Title)),
                        QString::fromStdString(project_.Path()), Modified());
}

// Makes the current record and weather lines the unmodified baseline. An empty path makes the
// project untitled.
void ProjectCommands::Settle(std::string path) {
    project_.Settle(RecordToSave(window_.Form().Case()), WeatherProjectLines(), std::move(path));
    ShowProjectState();
}

// Save passes on mnuFileSave_Click's result, so a Save that fails or is cancelled keeps the
// current project.
bool ProjectCommands::MaySetProjectAside() {
    if (!Modified())
        return true;
    const QString name = QString::fromStdString(project_.Name(window_.Form().Case().Title));
    switch (Messages().AskSave(&window_, QString::fromUtf8(text::kSaveChangesTitle),
                               QString::fromUtf8(text::kSaveChangesQuestion).arg(name))) {
    case SaveAnswer::Save:
        return mnuFileSave_Click();
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

// newPending_ is set before the dialog opens, so OK settles a new, untitled project with the
// current inputs.
void ProjectCommands::mnuFileNew_Click() {
    if (!MaySetProjectAside())
        return;
    newPending_ = true;
    titleDialog_->ShowWithCaption("New Project", &window_);
}

// The inputs stay as they are; only the title and the file path are dropped.
void ProjectCommands::mnuFileClose_Click() {
    if (!MaySetProjectAside())
        return;
    window_.Form().Case().Title.clear();
    window_.Form().Port().SetText("lblTitle", "");
    Settle({});
}

void ProjectCommands::mnuEditTitle_Click() {
    newPending_ = false;
    titleDialog_->ShowWithCaption("Edit Title", &window_);
}

// Runs Calc just as the button would and then checks again. If the Calc button is still enabled,
// the values were not taken. For a FieldError of "Value too high." the warning gets ": Value too
// high"; an empty error adds nothing.
bool ProjectCommands::CalculateTypedValues() {
    if (!FieldsEdited())
        return true;
    // As Calc does it: the elevation warning and second run included.
    window_.CmdCalc_Click();
    if (!FieldsEdited())
        return true;
    // The field's warning is a sentence of its own; its period gives way to
    // the sentence it is joined into.
    QString why = QString::fromStdString(window_.Form().FieldError);
    if (why.endsWith('.'))
        why.chop(1);
    Messages().Show(
        &window_, "Warning",
        QString::fromUtf8(text::kNotSavedUncalculated).arg(why.isEmpty() ? QString() : ": " + why),
        MessageKind::Warning);
    return false;
}

// An enabled Calc button stands for typed values not yet calculated. Without the button the answer
// is false.
bool ProjectCommands::FieldsEdited() const {
    const auto* calc = window_.findChild<QPushButton*>("CmdCalc");
    return calc && calc->isEnabled();
}

// A project without a path goes to Save As, so a first Save asks for a name.
bool ProjectCommands::mnuFileSave_Click() {
    // A value typed and not calculated goes into the file, or nothing does.
    if (!CalculateTypedValues())
        return false;
    if (project_.Path().empty())
        return mnuFileSaveAs_Click();
    return SaveTo(project_.Path());
}

// The dialog's title depends on whether the project already has a file. An empty choice means the
// user cancelled and returns false. The project extension is added to the chosen name.
bool ProjectCommands::mnuFileSaveAs_Click() {
    if (!CalculateTypedValues())
        return false;
    const QString chosen = Dialogs().SaveFileName(&window_,
                                                  QString::fromUtf8(project_.Path().empty()
                                                                        ? text::kSaveDialogTitle
                                                                        : text::kSaveAsDialogTitle),
                                                  ProjectFilter());
    if (chosen.isEmpty())
        return false;
    return SaveTo(WithProjectExtension(chosen.toStdString()));
}

// SavedModel is set before the record is built, so the file carries the current model. On an error
// the project is neither settled nor added to the recent list.
bool ProjectCommands::SaveTo(const std::string& path) {
    DesignCase& dc = window_.Form().Case();
    dc.SavedModel = dc.ModelName;
    if (const auto error = SaveProjectFile(path, RecordFromCase(dc), WeatherProjectLines())) {
        Messages().Show(&window_, "Warning", QString::fromStdString(*error), MessageKind::Warning);
        return false;
    }
    RememberRecentProject(path);
    Settle(path);
    return true;
}

// When LoadProject refuses the record, the project is not settled and the recent list is not
// changed.
void ProjectCommands::mnuFileOpen_Click() {
    if (!MaySetProjectAside())
        return;
    const QString chosen = Dialogs().OpenFileName(
        &window_, QString::fromUtf8(text::kOpenDialogTitle), ProjectFilter());
    if (chosen.isEmpty())
        return;
    const auto opened = OpenProject(chosen.toStdString());
    if (const auto* error = std::get_if<std::string>(&opened)) {
        Messages().Show(&window_, "Warning", QString::fromStdString(*error), MessageKind::Warning);
        return;
    }
    const OpenedProject& project = std::get<OpenedProject>(opened);
    if (LoadProject(project.record)) {
        UseWeatherLines(project);
        RememberRecentProject(chosen.toStdString());
        Settle(chosen.toStdString());
    }
}

// The list is read afresh, and an index beyond it returns before the save question is asked. The
// path is copied out before MaySetProjectAside, since a Save there rewrites the recent list. A
// failed open or load drops the entry. An exception is reported as an error, and the entry is
// kept.
void ProjectCommands::mnuFileRecent_Click(int index) {
    const std::vector<std::string> list = ReadRecentProjects();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return;
    const std::string path = list[static_cast<std::size_t>(index)];
    if (!MaySetProjectAside())
        return;
    try {
        const auto opened = OpenProject(path);
        if (const auto* error = std::get_if<std::string>(&opened)) {
            ForgetRecentProject(path);
            Messages().Show(&window_, "Warning", QString::fromStdString(*error),
                            MessageKind::Warning);
            return;
        }
        const OpenedProject& project = std::get<OpenedProject>(opened);
        if (LoadProject(project.record)) {
            UseWeatherLines(project);
            RememberRecentProject(path);
            Settle(path);
        } else
            ForgetRecentProject(path);
    } catch (const std::exception& error) {
        Messages().Show(&window_, "Error",
                        QStringLiteral("Open could not be completed: %1").arg(error.what()),
                        MessageKind::Error);
    }
}

// The path is stored in the form RecentProjectPath gives; then the menu is redrawn.
void ProjectCommands::RememberRecentProject(const std::string& path) {
    WriteRecentProjects(WithRecentProject(ReadRecentProjects(), RecentProjectPath(path)));
    ShowRecentProjects();
}

void ProjectCommands::ForgetRecentProject(const std::string& path) {
    WriteRecentProjects(WithoutRecentProject(ReadRecentProjects(), path));
    ShowRecentProjects();
}

// The separator shows only while the list has entries. Entries beyond the list are hidden and
// given empty text.
void ProjectCommands::ShowRecentProjects() {
    const std::vector<std::string> list = ReadRecentProjects();
    if (auto* bar = window_.findChild<QAction*>("mnuRecentBar"))
        bar->setVisible(!list.empty());
    for (int i = 0; i < kRecentProjectCount; ++i) {
        auto* action = window_.findChild<QAction*>(QStringLiteral("mnuRecent(%1)").arg(i));
        if (!action)
            continue;
        const bool shown = static_cast<std::size_t>(i) < list.size();
        const QString path =
            shown ? QString::fromStdString(list[static_cast<std::size_t>(i)]) : QString();
        action->setText(shown ? QString::fromStdString(RecentProjectCaption(i, list[i])) : "");
        action->setStatusTip(path);
        action->setToolTip(path);
        action->setVisible(shown);
    }
}

// When the record is refused, the problem is shown and false is returned. When it is accepted, the
// dialogs take the record's unit choices first, and the units are then applied from the main-units
// dialog's choice.
bool ProjectCommands::LoadProject(const ProjectRecord& record) {
    if (const auto problem = LoadProjectIntoForm(window_.Form(), record)) {
        Messages().Show(&window_, "Warning", QString::fromStdString(*problem),
                        MessageKind::Warning);
        return false;
    }
    mainUnits_->SetChoice(record.SIUnits);
    airFlow_->SetChoice(record.AcfmUnits);
    window_.Form().ApplyMainUnits(mainUnits_->SIChosen(), calculator_);
    airFlow_->ShowUnits(window_.Form().Case().SIUnits);
    return true;
}

// Showing the model in force keeps a choice cancelled earlier from reappearing.
void ProjectCommands::mnuUnits_Click() {
    // The pressure options show the model in force, not one cancelled earlier.
    mainUnits_->SetPressureChoice(window_.Form().Calculation().Pressure());
    mainUnits_->ShowModeless(&window_);
}

void ProjectCommands::mnuVol_Click() {
    airFlow_->ShowUnits(window_.Form().Case().SIUnits);
    airFlow_->ShowModeless(&window_);
}

// An open weather window's settings take precedence over the stored ones.
std::vector<ProjectSetting> ProjectCommands::WeatherProjectLines() const {
    if (const auto* weather = window_.findChild<WeatherWindow*>("frmWeather"))
        return weather->ProjectSettings();
    return analysis::WeatherProjectSettings(WeatherWindow::StoredSettings());
}

// Lines skipped by the project reader and by the weather reading are reported together in one
// warning.
void ProjectCommands::UseWeatherLines(const OpenedProject& project) {
    const analysis::WeatherProjectReading read =
        analysis::ReadWeatherProjectSettings(project.settings);
    std::vector<std::string> skipped = project.skipped;
    skipped.insert(skipped.end(), read.skipped.begin(), read.skipped.end());
    // A project saved before the year was kept with it leaves the window's
    // settings as they are.
    if (read.found) {
        if (auto* weather = window_.findChild<WeatherWindow*>("frmWeather"))
            weather->UseSettings(read.settings);
        else
            WeatherWindow::StoreSettings(read.settings);
    }
    if (skipped.empty())
        return;
    QStringList lines;
    for (const std::string& line : skipped)
        lines << QString::fromStdString(line);
    Messages().Show(&window_, "Warning",
                    QString(weather::kProjectSettingsSkipped).arg(lines.join('\n')),
                    MessageKind::Warning);
}

ProjectCommands* InstallProjectCommands(frmRotor& window, CalculatorUnitSteps calculator) {
    return new ProjectCommands(window, std::move(calculator));
}

} // namespace kestrix::ui
