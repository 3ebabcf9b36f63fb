// What the analysis windows (period, weather year) share around a run: the
// status line, the progress bar and Cancel while a job runs on a thread of
// its own, the summary table, the three export buttons with their file
// dialogs and outcomes, and the busy state that switches the window's other
// controls. The window lays the parts out and shows its own results.
#pragma once

#include "Job.h"

#include <QLocale>
#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QBarCategoryAxis;
class QBoxLayout;
class QChart;
class QChartView;
class QValueAxis;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;

namespace kestrix {
struct DesignCase;
struct Separators;
} // namespace kestrix

namespace kestrix::ui {

class BackgroundRun;

class AnalysisFrame : public QObject {
    Q_OBJECT
public:
    // The window's words for what the frame shows.
    struct Texts {
        const char* windowTitle;
        const char* cancelled;   // the status line after Cancel
        const char* exportRows;  // the first export button: "Export &Rows…"
        const char* summaryName; // the table's accessible name
    };

    // The parts are made as children of window; it lays them out.
    AnalysisFrame(QWidget& window, const Texts& texts);
    ~AnalysisFrame() override;

    QLabel* Status() const { return status_; }
    // The note over old results that no longer answer the case (hidden
    // until the window says why), on the stale colour.
    QLabel* StaleNote() const { return staleNote_; }
    QProgressBar* ProgressBar() const { return progress_; }
    QPushButton* CancelButton() const { return cancel_; }
    QTableWidget* Table() const { return table_; }
    QPushButton* ExportRowsButton() const { return exportRows_; }
    QPushButton* ExportWorkbookButton() const { return exportBook_; }
    QPushButton* ExportPdfButton() const { return exportPdf_; }
    // The export buttons in a row, to the right.
    void AddExportRow(QBoxLayout& layout);

    // A control usable only between runs, and then only while usable() says
    // so (always when it is empty).
    void AddIdleControl(QWidget& control, std::function<bool()> usable = {});
    // Where the keys go when a run ends and the control that had them is off.
    void SetIdleFocus(std::function<QWidget*()> focus) { idleFocus_ = std::move(focus); }
    // Whether a result is shown, which the exports need.
    void SetHasResult(bool shown);
    // Once, when the window is first shown: on a small screen, or at a large
    // scale, it is made to fit the screen (its frame included) so that its
    // buttons stay within reach. The new size, when it was made smaller.
    std::optional<QSize> FitToScreenOnce();
    // Applies the busy state to the controls.
    void Refresh();

    bool Busy() const { return job_ != nullptr; }
    // Runs job on a thread of its own with the progress shown; then done
    // runs with the finished job on the window's thread, and RunEnded
    // follows. The job must not touch the window's objects, nor the main
    // window's component.
    void Start(std::unique_ptr<analysis::Job> job, std::function<void(analysis::Job&)> done);
    // Stops the job: nothing of it is kept; the status line says so.
    void Cancel();
    // Stops a job without a word, for a window that is going away: its job
    // goes before the runner and file the job reads.
    void Stop();
    // Runs the job to its end on the spot (a short one, such as an export).
    // Returns false when it was cancelled.
    static bool RunToEnd(analysis::Job& job);

    // The export's file name through the dialog seam; "" when there is
    // nothing to export, a run is under way or the user cancels.
    QString AskExportName(const char* title, const char* filter) const;
    // The outcome of an export in the status line, a failure also in a
    // message.
    void ExportDone(const QString& target, const std::optional<std::string>& error);
    void Warn(const QString& text) const;

signals:
    // A run ended: finished, refused, failed or cancelled.
    void RunEnded();

private:
    void ShowProgress();
    // The job has ended on its thread: done runs with it unless it was
    // cancelled.
    void Finished();

    QWidget& window_;
    Texts texts_;
    std::unique_ptr<analysis::Job> job_;
    BackgroundRun* worker_ = nullptr;
    std::atomic<double> share_{0.0}; // of the job done, written by its thread
    std::function<void(analysis::Job&)> done_;
    bool hasResult_ = false;
    bool fitted_ = false;
    std::vector<std::pair<QWidget*, std::function<bool()>>> idle_;
    std::function<QWidget*()> idleFocus_;
    QTimer* timer_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* staleNote_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPushButton* exportRows_ = nullptr;
    QPushButton* exportBook_ = nullptr;
    QPushButton* exportPdf_ = nullptr;
};

// Whether two of the main window's cases give an analysis the same results:
// the same inputs, elevation, pressure model and model (the units shown do
// not count).
bool SameRunCase(const DesignCase& a, const DesignCase& b);

// The plots' numbers with the separators in use, grouped ("300,000").
QLocale PlotLocale(const Separators& separators);
void LocalizePlot(QChart& chart, const Separators& separators);
// A plot in a short view (a small screen, a large scale) gives its margins,
// titles and legend less room so that the axes keep theirs. After the axes
// are added.
void CompactPlot(QChart& chart, const QChartView& view);
// The axis over the data's range (flat data padded), in round ticks with as
// many decimals as the range needs.
void FitAxis(QValueAxis& axis, double lo, double hi);

// Turns a category axis's labels upright when they would not fit side by
// side across the plot view as it stands.
// widthHint: the view's width when it is not shown yet.
void FitCategoryLabels(QBarCategoryAxis& axis, const QChartView& view, int widthHint = 0);

// A plot's description for a screen reader: what it shows and its largest
// value ("Moisture removed per month; largest 1,234 lb in July").
void DescribePlot(QChartView& view, const QString& shows, const QString& largest);

// Tool windows read as frames to assistive technology (a plain widget window
// would read as a filler), and plot views as charts; the frame calls this for
// its window, which keeps the program's accessibility factory linked in.
void ExposeAsFrame(QWidget& window);

} // namespace kestrix::ui
