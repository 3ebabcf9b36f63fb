// View > Compare Rotors: every model of the main window's model list (or of
// the whole catalogue) computed with the current inputs, side by side in a
// sortable table beside the main window. It follows each Calc of the main
// window while it is shown, computing on a thread of its own. The comparison itself is the
// analysis library's; this window shows it, copies it and exports it.
#pragma once

#include "AnalysisTexts.h"
#include "Compare.h"
#include "DesignCase.h"
#include "DisplayTexts.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QTableView;
class QTableWidget;

namespace kestrix::ui {

class BackgroundRun;
class CaseHost;
class ComponentLoader;

class CompareWindow : public QWidget {
    Q_OBJECT
public:
    explicit CompareWindow(CaseHost& host, QWidget* parent = nullptr);
    ~CompareWindow() override;

    // Computes the comparison for the main window's case as it stands; the
    // table shows it when it is ready. A newer request drops an older one.
    void Recompute();
    // A comparison is being computed.
    bool Busy() const;
    const analysis::Comparison& Comparison() const { return comparison_; }
    // The table as shown (in its sort order), tab-separated with a heading row.
    QString TabText() const;

    // The rows the window shows at its first size, at least.
    static constexpr int kRowsShown = 20;

public slots:
    void cmdCopy_Click();
    void cmdExportCsv_Click();
    void cmdExportXlsx_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The Model column stays in view when the table scrolls sideways: a
    // second view of the same rows shows it over the table's left edge.
    void BuildFrozenColumn();
    void PickRow(int row);
    void PlaceFrozenColumn();
    void Fill();
    // The comparison's rows in the table's order.
    analysis::Comparison SortedComparison() const;

    QCheckBox* chkAllModels_ = nullptr;
    QTableWidget* table_ = nullptr;
    QTableView* frozen_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    CaseHost& host_;
    // The comparison's own component, used on the worker's thread only.
    std::unique_ptr<ComponentLoader> component_;
    BackgroundRun* worker_ = nullptr;
    std::optional<DesignCase> base_; // the case of the comparison shown
    Separators separators_;
    analysis::Comparison comparison_;
};

} // namespace kestrix::ui
