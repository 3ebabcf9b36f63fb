/*
 * Runs a weather file's year through the air handler over the main window's calculated case and
 * shows the results. The settings page builds one widget per row of the settings table. Handler
 * turns the widgets into an AirHandler, and StoredSettings and StoreSettings move it to and from
 * the settings store. Run, the rotor comparison, the sensitivity and the row and workbook exports
 * each start a job on the AnalysisFrame; the job's completion callback fills summary_, rotors_ or
 * moved_, and the Show methods draw from those. FollowMain compares the main case and the shown
 * settings with those of the last run (ran_, ranSettings_) and marks the results stale through
 * SetStale. Component objects are loaded on demand, one per thread, and kept in components_ for
 * reuse.
 */
#include "WeatherWindow.h"

#include "CaseHost.h"
#include "ComponentLoader.h"
#include "Keyboard.h"
#include "Seams.h"
#include "Settings.h"
#include "SummaryViews.h"
#include "Units.h"
#include "WeatherDecisionOutput.h"
#include "WeatherOutput.h"
#include "WeatherProjectSettings.h"
#include "WeatherWindowTexts.h"
#include "report/WeatherPdf.h"
#include "weather/SettingField.h"

#include <common/NumberText.h>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace kestrix::ui {

namespace {

using namespace weather;
using analysis::AirHandler;
using analysis::Setting;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A message of the model ("the room humidity limit leaves ...") as a sentence.
QString Sentence(const std::string& message) {
    // An empty message becomes "."; otherwise the first letter is capitalised and a full stop
    // added when missing.
    QString s = Q(message);
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s.endsWith('.') ? s : s + ".";
}

// The number rows of the table of settings, in the window's order.
const std::vector<const analysis::SettingRow*>& NumberSettings() {
    // Built once, on the first call. ShowSettings and Handler pair fields_[i] with the i-th entry
    // here, so the rows with a get accessor must be exactly the rows the constructor gives a
    // SettingField, in the same order.
    static const std::vector<const analysis::SettingRow*> rows = [] {
        std::vector<const analysis::SettingRow*> out;
        for (const analysis::SettingRow& row : analysis::SettingRows())
            if (row.get)
                out.push_back(&row);
        return out;
    }();
    return rows;
}

const analysis::SettingRow& RowOf(Setting key) {
    // Dereferences the lookup without a check: the key must be in the settings table.
    return *analysis::FindSettingRow(key);
}

// The schedule's two hours, kept whole; stored under the schedule row's key
// with "From" and "To".
FieldSpec HourSpec(const char* objectName, const char* name, double hi) {
    // lo keeps its default of 0, so From takes 0 to 23 and To takes 0 to 24. Zero decimals and
    // whole keep an hour such as 7.5 out.
    FieldSpec spec;
    spec.objectName = objectName;
    spec.name = name;
    spec.hi = hi;
    spec.decimals = 0;
    spec.whole = true;
    spec.tooltip = RowOf(Setting::Hours).help;
    spec.tooltip[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(spec.tooltip[0])));
    return spec;
}
std::string HourKey(const char* end) {
    // The two hours are stored under the schedule row's key with "From" or "To" appended.
    return std::string(RowOf(Setting::Hours).storedKey) + end;
}

std::optional<double> StoredNumber(const char* key) {
    // A missing key and an empty text both give no number; the store's text is parsed with the
    // default separators, since StoreText writes ".".
    const std::optional<std::string> text = ReadSetting(key);
    if (!text || text->empty())
        return std::nullopt;
    return common::ParseNumberText(*text);
}

// A number as the store keeps it: "." and full precision.
std::string StoreText(double v) {
    // 17 significant digits let every double read back to the same value.
    return QString::number(v, 'g', 17).toStdString();
}

// The rows kept as text: the schedule's hours are kept as two numbers.
const std::vector<const analysis::SettingRow*>& TextSettings() {
    // Rows with no number accessor but a text setter, apart from the schedule, which StoreSettings
    // keeps as two numbers under HourKey.
    static const std::vector<const analysis::SettingRow*> rows = [] {
        std::vector<const analysis::SettingRow*> out;
        for (const analysis::SettingRow& row : analysis::SettingRows())
            if (!row.get && row.setText && row.key != Setting::Hours)
                out.push_back(&row);
        return out;
    }();
    return rows;
}

// A model's first cost as its cell shows and takes it: up to two decimals,
// none when whole, no grouping (so that it reads back as typed).
std::string CostText(double cost, const Separators& sep) {
    // Where the pattern leaves a trailing decimal point, as for a whole cost, it is cut, so 1200
    // reads "1200" and 12.5 reads "12.5".
    std::string text = FormatNumber(cost, "0.##", sep);
    if (!sep.decimalPoint.empty() && text.ends_with(sep.decimalPoint))
        text.resize(text.size() - sep.decimalPoint.size());
    return text;
}

// The rotors table's column of each model's own first cost.
constexpr int kCostColumn = 1;

// The price list as the store keeps it: the price list's own CSV.
constexpr const char* kPricesKey = "WeatherPrices";
std::string PriceListText(const analysis::PriceList& prices) {
    // An empty list is stored as empty text, which ParsePriceList is then handed on the next read.
    if (prices.Empty())
        return {};
    std::string out = "model,first_cost\n";
    // Each model name is written in quotes, so a name with a comma stays one field.
    for (const auto& [model, cost] : prices.costs)
        out += "\"" + model + "\"," + common::PlainNumberText(cost) + "\n";
    return out;
}

} // namespace

