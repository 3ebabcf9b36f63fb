// Tools > Weather Year…: the main window's design case and selected model run
// over a year of the site's weather in its air handler. The hours are computed
// on this thread in chunks between events (the psychrometric component is
// per-thread state), with a progress bar and Cancel; then the summary and two
// plots show, and the hours, a workbook and a one-page PDF can be exported.
// The numbers, texts and files come from the analysis library; this window
// only shows them. The air handler's settings are kept in the settings store.
#pragma once

#include "AnalysisFrame.h"
#include "CaseRunner.h"
#include "WeatherFile.h"
#include "WeatherYear.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QChartView;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace kestrix::ui {

class frmRotor;

class WeatherWindow : public QWidget {
    Q_OBJECT
public:
    explicit WeatherWindow(frmRotor& main, QWidget* parent = nullptr);
    ~WeatherWindow() override;

    bool Busy() const { return frame_->Busy(); }
    const analysis::WeatherSummary* Summary() const { return summary_ ? &*summary_ : nullptr; }
    // The air handler as the settings show it (inch-pound).
    analysis::AirHandler Handler() const;

    static constexpr std::size_t kHoursPerStep = 500;

public slots:
    void OpenFile();
    // Reads the file and runs its year.
    void Open(const QString& path);
    void Run();
    void Cancel();
    void UseDesignPoint();
    void ExportRows();
    void ExportWorkbook();
    void ExportPdf();

signals:
    void RunEnded();

private:
    void ShowFile();
    void ShowSummary();
    void ShowCharts();
    void ReadSettings();
    void WriteSettings() const;
    void ShowTemperatureUnits();
    kestrix::Separators SeparatorsInUse() const;
    bool SI() const;

    frmRotor& main_;
    QString path_;
    std::optional<analysis::WeatherFile> file_;
    std::unique_ptr<analysis::CaseRunner> runner_;
    AnalysisFrame* frame_ = nullptr;
    analysis::AirHandler handler_; // of the running or shown year
    double elevationFt_ = 0;
    double volume_ = 0;
    std::optional<analysis::WeatherSummary> summary_;

    QLabel* status_ = nullptr; // the frame's
    QLabel* design_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* useDesign_ = nullptr;
    QDoubleSpinBox* outdoorFraction_ = nullptr;
    QDoubleSpinBox* roomDb_ = nullptr;
    QDoubleSpinBox* roomRh_ = nullptr;
    QDoubleSpinBox* coilDb_ = nullptr;
    QDoubleSpinBox* coilRh_ = nullptr;
    QSpinBox* from_ = nullptr;
    QSpinBox* to_ = nullptr;
    QDoubleSpinBox* fanEfficiency_ = nullptr;
    QDoubleSpinBox* cop_ = nullptr;
    QDoubleSpinBox* heatEfficiency_ = nullptr;
    QDoubleSpinBox* price_ = nullptr;
    QTableWidget* table_ = nullptr;
    QChartView* months_ = nullptr;
    QChartView* dewPoints_ = nullptr;
};

} // namespace kestrix::ui
