// Where the parts of the program connect their commands to the main window.
// Each part adds its lines below (project files and title, unit dialogs,
// printing and copying, the moisture calculator, the settings store, the tool
// windows).
#include "Commands.h"

#include "MainCaseHost.h"
#include "ProjectCommands.h"
#include "Twips.h"
#include "WindowPlacement.h"
#include "compare/CompareWindow.h"
#include "compare/SweepWindow.h"
#include "frmChart.h"
#include "frmRotor.h"
#include "period/PeriodWindow.h"
#include "weather/WeatherWindow.h"

#include "calculator/modCalculator.h"
#include "report/ReportCommands.h"

#include <QObject>
#include <QScreen>

#include <memory>
#include <optional>

namespace kestrix::ui {

namespace {

// Owns the window's moisture calculator; a child of the window, so the
// calculator lives exactly as long as the window.
class CalculatorHolder : public QObject {
public:
    explicit CalculatorHolder(frmRotor& window)
        : QObject(&window), calculator(AttachCalculator(window.Form())) {}
    std::unique_ptr<modCalculator> calculator;
};

// The moisture calculator panel, the air-state pictures and the load step's
// seeding of the calculator. Returns the calculator, whose Main Units steps
// (ResetCalculatorForUnits, RunCalculator) the unit dialog runs.
modCalculator& InstallCalculatorCommands(frmRotor& window) {
    modCalculator& calc = *(new CalculatorHolder(window))->calculator;
    Commands& cmds = window.Cmds();
    cmds.Calculate = [&calc] { calc.cmdCalculate_Click(); };
    cmds.PasteOffCoil = [&calc] { calc.cmdPastep_Click(); };
    cmds.PasteReturn = [&calc] { calc.cmdPaster_Click(); };
    cmds.UnitOptionClick = [&calc](int index) { calc.optUnits_Click(index); };
    cmds.DetailsDown = [&calc, &window](int index) {
        // The popup opens beside the stream's frame, on the screen that holds
        // the main window (twips, screen coordinates).
        const QPoint corner = window.pos();
        std::optional<TwipsRect> screen;
        if (const QScreen* s = window.screen()) {
            const QRect r = s->availableGeometry();
            screen = TwipsRect{Twips(r.x()), Twips(r.y()), Twips(r.width()), Twips(r.height())};
        }
        calc.imgDetails_MouseDown(index, Twips(corner.x()), Twips(corner.y()), screen);
    };
    cmds.DetailsUp = [&calc](int index) { calc.imgDetails_MouseUp(index); };
    return calc;
}

// File > Print, File > Export PDF..., Edit > Copy (Excel), Copy (Word) and the
// toolbar's Copy and Print buttons.
void InstallReportCommands(frmRotor& window) {
    Commands& cmds = window.Cmds();
    cmds.FilePrint = [&window] { report::PrintReport(&window, window.Form()); };
    cmds.FileExportPdf = [&window] { report::ExportPdf(&window, window.Form()); };
    cmds.EditCopy = [&window] { report::CopyToClipboard(&window, window.Form(), true); };
    cmds.EditCopyWord = [&window] { report::CopyToClipboard(&window, window.Form(), false); };
}

// A tool window's command: one window of its kind, owned by the main window
// and made the first time, on the main window's case through host; placed
// by placement wholly on the main window's screen, then shown and raised.
// made connects a new window further.
template <class Tool>
std::function<void()> ToolWindowCommand(frmRotor& window, CaseHost& host, const char* name,
                                        QRect (*placement)(const QRect&, const QSize&,
                                                           const QRect&),
                                        std::function<void(Tool&)> made = {}) {
    return [&window, &host, name, placement, made] {
        auto* tool = window.findChild<Tool*>(name);
        if (!tool) {
            tool = new Tool(host, &window);
            PlaceBy(*tool, window, placement);
            if (made)
                made(*tool);
        }
        tool->show();
        tool->raise();
        tool->activateWindow();
    };
}

// Tools > Period Analysis…, Tools > Weather Year…, View > Compare Rotors and
// Tools > Sweep…: each window sees the main window only through its host.
// The weather year's settings are the project's: a change of one shows in the
// title bar's modified mark.
void InstallToolWindowCommands(frmRotor& window, ProjectCommands& project) {
    CaseHost& host = *new MainCaseHost(window);
    Commands& cmds = window.Cmds();
    cmds.ToolsPeriod = ToolWindowCommand<PeriodWindow>(window, host, "frmPeriod", &BesidePlacement);
    cmds.ToolsWeather = ToolWindowCommand<WeatherWindow>(
        window, host, "frmWeather", &BesidePlacement, [&project](WeatherWindow& weather) {
            QObject::connect(&weather, &WeatherWindow::SettingsEdited, &project,
                             &ProjectCommands::ShowProjectState);
        });
    cmds.ViewCompare =
        ToolWindowCommand<CompareWindow>(window, host, "frmCompare", &BesidePlacement);
    cmds.ToolsSweep = ToolWindowCommand<SweepWindow>(window, host, "frmSweep", &ChartPlacement);
}

} // namespace

void InstallCommands(frmRotor& window) {
    InstallReportCommands(window);
    modCalculator& calculator = InstallCalculatorCommands(window);
    // Project files and title, the unit dialogs and the settings store; the
    // Main Units choice resets the calculator.
    ProjectCommands& project = *InstallProjectCommands(
        window, {[&calculator](bool si) { calculator.ResetCalculatorForUnits(si); },
                 [&calculator] { calculator.RunCalculator(); }});
    InstallToolWindowCommands(window, project);
}

} // namespace kestrix::ui
