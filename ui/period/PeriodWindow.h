// Tools > Period Analysis…: the main window's design case and selected model
// run over a period file. The rows are computed on this thread in chunks
// between events (the psychrometric component is per-thread state), with a
// progress bar and Cancel; then the summary table and two plots show, and the
// rows, a workbook and a one-page PDF can be exported. The numbers, texts and
// files come from the analysis library; this window only shows them.
#pragma once

#include "AnalysisFrame.h"
#include "CaseRunner.h"
#include "Period.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QChartView;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTableWidget;

namespace kestrix::ui {

class CaseHost;
class ComponentLoader;

class PeriodWindow : public QWidget {
    Q_OBJECT
public:
    explicit PeriodWindow(CaseHost& main, QWidget* parent = nullptr);
    ~PeriodWindow() override;

    // True while rows are being computed (an analysis or an export).
    bool Busy() const;
    // The summary of the last complete analysis, if any.
    const analysis::PeriodSummary* Summary() const;
    QTableWidget* SummaryTable() const;
    // Whether the shown summary is no longer the main window's case.
    bool Stale() const { return stale_; }

    // Rows computed between two looks at the event queue.
    static constexpr std::size_t kRowsPerStep = 400;

public slots:
    // Asks for a file through the dialog seam, then analyses it.
    void OpenFile();
    // Analyses the file with the main window's current case and model.
    void Analyse(const QString& path);
    void Cancel();
    // Each asks for a file name through the dialog seam, then writes.
    void ExportRows();
    void ExportWorkbook();
    void ExportPdf();

protected:
    void showEvent(QShowEvent* event) override;

signals:
    // A run ended: finished, refused, failed or cancelled.
    void RunEnded();

private:
    using RowSink = analysis::PeriodAnalysis::RowSink;
    // Starts computing the file's rows over the case; done runs on completion with the
    // analysis (the error is set when the file could not be analysed).
    void StartJob(const DesignCase& base, const QString& path, RowSink sink,
                  std::function<void(analysis::PeriodAnalysis&)> done);
    // Runs the shown analysis again, every row going to write; finish then
    // completes the file.
    void ExportByRun(const QString& target, RowSink write,
                     std::function<std::optional<std::string>(analysis::PeriodAnalysis&)> finish);
    // No result is shown: the table and plots are empty, Export is off.
    void ClearResults();
    // The status line's outcome of a refused file, and its message box.
    void Refuse(const QString& path, const QString& why);
    void ShowSummary();
    // The statement of the units undeclared columns are read in, for the
    // main window's units as they stand.
    void ShowUnitsRead();
    void ShowCharts();
    // The main window calculated, or its Calc button changed: the units
    // statement follows its units, and the shown summary is marked when it
    // is no longer the main window's case.
    void FollowMain();
    QString WritePdf(const QString& path);
    kestrix::Separators SeparatorsInUse() const;

    CaseHost& main_;
    QString path_;
    AnalysisFrame* frame_ = nullptr;
    // The component the rows run with, on the run's thread; before the
    // runner, which keeps a reference to it.
    std::unique_ptr<ComponentLoader> component_;
    std::unique_ptr<analysis::CaseRunner> runner_;
    std::optional<DesignCase> base_; // the case of the summary shown
    std::optional<analysis::PeriodSummary> summary_;
    QSplitter* splitter_ = nullptr;
    bool fitted_ = false;      // sized to the screen when first shown
    QLabel* status_ = nullptr; // the frame's
    QLabel* model_ = nullptr;
    QPushButton* open_ = nullptr;
    QLabel* units_ = nullptr;
    QLabel* staleNote_ = nullptr;
    bool stale_ = false;
    QLabel* note_ = nullptr;
    QTableWidget* table_ = nullptr; // the frame's
    QLabel* warnings_ = nullptr;
    QScrollArea* warningsPane_ = nullptr;
    QChartView* bars_ = nullptr;
    QChartView* duration_ = nullptr;
};

} // namespace kestrix::ui
