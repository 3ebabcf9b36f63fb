// What a tool window (period, weather year, compare, sweep) needs of the main
// window, and nothing more: the case of the last Calc and word when it
// changes, the number separators in use, a psychrometric component for work
// of its own, and three actions (pick a model, enter inputs, run Calc). The
// main window's side is MainCaseHost; a test may give its own.
#pragma once

#include "Controls.h"
#include "DesignCase.h"
#include "NumberFormat.h"

#include <QObject>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace kestrix::ui {

class ComponentLoader;

class CaseHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The main window's case as it stands: its inputs and their units, its
    // model and the results of its last Calc.
    virtual const DesignCase& Case() const = 0;
    // Typing waits for the Calc command: the fields no longer show the case.
    virtual bool CalcPending() const = 0;
    // The separators the main window writes and reads numbers with.
    virtual Separators SeparatorsInUse() const = 0;
    // A psychrometric component of the caller's own, for work on a thread
    // of its own (the main window's component is its thread's alone). Null,
    // with the reason in *error, when the library cannot be loaded.
    virtual std::unique_ptr<ComponentLoader> NewComponent(QString* error) const = 0;

    // Picks a model in the main window's list as a click does, and runs Calc.
    virtual void PickModel(const QString& model) = 0;
    // Puts exact numbers (inch-pound) into the main window's input fields;
    // the next Calc reads them back as they are.
    virtual void EnterInputs(const std::vector<std::pair<const InputField*, double>>& values) = 0;
    // The main window's Calc command.
    virtual void RunCalc() = 0;

signals:
    // A Calc has finished and its results are shown; queued after the Calc,
    // never inside it.
    void CaseChanged();
    // CalcPending() has changed: an input was typed, or Calc took it.
    void PendingChanged();
};

} // namespace kestrix::ui
