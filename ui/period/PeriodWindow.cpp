/*
 * Analyses a chosen file of period rows against the main window's design case on a background job
 * run by AnalysisFrame, then shows the result as a summary table, a pane of warnings and skipped
 * rows, a chart of moisture and heat per group and a duration curve. Analyse clears the old
 * results, and StartJob builds a CaseRunner and a PeriodFileJob and hands them to the frame. The
 * finished job fills summary_, base_ and path_, which ShowSummary, ShowCharts and the exports
 * read. The row and workbook exports run the same file again with base_ and stream each row to a
 * sink, while the PDF is drawn from summary_ and the charts on screen. FollowMain marks the shown
 * results stale when the main window's case changes or waits for Calc.
 */
#include "PeriodWindow.h"

#include "CaseHost.h"
#include "ComponentLoader.h"
#include "Keyboard.h"
#include "PeriodCsv.h"
#include "PeriodJob.h"
#include "PeriodOutput.h"
#include "PeriodTexts.h"
#include "PeriodWindowTexts.h"
#include "PlotRange.h"
#include "Seams.h"
#include "Style.h"
#include "SummaryViews.h"
#include "Units.h"
#include "report/LetterPage.h"

#include <common/NumberPattern.h>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace kestrix::ui {

namespace {

using namespace period;

// Converts a std::string from the analysis code into a QString for the widgets.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A bar's label: "2024-07" as "Jul" ("Jul 2024" when the bars span more
// than one year), a day "2024-07-14" as "14" (the axis names the month); any
// other label as it is.
QString GroupLabel(const QString& label, analysis::PeriodSummary::Grouping grouping, bool years) {
    // The C locale keeps the month names the same whatever the system locale is.
    const QLocale c = QLocale::c();
    if (grouping == analysis::PeriodSummary::Grouping::Month) {
        // The first seven characters with "-01" added make a date, so "2024-07" becomes 2024-07-01
        // and shows as "Jul", or as "Jul 2024" when years is set. A label that does not parse
        // falls through to be shown as it is.
        const QDate d = QDate::fromString(label.left(7) + "-01", "yyyy-MM-dd");
        if (d.isValid())
            return c.monthName(d.month(), QLocale::ShortFormat) +
                   (years ? " " + QString::number(d.year()) : QString());
    }
    if (grouping == analysis::PeriodSummary::Grouping::Day) {
        const QDate d = QDate::fromString(label.left(10), "yyyy-MM-dd");
        if (d.isValid())
            return QString::number(d.day());
    }
    // A label with a line break would take two lines on the axis, so each break becomes a space.
    return QString(label).replace('\n', ' ');
}

// The axis over lo to hi with zero in it, the far end off the data.
void FitFromZero(QValueAxis& axis, double lo, double hi) {
    // With no data the bounds are still the infinite start values, and FitAxis gets them
    // unchanged.
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return FitAxis(axis, lo, hi);
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
    // Only an end that lies off zero is padded: lo 0 and hi 200 give pad 10 and an axis from 0 to
    // 210, while lo -20 and hi 80 give pad 5 and an axis from -25 to 85.
    const double pad = 0.05 * (hi - lo);
    FitAxis(axis, lo < 0 ? lo - pad : lo, hi > 0 ? hi + pad : hi);
}

} // namespace

