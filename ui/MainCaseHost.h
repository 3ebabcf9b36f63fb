// The main window as the tool windows' CaseHost: its case, its Calc button's
// state and its commands, passed on without the tool windows knowing the
// window itself.
#pragma once

#include "CaseHost.h"

namespace kestrix::ui {

class frmRotor;

class MainCaseHost final : public CaseHost {
    Q_OBJECT
public:
    // A child of window: it lives as long as the window.
    explicit MainCaseHost(frmRotor& window);

    const DesignCase& Case() const override;
    bool CalcPending() const override;
    Separators SeparatorsInUse() const override;
    std::unique_ptr<ComponentLoader> NewComponent(QString* error) const override;
    void PickModel(const QString& model) override;
    void EnterInputs(const std::vector<std::pair<const InputField*, double>>& values) override;
    void RunCalc() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmRotor& window_;
};

} // namespace kestrix::ui
