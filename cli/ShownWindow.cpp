// The options replayed over a headless main window, as the program holds it.
#include "ShownWindow.h"

#include "Catalogue.h"
#include "ComponentMessages.h"
#include "HeadlessForm.h"
#include "Json.h"
#include "ProjectFile.h"
#include "ProjectLoad.h"
#include "RotorForm.h"

#include "calculator/modCalculator.h"
#include "report/CopyResults.h"
#ifdef KESTRIX_CLI_REPORT
#include "report/ReportCommands.h"
#endif

#include <filesystem>
#include <initializer_list>
#include <variant>

namespace kestrix::cli {

namespace {

// Writes each item as JsonString writes it, comma-and-space separated inside brackets; two items a
// and b give "[" + a + ", " + b + "]", and no items give "[]".
std::string JsonList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + JsonString(items[i]);
    return out + "]";
}

} // namespace

// Members are destroyed in reverse order, so calculator and form go before the component and port
// that the form was built on.
struct ShownWindow::Window {
    struct ComponentDeleter {
        // The component is released through HygrovexReleaseObject, not delete, when the unique_ptr
        // drops it.
        void operator()(hygrovex::_clsHygrovex* p) const { HygrovexReleaseObject(p); }
    };
    Window(const CalcOptions& o, std::string c) : options(o), command(std::move(c)) {}
    // The message handler is cleared only when a form exists, that is, once Run got as far as
    // building it.
    ~Window() {
        if (form)
            HygrovexSetMessageHandler(nullptr, nullptr);
    }

    // File > Open: the record read and checked whole, then the Main Units
    // choice it holds applied (display, calculator reset, calculation).
    int OpenProject(const std::string& path) {
        // The opened result holds either an error text or a whole record; an error is refused
        // before the form is touched.
        const auto opened = OpenProjectFile(path);
        if (const auto* error = std::get_if<std::string>(&opened))
            return UsageError(command, *error);
        const ProjectRecord& record = std::get<ProjectRecord>(opened);
        if (const auto problem = LoadProjectIntoForm(*form, record))
            return UsageError(command, path + ": " + *problem);
        // The two callbacks capture the calculator by reference, which holds because the
        // calculator lives as long as this Window.
        modCalculator& calc = *calculator;
        form->ApplyMainUnits(record.SIUnits,
                             {[&calc](bool si) { calc.ResetCalculatorForUnits(si); },
                              [&calc] { calc.RunCalculator(); }});
        return 0;
    }

    // The order matters. The component must exist before the form that takes it. The calculator
    // and catalogue are set before Form_Load. The project is loaded before the typed texts, so
    // typed values override the project's. Calc is clicked only after all texts are in place.
    int Run() {
        component.reset(HygrovexCreateObject(hygrovex::kClassId));
        if (!component)
            return Failure(command, "the psychrometric component could not be created");
        form = std::make_unique<RotorForm>(port, *component);
        port.SetEvents(form.get());
        RouteComponentMessages(port);
        calculator = AttachCalculator(*form);
        form->CatalogueFile = options.catalogue;
        form->Calculation().SetPressure(options.pressure);
        // When start-up fails, the last message the port collected is the reason shown; with none
        // it is "start-up failed".
        if (!form->Form_Load({options.si, options.acfm}, DefaultCatalogueDir(ProgramDir()))) {
            const std::string why =
                port.Messages().empty() ? "start-up failed" : port.Messages().back().text;
            return UsageError(command, why);
        }
        if (!options.project.empty())
            if (const int status = OpenProject(options.project))
                return status;
        // Texts are set in the order given, so a field typed twice ends with its last text.
        for (const auto& [field, text] : options.typed)
            port.SetText(field, text);
        form->CmdCalc_Click();
        // A field the calculation could not take ends the run as a usage error, before any model
        // is picked.
        if (!form->FieldError.empty())
            return UsageError(command, form->FieldError);
        // Every list entry equal to the model name selects that index. With no match the selection
        // stays as it was, and the second calculation still runs.
        if (options.haveModel) {
            const std::vector<std::string> models = port.ListItems("lstRotor");
            for (std::size_t i = 0; i < models.size(); ++i)
                if (models[i] == options.model)
                    port.SetListIndex("lstRotor", static_cast<int>(i));
            form->CmdCalc_Click();
        }
        // The title is set after both calculations, on the case and on the label, so no later
        // calculation writes over it.
        if (options.haveTitle) {
            form->Case().Title = options.title;
            port.SetText("lblTitle", options.title);
        }
        return 0;
    }

    const CalcOptions& options;
    std::string command;
    HeadlessForm port;
    std::unique_ptr<hygrovex::_clsHygrovex, ComponentDeleter> component;
    std::unique_ptr<RotorForm> form;
    std::unique_ptr<modCalculator> calculator;
};

// Separators are set on the port at construction, before Run, so every typed text is read with
// them.
ShownWindow::ShownWindow(const CalcOptions& options, std::string command, Separators separators)
    : window_(std::make_unique<Window>(options, std::move(command))) {
    window_->port.SetSeparators(separators.decimalPoint, separators.groupSeparator);
}

ShownWindow::~ShownWindow() = default;

int ShownWindow::Run() {
    return window_->Run();
}

// Texts come first, in the port's order, then the Calc button, the four labels and the model list.
// Text values are JSON strings, the flags JSON booleans, and ListIndex a bare integer.
std::vector<std::pair<std::string, std::string>> ShownWindow::Display() const {
    const HeadlessForm& port = window_->port;
    const std::vector<std::string> models = port.ListItems("lstRotor");
    std::vector<std::pair<std::string, std::string>> display;
    for (const auto& [control, text] : port.Texts())
        display.emplace_back(control, JsonString(text));
    display.emplace_back("CmdCalc.Enabled", JsonBool(port.Enabled("CmdCalc")));
    for (const Control label : std::initializer_list<Control>{"lblFrost", "lblWeaCondensed",
                                                              "lblCondensate", "lblWsaCondensed"})
        display.emplace_back(label.NameString() + ".Visible", JsonBool(port.Visible(label)));
    display.emplace_back("lstRotor", JsonList(models));
    display.emplace_back("lstRotor.ListIndex", std::to_string(port.ListIndex("lstRotor")));
    return display;
}

const HeadlessForm& ShownWindow::Port() const {
    return window_->port;
}

std::optional<std::string> ShownWindow::Copy(int layout) {
    return report::CopyResults(*window_->form, layout);
}

#ifdef KESTRIX_CLI_REPORT
QString ShownWindow::WritePdf(const QString& path) {
    return report::WritePdf(*window_->form, path);
}
#endif

} // namespace kestrix::cli