WeatherWindow::WeatherWindow(CaseHost& main, QWidget* parent)
    : QWidget(parent, Qt::Window), main_(main) {
    setObjectName("frmWeather");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    open_ = new QPushButton(kOpenFile, this);
    open_->setObjectName("cmdOpen");
    // The frame owns the status label, stale note, table, progress bar, Cancel and export buttons;
    // this window only places them.
    frame_ = new AnalysisFrame(*this, {kWindowTitle, kCancelled, kExportRows, kSummaryName});
    status_ = frame_->Status();
    status_->setText(kNoFile);
    top->addWidget(open_);
    top->addWidget(status_, 1);
    layout->addLayout(top);
    staleNote_ = frame_->StaleNote();
    layout->addWidget(staleNote_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("tabWeather");
    tabs_->setAccessibleName(kPagesName);
    tabs_->tabBar()->setAccessibleName(kPagesName);
    layout->addWidget(tabs_, 1);

    // The settings: three groups side by side, the design points below.
    auto* settings = new QWidget;
    auto* settingsLayout = new QVBoxLayout(settings);
    auto* groups = new QHBoxLayout;
    // Refusals of typed values go to the frame's warning; the separators are read from the main
    // window each time a field needs them.
    const auto refuse = [this](const QString& message) { frame_->Warn(message); };
    const auto separators = [this] { return SeparatorsInUse(); };
    // Indexed by each row's group cast to int: groups 0 and 1 go in the left column, 2 and 3 in
    // the right.
    QFormLayout* forms[4];
    const char* titles[4] = {kRoomGroup, kCoilGroup, kPlantGroup, kPurchaseGroup};
    const char* names[4] = {"fraRoom", "fraCoil", "fraPlant", "fraPurchase"};
    // The room and the coil on the left, the plant and prices and the
    // purchase on the right.
    auto* leftColumn = new QVBoxLayout;
    auto* rightColumn = new QVBoxLayout;
    for (int g = 0; g < 4; ++g) {
        auto* box = new QGroupBox(titles[g], settings);
        box->setObjectName(names[g]);
        forms[g] = new QFormLayout(box);
        (g < 2 ? leftColumn : rightColumn)->addWidget(box);
    }
    leftColumn->addStretch(1);
    rightColumn->addStretch(1);
    groups->addLayout(leftColumn, 1);
    groups->addLayout(rightColumn, 1);
    // The field is at least as wide as "00,000,000" or its placeholder, whichever is wider, plus
    // 12 pixels of margin.
    const auto addField = [&](SettingField* field, int group) {
        auto* label = new QLabel(settings);
        field->SetCaptionLabel(label);
        field->setMinimumWidth(std::max(fontMetrics().horizontalAdvance("00,000,000"),
                                        fontMetrics().horizontalAdvance(field->placeholderText())) +
                               12);
        forms[group]->addRow(label, field);
    };
    // Each row of the table of settings in its group, in the table's order.
    for (const analysis::SettingRow& row : analysis::SettingRows()) {
        const int group = static_cast<int>(row.group);
        switch (row.quantity) {
        // The schedule row becomes two whole-hour fields rather than one SettingField; they are
        // kept apart from fields_, so NumberSettings' indexing is unaffected.
        case analysis::SettingQuantity::Schedule:
            from_ = new SettingField(settings, HourSpec("txtHoursFrom", "Schedule, from hour", 23),
                                     separators, refuse);
            to_ = new SettingField(settings, HourSpec("txtHoursTo", "Schedule, to hour", 24),
                                   separators, refuse);
            addField(from_, group);
            addField(to_, group);
            break;
        case analysis::SettingQuantity::Choice: {
            // The purchase decision's choices (days, first day, bypass): a
            // list of the row's words, the file's first day first.
            if (row.key != Setting::Reheat) {
                // Each item's data is the word itself; an optional row starts with an item whose
                // data is empty, so Handler then writes empty text.
                auto* combo = new QComboBox(settings);
                combo->setObjectName(row.field);
                combo->setAccessibleName(row.label);
                combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                combo->setMinimumContentsLength(8);
                if (row.optional)
                    combo->addItem(row.emptyText, QString());
                for (const QString& word : QString(row.choices).split('|'))
                    combo->addItem(word, word);
                auto* label = new QLabel(QString(row.label) + ":", settings);
                label->setBuddy(combo);
                forms[group]->addRow(label, combo);
                // Row and list are kept together so that ShowSettings and Handler can turn the
                // row's text into an index and back.
                choices_.emplace_back(&row, combo);
                break;
            }
            // Two choices a screen reader reads by their words, not a list
            // read by its current value.
            reheatRecovered_ = new QRadioButton(kReheatRecovered, settings);
            reheatRecovered_->setObjectName("optReheatRecovered");
            reheatNew_ = new QRadioButton(kReheatNew, settings);
            reheatNew_->setObjectName("optReheatNew");
            reheatRecovered_->setAccessibleDescription(row.label);
            reheatNew_->setAccessibleDescription(row.label);
            auto* choice = new QHBoxLayout;
            choice->addWidget(reheatRecovered_);
            choice->addWidget(reheatNew_);
            choice->addStretch(1);
            auto* label = new QLabel(QString(row.label) + ":", settings);
            label->setBuddy(reheatRecovered_);
            forms[group]->addRow(label, choice);
            break;
        }
        case analysis::SettingQuantity::Text: {
            // The text row holds the currency name, up to 12 characters; it also titles the rotor
            // table's cost column.
            currency_ = new QLineEdit(settings);
            currency_->setObjectName(row.field);
            currency_->setPlaceholderText(row.emptyText);
            currency_->setMaxLength(12);
            currency_->setAccessibleName(row.label);
            auto* currencyLabel = new QLabel(QString(row.label) + ":", settings);
            currencyLabel->setBuddy(currency_);
            forms[group]->addRow(currencyLabel, currency_);
            break;
        }
        default: {
            // Every other row is a plain number field, in fields_ in the order of the table.
            auto* field =
                new SettingField(settings, FieldSpecOf(row, row.field), separators, refuse);
            fields_.push_back(field);
            addField(field, group);
            break;
        }
        }
    }
    settingsLayout->addLayout(groups);

    auto* designRow = new QHBoxLayout;
    design_ = new QLabel(settings);
    design_->setObjectName("lblDesign");
    design_->setWordWrap(true);
    useDesign_ = new QPushButton(kUseDesign, settings);
    useDesign_->setObjectName("cmdUseDesign");
    designRow->addWidget(design_, 1);
    designRow->addWidget(useDesign_);
    settingsLayout->addLayout(designRow);
    settingsLayout->addStretch(1);
    // On a small screen the settings scroll; Run and the exports stay in view.
    auto* scroll = new QScrollArea(tabs_);
    scroll->setObjectName("scrSettings");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(settings);
    tabs_->addTab(scroll, kSettingsTab);

    // The summary: what it has to say about the file above the table.
    auto* summary = new QWidget(tabs_);
    auto* summaryLayout = new QVBoxLayout(summary);
    note_ = new QLabel(summary);
    note_->setObjectName("lblNote");
    note_->setWordWrap(true);
    note_->setStyleSheet("QLabel { color: #8a4b00; font-weight: bold; }");
    note_->hide();
    // Label column stretches; the value and unit columns fit their contents.
    table_ = frame_->Table();
    // The values and units always whole; the quantities take what is left.
    table_->horizontalHeader()->setStretchLastSection(false);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    summaryLayout->addWidget(note_);
    summaryLayout->addWidget(table_, 1);
    tabs_->addTab(summary, kSummaryTab);

    // The two monthly plots, each on a tab of its own at the window's width.
    hours_ = MakePlotView(tabs_, "chtHours", kHoursName);
    energy_ = MakePlotView(tabs_, "chtEnergy", kEnergyName);
    for (QChartView* v : {hours_, energy_})
        v->setFocusPolicy(Qt::StrongFocus);
    tabs_->addTab(hours_, kHoursTab);
    tabs_->addTab(energy_, kEnergyTab);

    // The rotors compared over the same year.
    auto* rotors = new QWidget(tabs_);
    auto* rotorLayout = new QVBoxLayout(rotors);
    auto* rotorButtons = new QHBoxLayout;
    compare_ = new QPushButton(kCompare, rotors);
    compare_->setObjectName("cmdCompare");
    useModel_ = new QPushButton(kUseModel, rotors);
    useModel_->setObjectName("cmdUseModel");
    importPrices_ = new QPushButton(kImportPrices, rotors);
    importPrices_->setObjectName("cmdImportPrices");
    rotorButtons->addWidget(compare_);
    rotorButtons->addWidget(importPrices_);
    rotorButtons->addWidget(useModel_);
    rotorButtons->addStretch(1);
    // Rows and columns are set up each time by ShowRotors.
    rotorTable_ = new QTableWidget(0, 0, rotors);
    rotorTable_->setObjectName("tblRotors");
    rotorTable_->setAccessibleName(kRotorsName);
    // Only the first cost column is editable (its items alone carry the flag).
    rotorTable_->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    // Single row selection, because UseRowModel and Use Model read the current row.
    rotorTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rotorTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the rotor table rather than moving between its cells.
    rotorTable_->setTabKeyNavigation(false);
    rotorTable_->verticalHeader()->hide();
    rotorTable_->horizontalHeader()->setStretchLastSection(false);
    rotorTable_->setWordWrap(false);
    rotorLayout->addLayout(rotorButtons);
    rotorLayout->addWidget(rotorTable_, 1);
    tabs_->addTab(rotors, kRotorsTab);

    // How far the answer moves: each setting moved, as a tornado.
    auto* moved = new QWidget(tabs_);
    auto* movedLayout = new QVBoxLayout(moved);
    moveSettings_ = new QPushButton(kRunSensitivity, moved);
    moveSettings_->setObjectName("cmdSensitivity");
    tornado_ = MakePlotView(moved, "chtTornado", kTornadoName);
    tornado_->setFocusPolicy(Qt::StrongFocus);
    movedLayout->addWidget(moveSettings_, 0, Qt::AlignLeft);
    movedLayout->addWidget(tornado_, 1);
    tabs_->addTab(moved, kSensitivityTab);

    auto* run = new QHBoxLayout;
    run_ = new QPushButton(kRun, this);
    run_->setObjectName("cmdRun");
    run_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    run->addWidget(run_, 0, Qt::AlignLeft);
    run->addWidget(frame_->ProgressBar(), 1);
    run->addWidget(frame_->CancelButton());
    layout->addLayout(run);
    frame_->AddExportRow(*layout);

    // Run and Use Design Point need an open file; Open and Import Prices need only that no job is
    // running.
    const auto haveFile = [this] { return file_.has_value(); };
    frame_->AddIdleControl(*open_);
    frame_->AddIdleControl(*run_, haveFile);
    frame_->AddIdleControl(*useDesign_, haveFile);
    // Comparing rotors or moving settings needs a summary that still matches the main case and the
    // settings shown.
    frame_->AddIdleControl(*compare_, [this] { return summary_.has_value() && !stale_; });
    frame_->AddIdleControl(*moveSettings_, [this] { return summary_.has_value() && !stale_; });
    // The current cell's change triggers Refresh, so Use Model turns on once a row is picked.
    frame_->AddIdleControl(*useModel_, [this] { return rotorTable_->currentRow() >= 0; });
    frame_->AddIdleControl(*importPrices_);
    frame_->SetIdleFocus([this]() -> QWidget* { return file_ ? run_ : open_; });

    connect(open_, &QPushButton::clicked, this, &WeatherWindow::OpenFile);
    connect(run_, &QPushButton::clicked, this, &WeatherWindow::Run);
    connect(useDesign_, &QPushButton::clicked, this, &WeatherWindow::UseDesignPoint);
    connect(compare_, &QPushButton::clicked, this, &WeatherWindow::CompareRotors);
    connect(moveSettings_, &QPushButton::clicked, this, &WeatherWindow::MoveSettings);
    connect(useModel_, &QPushButton::clicked, this, &WeatherWindow::UseRowModel);
    connect(importPrices_, &QPushButton::clicked, this, &WeatherWindow::ImportPrices);
    // Only the cost cells can be edited; ShowRotors blocks this signal while it fills the table.
    connect(rotorTable_, &QTableWidget::cellChanged, this, &WeatherWindow::RotorCellChanged);
    // Enter on a row, or a double click, uses its model.
    connect(rotorTable_, &QTableWidget::activated, this, &WeatherWindow::UseRowModel);
    connect(rotorTable_, &QTableWidget::currentCellChanged, frame_, &AnalysisFrame::Refresh);
    connect(frame_->ExportRowsButton(), &QPushButton::clicked, this, &WeatherWindow::ExportRows);
    connect(frame_->ExportWorkbookButton(), &QPushButton::clicked, this,
            &WeatherWindow::ExportWorkbook);
    connect(frame_->ExportPdfButton(), &QPushButton::clicked, this, &WeatherWindow::ExportPdf);
    // The frame's end of a run (finished, failed or cancelled) is passed on as this window's
    // signal.
    connect(frame_, &AnalysisFrame::RunEnded, this, &WeatherWindow::RunEnded);
    // A setting taken after the year ran marks its results out of date.
    for (SettingField* f : fields_)
        connect(f, &SettingField::ValueChanged, this, &WeatherWindow::FollowMain);
    for (SettingField* f : {from_, to_})
        connect(f, &SettingField::ValueChanged, this, &WeatherWindow::FollowMain);
    connect(reheatNew_, &QRadioButton::toggled, this, &WeatherWindow::FollowMain);
    connect(currency_, &QLineEdit::editingFinished, this, &WeatherWindow::FollowMain);
    // Every setting and price is kept with the project: a change of one is a
    // change of the project.
    for (SettingField* f : fields_)
        connect(f, &SettingField::ValueChanged, this, &WeatherWindow::SettingsEdited);
    for (SettingField* f : {from_, to_})
        connect(f, &SettingField::ValueChanged, this, &WeatherWindow::SettingsEdited);
    // The choice lists are not part of ShownSettings, so they signal only SettingsEdited and do
    // not mark results stale.
    for (const auto& [row, combo] : choices_)
        connect(combo, &QComboBox::currentIndexChanged, this, &WeatherWindow::SettingsEdited);
    connect(reheatNew_, &QRadioButton::toggled, this, &WeatherWindow::SettingsEdited);
    connect(currency_, &QLineEdit::editingFinished, this, &WeatherWindow::SettingsEdited);
    connect(rotorTable_, &QTableWidget::cellChanged, this, &WeatherWindow::SettingsEdited);
    // After the main window's Calc has finished, never inside it.
    connect(&main_, &CaseHost::CaseChanged, this, &WeatherWindow::FollowMain);
    // The main window's Calc button turns on when an input is typed.
    connect(&main_, &CaseHost::PendingChanged, this, &WeatherWindow::FollowMain);
    // The settings page's columns stand one above the other where the window
    // is too narrow for them side by side.
    if (auto* page = findChild<QScrollArea*>("scrSettings"))
        page->installEventFilter(this);

    // Through the window as its parts stand: the file, the settings, the
    // design point, the summary, the rotors, the run, the exports.
    // The tab bar, not the tab widget: the tab widget stands for its last
    // focusable child in the chain, and the pages would be cut out of it.
    std::vector<QWidget*> order{open_, tabs_->tabBar()};
    // Each form row's field, and each widget of a row laid out as a box such as the reheat pair;
    // labels are left out, since their buddies take the focus.
    for (QFormLayout* form : forms)
        for (int r = 0; r < form->rowCount(); ++r)
            if (QLayoutItem* item = form->itemAt(r, QFormLayout::FieldRole)) {
                if (item->widget())
                    order.push_back(item->widget());
                else if (QLayout* row = item->layout())
                    for (int i = 0; i < row->count(); ++i)
                        if (QWidget* w = row->itemAt(i)->widget())
                            order.push_back(w);
            }
    for (QWidget* w : std::initializer_list<QWidget*>{
             useDesign_, table_, hours_, energy_, compare_, importPrices_, useModel_, rotorTable_,
             run_, frame_->CancelButton(), frame_->ExportRowsButton(),
             frame_->ExportWorkbookButton(), frame_->ExportPdfButton()})
        order.push_back(w);
    // Chains each widget to the next in the order built above.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // From the last back to the first, not through the tab widget (its tab
    // bar would come round again before Open).
    setTabOrder(order.back(), order.front());

    // The fields are filled from the store before Refresh decides which buttons are on.
    ReadSettings();
    frame_->Refresh();
    // A default size; FitToScreenOnce can adjust it when the window is first shown.
    resize(1120, 640);
}

WeatherWindow::~WeatherWindow() {
    // The job is stopped in the destructor's body, while the members its completion callback uses
    // still exist.
    frame_->Stop();
}

void WeatherWindow::showEvent(QShowEvent* event) {
    // Picks up any change of units or case made while the window was hidden.
    FollowMain();
    frame_->FitToScreenOnce();
    QWidget::showEvent(event);
}

bool WeatherWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the settings page matter; the event goes on to the base filter unchanged.
    if (event->type() == QEvent::Resize && watched->objectName() == "scrSettings")
        FitSettingsColumns();
    return QWidget::eventFilter(watched, event);
}

