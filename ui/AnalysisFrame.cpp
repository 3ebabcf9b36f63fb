/*
 * Builds the shared part of an analysis tool window as children of the given window (status and
 * stale-note labels, progress bar, cancel button, summary table and three export buttons) and runs
 * one analysis::Job at a time on a BackgroundRun. Start stops any earlier job, the worker steps
 * the new one while storing its progress in share_, a 50 ms timer copies that share to the bar,
 * and the callable the worker returns calls Finished, which hands the job to the done callback
 * unless it was cancelled and then emits RunEnded. Refresh sets what is enabled and shown from
 * Busy and hasResult_, and every path that ends a run calls it. The free functions after it adjust
 * Qt Charts plots: locale, compact margins, axis ranges and decimals, category labels and
 * accessible description.
 */
#include "AnalysisFrame.h"

#include "BackgroundRun.h"

#include "AnalysisTexts.h"
#include "CaseRunner.h"
#include "DesignCase.h"
#include "Keyboard.h"
#include "PlotRange.h"
#include "Seams.h"
#include "SummaryViews.h"

#include <QAbstractAxis>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QBarCategoryAxis>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QGraphicsLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace kestrix::ui {

namespace {

// A tool window (a plain widget that is a window of its own, neither a
// dialog nor the main window) reads as a frame; Qt would read it as a
// filler. A plot view reads as a chart, not as an unknown graphics view.
QAccessibleInterface* FrameFactory(const QString& key, QObject* object) {
    // Objects that are not widgets are left to the toolkit.
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // Asked for the widget's own class first; answered then or not at all.
    if (key != QLatin1String(widget->metaObject()->className()))
        return nullptr;
    // Only a top-level widget of type Qt::Window that is neither a dialog nor a main window gets
    // the Window role.
    if (widget->isWindow() && widget->windowType() == Qt::Window &&
        !qobject_cast<QDialog*>(widget) && !qobject_cast<QMainWindow*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (qobject_cast<QChartView*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Chart);
    return nullptr;
}

// In place before the first window asks for its interface.
const bool kFactoryInstalled = [] {
    // Runs during static initialization of this file, so the factory is in place before any window
    // of the program is shown.
    QAccessible::installFactory(FrameFactory);
    return true;
}();

} // namespace

// The window is the QObject parent, so it owns this frame and every widget made here.
AnalysisFrame::AnalysisFrame(QWidget& window, const Texts& texts)
    : QObject(&window), window_(window), texts_(texts) {
    status_ = new QLabel(&window);
    status_->setObjectName("lblStatus");
    status_->setWordWrap(true);
    staleNote_ = new QLabel(&window);
    staleNote_->setObjectName("lblStale");
    staleNote_->setWordWrap(true);
    staleNote_->setStyleSheet("QLabel { background: rgb(255, 255, 0); padding: 2px; }");
    staleNote_->hide();
    progress_ = new QProgressBar(&window);
    progress_->setObjectName("barProgress");
    // A range of 1000 steps matches ShowProgress, which maps a share from 0 to 1 onto it: a share
    // of 0.4567 shows as 457.
    progress_->setRange(0, 1000);
    progress_->setAccessibleName(frame::kProgressName);
    window.setWindowTitle(texts.windowTitle);
    CloseOnEscape(window);
    cancel_ = new QPushButton(frame::kCancel, &window);
    cancel_->setObjectName("cmdCancel");
    table_ = MakeSummaryTable(&window, texts.summaryName);
    exportRows_ = new QPushButton(texts.exportRows, &window);
    exportRows_->setObjectName("cmdExportRows");
    exportBook_ = new QPushButton(frame::kExportWorkbook, &window);
    exportBook_->setObjectName("cmdExportWorkbook");
    exportPdf_ = new QPushButton(frame::kExportPdf, &window);
    exportPdf_->setObjectName("cmdExportPdf");

    timer_ = new QTimer(this);
    // The progress bar follows the job a few times a second.
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, &AnalysisFrame::ShowProgress);
    worker_ = new BackgroundRun(this);
    // A job that fails ends the run with the reason; nothing of it is kept.
    worker_->OnFailure([this](const std::string& what) {
        timer_->stop();
        job_.reset();
        done_ = nullptr;
        status_->setText(texts_.cancelled);
        Refresh();
        Warn(QString::fromStdString(what));
        emit RunEnded();
    });
    connect(cancel_, &QPushButton::clicked, this, &AnalysisFrame::Cancel);
    ExposeAsFrame(window);
}

