/*
 * Puts the main window behind the CaseHost interface used by the tool windows. Reads of the case,
 * the Calc state and the separators go to the window's form and port; model picks, entered inputs
 * and Calc runs are handed to the window. CaseChanged follows ResultsChanged through a queued
 * connection, and PendingChanged follows every enabled change of the CmdCalc button. The event
 * filter is installed only when a button named CmdCalc is found when the host is built.
 */
#include "MainCaseHost.h"

#include "ComponentLoader.h"
#include "frmRotor.h"

#include <QEvent>
#include <QPushButton>

namespace kestrix::ui {

MainCaseHost::MainCaseHost(frmRotor& window) : CaseHost(&window), window_(window) {
    setObjectName("caseHost");
    // After the Calc has finished, never inside it.
    connect(&window_, &frmRotor::ResultsChanged, this, &CaseHost::CaseChanged,
            Qt::QueuedConnection);
    // The Calc button turns on when an input is typed and off when Calc takes it.
    if (auto* calc = window_.findChild<QPushButton*>("CmdCalc"))
        calc->installEventFilter(this);
}

const DesignCase& MainCaseHost::Case() const {
    return window_.Form().Case();
}

// Reads the port's enabled state of CmdCalc, the same state whose changes raise PendingChanged.
bool MainCaseHost::CalcPending() const {
    return window_.Port().Enabled(ctl::CmdCalc);
}

Separators MainCaseHost::SeparatorsInUse() const {
    return {window_.Port().DecimalPoint(), window_.Port().GroupSeparator()};
}

// A failed load returns null, and the loader fills error.
std::unique_ptr<ComponentLoader> MainCaseHost::NewComponent(QString* error) const {
    auto loader = std::make_unique<ComponentLoader>();
    if (!loader->Load(error))
        return nullptr;
    return loader;
}

void MainCaseHost::PickModel(const QString& model) {
    window_.PickModel(model);
}

void MainCaseHost::EnterInputs(const std::vector<std::pair<const InputField*, double>>& values) {
    window_.Form().EnterInputs(values);
}

void MainCaseHost::RunCalc() {
    window_.CmdCalc_Click();
}

// Only CmdCalc is watched; the base result is returned, so the event goes on to the button.
bool MainCaseHost::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        emit PendingChanged();
    return CaseHost::eventFilter(watched, event);
}

} // namespace kestrix::ui
