// The comparison table window.
#include "CompareWindow.h"
#include "Keyboard.h"

#include "CsvText.h"
#include "Seams.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kestrix::ui {

namespace {

constexpr const char* kTitle = kCompareRotorsTitle;
constexpr int kSortKey = Qt::UserRole + 1;

// A cell that sorts by its number (a cell without one after every number),
// or, in the model column, by list order.
class SortCell : public QTableWidgetItem {
public:
    SortCell(const QString& text, double key) : QTableWidgetItem(text) {
        setData(kSortKey, key);
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    bool operator<(const QTableWidgetItem& other) const override {
        const double a = data(kSortKey).toDouble();
        const double b = other.data(kSortKey).toDouble();
        if (std::isnan(a) || std::isnan(b))
            return !std::isnan(a) && std::isnan(b);
        return a < b;
    }
};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Adds the suffix when the chosen name has none.
QString WithSuffix(QString path, const QString& suffix) {
    if (!path.isEmpty() && !path.endsWith(suffix, Qt::CaseInsensitive) &&
        !path.section('/', -1).contains('.'))
        path += suffix;
    return path;
}

} // namespace

CompareWindow::CompareWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmCompare");
    setWindowTitle(kTitle);

    chkAllModels_ = new QCheckBox("&All catalogue models", this);
    chkAllModels_->setObjectName("chkAllModels");
    chkAllModels_->setToolTip("Compare every model of the catalogue, not only the listed ones");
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
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->setVisible(false);
    table_->setToolTip("Double-click a row to use that model in the main window");
    table_->setAccessibleName("Rotor comparison");
    // A double-click on a row or Enter on the current one picks its model.
    connect(table_, &QTableWidget::activated, this, [this](const QModelIndex& index) {
        if (const QTableWidgetItem* item = table_->item(index.row(), 0))
            emit ModelPicked(item->data(Qt::UserRole).toString());
    });

    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName("lblStatus");
    lblStatus_->setWordWrap(true);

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
    resize(1400, 330);
    CloseOnEscape(*this);
}

void CompareWindow::ShowCase(const DesignCase& base, hygrovex::_clsHygrovex& component,
                             const Separators& separators) {
    base_ = base;
    component_ = &component;
    separators_ = separators;
    Recompute();
}

void CompareWindow::Recompute() {
    if (!base_ || !component_)
        return;
    analysis::CaseRunner runner(*base_, *component_, separators_);
    comparison_ =
        analysis::CompareModels(runner,
                                chkAllModels_->isChecked() ? analysis::CompareScope::AllModels
                                                           : analysis::CompareScope::ListedModels,
                                separators_);
    Fill();
}

void CompareWindow::Fill() {
    const std::vector<analysis::Column>& columns = analysis::Columns();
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
        headings << (unit.empty() ? Q(column.heading) : Q(column.heading) + "\n" + Q(unit));
    }
    table_->setHorizontalHeaderLabels(headings);

    int problems = 0;
    for (std::size_t r = 0; r < comparison_.rows.size(); ++r) {
        const analysis::ResultRow& row = comparison_.rows[r];
        const int tr = static_cast<int>(r);
        auto* model = new SortCell(Q(row.model), static_cast<double>(r));
        QString tip = row.valid ? QString() : "No result for these inputs.";
        for (const std::string& m : row.messages)
            tip += (tip.isEmpty() ? "" : "\n") + Q(m);
        model->setToolTip(tip);
        if (!row.messages.empty() || !row.valid) {
            ++problems;
            model->setText(Q(row.model) + (row.valid ? " *" : " –"));
        }
        model->setData(Qt::UserRole, Q(row.model));
        table_->setItem(tr, 0, model);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const analysis::Field field = columns[c].field;
            const double key = analysis::ValueInUnits(field, row.Value(field), comparison_.si);
            auto* cell = new SortCell(c < row.texts.size() ? Q(row.texts[c]) : QString(), key);
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (!row.valid)
                cell->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            table_->setItem(tr, static_cast<int>(c + 1), cell);
        }
    }
    table_->resizeColumnsToContents();
    table_->setSortingEnabled(true);
    if (sorted)
        table_->sortByColumn(sortColumn, order);
    else
        table_->sortByColumn(0, Qt::AscendingOrder);

    QString status = QString("%1 models").arg(comparison_.rows.size());
    if (problems > 0)
        status += QString("; %1 with warnings (*) or without a result (–): rest the mouse on "
                          "the model for the messages")
                      .arg(problems);
    lblStatus_->setText(status + ". Double-click a row to use that model.");
}

analysis::Comparison CompareWindow::SortedComparison() const {
    analysis::Comparison sorted = comparison_;
    sorted.rows.clear();
    for (int r = 0; r < table_->rowCount(); ++r) {
        const QTableWidgetItem* item = table_->item(r, 0);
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
    QApplication::clipboard()->setText(TabText());
}

void CompareWindow::cmdExportCsv_Click() {
    const QString path = WithSuffix(
        Dialogs().SaveFileName(this, "Export Comparison", "CSV files (*.csv);;All files (*)"),
        ".csv");
    if (path.isEmpty())
        return;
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
    if (const auto error = analysis::SaveComparisonWorkbook(SortedComparison(), path.toStdString()))
        Messages().Show(this, kTitle, Q(*error), MessageKind::Error);
}

} // namespace kestrix::ui
