// The comparison table window.
#include "CompareWindow.h"
#include "BackgroundRun.h"
#include "CaseHost.h"
#include "ComponentLoader.h"
#include "Keyboard.h"

#include "CsvText.h"
#include "Seams.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kestrix::ui {

namespace {

// Builds the comparison window: a read-only table with one row per model and one column per
// result, a copy of its model column pinned over the left edge, a status line and copy and export
// buttons. Recompute hands a copy of the main window's case to a BackgroundRun; its finish step
// stores that case and the comparison and calls Fill, which rebuilds the table and restores the
// sort the user had. Each cell keeps a numeric sort key, and the model column's key is the row's
// index in the comparison: SortedComparison reads it back, so copy and both exports follow the
// order on screen. A double-click or Enter on a row hands the row's plain model name to the host.
constexpr const char* kTitle = kCompareRotorsTitle;
constexpr const char* kCompareTableTip =
    "Double-click a row or press Enter on it to use that model in the main window";
constexpr const char* kModelInUse = " (in use)";
// One past Qt::UserRole, which the model cell already uses for the plain model name; the two roles
// on that cell must differ.
constexpr int kSortKey = Qt::UserRole + 1;

// A cell that sorts by its number (a cell without one after every number),
// or, in the model column, by list order.
class SortCell : public QTableWidgetItem {
public:
    // Selectable and enabled but never editable; the key stored here is what operator< compares
    // and, in the model column, what SortedComparison turns back into a row index.
    SortCell(const QString& text, double key) : QTableWidgetItem(text) {
        setData(kSortKey, key);
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    // Ascending, keys 3, NaN and 1 sort as 1, 3, NaN: a NaN is never less than anything, and any
    // number is less than a NaN; two NaN keys compare equal.
    bool operator<(const QTableWidgetItem& other) const override {
        const double a = data(kSortKey).toDouble();
        const double b = other.data(kSortKey).toDouble();
        if (std::isnan(a) || std::isnan(b))
            return !std::isnan(a) && std::isnan(b);
        return a < b;
    }
};

// The model column drawn again over the table's, so that it stays in view
// when the table scrolls sideways. It takes no focus and tells a screen
// reader nothing of the current cell: the table itself does (a plain table
// view reports every current cell as focused, and each would be read twice).
class FrozenColumnView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    // Goes straight to QAbstractItemView's handler, past QTableView's, so the current cell still
    // follows the shared selection model here.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QAbstractItemView::currentChanged(current, previous);
    }
};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Adds the suffix when the chosen name has none.
QString WithSuffix(QString path, const QString& suffix) {
    // "C:/out/table" becomes "C:/out/table.csv"; "C:/out/table.txt" and "C:/out/TABLE.CSV" stay as
    // they are. Only the part after the last '/' is checked for a dot, so a folder named "v1.2"
    // does not count. An empty path (dialog cancelled) stays empty for the caller's check.
    if (!path.isEmpty() && !path.endsWith(suffix, Qt::CaseInsensitive) &&
        !path.section('/', -1).contains('.'))
        path += suffix;
    return path;
}

} // namespace

