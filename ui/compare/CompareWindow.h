// View > Compare Rotors: every model of the main window's model list (or of
// the whole catalogue) computed with the current inputs, side by side in a
// sortable table beside the main window. The comparison itself is the
// analysis library's; this window shows it, copies it and exports it.
#pragma once

#include "Compare.h"
#include "DesignCase.h"
#include "DisplayTexts.h"

#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QTableView;
class QTableWidget;

namespace hygrovex {
class _clsHygrovex;
}

namespace kestrix::ui {

// The window's title, also the title of its messages.
inline constexpr const char* kCompareRotorsTitle = "Compare Rotors";

class CompareWindow : public QWidget {
    Q_OBJECT
public:
    explicit CompareWindow(QWidget* parent = nullptr);
    ~CompareWindow() override;

    // Computes the comparison for a case and shows it; the main window calls
    // it after each Calc. The component object must outlive the window.
    void ShowCase(const DesignCase& base, hygrovex::_clsHygrovex& component,
                  const Separators& separators);
    const analysis::Comparison& Comparison() const { return comparison_; }
    // The table as shown (in its sort order), tab-separated with a heading row.
    QString TabText() const;

    // The rows the window shows at its first size, at least.
    static constexpr int kRowsShown = 20;

signals:
    // A row was double-clicked or Enter pressed on it: the main window picks
    // that model in its list.
    void ModelPicked(const QString& model);

public slots:
    void cmdCopy_Click();
    void cmdExportCsv_Click();
    void cmdExportXlsx_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Recompute();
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
    std::optional<DesignCase> base_;
    hygrovex::_clsHygrovex* component_ = nullptr;
    Separators separators_;
    analysis::Comparison comparison_;
};

} // namespace kestrix::ui