void WeatherWindow::FitSettingsColumns() {
    // Walks page, settings widget, outer layout, then its first item (the groups row); if any step
    // differs, nothing changes.
    auto* page = findChild<QScrollArea*>("scrSettings");
    QWidget* settings = page ? page->widget() : nullptr;
    auto* outer = settings ? qobject_cast<QBoxLayout*>(settings->layout()) : nullptr;
    QLayoutItem* first = outer && outer->count() > 0 ? outer->itemAt(0) : nullptr;
    auto* columns = first ? qobject_cast<QBoxLayout*>(first->layout()) : nullptr;
    if (!columns)
        return;
    // Zero means not yet measured: the needed width is taken once with the columns side by side,
    // and then cached.
    if (sideBySideWidth_ == 0) {
        // The width the columns need side by side, with the page's margins.
        columns->setDirection(QBoxLayout::LeftToRight);
        outer->activate();
        sideBySideWidth_ = settings->minimumSizeHint().width();
    }
    // Narrower than that width, the two columns stack; the direction is set only when it changes,
    // which avoids a relayout on every resize.
    const auto direction = page->viewport()->width() >= sideBySideWidth_ ? QBoxLayout::LeftToRight
                                                                         : QBoxLayout::TopToBottom;
    if (columns->direction() != direction)
        columns->setDirection(direction);
}

bool WeatherWindow::SI() const {
    return main_.Case().SIUnits;
}

kestrix::Separators WeatherWindow::SeparatorsInUse() const {
    return main_.SeparatorsInUse();
}