// Builds the widgets around AnalysisFrame, which owns the status label, progress bar, cancel
// button, table and export row. Before it returns, the constructor installs empty charts and the
// units line, so every view has something in it from the start.
PeriodWindow::PeriodWindow(CaseHost& main, QWidget* parent)
    : QWidget(parent, Qt::Window), main_(main) {
    setObjectName("frmPeriod");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    open_ = new QPushButton(kOpenFile, this);
    open_->setObjectName("cmdOpen");
    // The frame gets the window's own texts for its title, the cancelled message, the rows export
    // and the summary's accessible name.
    frame_ = new AnalysisFrame(*this, {kWindowTitle, kCancelled, kExportRows, kSummaryName});
    frame_->AddIdleControl(*open_);
    // The lambda is asked for the widget to focus whenever the frame goes idle, and the open
    // button is what it returns.
    frame_->SetIdleFocus([this] { return open_; });
    model_ = new QLabel(this);
    model_->setObjectName("lblModel");
    status_ = frame_->Status();
    status_->setText(kNoFile);
    top->addWidget(open_);
    top->addWidget(model_);
    top->addWidget(status_, 1);
    layout->addLayout(top);
    units_ = new QLabel(this);
    units_->setObjectName("lblUnits");
    units_->setWordWrap(true);
    layout->addWidget(units_);
    staleNote_ = frame_->StaleNote();
    layout->addWidget(staleNote_);

    auto* run = new QHBoxLayout;
    run->addWidget(frame_->ProgressBar(), 1);
    run->addWidget(frame_->CancelButton());
    layout->addLayout(run);

    // The summary: a note on the file above the table, the warnings and the
    // skipped rows wrapped below it, so the numbers keep their width.
    auto* splitter = splitter_ = new QSplitter(Qt::Horizontal, this);
    auto* summary = new QWidget(this);
    auto* summaryLayout = new QVBoxLayout(summary);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    note_ = new QLabel(summary);
    note_->setObjectName("lblNote");
    note_->setWordWrap(true);
    note_->setAccessibleName(kNoteName);
    // The note is set apart in bold brown because it qualifies the numbers below it.
    note_->setStyleSheet("QLabel { color: #8a4b00; font-weight: bold; }");
    // The table comes from the frame, so the frame can fill and clear it, and the window only sets
    // its columns.
    table_ = frame_->Table();
    // The values and units always whole; the quantities take what is left.
    table_->horizontalHeader()->setStretchLastSection(false);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // The list may be long (a message per relative humidity pair): it
    // scrolls in its own pane below the table, which keeps most of the room.
    auto* below = new QSplitter(Qt::Vertical, summary);
    below->setObjectName("splSummary");
    below->setChildrenCollapsible(false);
    below->addWidget(table_);
    warningsPane_ = new QScrollArea(below);
    warningsPane_->setObjectName("scrWarnings");
    warningsPane_->setWidgetResizable(true);
    warningsPane_->setFrameShape(QFrame::NoFrame);
    warningsPane_->setFocusPolicy(Qt::NoFocus);
    // Five text lines is the least the warnings pane can shrink to, so at least a few messages
    // stay readable whatever the splitter does.
    warningsPane_->setMinimumHeight(5 * fontMetrics().lineSpacing());
    warnings_ = new QLabel(warningsPane_);
    warnings_->setObjectName("lblWarnings");
    warnings_->setWordWrap(true);
    warnings_->setAccessibleName(kWarningsName);
    warnings_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    warnings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    warningsPane_->setWidget(warnings_);
    below->addWidget(warningsPane_);
    // The table gets three parts of the height and the warnings one.
    below->setStretchFactor(0, 3);
    below->setStretchFactor(1, 1);
    summaryLayout->addWidget(note_);
    summaryLayout->addWidget(below, 1);
    splitter->addWidget(summary);
    auto* plots = new QWidget(this);
    auto* plotLayout = new QVBoxLayout(plots);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    bars_ = MakePlotView(plots, "chtBars", kBarsName);
    duration_ = MakePlotView(plots, "chtDuration", kDurationName);
    // Each plot a stop of its own, so a screen reader reaches its name.
    bars_->setFocusPolicy(Qt::StrongFocus);
    duration_->setFocusPolicy(Qt::StrongFocus);
    plotLayout->addWidget(bars_);
    plotLayout->addWidget(duration_);
    splitter->addWidget(plots);
    // Only the plots grow when the window widens. The 460 and 640 split is used until showEvent
    // refits it to the screen.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({460, 640});
    layout->addWidget(splitter, 1);

    frame_->AddExportRow(*layout);

    connect(open_, &QPushButton::clicked, this, &PeriodWindow::OpenFile);
    connect(frame_->ExportRowsButton(), &QPushButton::clicked, this, &PeriodWindow::ExportRows);
    connect(frame_->ExportWorkbookButton(), &QPushButton::clicked, this,
            &PeriodWindow::ExportWorkbook);
    connect(frame_->ExportPdfButton(), &QPushButton::clicked, this, &PeriodWindow::ExportPdf);
    // RunEnded is emitted by the frame when a job stops, and it leads back into this window.
    connect(frame_, &AnalysisFrame::RunEnded, this, &PeriodWindow::RunEnded);
    // After the main window's Calc has finished, never inside it.
    connect(&main_, &CaseHost::CaseChanged, this, &PeriodWindow::FollowMain);
    // The main window's Calc button turns on when an input is typed.
    connect(&main_, &CaseHost::PendingChanged, this, &PeriodWindow::FollowMain);

    // Through the window as its parts stand: the file, the run, the summary,
    // the plots, the exports.
    setTabOrder(open_, frame_->CancelButton());
    setTabOrder(frame_->CancelButton(), table_);
    setTabOrder(table_, bars_);
    setTabOrder(bars_, duration_);
    setTabOrder(duration_, frame_->ExportRowsButton());
    setTabOrder(frame_->ExportRowsButton(), frame_->ExportWorkbookButton());
    setTabOrder(frame_->ExportWorkbookButton(), frame_->ExportPdfButton());

    // ClearResults puts empty charts into both views and calls FollowMain, so the stale note
    // starts hidden.
    ClearResults();
    ShowUnitsRead();
    resize(1100, 720);
}