AnalysisFrame::~AnalysisFrame() = default;

// The stretch pushes the three export buttons to the right end of the row.
void AnalysisFrame::AddExportRow(QBoxLayout& layout) {
    auto* exports = new QHBoxLayout;
    exports->addStretch(1);
    exports->addWidget(exportRows_);
    exports->addWidget(exportBook_);
    exports->addWidget(exportPdf_);
    layout.addLayout(exports);
}

// Only the first call that finds a screen does anything; fitted_ is set even when the window
// already fits, so it is never resized later.
std::optional<QSize> AnalysisFrame::FitToScreenOnce() {
    const QScreen* s = window_.screen();
    if (!s || fitted_)
        return std::nullopt;
    fitted_ = true;
    const QRect area = s->availableGeometry();
    // Subtracted from the available area, with half of each dimension used as the offset below: in
    // an area of 1280 by 800 a 1400 by 900 window becomes 1256 by 752 at the area's corner plus
    // (12, 24).
    const QSize frame(24, 48);
    const QSize fit = window_.size().boundedTo(area.size() - frame);
    if (fit == window_.size())
        return std::nullopt;
    window_.resize(fit);
    window_.move(area.topLeft() + QPoint(frame.width() / 2, frame.height() / 2));
    return fit;
}

// An empty usable test counts as always usable, so the control is then enabled whenever no job
// runs.
void AnalysisFrame::AddIdleControl(QWidget& control, std::function<bool()> usable) {
    idle_.emplace_back(&control, std::move(usable));
}

void AnalysisFrame::SetHasResult(bool shown) {
    hasResult_ = shown;
    Refresh();
}

void AnalysisFrame::Refresh() {
    const bool busy = Busy();
    QWidget* idleFocus = idleFocus_ ? idleFocus_() : nullptr;
    // While busy, or when no idle focus widget is given, the cancel button is the widget passed to
    // KeepFocusAcross; otherwise it is the idle focus widget.
    QWidget& keys = busy || !idleFocus ? *cancel_ : *idleFocus;
    KeepFocusAcross(window_, keys, [this, busy] {
        for (auto& [control, usable] : idle_)
            control->setEnabled(!busy && (!usable || usable()));
        cancel_->setEnabled(busy);
        progress_->setVisible(busy);
        cancel_->setVisible(busy);
        // Exports are offered only when no job runs and a result is shown.
        const bool results = !busy && hasResult_;
        exportRows_->setEnabled(results);
        exportBook_->setEnabled(results);
        exportPdf_->setEnabled(results);
    });
}

void AnalysisFrame::Start(std::unique_ptr<analysis::Job> job,
                          std::function<void(analysis::Job&)> done) {
    // Stopping first keeps at most one job running and drops the earlier job's done callback
    // unrun.
    Stop();
    job_ = std::move(job);
    done_ = std::move(done);
    share_.store(0.0);
    progress_->setValue(0);
    Refresh();
    timer_->start();
    // The job steps on a thread of its own; the window only shows how far
    // it has come, and takes the job back when it has ended.
    analysis::Job* running = job_.get();
    worker_->Start([this, running](const std::atomic<bool>& stop) -> BackgroundRun::Finish {
        while (!running->Done() && !stop.load()) {
            running->Step();
            share_.store(running->Progress());
        }
        // Returned whether the loop ended because the job was done or because the stop flag was
        // set.
        return [this] { Finished(); };
    });
}

