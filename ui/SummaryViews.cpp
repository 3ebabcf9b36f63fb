// The analysis windows' summary table and plot views.
#include "SummaryViews.h"

#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QTableWidget>

namespace kestrix::ui {

namespace {

constexpr const char* kQuantity = "Quantity";
constexpr const char* kValue = "Value";
constexpr const char* kUnit = "Unit";

} // namespace

// Every table made here gets the same object name "tblSummary"; what tells two of them apart is
// the accessible name and the parent. It starts with no rows, and only AddSummaryLine adds them.
QTableWidget* MakeSummaryTable(QWidget* parent, const char* accessibleName) {
    auto* table = new QTableWidget(0, 3, parent);
    table->setObjectName("tblSummary");
    table->setHorizontalHeaderLabels({kQuantity, kValue, kUnit});
    table->verticalHeader()->hide();
    // Cells cannot be edited, so the table only shows values. The Unit column stretches to take up
    // whatever width the table has left.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    table->setAccessibleName(accessibleName);
    // Tab and Shift+Tab leave the table for the next control; the arrows
    // move within it.
    table->setTabKeyNavigation(false);
    return table;
}

void AddSummaryLine(QTableWidget& table, const QString& quantity, const QString& value,
                    const QString& unit) {
    // The new row goes after the last one: with 2 rows already there, it becomes row 2, and its
    // cells fill columns 0, 1 and 2 in the order of the header labels.
    const int row = table.rowCount();
    table.insertRow(row);
    table.setItem(row, 0, new QTableWidgetItem(quantity));
    auto* cell = new QTableWidgetItem(value);
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table.setItem(row, 1, cell);
    table.setItem(row, 2, new QTableWidgetItem(unit));
}

QChartView* MakePlotView(QWidget* parent, const char* objectName, const char* accessibleName) {
    // The view is given a new, empty chart, which the analysis window fills with series later.
    auto* view = new QChartView(new QChart, parent);
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(accessibleName);
    // Without this, Tab would stop on the view and then again on its viewport.
    view->viewport()->setFocusPolicy(Qt::NoFocus);
    return view;
}

} // namespace kestrix::ui
