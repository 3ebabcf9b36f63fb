// The pieces the analysis windows (period, weather year) share: a summary
// table of quantity, value and unit, and a plot view that takes the focus as
// one control.
#pragma once

#include <QString>

class QChartView;
class QTableWidget;
class QWidget;

namespace kestrix::ui {

// A read-only table with the columns Quantity, Value and Unit.
QTableWidget* MakeSummaryTable(QWidget* parent, const char* accessibleName);
// Appends a line: the value right-aligned.
void AddSummaryLine(QTableWidget& table, const QString& quantity, const QString& value,
                    const QString& unit);

// An empty plot, antialiased, named for a screen reader; its drawing area is
// no second focus stop.
QChartView* MakePlotView(QWidget* parent, const char* objectName, const char* accessibleName);

} // namespace kestrix::ui