void PeriodWindow::showEvent(QShowEvent* event) {
    // The unit system may have changed while the window was hidden. It is not reread during a run,
    // so the line keeps matching the case being analysed.
    if (!Busy())
        ShowUnitsRead();
    // The splitter is only resized when FitToScreenOnce returns a size.
    if (const auto fit = frame_->FitToScreenOnce()) {
        // The plots keep half the width, the summary the rest.
        const int half = fit->width() / 2;
        // For an odd width the summary takes the extra pixel: a width of 1101 gives the summary
        // 551 and the plots 550.
        splitter_->setSizes({fit->width() - half, half});
    }
    QWidget::showEvent(event);
}

void PeriodWindow::FollowMain() {
    // The units line follows the main window at once, but not while a run is going on.
    if (!Busy())
        ShowUnitsRead();
    QString why;
    // A pending Calc is checked first, so it wins over a changed case. With no base_, nothing has
    // been computed, so nothing can be stale.
    if (base_ && main_.CalcPending())
        why = kRequiresCalc;
    else if (base_ && !SameRunCase(*base_, main_.Case()))
        why = kCaseChanged;
    stale_ = !why.isEmpty();
    staleNote_->setText(stale_ ? why + kStale : QString());
    staleNote_->setVisible(stale_);
    // The old results stay readable, on the stale colour.
    QPalette p = table_->palette();
    // Yellow marks stale results. When they are not stale, the table takes the window's own base
    // colour again.
    p.setColor(QPalette::Base, stale_ ? QColor(255, 255, 0) : palette().color(QPalette::Base));
    table_->setPalette(p);
}

void PeriodWindow::ShowUnitsRead() {
    const DesignCase& c = main_.Case();
    // The example is taken from the other unit system, so an SI case shows the IP example and an
    // IP case shows the SI one.
    units_->setText(
        analysis::text::kUnitsRead + Q(analysis::UnitsReadText(c.SIUnits, c.AcfmUnits)) +
        QString(kUnitsReadEnd)
            .arg(c.SIUnits ? analysis::text::kNoteExampleIp : analysis::text::kNoteExampleSi));
}

PeriodWindow::~PeriodWindow() {
    // The done callbacks capture this, so any running job is stopped before the window's members
    // are destroyed.
    frame_->Stop();
}

bool PeriodWindow::Busy() const {
    return frame_->Busy();
}

QTableWidget* PeriodWindow::SummaryTable() const {
    return table_;
}

const analysis::PeriodSummary* PeriodWindow::Summary() const {
    // Null until an analysis has succeeded, and again after every ClearResults.
    return summary_ ? &*summary_ : nullptr;
}

kestrix::Separators PeriodWindow::SeparatorsInUse() const {
    return main_.SeparatorsInUse();
}

void PeriodWindow::ClearResults() {
    // summary_ and base_ are emptied before FollowMain runs, so it finds nothing to call stale and
    // hides the note.
    summary_.reset();
    base_.reset();
    FollowMain();
    path_.clear();
    table_->setRowCount(0);
    note_->clear();
    note_->hide();
    warnings_->clear();
    warningsPane_->hide();
    // Each view is given its new empty chart before the old one is deleted, so it never holds a
    // deleted chart.
    for (QChartView* view : {bars_, duration_}) {
        QChart* old = view->chart();
        view->setChart(new QChart);
        delete old;
    }
    frame_->SetHasResult(false);
}

void PeriodWindow::Refuse(const QString& path, const QString& why) {
    const QString file = QFileInfo(path).fileName();
    // The status line takes only the first line of the reason. The warning box shows all of it,
    // including any skipped rows appended below.
    status_->setText(QString("%1%2: %3").arg(kRefused, file, why.section('\n', 0, 0)));
    frame_->Warn(QString("%1\n\n%2: %3").arg(kCannotAnalyse, file, why));
}