void AnalysisFrame::ShowProgress() {
    progress_->setValue(static_cast<int>(std::lround(share_.load() * 1000)));
}

void AnalysisFrame::Finished() {
    timer_->stop();
    // A job already dropped by Cancel, Stop or a failure leaves nothing to hand over.
    if (!job_)
        return;
    ShowProgress();
    // job_ and done_ are emptied before done runs, so a Start called from inside done does not
    // cancel this job, whose own refresh sees the frame as idle.
    const std::unique_ptr<analysis::Job> job = std::move(job_);
    const auto done = std::move(done_);
    done_ = nullptr;
    Refresh();
    if (!job->Cancelled())
        done(*job);
    // Refreshed again to reflect whatever state done has changed.
    Refresh();
    emit RunEnded();
}

void AnalysisFrame::Cancel() {
    if (!job_)
        return;
    timer_->stop();
    // The job is flagged cancelled before the worker is stopped, so the loop running it can end at
    // its next step.
    job_->Cancel();
    worker_->Stop(); // the step under way ends; nothing of the job is kept
    job_.reset();    // unfinished output files go with it
    done_ = nullptr;
    status_->setText(texts_.cancelled);
    Refresh();
    emit RunEnded();
}

// Like Cancel but silent: no status text, no refresh and no RunEnded; Start uses it before
// starting another job.
void AnalysisFrame::Stop() {
    timer_->stop();
    if (job_)
        job_->Cancel();
    worker_->Stop();
    job_.reset();
    done_ = nullptr;
}

// Steps the job on the calling thread with no progress shown; true unless the job ended cancelled.
bool AnalysisFrame::RunToEnd(analysis::Job& job) {
    while (!job.Done())
        job.Step();
    return !job.Cancelled();
}

QString AnalysisFrame::AskExportName(const char* title, const char* filter) const {
    // Returns an empty name without asking when a job runs or no result is shown.
    if (Busy() || !hasResult_)
        return {};
    return Dialogs().SaveFileName(&window_, title, filter);
}

void AnalysisFrame::ExportDone(const QString& target, const std::optional<std::string>& error) {
    if (error) {
        status_->setText(frame::kCannotWrite);
        return Warn(QString("%1\n\n%2").arg(frame::kCannotWrite, QString::fromStdString(*error)));
    }
    status_->setText(frame::kWritten + target);
}

void AnalysisFrame::Warn(const QString& text) const {
    Messages().Show(&window_, texts_.windowTitle, text, MessageKind::Warning);
}

// Compares only the outdoor, return and supply conditions, elevation, pressure and model name;
// cases that differ in any other field count as the same.
bool SameRunCase(const DesignCase& a, const DesignCase& b) {
    return a.Toa == b.Toa && a.Woa == b.Woa && a.Tra == b.Tra && a.Wra == b.Wra && a.Vsa == b.Vsa &&
           a.Vra == b.Vra && a.Elev == b.Elev && a.pressure == b.pressure &&
           a.ModelName == b.ModelName;
}

QLocale PlotLocale(const Separators& separators) {
    const QString point = QString::fromStdString(separators.decimalPoint);
    const QString group = QString::fromStdString(separators.groupSeparator);
    // The first candidate whose decimal point and group separator both match wins, the system
    // locale being tried first; a point of "." with a group of "," matches US English unless the
    // system locale already does.
    for (QLocale l :
         {QLocale::system(), QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France),
          QLocale(QLocale::German, QLocale::Switzerland),
          QLocale(QLocale::English, QLocale::India)})
        if (l.decimalPoint() == point && l.groupSeparator() == group) {
            // Default number options bring back group separators that the system locale may have
            // set to be omitted.
            l.setNumberOptions(QLocale::DefaultNumberOptions);
            return l;
        }
    QLocale fallback(QLocale::English, QLocale::UnitedStates);
    // With no match the US English locale is used, leaving out group separators when none are
    // wanted.
    fallback.setNumberOptions(group.isEmpty() ? QLocale::OmitGroupSeparator
                                              : QLocale::DefaultNumberOptions);
    return fallback;
}

