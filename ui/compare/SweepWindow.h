// Tools > Sweep…: one of the seven inputs stepped from a start to an end value
// (units in force) for the model in use or every listed model, and a chosen
// result plotted against it, one line per model. A dry bulb is swept with its
// moisture, relative humidity or dew point held as in the case. Points where a limit
// corrected an input carry a marker; points without a result leave a gap.
// The sweep itself is the analysis library's, run on a thread of its own;
// this window asks, plots and exports. It starts from the main window's case
// as it stands at Run.
#pragma once

#include "DesignCase.h"
#include "DisplayTexts.h"
#include "Sweep.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kestrix::ui {

class BackgroundRun;
class CaseHost;
class ComponentLoader;

class SweepWindow : public QWidget {
    Q_OBJECT
public:
    explicit SweepWindow(CaseHost& host, QWidget* parent = nullptr);
    ~SweepWindow() override;

    // A sweep is being computed.
    bool Busy() const;
    const std::optional<analysis::SweepResult>& Result() const { return sweep_; }
    QChartView* ChartView() const { return view_; }

public slots:
    void cmdRun_Click();
    void cmdExportPicture_Click();
    void cmdExportCsv_Click();

private:
    // The main window's case: the captions follow its units, and the first
    // case (or new units) fills the range around its value of the input.
    void FollowCase();
    void FillRange();
    void InputChosen();
    // The range fields' accessible names, with the unit of the input varied.
    void NameRangeFields();
    void Plot();
    std::optional<double> Number(QLineEdit* field, const char* what);

    QComboBox* cboInput_ = nullptr;
    QComboBox* cboHold_ = nullptr;
    QLineEdit* txtStart_ = nullptr;
    QLineEdit* txtEnd_ = nullptr;
    QLineEdit* txtStep_ = nullptr;
    QRadioButton* optModel_ = nullptr;
    QRadioButton* optAllListed_ = nullptr;
    QComboBox* cboResult_ = nullptr;
    QChartView* view_ = nullptr;
    QLabel* lblStatus_ = nullptr;

    QPushButton* cmdRun_ = nullptr;

    CaseHost& host_;
    // The sweep's own component, used on the worker's thread only.
    std::unique_ptr<ComponentLoader> component_;
    BackgroundRun* worker_ = nullptr;
    std::optional<DesignCase> base_; // the case the captions and range follow
    Separators separators_;
    std::optional<analysis::SweepResult> sweep_;
};

} // namespace kestrix::ui