AirHandler WeatherWindow::StoredSettings() {
    // Each value starts from the defaults; a stored value replaces it only when it lies in its
    // row's range, with the row's inclusive or exclusive ends.
    const AirHandler defaults;
    AirHandler h;
    for (const analysis::SettingRow* row : NumberSettings()) {
        const std::optional<double> stored = StoredNumber(row->storedKey);
        // A stored value outside its range is not used.
        const analysis::SettingRange& r = row->range;
        const bool sane = stored && (r.minIncluded ? *stored >= r.min : *stored > r.min) &&
                          (r.maxIncluded ? *stored <= r.max : *stored < r.max);
        // An optional row stored as empty text is set to none; a missing key or a value out of
        // range keeps the default.
        if (sane || (!stored && row->optional && ReadSetting(row->storedKey)))
            row->set(h, stored);
    }
    // An hour is taken only when whole and within bounds: a stored "7.5" or "25" gives the
    // default.
    const auto hour = [](const std::string& key, int lo, int hi, int fallback) {
        const std::optional<double> v = StoredNumber(key.c_str());
        return v && *v == std::floor(*v) && *v >= lo && *v <= hi ? static_cast<int>(*v) : fallback;
    };
    h.scheduleStart = hour(HourKey("From"), 0, 23, defaults.scheduleStart);
    h.scheduleEnd = hour(HourKey("To"), 0, 24, defaults.scheduleEnd);
    for (const analysis::SettingRow* row : TextSettings())
        if (const auto text = ReadSetting(row->storedKey))
            if (row->setText(h, *text))
                row->setText(h, row->getText(defaults));
    if (const auto text = ReadSetting(kPricesKey))
        if (auto read = analysis::ParsePriceList(*text); read.list)
            h.prices = std::move(*read.list);
    // Values sane one by one may still conflict; any problem then drops the whole stored set for
    // the defaults.
    if (h.Problem() || h.economics.Problem())
        h = defaults;
    return h;
}

void WeatherWindow::StoreSettings(const AirHandler& h) {
    for (const analysis::SettingRow* row : NumberSettings()) {
        const std::optional<double> v = row->get(h);
        // A row with no value is written as empty text, which StoredSettings reads back as none
        // for an optional row.
        WriteSetting(row->storedKey, v ? StoreText(*v) : std::string());
    }
    WriteSetting(HourKey("From").c_str(), StoreText(h.scheduleStart));
    WriteSetting(HourKey("To").c_str(), StoreText(h.scheduleEnd));
    for (const analysis::SettingRow* row : TextSettings())
        WriteSetting(row->storedKey, row->getText(h));
    WriteSetting(kPricesKey, PriceListText(h.prices));
}

void WeatherWindow::ReadSettings() {
    ShowSettings(StoredSettings());
}

void WeatherWindow::ShowSettings(const AirHandler& h) {
    const bool si = SI();
    const auto& settings = NumberSettings();
    for (std::size_t i = 0; i < settings.size(); ++i) {
        // Units are set before the value, so the value is formatted once in the units in force.
        fields_[i]->SetSI(si);
        fields_[i]->SetValue(settings[i]->get(h));
    }
    from_->SetValue(h.scheduleStart);
    to_->SetValue(h.scheduleEnd);
    (h.reheat == analysis::ReheatSource::New ? reheatNew_ : reheatRecovered_)->setChecked(true);
    currency_->setText(Q(h.currency));
    for (const auto& [row, combo] : choices_)
        combo->setCurrentIndex(std::max(0, combo->findData(Q(row->getText(h)))));
    // The shown price list is held here, not in a widget, and is edited through the rotor table
    // and Import Prices.
    prices_ = h.prices;
}

void WeatherWindow::WriteSettings() const {
    StoreSettings(Handler());
}

std::vector<ProjectSetting> WeatherWindow::ProjectSettings() const {
    return analysis::WeatherProjectSettings(Handler());
}

void WeatherWindow::UseSettings(const AirHandler& h) {
    // Shows, stores and redraws the cost column, then re-checks staleness against the last run.
    ShowSettings(h);
    WriteSettings();
    ShowRotors();
    FollowMain();
}

AirHandler WeatherWindow::Handler() const {
    AirHandler h;
    const auto& settings = NumberSettings();
    // Relies on NumberSettings and fields_ pairing one to one in order.
    for (std::size_t i = 0; i < settings.size(); ++i)
        settings[i]->set(h, fields_[i]->Value());
    // An empty schedule field is the whole day: from 0 to 24.
    h.scheduleStart = static_cast<int>(from_->Value().value_or(0));
    h.scheduleEnd = static_cast<int>(to_->Value().value_or(24));
    h.reheat =
        reheatNew_->isChecked() ? analysis::ReheatSource::New : analysis::ReheatSource::Recovered;
    h.currency = currency_->text().trimmed().toStdString();
    for (const auto& [row, combo] : choices_)
        row->setText(h, combo->currentData().toString().toStdString());
    h.prices = prices_;
    return h;
}

analysis::WeatherSite WeatherWindow::Site(const DesignCase& c) const {
    analysis::WeatherSite site;
    // An open file's elevation, in metres, is converted to feet and rounded: 100 m gives 328 ft.
    // Without a file the case's own elevation is used.
    site.elevationFt = file_ ? std::round(file_->elevationM / 0.3048) : c.Elev;
    site.pressure = c.pressure;
    site.volumeScfm = c.Vsa;
    return site;
}

void WeatherWindow::FollowMain() {
    const bool si = SI();
    // The first field's units stand for all of them, as they are switched together.
    if (!fields_.empty() && fields_.front()->SI() != si) {
        // Typed text not yet taken is taken in the units it was typed in.
        for (SettingField* f : fields_)
            f->Commit();
        from_->Commit();
        to_->Commit();
        for (SettingField* f : fields_)
            f->SetSI(si);
        if (file_)
            ShowFile();
        if (summary_) {
            // The same year, its texts in the units now in force.
            summary_->si = si;
            summary_->acfm = main_.Case().AcfmUnits;
            ShowSummary();
            ShowCharts();
            ShowRotors();
        }
    }
    // Nothing has run, so any stale note is cleared.
    if (!ran_)
        return SetStale({});
    const DesignCase& c = main_.Case();
    if (main_.CalcPending())
        return SetStale(kRequiresCalc);
    // Model or case differs from the one the shown year ran on; the message names what ran, with
    // its volume in scfm or scmh.
    if (!SameRunCase(*ran_, c)) {
        const QString ran = QString("%1 at %2 %3")
                                .arg(Q(ran_->ModelName),
                                     Q(FormatNumber(si ? ScfmToM3h(ran_->Vsa) : ran_->Vsa, "#,##0",
                                                    SeparatorsInUse())),
                                     si ? "scmh" : "scfm");
        return SetStale(QString(kCaseChanged).arg(ran));
    }
    const ShownSettings shown = Shown();
    // A change of prices alone gives the prices message; a change of prices together with other
    // settings gives the settings message.
    if (shown.prices != ranSettings_.prices) {
        ShownSettings same = shown;
        same.prices = ranSettings_.prices;
        return SetStale(same == ranSettings_ ? kPricesChanged : kSettingsChanged);
    }
    if (shown != ranSettings_)
        return SetStale(kSettingsChanged);
    SetStale({});
}

WeatherWindow::ShownSettings WeatherWindow::Shown() const {
    // Ordered as the number fields, From, To, then reheat, currency and prices; FollowMain
    // compares it against the snapshot taken when Run started.
    ShownSettings shown;
    for (const SettingField* f : fields_)
        shown.values.push_back(f->Value());
    // An empty schedule field is the whole day, as Handler reads it.
    shown.values.push_back(from_->Value().value_or(0));
    shown.values.push_back(to_->Value().value_or(24));
    shown.newReheat = reheatNew_->isChecked();
    shown.currency = currency_->text().trimmed();
    shown.prices = prices_.costs;
    return shown;
}

void WeatherWindow::SetStale(const QString& why) {
    // Results are only out of date when there is a why and a summary to be stale; with no summary
    // the note shows the why alone.
    const bool stale = !why.isEmpty() && summary_.has_value();
    if (!why.isEmpty() && !summary_)
        staleNote_->setText(why);
    else
        staleNote_->setText(why + (stale ? kStale : ""));
    staleNote_->setVisible(!why.isEmpty());
    stale_ = stale;
    // The old results stay readable, on the stale colour.
    for (QTableWidget* t : {table_, rotorTable_}) {
        QPalette p = t->palette();
        // Stale tables turn yellow and stay readable; otherwise they take the window's base
        // colour.
        p.setColor(QPalette::Base, stale ? QColor(255, 255, 0) : palette().color(QPalette::Base));
        t->setPalette(p);
    }
    // Refresh re-evaluates the idle predicates, which read stale_.
    frame_->Refresh();
}