void LocalizePlot(QChart& chart, const Separators& separators) {
    chart.setLocale(PlotLocale(separators));
    chart.setLocalizeNumbers(true);
}

void CompactPlot(QChart& chart, const QChartView& view) {
    // Views 260 pixels tall or more keep the chart as it is; smaller ones get thin margins and
    // fonts at 85 per cent.
    if (view.height() >= 260)
        return;
    chart.setBackgroundRoundness(0);
    chart.setMargins(QMargins(2, 2, 2, 2));
    chart.layout()->setContentsMargins(0, 0, 0, 0);
    QFont small = chart.titleFont();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    chart.setTitleFont(small);
    chart.legend()->setFont(small);
    for (QAbstractAxis* axis : chart.axes()) {
        QFont title = axis->titleFont();
        title.setPointSizeF(title.pointSizeF() * 0.85);
        axis->setTitleFont(title);
    }
}

void FitAxis(QValueAxis& axis, double lo, double hi) {
    const PlotRange padded = PaddedRange(lo, hi);
    axis.setRange(padded.min, padded.max);
    axis.applyNiceNumbers();
    // Enough decimals that neighbouring ticks differ, however small the range.
    const double range = axis.max() - axis.min();
    if (range < 1e-4) {
        axis.setLabelFormat("%.2e");
        return;
    }
    // A range of 20 or more gets no decimals; below that the count is one more than the ceiling of
    // minus log10 of the range, held to 1 through 6: 0.5 gives 2, 5 gives 1, 0.001 gives 4.
    const int decimals =
        range >= 20 ? 0 : std::clamp(static_cast<int>(std::ceil(-std::log10(range))) + 1, 1, 6);
    axis.setLabelFormat(QString("%.%1f").arg(decimals));
}

void FitCategoryLabels(QBarCategoryAxis& axis, const QChartView& view, int widthHint) {
    // A hidden view may not yet have its final width, so the hint is used when it is larger.
    const int shown = view.isVisible() ? view.width() : std::max(view.width(), widthHint);
    // The plot area is the view less its margins and the vertical axes.
    const int width = std::max(shown, 200) - 110;
    const auto count = static_cast<int>(axis.categories().size());
    const auto fits = [&](const QFont& font) {
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& label : axis.categories())
            widest = std::max(widest, metrics.horizontalAdvance(label));
        // Each label is allowed the widest label's width plus half an average character: 8 labels
        // 60 pixels wide with a 16-pixel average need 8 times 68, which is 544 and fits a
        // 600-pixel view, whose plot width is 490, only at the smaller size.
        return count * (widest + metrics.averageCharWidth() / 2) <= width;
    };
    if (count == 0 || fits(axis.labelsFont()))
        return;
    // A size smaller first, then upright.
    QFont smaller = axis.labelsFont();
    smaller.setPointSizeF(smaller.pointSizeF() * 0.75);
    if (fits(smaller))
        axis.setLabelsFont(smaller);
    else
        axis.setLabelsAngle(-90);
}

void DescribePlot(QChartView& view, const QString& shows, const QString& largest) {
    // With a largest value the description reads as the shown text, a semicolon, then "largest"
    // and that value.
    view.setAccessibleDescription(
        largest.isEmpty() ? shows : QString("%1; largest %2").arg(shows, largest));
}

void ExposeAsFrame(QWidget& window) {
    // The factory is installed at start-up; this keeps it linked in.
    (void)kFactoryInstalled;
    (void)window;
}

} // namespace kestrix::ui