void PeriodWindow::OpenFile() {
    const QString path = Dialogs().OpenFileName(this, kOpenTitle, kCsvFilter);
    // An empty path means the dialog was cancelled, and nothing changes.
    if (!path.isEmpty())
        Analyse(path);
}

void PeriodWindow::StartJob(const DesignCase& c, const QString& path, RowSink sink,
                            std::function<void(analysis::PeriodAnalysis&)> done) {
    // The rows run on a thread of their own, with a component of their own.
    if (!component_) {
        QString error;
        component_ = main_.NewComponent(&error);
        if (!component_) {
            status_->setText(kRefused + QString(kCannotAnalyse));
            frame_->Warn(QString("%1\n\n%2").arg(kCannotAnalyse, error));
            return;
        }
    }
    // A fresh runner is built for each job, because every run may bring a different case.
    runner_ = std::make_unique<analysis::CaseRunner>(c, *component_->Object(), SeparatorsInUse());
    // A model the runner rejects is only fatal when the runner is left with no model at all.
    // Otherwise the run goes on with the runner's model, and the label shows which one that is.
    if (!runner_->UseModel(c.ModelName) && runner_->Model().empty()) {
        status_->setText(kRefused + QString(kCannotAnalyse));
        frame_->Warn(kCannotAnalyse);
        return;
    }
    model_->setText(kModelLabel + Q(runner_->Model()));

    auto job =
        std::make_unique<analysis::PeriodFileJob>(*runner_, path.toStdString(), kRowsPerStep);
    // A file that cannot be read is refused here, before the frame starts anything.
    if (job->ReadError()) {
        Refuse(path, Q(*job->ReadError()));
        return;
    }
    // The sink receives each analysed row. Analyse passes an empty sink, and the exports pass
    // their writers.
    job->Analysis().SetRowSink(std::move(sink));
    frame_->Start(std::move(job), [done = std::move(done)](analysis::Job& j) {
        // The cast holds because the job passed to Start is the PeriodFileJob made just above.
        done(static_cast<analysis::PeriodFileJob&>(j).Analysis());
    });
}

void PeriodWindow::Cancel() {
    frame_->Cancel(); // unfinished output files are removed with the job
}

void PeriodWindow::Analyse(const QString& path) {
    // A second file cannot start while a run is busy. The request is dropped and nothing is
    // queued.
    if (Busy())
        return;
    // What is shown is the result of the file last chosen, or nothing.
    ClearResults();
    status_->setText(kCalculating);
    ShowUnitsRead();
    // The main window's case as it stands, and the model its list shows.
    const DesignCase c = main_.Case();
    StartJob(c, path, {}, [this, path, c](analysis::PeriodAnalysis& a) {
        // On an error the results stay cleared. The skipped rows are added one per line to the
        // refusal text, which helps explain the failure.
        if (const auto error = a.Error()) {
            QString why = Q(*error);
            for (const analysis::SkippedRow& r : a.Summary().skipped)
                why += "\n" + Q(analysis::SkippedText(r));
            Refuse(path, why);
            return;
        }
        path_ = path;
        // The case the shown summary was computed for: the exports run it
        // again, whatever the main window holds by then.
        base_ = c;
        summary_ = a.Summary();
        frame_->SetHasResult(true);
        const auto count = [this](double value) {
            const Separators sep = SeparatorsInUse();
            // Whole numbers are shown without decimals, and others with one or two. With a comma
            // as group separator, 1234 becomes "1,234" and 12.5 warned hours becomes "12.5".
            const bool whole = value == std::floor(value);
            return Q(common::FormatPattern(value, whole ? "###,###,##0" : "###,###,##0.0#",
                                           sep.decimalPoint, sep.groupSeparator));
        };
        status_->setText(QFileInfo(path).fileName() + " – " +
                         QString(kDone).arg(count(static_cast<double>(summary_->rows)),
                                            count(static_cast<double>(summary_->skippedRows)),
                                            count(summary_->warnedHours)) +
                         (summary_->notes.empty() ? QString() : QString(kSeeNote)));
        // The summary is drawn before FollowMain, so the table's stale colour applies to the rows
        // that were just filled.
        ShowSummary();
        ShowCharts();
        FollowMain();
    });
    // Refresh runs after StartJob, so the frame can show whether a job actually started.
    frame_->Refresh();
}