void WeatherWindow::OpenFile() {
    const QString path = Dialogs().OpenFileName(this, kOpenTitle, kFileFilter);
    if (!path.isEmpty())
        Open(path);
}

void WeatherWindow::Open(const QString& path) {
    // Nothing is read while a job runs, so the file under a running year cannot change.
    if (Busy())
        return;
    analysis::WeatherReading reading = analysis::ReadWeatherFile(path.toStdString());
    // No file but member names means an archive of several stations; cancelling the choice leaves
    // the window as it was.
    if (!reading.file && !reading.members.empty()) {
        // An archive of several stations: the user picks the one to open.
        QStringList members;
        for (const std::string& m : reading.members)
            members << Q(m);
        const QString member =
            Dialogs().ChooseItem(this, kChooseMemberTitle, kChooseMember, members);
        if (member.isEmpty())
            return;
        analysis::WeatherReadOptions options;
        options.member = member.toStdString();
        reading = analysis::ReadWeatherFile(path.toStdString(), options);
    }
    // A failed read warns and keeps the file already open.
    if (!reading.file) {
        frame_->Warn(QString("%1\n\n%2").arg(kCannotRead, Q(reading.error)));
        return;
    }
    // A new file clears every result of the old one, then runs at once.
    path_ = path;
    file_ = std::move(*reading.file);
    summary_.reset();
    ran_.reset();
    rotors_.clear();
    moved_.reset();
    frame_->SetHasResult(false);
    ShowFile();
    Run();
}

void WeatherWindow::ShowFile() {
    const bool si = SI();
    const analysis::WeatherSite site = Site(main_.Case());
    const analysis::DesignPoints p = analysis::FindDesignPoints(*file_, site.Patm());
    const Separators sep = SeparatorsInUse();
    const auto t = [&](double f) {
        // Temperatures are stored in °F; in SI, 50 °F shows as "10.0 °C".
        return Q(FormatNumber(si ? FToCelsius(f) : f, "##0.0", sep)) + (si ? " °C" : " °F");
    };
    const analysis::WeatherSpan span = file_->Span();
    // Status line: name, format, site elevation in ft or m, and the count of hours the file holds.
    status_->setText(
        QString("%1 (%2), %3 %4, %5 hours")
            .arg(Q(file_->name), Q(file_->format))
            .arg(
                Q(FormatNumber(si ? FtToMetres(site.elevationFt) : site.elevationFt, "#,##0", sep)))
            .arg(si ? "m" : "ft")
            .arg(Q(FormatNumber(static_cast<double>(file_->hours.size()), "#,##0", sep))));
    // The file's own design points, a notice when it covers only some months, and then what the
    // file itself publishes.
    design_->setText(QString(kDesignPoints)
                         .arg(QFileInfo(path_).fileName(), Q(file_->name), t(p.dp04.dewPoint),
                              t(p.dp1.dewPoint), t(p.dp2.dewPoint), t(p.db04))
                         .arg(span.WholeYear()
                                  ? QString()
                                  : QString(kDesignMonthsOnly).arg(Q(span.MonthsText()))) +
                     PublishedText(t));
}

QString WeatherWindow::PublishedText(const std::function<QString(double)>& t) const {
    // Beside the hours' own: what the file's DESIGN CONDITIONS line publishes.
    const std::optional<analysis::DesignPoints> p = analysis::PublishedDesignPoints(*file_);
    // Files without published design conditions get a fixed text rather than numbers.
    if (!p)
        return kNoPublishedPoints;
    return QString(kPublishedPoints)
        .arg(t(p->dp04.dewPoint), t(p->dp1.dewPoint), t(p->dp2.dewPoint), t(p->db04));
}

void WeatherWindow::Run() {
    if (Busy() || !file_)
        return;
    // Each field is committed first; a refusal stops the run, its message already shown.
    for (SettingField* f : fields_)
        if (!f->Commit())
            return;
    if (!from_->Commit() || !to_->Commit())
        return;
    // The year runs on the main window's calculated case, never on typing
    // that Calc has not taken.
    if (main_.CalcPending()) {
        SetStale(kRequiresCalc);
        frame_->Warn(QString("%1\n\n%2").arg(kCannotRun, kRequiresCalc));
        return;
    }
    const AirHandler h = Handler();
    // Each check below warns and returns before any job starts; the shown results stay as they
    // were.
    if (const auto problem = h.Problem()) {
        frame_->Warn(QString("%1\n\n%2").arg(kCannotRun, Sentence(problem->message)));
        return;
    }
    // Settings are stored only once the handler itself has no problem.
    WriteSettings();
    const DesignCase& c = main_.Case();
    const analysis::WeatherSite site = Site(c);
    const analysis::DesignPoints points = analysis::FindDesignPoints(*file_, site.Patm());
    // A part year has no year's 0.4 % dry bulb: it runs only with one given.
    if (const auto problem = analysis::PartYearProblem(h, points)) {
        frame_->Warn(QString("%1\n\n%2").arg(kCannotRun, Sentence(problem->message)));
        return;
    }
    // Only its problem is used here: a handler that cannot be derived for this site and these
    // design points is refused.
    const analysis::Derivation d = analysis::DeriveAirHandler(h, site, points, SI());
    if (d.problem) {
        frame_->Warn(QString("%1\n\n%2").arg(kCannotRun, Sentence(d.problem->message)));
        return;
    }
    // The main window's case at the site's elevation, with its model.
    DesignCase base = c;
    // The case's elevation is replaced by the site's, which follows the file when one is open.
    base.Elev = site.elevationFt;
    // The shown year keeps its runner (its exports and comparison use it)
    // until this one has run.
    // The year runs on a thread of its own, with the first of the window's
    // components.
    const std::vector<hygrovex::_clsHygrovex*> own = Components(1);
    // An empty list means the component could not load; Components has already warned.
    if (own.empty())
        return;
    // Held by the completion callback and moved into runner_ only on success, so a cancelled run
    // leaves the shown year's runner for its exports.
    auto runner = std::make_shared<analysis::CaseRunner>(base, *own[0], SeparatorsInUse());
    // A model name the runner refuses is still run when the runner has a model of its own.
    if (!runner->UseModel(c.ModelName) && runner->Model().empty()) {
        frame_->Warn(kCannotRun);
        return;
    }
    auto year = std::make_unique<analysis::WeatherYear>(*runner, *own[0], *file_, h, site);
    if (const auto& problem = year->Problem()) {
        frame_->Warn(QString("%1\n\n%2").arg(kCannotRun, Sentence(problem->message)));
        return;
    }
    status_->setText(kCalculating);
    using YearJob = analysis::SteppedJob<analysis::WeatherYear>;
    // The case and settings are copied when the run starts, so edits made during the run are later
    // compared against what actually ran.
    frame_->Start(std::make_unique<YearJob>(std::move(year), kHoursPerStep),
                  [this, c, runner, shown = Shown()](analysis::Job& job) {
                      summary_ = static_cast<YearJob&>(job).Of().Summary();
                      runner_ = runner;
                      ran_ = c;
                      ranSettings_ = shown;
                      rotors_.clear();
                      moved_.reset();
                      // The old tornado belongs to the previous year, so its series are dropped
                      // and moved_ is reset.
                      if (QChart* old = tornado_->chart())
                          old->removeAllSeries();
                      frame_->SetHasResult(true);
                      ShowFile();
                      status_->setText(status_->text() + " – " + kDone);
                      ShowSummary();
                      ShowCharts();
                      ShowRotors();
                      // The case or settings may have changed during the run; FollowMain marks the
                      // new results at once if so.
                      FollowMain();
                  });
}

void WeatherWindow::Cancel() {
    frame_->Cancel();
}

