// Tools > Weather Year…: the main window's calculated case and model run over
// a year of the site's weather in its air handler. The settings are grouped
// as the model groups them (room and loads, coil, plant and prices), kept in
// the settings store in inch-pound units and shown in the units in force.
// The year is stepped between events by the analysis frame, with a progress
// bar and Cancel; then the summary with the hours by mode, two monthly plots,
// and the hours, a workbook and a PDF can be exported. The rotors the case
// lists can be compared over the same year, and a row's model made the
// case's. The numbers, texts and files come from the analysis library; this
// window only shows them.
#pragma once

#include "AnalysisFrame.h"
#include "CaseRunner.h"
#include "DesignCase.h"
#include "PriceList.h"
#include "ProjectRecord.h"
#include "WeatherFile.h"
#include "WeatherSensitivity.h"
#include "WeatherSettings.h"
#include "WeatherYear.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace hygrovex {
class _clsHygrovex;
}

namespace kestrix::ui {

class ComponentLoader;
class CaseHost;

namespace weather {
class SettingField;
}

class WeatherWindow : public QWidget {
    Q_OBJECT
public:
    explicit WeatherWindow(CaseHost& main, QWidget* parent = nullptr);
    ~WeatherWindow() override;

    bool Busy() const { return frame_->Busy(); }
    const analysis::WeatherSummary* Summary() const { return summary_ ? &*summary_ : nullptr; }
    const std::vector<analysis::RotorYear>& Rotors() const { return rotors_; }
    // The air handler as the settings show it (inch-pound).
    analysis::AirHandler Handler() const;
    // Whether the shown year is no longer the main window's case or the
    // window's settings.
    bool Stale() const { return stale_; }

    // The settings and the prices as a project keeps them, and a project's
    // settings shown and kept (the shown year is then marked when they differ
    // from the ones it ran on).
    std::vector<ProjectSetting> ProjectSettings() const;
    void UseSettings(const analysis::AirHandler& settings);
    // The settings the window opens with, as the settings store keeps them,
    // and kept there: a project opened while no window exists is shown by the
    // window opened next.
    static analysis::AirHandler StoredSettings();
    static void StoreSettings(const analysis::AirHandler& settings);

    static constexpr std::size_t kHoursPerStep = 500;

public slots:
    void OpenFile();
    // Reads the file and runs its year.
    void Open(const QString& path);
    void Run();
    void Cancel();
    void UseDesignPoint();
    void CompareRotors();
    // The year again with each setting moved, shown as a tornado.
    void MoveSettings();
    // Makes the model of the rotor table's current row the main window's.
    void UseRowModel();
    // Reads a price list (model,first_cost) into the rotors table's prices.
    void ImportPrices();
    void ExportRows();
    void ExportWorkbook();
    void ExportPdf();

signals:
    void RunEnded();
    // A setting or a price was changed here (the project keeps them).
    void SettingsEdited();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first count component objects of the runs' threads, loaded when
    // first needed; none, with a message shown, when one cannot be loaded.
    std::vector<hygrovex::_clsHygrovex*> Components(std::size_t count);
    // The shown year again on the run's thread, every hour to out; finish
    // completes the file, and the outcome shows in the status line.
    template <class Out>
    void ExportYear(const QString& target, std::unique_ptr<Out> out,
                    std::function<std::optional<std::string>(Out&)> finish);
    void ShowFile();
    void ShowSummary();
    void ShowCharts();
    void ShowRotors();
    void ShowTornado();
    void ReadSettings();
    void ShowSettings(const analysis::AirHandler& settings);
    void WriteSettings() const;
    // The main window calculated, or its Calc button changed: the fields
    // follow its units, and the shown year is marked when it is no longer
    // the main window's case.
    void FollowMain();
    void SetStale(const QString& why);
    // The settings page's two columns side by side where the page is wide
    // enough, else one above the other, so that no field is cut off.
    void FitSettingsColumns();
    // What the settings page holds, as taken: each field's value, the
    // reheat source and the currency.
    struct ShownSettings {
        std::vector<std::optional<double>> values;
        bool newReheat = false;
        QString currency;
        std::map<std::string, double> prices;
        bool operator==(const ShownSettings&) const = default;
    };
    ShownSettings Shown() const;
    analysis::WeatherSite Site(const DesignCase& c) const;
    kestrix::Separators SeparatorsInUse() const;
    bool SI() const;

    CaseHost& main_;
    AnalysisFrame* frame_ = nullptr;
    // The file's published design points as the design label states them.
    QString PublishedText(const std::function<QString(double)>& t) const;

    QString path_;
    std::optional<analysis::WeatherFile> file_;
    // The component objects of the runs' threads, the first the year's; before
    // the runner, which keeps a reference to the first.
    std::vector<std::unique_ptr<ComponentLoader>> components_;
    // The runner of the shown year.
    std::shared_ptr<analysis::CaseRunner> runner_;
    // The case and the settings the shown year ran on.
    std::optional<DesignCase> ran_;
    ShownSettings ranSettings_;
    std::optional<analysis::WeatherSummary> summary_;
    std::vector<analysis::RotorYear> rotors_;
    std::optional<analysis::Sensitivity> moved_;
    bool stale_ = false;
    int sideBySideWidth_ = 0; // of the settings page, once measured

    QLabel* status_ = nullptr; // the frame's
    QLabel* design_ = nullptr;
    QLabel* staleNote_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* useDesign_ = nullptr;
    QPushButton* compare_ = nullptr;
    QPushButton* useModel_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::vector<weather::SettingField*> fields_;
    weather::SettingField* from_ = nullptr;
    weather::SettingField* to_ = nullptr;
    QRadioButton* reheatRecovered_ = nullptr;
    QRadioButton* reheatNew_ = nullptr;
    QLineEdit* currency_ = nullptr;
    // The purchase decision's choices (days, first day, bypass), each with
    // its row of the table of settings; an item's data is the row's word.
    std::vector<std::pair<const analysis::SettingRow*, QComboBox*>> choices_;
    QTableWidget* table_ = nullptr; // the frame's
    QTableWidget* rotorTable_ = nullptr;
    QPushButton* importPrices_ = nullptr;
    // Each model's own first cost, edited in the rotors table's last column.
    analysis::PriceList prices_;
    // The model of each row the rotors table shows, in its order.
    std::vector<std::string> shownRotors_;
    void RotorCellChanged(int row, int column);
    QPushButton* moveSettings_ = nullptr;
    QChartView* tornado_ = nullptr;
    QChartView* hours_ = nullptr;
    QChartView* energy_ = nullptr;
};

} // namespace kestrix::ui