void PeriodWindow::ShowSummary() {
    // SummaryLines mixes table lines with warning lines, and the warning flag decides which of the
    // two places each line goes.
    const std::vector<analysis::SummaryLine> lines =
        analysis::SummaryLines(*summary_, SeparatorsInUse());
    const analysis::PeriodSummary& s = *summary_;
    QStringList notes;
    for (const std::string& n : s.notes)
        notes << Q(n);
    note_->setText(notes.join('\n'));
    note_->setVisible(!notes.isEmpty());

    table_->setRowCount(0);
    QStringList below;
    for (const analysis::SummaryLine& l : lines) {
        if (l.warning) {
            // The heading is added only once, before the first warning.
            if (below.isEmpty())
                below << analysis::text::kWarningsHeading;
            const QString message =
                Q(l.label).mid(static_cast<int>(std::strlen(analysis::text::kWarningHours)));
            below << QString("%1 %2  %3").arg(Q(l.value), Q(l.unit), message);
            continue;
        }
        AddSummaryLine(*table_, Q(l.label), Q(l.value), Q(l.unit));
    }
    // The input lines come after the results, in the same three columns.
    for (const analysis::SummaryLine& l : analysis::InputLines(s, SeparatorsInUse()))
        AddSummaryLine(*table_, Q(l.label), Q(l.value), Q(l.unit));
    if (!s.skipped.empty()) {
        // A blank line separates the skipped rows from the warnings, but only when there are
        // warnings above them.
        if (!below.isEmpty())
            below << QString();
        below << Q(analysis::SkippedHeading(s)) + ":";
        for (const analysis::SkippedRow& r : s.skipped)
            below << Q(analysis::SkippedText(r));
    }
    warnings_->setText(below.join('\n'));
    // When there are no warnings and no skipped rows, the pane is hidden and the table takes the
    // full height.
    warningsPane_->setVisible(!below.isEmpty());
}