void WeatherWindow::UseDesignPoint() {
    if (Busy() || !file_)
        return;
    // Typed settings are taken first, since the design inputs come from Handler.
    for (SettingField* f : fields_)
        if (!f->Commit())
            return;
    if (!Messages().Confirm(this, kWindowTitle, kUseDesignQuestion))
        return;
    const AirHandler h = Handler();
    const analysis::WeatherSite site = Site(main_.Case());
    // The inputs come from the file's 0.4 % dew point design point with the handler and site.
    const core::Inputs in =
        analysis::DesignCaseInputs(analysis::FindDesignPoints(*file_, site.Patm()).dp04, h, site);
    // The main window's fields take the numbers themselves (the site's
    // elevation with them), and its Calc reads them back exactly.
    main_.EnterInputs({{FindInputField(ctl::txtElev), site.elevationFt},
                       {FindInputField(ctl::txtToa), in.Toa},
                       {FindInputField(ctl::txtWoa), in.Woa},
                       {FindInputField(ctl::txtTra), in.Tra},
                       {FindInputField(ctl::txtWra), in.Wra}});
    // Calc then runs on the entered numbers; the main window's CaseChanged signal reaches
    // FollowMain as for any Calc.
    main_.RunCalc();
}

void WeatherWindow::ShowSummary() {
    QStringList notes;
    for (const std::string& n : summary_->notes)
        notes << Q(n);
    // A peak line joins the notes only when the library gives a text for it.
    if (const std::string raised = analysis::PeakRaisedText(*summary_, SeparatorsInUse());
        !raised.empty())
        notes << Q("Peak: " + raised + ".");
    note_->setText(notes.join('\n'));
    note_->setVisible(!notes.isEmpty());
    // The table is emptied and refilled in five groups: results, economics, design, assumptions
    // and decision settings.
    table_->setRowCount(0);
    const Separators sep = SeparatorsInUse();
    for (const auto& lines : {analysis::WeatherResultLines(*summary_, sep),
                              analysis::WeatherEconomicsLines(*summary_, sep),
                              analysis::WeatherDesignLines(*summary_, sep),
                              analysis::WeatherAssumptionLines(*summary_, sep),
                              analysis::WeatherDecisionSettingLines(*summary_, sep)})
        for (const analysis::WeatherLine& l : lines)
            AddSummaryLine(*table_, Q(l.label), Q(l.value), Q(l.unit));
}

void WeatherWindow::ShowCharts() {
    const analysis::WeatherSummary& s = *summary_;
    const Separators sep = SeparatorsInUse();
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << analysis::MonthShortName(m);
    const auto number = [&sep](double v) { return Q(FormatNumber(v, "#,##0", sep)); };

    // Hours by mode, stacked: every hour of the month in one bar.
    auto* hours = new QChart;
    hours->setTitle(kHoursTitle);
    LocalizePlot(*hours, sep);
    auto* off = new QBarSet(kOffSeries);
    auto* vent = new QBarSet(kVentSeries);
    auto* cool = new QBarSet(kCoolSeries);
    auto* on = new QBarSet(kRotorOnSeries);
    auto* notOn = new QBarSet(kRotorOffSeries);
    off->setColor(QColor(190, 190, 190));
    vent->setColor(QColor(120, 180, 110));
    cool->setColor(QColor(90, 150, 210));
    on->setColor(QColor(220, 120, 40));
    notOn->setColor(QColor(240, 200, 90));
    // most is the fullest month, which sizes the axis; mostOnMonth is the month with the most
    // rotor-on hours, the first on ties, and 0 when there are none.
    double most = 0, mostOn = 0;
    int mostOnMonth = 0;
    for (int m = 0; m < 12; ++m) {
        const analysis::WeatherTotals& t = s.months[static_cast<std::size_t>(m)];
        *off << t.offHours;
        *vent << t.ventHours;
        *cool << t.coolHours;
        *on << t.rotorOnHours;
        *notOn << t.rotorBypassedHours + t.rotorUnableHours;
        most = std::max(most, t.Hours());
        if (t.rotorOnHours > mostOn) {
            mostOn = t.rotorOnHours;
            mostOnMonth = m + 1;
        }
    }
    auto* stacked = new QStackedBarSeries;
    for (QBarSet* set : {off, vent, cool, notOn, on})
        stacked->append(set);
    hours->addSeries(stacked);
    auto* x = new QBarCategoryAxis;
    x->append(months);
    auto* y = new QValueAxis;
    y->setTitleText(kHoursAxis);
    // At least 1, so a year with no hours still has an axis with a range.
    FitAxis(*y, 0, std::max(1.0, most));
    y->setLabelFormat("%.0f");
    hours->addAxis(x, Qt::AlignBottom);
    hours->addAxis(y, Qt::AlignLeft);
    stacked->attachAxis(x);
    stacked->attachAxis(y);
    hours->legend()->setAlignment(Qt::AlignBottom);
    FitCategoryLabels(*x, *hours_, width());
    CompactPlot(*hours, *hours_);
    // The view lets go of its chart before the chart goes.
    QChart* oldHours = hours_->chart();
    hours_->setChart(hours);
    delete oldHours;
    // A screen reader's description names the month the rotor ran most; an empty text when it
    // never ran.
    DescribePlot(*hours_, kHoursTitle,
                 mostOnMonth
                     ? QString("%1 %2 h in %3")
                           .arg(kRotorOnSeries, number(mostOn), analysis::MonthName(mostOnMonth))
                     : QString());

    // Electricity of both systems, side by side.
    auto* energy = new QChart;
    energy->setTitle(kEnergyTitle);
    LocalizePlot(*energy, sep);
    auto* only = new QBarSet(kOnlySeries);
    auto* rotor = new QBarSet(kRotorSeries);
    only->setColor(QColor(90, 150, 210));
    rotor->setColor(QColor(220, 120, 40));
    double top = 0;
    int topMonth = 0;
    for (int m = 0; m < 12; ++m) {
        const analysis::WeatherTotals& t = s.months[static_cast<std::size_t>(m)];
        *only << t.kwhOnly;
        *rotor << t.kwhRotor;
        // The tallest bar of either system sets the axis and the month named in the description.
        if (std::max(t.kwhOnly, t.kwhRotor) > top) {
            top = std::max(t.kwhOnly, t.kwhRotor);
            topMonth = m + 1;
        }
    }
    auto* bars = new QBarSeries;
    bars->append(only);
    bars->append(rotor);
    energy->addSeries(bars);
    auto* ex = new QBarCategoryAxis;
    ex->append(months);
    auto* ey = new QValueAxis;
    ey->setTitleText(kEnergyAxis);
    // 5 % headroom above the tallest bar: 800 kWh gives an axis to 840.
    FitAxis(*ey, 0, std::max(1.0, top * 1.05));
    ey->setLabelFormat("%.0f");
    energy->addAxis(ex, Qt::AlignBottom);
    energy->addAxis(ey, Qt::AlignLeft);
    bars->attachAxis(ex);
    bars->attachAxis(ey);
    energy->legend()->setAlignment(Qt::AlignBottom);
    FitCategoryLabels(*ex, *energy_, width());
    CompactPlot(*energy, *energy_);
    QChart* oldEnergy = energy_->chart();
    energy_->setChart(energy);
    delete oldEnergy;
    DescribePlot(*energy_, kEnergyTitle,
                 topMonth ? QString("%1 kWh in %2").arg(number(top), analysis::MonthName(topMonth))
                          : QString());
}

