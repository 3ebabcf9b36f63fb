// The main window: the seven inputs, the results around the rotor schematic,
// the model list, the moisture calculator panel, the menus, toolbar and status
// bar. The window is thin: it shows texts and routes events. Its behaviour
// (load step, change tracking, the Calc command, the display) is RotorForm's;
// the window gives RotorForm its controls through its WidgetPort.
#pragma once

#include "Commands.h"
#include "FormPort.h"
#include "RotorForm.h"
#include "WidgetPort.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QToolBar;

namespace hygrovex {
class _clsHygrovex;
}

namespace kestrix::ui {

class frmChart;

class frmRotor : public QMainWindow {
    Q_OBJECT
public:
    // The component object must stay alive until releaseComponent runs (the
    // shut-down step calls it once, after the settings are written).
    frmRotor(hygrovex::_clsHygrovex& component, std::function<void()> releaseComponent = {},
             QWidget* parent = nullptr);
    ~frmRotor() override;

    // Setting the window's title the first time loads it: the load step runs
    // while the window is still hidden. Returns false when the load step could
    // not complete (the catalogue could not be read; a message has been shown).
    bool SetCaption(const QString& caption);
    bool IsLoaded() const { return loaded_; }
    // The title bar: the project's name, its modified mark and the caption;
    // path (empty for a project never saved) is the window's file path.
    void ShowProject(const QString& name, const QString& path, bool modified);
    // Where the rotor catalogue is looked for: the program's folder, then
    // ../share/kestrix. Tests point it elsewhere before loading.
    void SetCatalogueDir(const QString& dir) { catalogueDir_ = dir; }
    static QString DefaultCatalogueDir();

    RotorForm& Form() { return *form_; }
    Commands& Cmds() { return commands_; }
    QToolBar* ToolBar() const { return toolBar_; }
    // The psychrometric chart window, once View > Psychrometric Chart made it.
    frmChart* ChartWindow() const;
    // Picks a model in the model list as a click does and calculates with it;
    // a model the list does not hold is told through the message seam.
    void PickModel(const QString& model);

    // The window's controls as the window logic reads and writes them.
    WidgetPort& Port() { return *port_; }
    const WidgetPort& Port() const { return *port_; }
    // Makes a control of another window (the title dialog's txtTitle) known
    // to the port.
    void RegisterControl(kestrix::Control control, QWidget* widget);
    // Writes every control's accessible name for the unit system and the
    // texts shown now. Runs by itself after the logic writes texts; the
    // names of the result labels change within the display step, so a
    // screen reader hears of them with the results.
    void UpdateAccessibleNames();
    // The air-state popup of imgDetails(index) as the keyboard shows it: open
    // until the next key, a click elsewhere or the focus leaving the picture.
    void ShowDetailsFromKeyboard(int index);
    void HideDetailsFromKeyboard();

signals:
    // The display step has shown new current results.
    void ResultsChanged();

public slots:
    void CmdCalc_Click();
    void sbrStatus_PanelClick(int panel);
    void lstRotor_Click();

    // The menu items that are steps of the window itself; the others run a
    // hook of the command table.
    void mnuFileExit_Click();
    void mnuViewToolbar_Click();
    void mnuViewChart_Click();
    void mnuViewCompare_Click();
    void mnuToolsSweep_Click();
    void mnuFileExportChart_Click();
    void mnuAbout_Click();
    void mnuHelpContents_Click();
    void mnuViewDetails_Click(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void SetTabOrder();
    bool Form_Load();
    void Form_Unload();
    void UpdateClock();
    // Away from sea level, or with the standard atmosphere, the status bar
    // names the pressure the case ran at and its model.
    void ShowSitePressure();
    // Runs a command hook; an error escaping it is reported, never fatal.
    void Run(const std::function<void()>& hook, const char* what);

    // True from the load step until the shut-down step: events reach the logic.
    bool Live() const { return form_ && !unloaded_; }
    void OnResultsShown();
    // Shows the current case on the chart window, when there is one.
    void RefreshChart();

    // Declared before the window logic, which keeps a reference to it.
    std::unique_ptr<WidgetPort> port_;
    std::unique_ptr<RotorForm> form_;
    hygrovex::_clsHygrovex& component_;
    std::function<void()> releaseComponent_;
    Commands commands_;
    QString catalogueDir_;
    QString caption_;
    bool loaded_ = false;
    bool loadSucceeded_ = false;
    bool unloaded_ = false;
    bool componentReleased_ = false;

    QWidget* client_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QAction* viewToolbar_ = nullptr;
    QPushButton* cmdCalc_ = nullptr;
    QListWidget* lstRotor_ = nullptr;
    QLabel* panels_[3] = {nullptr, nullptr, nullptr};
    QLabel* pressure_ = nullptr;
    QTimer* namesTimer_ = nullptr;
    int keyboardDetails_ = -1; // the picture whose popup a key opened, or -1
    QPointer<frmChart> chart_;
};

} // namespace kestrix::ui