void PeriodWindow::ShowCharts() {
    const analysis::PeriodSummary& s = *summary_;
    const bool si = s.si;
    const QString massUnit = si ? analysis::text::kKg : analysis::text::kLb;
    const QString energyUnit = si ? analysis::text::kKWh : analysis::text::kKBtu;

    // Draws one bar per group for moisture and a heat line on a second axis. The heat line's x is
    // the group's index, so each point lines up with its bar category.
    auto* bars = new QChart;
    bars->setTitle(s.grouping == analysis::PeriodSummary::Grouping::Month ? kBarsTitleMonth
                   : s.grouping == analysis::PeriodSummary::Grouping::Day ? kBarsTitleDay
                                                                          : kBarsTitleRow);
    LocalizePlot(*bars, SeparatorsInUse());
    // The axes carry the units.
    auto* moisture = new QBarSet(kMoistureSeries);
    auto* heat = new QLineSeries;
    heat->setName(kHeatAxis);
    QStringList categories;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    // moistureLo starts at 0 and not at infinity, so the bar axis always includes zero. The other
    // bounds start empty.
    double moistureLo = 0, moistureHi = -kNone, heatLo = kNone, heatHi = -kNone;
    // The first four characters hold the year, so groups from "2023-12" to "2024-01" set years and
    // every month is shown with its year.
    const bool years = !s.groups.empty() &&
                       s.groups.front().label.substr(0, 4) != s.groups.back().label.substr(0, 4);
    double largest = -kNone;
    QString largestAt;
    for (std::size_t i = 0; i < s.groups.size(); ++i) {
        const analysis::PeriodGroup& g = s.groups[i];
        const QString label = GroupLabel(Q(g.label), s.grouping, years);
        categories << label;
        const double mass = si ? LbToKg(g.moistureLb) : g.moistureLb;
        // The factor that turns Btu/h into W also turns Btu into Wh, so dividing by 1000 gives
        // kWh. In IP units the same division gives kBtu.
        const double energy = si ? BtuhToW(g.heatTotalBtu) / 1000 : g.heatTotalBtu / 1000;
        *moisture << mass;
        heat->append(static_cast<double>(i), energy);
        Extend(moistureLo, moistureHi, mass);
        Extend(heatLo, heatHi, energy);
        // The comparison is strict, so on a tie the first group with the largest moisture is the
        // one named.
        if (mass > largest) {
            largest = mass;
            largestAt = label;
        }
    }
    auto* series = new QBarSeries;
    series->append(moisture);
    bars->addSeries(series);
    bars->addSeries(heat);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    FitCategoryLabels(*x, *bars_);
    if (s.grouping == analysis::PeriodSummary::Grouping::Day && !s.groups.empty()) {
        const QDate first = QDate::fromString(Q(s.groups.front().label).left(10), "yyyy-MM-dd");
        // For days, the month and year are taken from the first group's label and become the axis
        // title, while the bars show only day numbers.
        if (first.isValid())
            x->setTitleText(QLocale::c().monthName(first.month()) + " " +
                            QString::number(first.year()));
    }
    auto* yMoisture = new QValueAxis;
    yMoisture->setTitleText(QString("%1, %2").arg(kMoistureAxis, massUnit));
    auto* yHeat = new QValueAxis;
    yHeat->setTitleText(QString("%1, %2").arg(kHeatAxis, energyUnit));
    bars->addAxis(x, Qt::AlignBottom);
    bars->addAxis(yMoisture, Qt::AlignLeft);
    bars->addAxis(yHeat, Qt::AlignRight);
    series->attachAxis(x);
    series->attachAxis(yMoisture);
    heat->attachAxis(x);
    heat->attachAxis(yHeat);
    // The bars stand on zero, and the heat is read against zero too.
    FitAxis(*yMoisture, moistureLo, moistureHi);
    FitFromZero(*yHeat, heatLo, heatHi);
    bars->legend()->setAlignment(Qt::AlignBottom);
    CompactPlot(*bars, *bars_);
    // The new chart is installed before the old one is deleted, as in ClearResults.
    QChart* old = bars_->chart();
    bars_->setChart(bars);
    delete old;
    const Separators separators = SeparatorsInUse();
    const auto number = [&separators](double v) {
        // Values of 100 or more, or of -100 or less, lose their decimals: 1234.6 shows as "1,235"
        // and 12.34 shows as "12.3".
        return Q(FormatNumber(v, std::fabs(v) >= 100 ? "#,##0" : "#,##0.0", separators));
    };
    DescribePlot(
        *bars_, bars->title(),
        std::isfinite(largest)
            ? QString("%1 %2 %3 in %4").arg(kMoistureSeries, number(largest), massUnit, largestAt)
            : QString());

    // The duration curve: from the highest supply moisture down, the hours
    // spent at or above each value.
    auto* curve = new QChart;
    curve->setTitle(kDurationTitle);
    LocalizePlot(*curve, separators);
    auto* line = new QLineSeries;
    line->setName(kDurationSeries);
    double hours = 0;
    double wLo = kNone, wHi = -kNone;
    const double step = analysis::PeriodSummary::kDurationStep;
    // The bins are walked from the highest down, and each non-empty bin adds a flat step at its
    // upper edge (k+1) times step. If bin 2 holds 3 h and bin 0 holds 4 h, the points are (0,
    // 3·step), (3, 3·step), (3, 1·step) and (7, 1·step), so x is the number of hours at or above
    // that value.
    for (std::size_t k = s.durationHours.size(); k-- > 0;) {
        if (s.durationHours[k] <= 0)
            continue;
        const double w = (static_cast<double>(k) + 1) * step;
        const double shown = si ? GrlbToGkg(w) : w;
        line->append(hours, shown);
        hours += s.durationHours[k];
        line->append(hours, shown);
        // Because the walk goes down, the first value added sets wHi, which is the highest
        // moisture on the curve.
        Extend(wLo, wHi, shown);
    }
    curve->addSeries(line);
    auto* hx = new QValueAxis;
    hx->setTitleText(QString("%1 (%2)").arg(kDurationAxis, analysis::text::kHoursUnit));
    auto* wy = new QValueAxis;
    wy->setTitleText(
        QString("%1, %2").arg(kDurationSeries, si ? analysis::text::kGKg : analysis::text::kGrLb));
    curve->addAxis(hx, Qt::AlignBottom);
    curve->addAxis(wy, Qt::AlignLeft);
    line->attachAxis(hx);
    line->attachAxis(wy);
    FitAxis(*wy, wLo, wHi);
    // The hour axis runs from zero to the total of every non-empty bin.
    FitAxis(*hx, 0, hours);
    curve->legend()->hide();
    CompactPlot(*curve, *duration_);
    old = duration_->chart();
    duration_->setChart(curve);
    delete old;
    DescribePlot(*duration_, kDurationTitle,
                 std::isfinite(wHi) ? QString("%1 %2 %3")
                                          .arg(kDurationSeries, number(wHi),
                                               si ? analysis::text::kGKg : analysis::text::kGrLb)
                                    : QString());
}

void PeriodWindow::ExportByRun(
    const QString& target, RowSink write,
    std::function<std::optional<std::string>(analysis::PeriodAnalysis&)> finish) {
    status_->setText(kWriting);
    StartJob(*base_, path_, std::move(write), [this, target, finish](analysis::PeriodAnalysis& a) {
        std::optional<std::string> error = a.Error();
        frame_->ExportDone(target, error ? error : finish(a));
    });
}