void WeatherWindow::ShowRotors() {
    // Filling the table is no edit of its prices.
    const QSignalBlocker blocker(rotorTable_);
    rotorTable_->clear();
    rotorTable_->setRowCount(0);
    if (!summary_)
        return;
    QStringList headings;
    for (const std::string& h : analysis::RotorYearHeadings(*summary_))
        headings << Q(h);
    // The model's own first cost beside its name, where it is seen and typed.
    const int costColumn = kCostColumn;
    const std::string currency = currency_->text().trimmed().toStdString();
    headings.insert(
        costColumn,
        QString(kModelCostHeading).arg(currency.empty() ? QString() : Q(", " + currency)));
    rotorTable_->setColumnCount(static_cast<int>(headings.size()));
    rotorTable_->setHorizontalHeaderLabels(headings);
    rotorTable_->horizontalHeaderItem(costColumn)->setToolTip(kModelCostTip);
    // Before a comparison, the models the case lists, so their prices can be
    // set first; after it, the rotors as the command ranks them.
    std::vector<analysis::RotorYear> listed;
    // Before any comparison, the case's listed models (or the runner's single model) are shown
    // with empty results, so their prices can be entered first.
    if (rotors_.empty() && runner_) {
        std::vector<std::string> models = runner_->ListedModels();
        if (models.empty())
            models.push_back(runner_->Model());
        for (const std::string& m : models) {
            analysis::RotorYear r;
            r.model = m;
            listed.push_back(std::move(r));
        }
    }
    // Pointers into listed, which lives until the function returns, or into rotors_ in ranked
    // order.
    std::vector<const analysis::RotorYear*> shown;
    if (rotors_.empty())
        for (const analysis::RotorYear& r : listed)
            shown.push_back(&r);
    else
        shown = analysis::RankedRotors(rotors_);
    shownRotors_.clear();
    const Separators sep = SeparatorsInUse();
    for (const analysis::RotorYear* r : shown) {
        const int row = rotorTable_->rowCount();
        rotorTable_->insertRow(row);
        // Row i of the table is shownRotors_[i]; RotorCellChanged and UseRowModel rely on that
        // mapping.
        shownRotors_.push_back(r->model);
        std::vector<std::string> cells = analysis::RotorYearCells(*r, *summary_, sep);
        const std::optional<double> cost = prices_.Cost(r->model);
        cells.insert(cells.begin() + costColumn, cost ? CostText(*cost, sep) : std::string());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            auto* item = new QTableWidgetItem(Q(cells[i]));
            // All but the first column (the model name) align right.
            if (i > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (static_cast<int>(i) != costColumn)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            rotorTable_->setItem(row, static_cast<int>(i), item);
        }
        // The row of the summary's own model becomes current, which also turns on Use Model.
        if (r->model == summary_->model)
            rotorTable_->setCurrentCell(row, 0);
    }
    rotorTable_->resizeColumnsToContents();
    frame_->Refresh();
}

void WeatherWindow::RotorCellChanged(int row, int column) {
    // Only the cost column of a row in shownRotors_ is acted on.
    if (column != kCostColumn || row < 0 || row >= static_cast<int>(shownRotors_.size()))
        return;
    QTableWidgetItem* item = rotorTable_->item(row, column);
    if (!item)
        return;
    const std::string& model = shownRotors_[static_cast<std::size_t>(row)];
    const QString typed = item->text().trimmed();
    const Separators sep = SeparatorsInUse();
    if (typed.isEmpty()) {
        // An emptied cell removes the model's price, with names compared case-insensitively after
        // trimming the model's name.
        std::erase_if(prices_.costs, [&](const auto& priced) {
            return Q(priced.first).compare(Q(model).trimmed(), Qt::CaseInsensitive) == 0;
        });
    } else {
        const std::optional<double> cost =
            common::ParseNumberText(typed.toStdString(), sep.decimalPoint, sep.groupSeparator);
        // Unreadable or negative costs are refused and the cell shows the kept price again, with
        // signals blocked so the restore is not read as an edit.
        if (!cost || *cost < 0) {
            frame_->Warn(QString(kBadModelCost).arg(Q(model), typed));
            const std::optional<double> kept = prices_.Cost(model);
            const QSignalBlocker blocker(rotorTable_);
            item->setText(kept ? Q(CostText(*kept, sep)) : QString());
            return;
        }
        prices_.Set(model, *cost);
    }
    // Stored at once, and then checked against the run: a price change alone gives the
    // prices-changed note.
    WriteSettings();
    FollowMain();
}

void WeatherWindow::ImportPrices() {
    if (Busy())
        return;
    const QString path = Dialogs().OpenFileName(this, kImportPricesTitle, kPriceListFilter);
    if (path.isEmpty())
        return;
    analysis::PriceListReading read = analysis::ReadPriceList(path.toStdString());
    if (!read.list) {
        frame_->Warn(Sentence(read.error));
        return;
    }
    // The imported list replaces the whole price list, not just the models it names.
    prices_ = std::move(*read.list);
    WriteSettings();
    ShowRotors();
    FollowMain();
    // No widget signal comes from an import, so the project change is signalled here.
    emit SettingsEdited();
}