CompareWindow::CompareWindow(CaseHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host) {
    setObjectName("frmCompare");
    setWindowTitle(kTitle);

    chkAllModels_ = new QCheckBox("&All catalogue models", this);
    chkAllModels_->setObjectName("chkAllModels");
    chkAllModels_->setToolTip("Compare every model of the catalogue, not only the listed ones");
    // Each toggle recomputes at once with the other scope.
    connect(chkAllModels_, &QCheckBox::toggled, this, [this] { Recompute(); });

    auto* copy = new QPushButton("&Copy", this);
    copy->setObjectName("cmdCopy");
    copy->setToolTip("Copy the table for a spreadsheet (tab-separated)");
    connect(copy, &QPushButton::clicked, this, &CompareWindow::cmdCopy_Click);
    auto* csv = new QPushButton("Export C&SV…", this);
    csv->setObjectName("cmdExportCsv");
    connect(csv, &QPushButton::clicked, this, &CompareWindow::cmdExportCsv_Click);
    auto* xlsx = new QPushButton("Export &Workbook…", this);
    xlsx->setObjectName("cmdExportXlsx");
    connect(xlsx, &QPushButton::clicked, this, &CompareWindow::cmdExportXlsx_Click);

    table_ = new QTableWidget(this);
    table_->setObjectName("tblCompare");
    // Read-only, whole rows, one at a time: a row is a model to pick, not cells to edit.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // One Tab into the table and one out of it; the arrows move in it.
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->setVisible(false);
    table_->setToolTip(kCompareTableTip);
    table_->setAccessibleName("Rotor comparison");
    // A double-click on a row picks its model; Enter on the current row too
    // (eventFilter), whatever the style makes of Enter.
    connect(table_, &QTableWidget::doubleClicked, this,
            [this](const QModelIndex& index) { PickRow(index.row()); });
    // The filter catches Enter on the current row and the table's resizes, which the frozen
    // column's height must follow.
    table_->installEventFilter(this);
    BuildFrozenColumn();

    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName("lblStatus");
    lblStatus_->setWordWrap(true);
    // Two lines held from the start: the status comes with the comparison,
    // after the window is shown, and must not make it grow then.
    lblStatus_->setMinimumHeight(2 * lblStatus_->fontMetrics().lineSpacing());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkAllModels_);
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(csv);
    buttons->addWidget(xlsx);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(table_, 1);
    layout->addWidget(lblStatus_);
    // Tall enough for kRowsShown rows, as far as the screen allows; the user
    // may make it larger or smaller.
    // The headings take two lines (a caption over its unit).
    const int rows = 3 * table_->fontMetrics().height() +
                     kRowsShown * table_->verticalHeader()->defaultSectionSize() +
                     2 * table_->frameWidth() + table_->horizontalScrollBar()->sizeHint().height();
    // Adds the layout's margins, the button row, the two spacings and two status lines to the
    // table's height.
    int height = layout->contentsMargins().top() + buttons->sizeHint().height() +
                 layout->spacing() + rows + layout->spacing() +
                 2 * lblStatus_->fontMetrics().height() + layout->contentsMargins().bottom();
    // With 1040 px free on the screen the window starts at most 980 px tall.
    if (const QScreen* s = screen())
        height = std::min(height, s->availableGeometry().height() - 60);
    resize(1400, height);
    CloseOnEscape(*this);

    worker_ = new BackgroundRun(this);
    // Each Calc of the main window, while the window is shown.
    connect(&host_, &CaseHost::CaseChanged, this, [this] {
        if (isVisible())
            Recompute();
    });
}

// Each show recomputes, so a window reopened after Calcs made while it was hidden shows the
// current case.
void CompareWindow::showEvent(QShowEvent* event) {
    Recompute();
    QWidget::showEvent(event);
}

bool CompareWindow::Busy() const {
    return worker_->Busy();
}

CompareWindow::~CompareWindow() {
    // The comparison under way ends before its component goes.
    worker_->Stop();
    // Nothing the table and its frozen column report while they are torn
    // down reaches this window, whose own part is gone by then.
    table_->removeEventFilter(this);
    // findChildren searches the whole tree, so the headers and scroll bars of both views are
    // included; their signals would otherwise reach PlaceFrozenColumn and the sorting lambda while
    // they are destroyed after this body has run.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void CompareWindow::PickRow(int row) {
    // Column 0 carries the plain name under Qt::UserRole, not its shown text with " *", " –" or "
    // (in use)"; a row without an item picks nothing.
    if (const QTableWidgetItem* item = table_->item(row, 0))
        host_.PickModel(item->data(Qt::UserRole).toString());
}

bool CompareWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true keeps the key from the table; with no current row (-1) Enter reaches the
        // table as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && table_->currentRow() >= 0) {
            PickRow(table_->currentRow());
            return true;
        }
    }
    // The frozen column's height follows the table's viewport.
    if (watched == table_ && event->type() == QEvent::Resize)
        PlaceFrozenColumn();
    return QWidget::eventFilter(watched, event);
}

void CompareWindow::BuildFrozenColumn() {
    // A child of the table, so it lies within the table's frame and moves with it.
    frozen_ = new FrozenColumnView(table_);
    frozen_->setObjectName("tblCompareModel");
    // Sharing the model and the selection model: a row selected in either view is selected in
    // both, and a sort reorders both.
    frozen_->setModel(table_->model());
    frozen_->setSelectionModel(table_->selectionModel());
    frozen_->setSelectionBehavior(QAbstractItemView::SelectRows);
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setFrameShape(QFrame::NoFrame);
    // Both views scroll by pixels, so their scroll values are in the same unit and copying one to
    // the other keeps their rows level.
    frozen_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    frozen_->setToolTip(kCompareTableTip);
    // The table's viewport goes under the frozen view, which is painted over it.
    table_->viewport()->stackUnder(frozen_);
    // The two views scroll together; a click on the frozen heading sorts by
    // model as the table's own heading does.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged,
            table_->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(table_->verticalScrollBar(), &QAbstractSlider::valueChanged,
            frozen_->verticalScrollBar(), &QAbstractSlider::setValue);
    // When the frozen view's range changes (rows added by Fill), a value copied earlier may have
    // been clamped to the old range; it takes the table's again.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::rangeChanged, this, [this] {
        frozen_->verticalScrollBar()->setValue(table_->verticalScrollBar()->value());
    });
    connect(frozen_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int) {
        const QHeaderView* header = table_->horizontalHeader();
        // A toggle: with the table sorted by another column, or by model descending, the click
        // sorts by model ascending; sorted by model ascending, it sorts descending.
        const bool ascending = header->sortIndicatorSection() != 0 ||
                               header->sortIndicatorOrder() == Qt::DescendingOrder;
        table_->sortByColumn(0, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    connect(frozen_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { PickRow(index.row()); });
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
        if (section == 0)
            PlaceFrozenColumn();
    });
    // The heading grows to two lines (name and unit) only once the table has
    // laid it out; the frozen column follows, or its rows would start higher
    // than the table's.
    connect(table_->horizontalHeader(), &QHeaderView::geometriesChanged, this,
            &CompareWindow::PlaceFrozenColumn);
}