void PeriodWindow::ExportRows() {
    const QString target = frame_->AskExportName(kExportRowsTitle, kCsvFilter);
    if (target.isEmpty())
        return;
    // The writer is shared by the row sink and the finish callback, so it lives until the job's
    // done callback has run. Units follow the summary, not the main window's current case.
    auto rows = std::make_shared<analysis::PeriodRowsCsv>(target.toStdString(), summary_->si,
                                                          summary_->acfm);
    // A file that cannot be opened is reported at once, and no run starts.
    if (rows->Error())
        return frame_->ExportDone(target, rows->Error());
    ExportByRun(
        target,
        [rows](const analysis::PeriodRow& row, const DesignCase& c, const analysis::RunOutcome& o) {
            rows->Write(row, c, o);
        },
        [rows](analysis::PeriodAnalysis&) { return rows->Commit(); });
}

void PeriodWindow::ExportWorkbook() {
    const QString target = frame_->AskExportName(kExportWorkbookTitle, kWorkbookFilter);
    if (target.isEmpty())
        return;
    auto book = std::make_shared<analysis::PeriodWorkbook>(target.toStdString(), summary_->si,
                                                           summary_->acfm);
    ExportByRun(
        target,
        [book](const analysis::PeriodRow& row, const DesignCase& c, const analysis::RunOutcome& o) {
            book->Write(row, c, o);
        },
        [this, book](analysis::PeriodAnalysis& a) {
            // The workbook gets the final summary and the separators in use when it is finished.
            // It is not checked for an error before the run starts.
            return book->Finish(a.Summary(), SeparatorsInUse());
        });
}

void PeriodWindow::ExportPdf() {
    const QString target = frame_->AskExportName(kExportPdfTitle, kPdfFilter);
    if (target.isEmpty())
        return;
    const QString error = WritePdf(target);
    // Unlike the other exports, the PDF is written at once without a run. An empty error string
    // means success.
    frame_->ExportDone(target, error.isEmpty() ? std::nullopt : std::optional(error.toStdString()));
}