namespace {

// The rotors compared on threads of their own, started from the job's own
// thread (so they share its lower priority) and polled by it.
class ComparisonJob final : public analysis::Job {
public:
    // Takes the comparison; started only on the job's first step, on the job's thread.
    explicit ComparisonJob(std::unique_ptr<analysis::RotorYearComparison> c)
        : comparison_(std::move(c)) {}
    ~ComparisonJob() override {
        // A cancelled job passes its cancel on to the comparison's threads when it goes.
        if (Cancelled())
            comparison_->Cancel();
    }
    double Progress() const override { return comparison_->Progress(); }
    analysis::RotorYearComparison& Of() { return *comparison_; }

protected:
    // The first step starts the threads; each later step only waits 15 ms between checks of Done.
    void DoStep() override {
        if (!started_) {
            comparison_->Start();
            started_ = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    // Not finished before it started, even if Done would already say so.
    bool Finished() const override { return started_ && comparison_->Done(); }

private:
    std::unique_ptr<analysis::RotorYearComparison> comparison_;
    bool started_ = false;
};

} // namespace

std::vector<hygrovex::_clsHygrovex*> WeatherWindow::Components(std::size_t count) {
    // Components are loaded until there are count of them; ones loaded earlier are reused.
    while (components_.size() < count) {
        QString error;
        std::unique_ptr<ComponentLoader> loader = main_.NewComponent(&error);
        // A failed load warns and returns nothing; components already loaded are kept for later.
        if (!loader) {
            frame_->Warn(QString("%1\n\n%2").arg(kNoComponent, error));
            return {};
        }
        components_.push_back(std::move(loader));
    }
    std::vector<hygrovex::_clsHygrovex*> objects;
    for (std::size_t i = 0; i < count; ++i)
        objects.push_back(components_[i]->Object());
    return objects;
}

void WeatherWindow::CompareRotors() {
    // Needs a current, non-stale run: the comparison reruns that year's settings over each model.
    if (Busy() || !summary_ || !runner_ || stale_ || !ran_)
        return;
    std::vector<std::string> models = runner_->ListedModels();
    if (models.empty())
        models.push_back(runner_->Model());
    // Each thread its own component object.
    const std::size_t threads = std::clamp<std::size_t>(
        static_cast<std::size_t>(QThread::idealThreadCount()), 1, models.size());
    const std::vector<hygrovex::_clsHygrovex*> objects = Components(threads);
    if (objects.empty())
        return;
    // The case that ran, at the elevation of the site the summary used.
    DesignCase base = *ran_;
    base.Elev = summary_->site.elevationFt;
    status_->setText(kComparing);
    frame_->Start(std::make_unique<ComparisonJob>(std::make_unique<analysis::RotorYearComparison>(
                      base, models, *file_, summary_->settings, summary_->site, objects)),
                  [this](analysis::Job& job) {
                      rotors_ = static_cast<ComparisonJob&>(job).Of().Results();
                      ShowRotors();
                      ShowFile();
                      status_->setText(status_->text() + " – " + kDone);
                      // Index 4 is the rotors tab: settings, summary, hours, energy, rotors.
                      tabs_->setCurrentIndex(4);
                  });
}

namespace {

// The sensitivity's years, from the job's own thread. The job keeps copies of
// what the years read, so the window may go first.
class SensitivityJob final : public analysis::Job {
public:
    // Copies of the case, file, site and summary, so the job does not read the window's members.
    SensitivityJob(DesignCase base, analysis::WeatherFile file, analysis::WeatherSite site,
                   analysis::WeatherSummary inForce, std::vector<hygrovex::_clsHygrovex*> objects)
        : base_(std::move(base)), file_(std::move(file)), site_(site), inForce_(std::move(inForce)),
          objects_(std::move(objects)) {}
    // A single step does all the work, so progress jumps from 0 to 1.
    double Progress() const override { return done_ ? 1.0 : 0.0; }
    const analysis::Sensitivity& Result() const { return result_; }

protected:
    // One step: the whole sensitivity, which stops early on a Cancel.
    void DoStep() override {
        // The cancel flag is passed in, so the sensitivity stops early on a Cancel.
        result_ = analysis::RunSensitivity(base_, file_, site_, inForce_, objects_, &CancelFlag());
        done_ = true;
    }
    bool Finished() const override { return done_; }

private:
    DesignCase base_;
    analysis::WeatherFile file_;
    analysis::WeatherSite site_;
    analysis::WeatherSummary inForce_;
    std::vector<hygrovex::_clsHygrovex*> objects_;
    analysis::Sensitivity result_;
    // Atomic, since it is written in DoStep and read through Progress and Finished.
    std::atomic<bool> done_{false};
};

} // namespace

void WeatherWindow::MoveSettings() {
    if (Busy() || !summary_ || !runner_ || stale_ || !ran_ || !file_)
        return;
    // One component per thread the processor suggests, at least one.
    const std::size_t threads =
        std::max<std::size_t>(1, static_cast<std::size_t>(QThread::idealThreadCount()));
    const std::vector<hygrovex::_clsHygrovex*> objects = Components(threads);
    if (objects.empty())
        return;
    DesignCase base = *ran_;
    base.Elev = summary_->site.elevationFt;
    status_->setText(kMovingSettings);
    frame_->Start(std::make_unique<SensitivityJob>(base, *file_, summary_->site, *summary_,
                                                   std::move(objects)),
                  [this](analysis::Job& job) {
                      moved_ = static_cast<SensitivityJob&>(job).Result();
                      ShowTornado();
                      ShowFile();
                      status_->setText(status_->text() + " – " + kDone);
                      tabs_->setCurrentWidget(tornado_->parentWidget());
                  });
}

void WeatherWindow::ShowTornado() {
    if (!moved_ || !summary_)
        return;
    const analysis::Sensitivity& s = *moved_;
    const Separators sep = SeparatorsInUse();
    const std::string currency = summary_->settings.currency;
    // The metric is the NPV where the sensitivity ranks by it, else net kWh saved; each bar is
    // measured from its in-force value.
    const double base = s.byNpv ? *s.npv : s.netKwhSaved;
    const auto metric = [&s](const analysis::SensitivitySide& side) -> std::optional<double> {
        if (!side.Ran())
            return std::nullopt;
        return s.byNpv ? side.npv : std::optional<double>(side.netKwhSaved);
    };
    // Each row's low and high sides as bars from the year in force, the
    // largest swing at the top.
    auto* low = new QBarSet(kLowSeries);
    auto* high = new QBarSet(kHighSeries);
    low->setColor(QColor(90, 150, 210));
    high->setColor(QColor(220, 120, 40));
    QStringList labels;
    double lo = 0, hi = 0;
    for (auto row = s.rows.rbegin(); row != s.rows.rend(); ++row) {
        // A side that did not run gives a zero bar and is left out of the axis range.
        const std::optional<double> l = metric(row->low), h = metric(row->high);
        *low << (l ? *l - base : 0.0);
        *high << (h ? *h - base : 0.0);
        for (const std::optional<double>& v : {l, h})
            if (v) {
                lo = std::min(lo, *v - base);
                hi = std::max(hi, *v - base);
            }
        labels << Q(row->label);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(low);
    series->append(high);
    auto* chart = new QChart;
    const QString axis = s.byNpv
                             ? QString(kTornadoNpv) + (currency.empty() ? "" : ", " + Q(currency))
                             : QString(kTornadoKwh);
    const QString inForce = Q(FormatNumber(base, s.byNpv ? "#,##0" : "#,##0.0", sep));
    chart->setTitle(QString("%1: %2 (in force: %3)").arg(kTornadoName, axis, inForce));
    LocalizePlot(*chart, sep);
    chart->addSeries(series);
    auto* y = new QBarCategoryAxis;
    y->append(labels);
    auto* x = new QValueAxis;
    x->setTitleText(QString("%1, change from the year in force").arg(axis));
    // The range always holds zero: lo -500 and hi 0 give -500 to 0; with every bar at 0 it is 0 to
    // 1, so the axis has some width.
    FitAxis(*x, std::min(lo, 0.0),
            std::max(hi, 0.0) > std::min(lo, 0.0) ? std::max(hi, 0.0) : std::min(lo, 0.0) + 1);
    x->setLabelFormat("%.0f");
    chart->addAxis(y, Qt::AlignLeft);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(y);
    series->attachAxis(x);
    chart->legend()->setAlignment(Qt::AlignBottom);
    CompactPlot(*chart, *tornado_);
    QChart* old = tornado_->chart();
    tornado_->setChart(chart);
    delete old;
    // The description names the first row and its swing, the largest by the chart's order.
    DescribePlot(*tornado_, kTornadoName,
                 s.rows.empty()
                     ? QString()
                     : QString("%1: %2").arg(Q(s.rows.front().label),
                                             Q(FormatNumber(s.rows.front().swing, "#,##0", sep))));
}

void WeatherWindow::UseRowModel() {
    const int row = rotorTable_->currentRow();
    // Nothing happens during a job or without a current row in the shown list.
    if (Busy() || row < 0 || row >= static_cast<int>(shownRotors_.size()))
        return;
    main_.PickModel(Q(shownRotors_[static_cast<std::size_t>(row)]));
}

namespace {

// The shown year again on the run's thread, every hour to an export (the
// hours CSV or the workbook), which goes with the job when it is cancelled.
template <class Out> class YearExportJob final : public analysis::Job {
public:
    YearExportJob(std::unique_ptr<Out> out, std::unique_ptr<analysis::WeatherYear> year)
        : out_(std::move(out)), year_(std::move(year)) {
        // Each hour the year computes is written to the output as it is produced.
        year_->SetHourSink([this](const analysis::WeatherHourResult& r) { out_->Write(r); });
    }
    double Progress() const override { return year_->Progress(); }
    Out& Output() { return *out_; }

protected:
    // Steps in the same chunks as a run, so Cancel is answered between chunks.
    void DoStep() override { year_->Step(WeatherWindow::kHoursPerStep); }
    bool Finished() const override { return year_->Done(); }

private:
    std::unique_ptr<Out> out_;
    std::unique_ptr<analysis::WeatherYear> year_;
};

} // namespace

template <class Out>
void WeatherWindow::ExportYear(const QString& target, std::unique_ptr<Out> out,
                               std::function<std::optional<std::string>(Out&)> finish) {
    // A new year over the shown runner, the first component and the summary's settings and site:
    // the export repeats what ran, not what is typed now.
    auto year = std::make_unique<analysis::WeatherYear>(*runner_, *components_[0]->Object(), *file_,
                                                        summary_->settings, summary_->site);
    status_->setText(kWriting);
    frame_->Start(std::make_unique<YearExportJob<Out>>(std::move(out), std::move(year)),
                  [this, target, finish](analysis::Job& job) {
                      // finish completes the file; its error, if any, goes to ExportDone with the
                      // target.
                      frame_->ExportDone(target,
                                         finish(static_cast<YearExportJob<Out>&>(job).Output()));
                  });
}

void WeatherWindow::ExportRows() {
    const QString target = frame_->AskExportName(kExportRowsTitle, kCsvFilter);
    if (target.isEmpty())
        return;
    auto rows = std::make_unique<analysis::WeatherRowsCsv>(target.toStdString(), summary_->si);
    // A file that cannot be opened is reported at once and no job starts.
    if (rows->Error())
        return frame_->ExportDone(target, rows->Error());
    ExportYear<analysis::WeatherRowsCsv>(target, std::move(rows),
                                         [](analysis::WeatherRowsCsv& r) { return r.Commit(); });
}

void WeatherWindow::ExportWorkbook() {
    const QString target = frame_->AskExportName(kExportWorkbookTitle, kWorkbookFilter);
    if (target.isEmpty())
        return;
    // The workbook kestrix-cli weather --xlsx writes: the shown year again,
    // every hour to the Hours sheet, then the summary, months and rotors.
    ExportYear<analysis::WeatherWorkbook>(
        target, std::make_unique<analysis::WeatherWorkbook>(target.toStdString(), summary_->si),
        [this](analysis::WeatherWorkbook& book) {
            return book.Finish(*summary_, rotors_, SeparatorsInUse());
        });
}

void WeatherWindow::ExportPdf() {
    const QString target = frame_->AskExportName(kExportPdfTitle, kPdfFilter);
    if (target.isEmpty())
        return;
    // The PDF is written on this thread from the summary, the compared rotors and the tornado when
    // one was run.
    const QString error = report::WriteWeatherPdf(target, *summary_, rotors_, SeparatorsInUse(),
                                                  moved_ ? &*moved_ : nullptr);
    frame_->ExportDone(target, error.isEmpty() ? std::nullopt : std::optional(error.toStdString()));
}

} // namespace kestrix::ui