void CompareWindow::PlaceFrozenColumn() {
    // Every call, since Fill's setColumnCount brings in new columns that show by default.
    for (int c = 1; c < table_->columnCount(); ++c)
        frozen_->setColumnHidden(c, true);
    frozen_->setColumnWidth(0, table_->columnWidth(0));
    frozen_->horizontalHeader()->setFixedHeight(table_->horizontalHeader()->height());
    frozen_->verticalHeader()->setDefaultSectionSize(
        table_->verticalHeader()->defaultSectionSize());
    // Starts at the frame's inner corner, over the heading and the viewport, as wide as the
    // table's column 0; the table's vertical header is hidden, so column 0 begins there too.
    frozen_->setGeometry(table_->frameWidth(), table_->frameWidth(), table_->columnWidth(0),
                         table_->viewport()->height() + table_->horizontalHeader()->height());
    // A table without columns (before the first Fill) shows no frozen column.
    frozen_->setVisible(table_->columnCount() > 0);
}

void CompareWindow::Recompute() {
    // The component is made once, at the first need; if that fails the status shows why,
    // component_ stays null and the next Recompute tries again.
    if (!component_) {
        QString error;
        component_ = host_.NewComponent(&error);
        if (!component_) {
            lblStatus_->setText(error);
            return;
        }
    }
    // The case, separators and scope are captured by value in the job, so the main window may
    // change its case while the worker runs.
    const DesignCase base = host_.Case();
    const Separators separators = host_.SeparatorsInUse();
    const analysis::CompareScope scope = chkAllModels_->isChecked()
                                             ? analysis::CompareScope::AllModels
                                             : analysis::CompareScope::ListedModels;
    hygrovex::_clsHygrovex* component = component_->Object();
    worker_->Start([this, base, separators, scope,
                    component](const std::atomic<bool>&) -> BackgroundRun::Finish {
        analysis::CaseRunner runner(base, *component, separators);
        auto result = std::make_shared<analysis::Comparison>(
            analysis::CompareModels(runner, scope, separators));
        // base_ and separators_ change in the same step as comparison_, so Fill marks the model in
        // use of the case this comparison was computed for.
        return [this, base, separators, result] {
            base_ = base;
            separators_ = separators;
            comparison_ = std::move(*result);
            Fill();
        };
    });
}