// One Letter page in the printed report's style: the logo, the title in Arial
// bold, the project data, the summary in two columns, then both plots.
QString PeriodWindow::WritePdf(const QString& path) {
    return report::WriteLetterPage(path, kPdfTitle, [&](QPainter& p, double dpi) {
        // Every position is given in inches and multiplied by the page's dpi.
        const auto in = [dpi](double inches) { return inches * dpi; };
        const auto font = [&p, dpi](double points, bool bold) {
            QFont f = ArialFont(points, bold);
            // The pixel size is worked out from points, so the text keeps its size at any dpi: 12
            // pt at 300 dpi is 50 px.
            f.setPixelSize(static_cast<int>(std::lround(points / 72.0 * dpi)));
            p.setFont(f);
        };

        font(12, true);
        p.drawText(QPointF(in(3.25), in(1.55)), kPdfTitle);

        font(10, true);
        const DesignCase& c = *base_;
        // The values line up past the widest label, at 2.4 in at the least.
        double widest = 0;
        for (const char* l : {kPdfProject, kPdfDate, kPdfModel, kPdfFile})
            widest = std::max(widest, static_cast<double>(
                                          p.fontMetrics().horizontalAdvance(QString::fromUtf8(l))));
        // At 300 dpi the labels start at 300 px. If the widest label is 500 px, the values start
        // at max(720, 845) = 845 px.
        const double label = in(1.0), value = std::max(in(2.4), label + widest + in(0.15));
        double y = in(2.0);
        const double lineHeight = in(0.19);
        const auto pair = [&](const QString& a, const QString& b) {
            p.drawText(QPointF(label, y), a);
            p.drawText(QPointF(value, y), b);
            y += lineHeight;
        };
        pair(kPdfProject, Q(c.Title));
        // The date is today's, in the system locale's long form, not the date of the analysis.
        pair(kPdfDate, QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat));
        pair(kPdfModel, Q(summary_->model));
        pair(kPdfFile, QFileInfo(path_).fileName());
        y += lineHeight / 2;

        font(9, false);
        const analysis::PeriodSummary& s = *summary_;
        const Separators separators = SeparatorsInUse();
        const std::vector<analysis::SummaryLine> lines = analysis::SummaryLines(s, separators);
        const double col = in(1.0), num = in(5.6), unit = in(5.75);
        const double summaryLine = in(0.165);
        const auto row = [&](const QString& label, const analysis::SummaryLine& l) {
            const QFontMetricsF m(p.font());
            p.drawText(QPointF(col, y), label);
            const QString v = Q(l.value);
            // Each value is right-aligned so it ends at 5.6 in, and the unit starts just after it
            // at 5.75 in.
            p.drawText(QPointF(num - m.horizontalAdvance(v), y), v);
            p.drawText(QPointF(unit, y), Q(l.unit));
            y += summaryLine;
        };
        // Warning lines are left out here and printed in full after the plots.
        for (std::size_t i = 1; i < lines.size(); ++i) // the model is above
            if (!lines[i].warning)
                row(Q(lines[i].label), lines[i]);
        y += summaryLine / 2;
        font(9, true);
        p.drawText(QPointF(col, y), analysis::text::kInputsHeading);
        y += summaryLine;
        font(9, false);
        for (const analysis::SummaryLine& l : analysis::InputLines(s, separators))
            row("   " + Q(l.label), l);

        // The plots side by side below the summary, as large as the page allows.
        const double top = std::max(y + in(0.1), in(5.2));
        const double height = std::min(in(3.6), in(10.4) - top);
        const QRectF left(in(0.05), top, in(3.95), height);
        const QRectF right(in(4.0), top, in(3.95), height);
        const auto draw = [&p, height, dpi](QChartView* view, const QRectF& where) {
            // Animation is turned off so the render is not caught part way through an animation.
            view->chart()->setAnimationOptions(QChart::NoAnimation);
            // Laid out at about screen size, then scaled onto the page.
            // Wide enough that a week's day labels are not cut.
            const QSize size(520, static_cast<int>(520 * height / (3.95 * dpi)));
            const QSize before = view->size();
            view->resize(size);
            view->render(&p, where, QRect(QPoint(0, 0), size));
            view->resize(before);
        };
        draw(bars_, left);
        draw(duration_, right);

        // Below the plots, on as many pages as they need: the notes, every
        // warning with its hours and the skipped rows, wrapped, never cut.
        y = top + height + in(0.2);
        const double width = in(6.5), bottom = in(10.5);
        // A heading keeps its first line on its page.
        const auto paragraph = [&](const QString& text, double indent, bool bold,
                                   bool heading = false) {
            font(9, bold);
            const QRectF box(col + indent, y, width - indent, in(10));
            // Each paragraph is measured wrapped inside a box 10 in tall, so its full height is
            // known before it is drawn.
            const double h = p.boundingRect(box, Qt::TextWordWrap, text).height();
            // A heading needs room for 2.5 times its own height, so it does not end up alone at
            // the foot of a page. A new page is only started when the painter draws on a QPrinter.
            if (y + (heading ? 2.5 * h : h) > bottom) {
                if (auto* printer = dynamic_cast<QPrinter*>(p.device()))
                    printer->newPage();
                // A page of its own still says what it belongs to.
                font(9, true);
                p.drawText(QPointF(col, in(0.75)),
                           QString(kPdfContinued).arg(QFileInfo(path_).fileName()));
                font(9, bold);
                // After the continuation line, text starts again 1 in from the top of the page.
                y = in(1.0);
            }
            p.drawText(QRectF(box.left(), y, box.width(), h), Qt::TextWordWrap, text);
            y += h + in(0.03);
        };
        for (const std::string& note : s.notes)
            paragraph(QString("%1: %2").arg(analysis::text::kNotesHeading, Q(note)), 0, true);
        bool heading = false;
        // The same prefix is cut as in ShowSummary, so the page and the screen word each warning
        // alike.
        const int prefix = static_cast<int>(std::strlen(analysis::text::kWarningHours));
        for (const analysis::SummaryLine& l : lines) {
            if (!l.warning)
                continue;
            if (!heading)
                paragraph(analysis::text::kWarningsHeading, 0, true, true);
            // The flag makes sure the warnings heading is printed only once, before the first
            // warning.
            heading = true;
            paragraph(QString("%1 %2  %3").arg(Q(l.value), Q(l.unit), Q(l.label).mid(prefix)),
                      in(0.15), false);
        }
        if (!s.skipped.empty()) {
            paragraph(Q(analysis::SkippedHeading(s)) + ":", 0, true, true);
            for (const analysis::SkippedRow& r : s.skipped)
                paragraph(Q(analysis::SkippedText(r)), in(0.15), false);
        }
    });
}

} // namespace kestrix::ui