void CompareWindow::Fill() {
    const std::vector<analysis::Column>& columns = analysis::Columns();
    // The sort the user chose is read before clear, and sorting is off while rows are filled: with
    // it on, the table would re-sort after each setItem and rows would move under the index tr.
    const int sortColumn = table_->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = table_->horizontalHeader()->sortIndicatorOrder();
    const bool sorted = table_->isSortingEnabled();
    table_->setSortingEnabled(false);
    table_->clear();
    table_->setColumnCount(static_cast<int>(columns.size() + 1));
    table_->setRowCount(static_cast<int>(comparison_.rows.size()));
    QStringList headings = {"Model"};
    for (const analysis::Column& column : columns) {
        const std::string unit = analysis::ColumnUnit(column, comparison_.si);
        // With a unit the heading takes two lines, the caption over the unit; without one, a
        // single line.
        headings << (unit.empty() ? Q(column.heading) : Q(column.heading) + "\n" + Q(unit));
    }
    table_->setHorizontalHeaderLabels(headings);

    int problems = 0;
    for (std::size_t r = 0; r < comparison_.rows.size(); ++r) {
        const analysis::ResultRow& row = comparison_.rows[r];
        const int tr = static_cast<int>(r);
        // The key r is the row's place in the comparison's list, so sorting on this column
        // ascending restores list order.
        auto* model = new SortCell(Q(row.model), static_cast<double>(r));
        // A row without a result starts its tip with that line; each message follows on a line of
        // its own.
        QString tip = row.valid ? QString() : "No result for these inputs.";
        for (const std::string& m : row.messages)
            tip += (tip.isEmpty() ? "" : "\n") + Q(m);
        model->setToolTip(tip);
        // " *" marks a row with a result and messages, " –" a row without a result; both count as
        // problems for the status.
        if (!row.messages.empty() || !row.valid) {
            ++problems;
            model->setText(Q(row.model) + (row.valid ? " *" : " –"));
        }
        model->setData(Qt::UserRole, Q(row.model));
        // The model the main window uses now: bold, and said in words.
        const bool inUse = base_ && row.model == base_->ModelName;
        if (inUse) {
            model->setText(model->text() + kModelInUse);
            QFont bold = model->font();
            bold.setBold(true);
            model->setFont(bold);
        }
        table_->setItem(tr, 0, model);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const Result result = columns[c].result;
            // The key is the value in the units shown (SI or not, as the comparison was computed),
            // so the order matches the numbers read.
            const double key = InUnits(Info(result).quantity, row.Value(result), comparison_.si);
            // A row with fewer texts than columns gets empty cells for the rest.
            auto* cell = new SortCell(c < row.texts.size() ? Q(row.texts[c]) : QString(), key);
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (!row.valid)
                cell->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            table_->setItem(tr, static_cast<int>(c + 1), cell);
        }
    }
    // Column widths change here, so the frozen column is placed again after.
    table_->resizeColumnsToContents();
    PlaceFrozenColumn();
    table_->setSortingEnabled(true);
    // Sorting starts off for a new table, so the first Fill sorts by model ascending, the list
    // order; later Fills keep the user's column and direction.
    if (sorted)
        table_->sortByColumn(sortColumn, order);
    else
        table_->sortByColumn(0, Qt::AscendingOrder);

    // Reads as "12 models; 2 with warnings (*) or without a result (–): … ; the model in use is
    // marked "(in use)". Double-click …".
    QString status = QString("%1 models").arg(comparison_.rows.size());
    if (problems > 0)
        status += QString("; %1 with warnings (*) or without a result (–): rest the mouse on "
                          "the model for the messages")
                      .arg(problems);
    if (base_)
        status +=
            QString("; the model in use is marked \"%1\"").arg(QString(kModelInUse).trimmed());
    lblStatus_->setText(status + ". Double-click a row or press Enter to use that model.");
}

analysis::Comparison CompareWindow::SortedComparison() const {
    // Everything but the rows is kept from comparison_; the rows are added again in the table's
    // order.
    analysis::Comparison sorted = comparison_;
    sorted.rows.clear();
    for (int r = 0; r < table_->rowCount(); ++r) {
        const QTableWidgetItem* item = table_->item(r, 0);
        // If the table shows model keys 2, 0, 1 from the top, the rows come out as rows[2],
        // rows[0], rows[1]; a key past the end adds nothing.
        const auto index = static_cast<std::size_t>(item->data(kSortKey).toDouble());
        if (index < comparison_.rows.size())
            sorted.rows.push_back(comparison_.rows[index]);
    }
    return sorted;
}

QString CompareWindow::TabText() const {
    return Q(analysis::ComparisonTabText(SortedComparison()));
}

void CompareWindow::cmdCopy_Click() {
    // The clipboard gets the same text as TabText, in the order on screen.
    QApplication::clipboard()->setText(TabText());
}

void CompareWindow::cmdExportCsv_Click() {
    const QString path = WithSuffix(
        Dialogs().SaveFileName(this, "Export Comparison", "CSV files (*.csv);;All files (*)"),
        ".csv");
    // An empty path means the dialog was cancelled: nothing is written.
    if (path.isEmpty())
        return;
    // WriteTextFile gives back a message only on failure, shown as an error; success says nothing.
    if (const auto error = analysis::WriteTextFile(path.toStdString(),
                                                   analysis::ComparisonCsv(SortedComparison())))
        Messages().Show(this, kTitle, Q(*error), MessageKind::Error);
}

void CompareWindow::cmdExportXlsx_Click() {
    const QString path =
        WithSuffix(Dialogs().SaveFileName(this, "Export Comparison",
                                          "Excel workbooks (*.xlsx);;All files (*)"),
                   ".xlsx");
    if (path.isEmpty())
        return;
    // The workbook takes the rows in the table's order, like the CSV.
    if (const auto error = analysis::SaveComparisonWorkbook(SortedComparison(), path.toStdString()))
        Messages().Show(this, kTitle, Q(*error), MessageKind::Error);
}

} // namespace kestrix::ui
