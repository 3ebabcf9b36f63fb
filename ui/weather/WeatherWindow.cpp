#include "WeatherWindow.h"

#include "Job.h"
#include "Keyboard.h"
#include "Seams.h"
#include "Settings.h"
#include "SummaryViews.h"
#include "Units.h"
#include "WeatherOutput.h"
#include "WeatherWindowTexts.h"
#include "frmRotor.h"
#include "report/WeatherPdf.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace kestrix::ui {

namespace {

using namespace weather;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The settings' names in the store, each kept in inch-pound units.
struct StoredSetting {
    const char* name;
    double analysis::AirHandler::*member;
};
constexpr StoredSetting kStored[] = {
    {"WeatherOutdoorFraction", &analysis::AirHandler::outdoorFraction},
    {"WeatherRoomDb", &analysis::AirHandler::roomDb},
    {"WeatherRoomRh", &analysis::AirHandler::roomRh},
    {"WeatherCoilDb", &analysis::AirHandler::coilDb},
    {"WeatherCoilRh", &analysis::AirHandler::coilRh},
    {"WeatherFanEfficiency", &analysis::AirHandler::fanEfficiency},
    {"WeatherCop", &analysis::AirHandler::cop},
    {"WeatherHeatEfficiency", &analysis::AirHandler::heatEfficiency},
};

QDoubleSpinBox* Spin(QWidget* parent, const char* name, double lo, double hi, int decimals,
                     double step) {
    auto* s = new QDoubleSpinBox(parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setDecimals(decimals);
    s->setSingleStep(step);
    return s;
}

} // namespace

WeatherWindow::WeatherWindow(frmRotor& main, QWidget* parent)
    : QWidget(parent, Qt::Window), main_(main) {
    setObjectName("frmWeather");
    setWindowTitle(kWindowTitle);
    CloseOnEscape(*this);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    open_ = new QPushButton(kOpenFile, this);
    open_->setObjectName("cmdOpen");
    frame_ = new AnalysisFrame(*this, {kWindowTitle, kCancel, kCancelled, kWritten, kCannotWrite,
                                       kExportRows, kExportWorkbook, kExportPdf, kSummaryName});
    status_ = frame_->Status();
    status_->setText(kNoFile);
    top->addWidget(open_);
    top->addWidget(status_, 1);
    layout->addLayout(top);

    auto* handler = new QGroupBox(kHandler, this);
    handler->setObjectName("fraHandler");
    auto* columns = new QHBoxLayout(handler);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    outdoorFraction_ = Spin(handler, "txtOutdoorFraction", 0, 1, 2, 0.05);
    roomDb_ = Spin(handler, "txtRoomDb", -40, 140, 1, 0.5);
    roomRh_ = Spin(handler, "txtRoomRh", 1, 100, 1, 1);
    coilDb_ = Spin(handler, "txtCoilDb", -40, 140, 1, 0.5);
    coilRh_ = Spin(handler, "txtCoilRh", 1, 100, 1, 1);
    fanEfficiency_ = Spin(handler, "txtFanEfficiency", 0.05, 1, 2, 0.05);
    cop_ = Spin(handler, "txtCop", 0.1, 20, 2, 0.1);
    heatEfficiency_ = Spin(handler, "txtHeatEfficiency", 0.1, 10, 2, 0.05);
    price_ = Spin(handler, "txtPrice", 0, 10, 3, 0.01);
    price_->setSpecialValueText(kNoPrice);
    from_ = new QSpinBox(handler);
    from_->setObjectName("txtHoursFrom");
    from_->setRange(0, 23);
    to_ = new QSpinBox(handler);
    to_->setObjectName("txtHoursTo");
    to_->setRange(1, 24);
    to_->setAccessibleName(kScheduleToName);
    auto* schedule = new QHBoxLayout;
    schedule->addWidget(from_);
    auto* toLabel = new QLabel(kScheduleTo, handler);
    schedule->addWidget(toLabel);
    schedule->addWidget(to_);
    schedule->addStretch(1);
    left->addRow(kOutdoorFraction, outdoorFraction_);
    left->addRow(kRoomDb, roomDb_);
    left->addRow(kRoomRh, roomRh_);
    left->addRow(kCoilDb, coilDb_);
    left->addRow(kCoilRh, coilRh_);
    auto* fromLabel = new QLabel(kScheduleFrom, handler);
    fromLabel->setBuddy(from_);
    right->addRow(fromLabel, schedule);
    right->addRow(kFanEfficiency, fanEfficiency_);
    right->addRow(kCop, cop_);
    right->addRow(kHeatEfficiency, heatEfficiency_);
    right->addRow(kPrice, price_);
    columns->addLayout(left);
    columns->addSpacing(24);
    columns->addLayout(right);
    columns->addStretch(1);
    layout->addWidget(handler);

    auto* designRow = new QHBoxLayout;
    design_ = new QLabel(this);
    design_->setObjectName("lblDesign");
    design_->setWordWrap(true);
    useDesign_ = new QPushButton(kUseDesign, this);
    useDesign_->setObjectName("cmdUseDesign");
    designRow->addWidget(design_, 1);
    designRow->addWidget(useDesign_);
    layout->addLayout(designRow);

    auto* run = new QHBoxLayout;
    run_ = new QPushButton(kRun, this);
    run_->setObjectName("cmdRun");
    run->addWidget(run_);
    run->addWidget(frame_->ProgressBar(), 1);
    run->addWidget(frame_->CancelButton());
    layout->addLayout(run);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    table_ = frame_->Table();
    splitter->addWidget(table_);
    auto* plots = new QWidget(this);
    auto* plotLayout = new QVBoxLayout(plots);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    months_ = MakePlotView(plots, "chtMonths", kMonthsName);
    dewPoints_ = MakePlotView(plots, "chtDewPoints", kDewPointName);
    plotLayout->addWidget(months_);
    plotLayout->addWidget(dewPoints_);
    splitter->addWidget(plots);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({560, 560});
    layout->addWidget(splitter, 1);

    frame_->AddExportRow(*layout);
    frame_->AddIdleControl(*open_);
    frame_->AddIdleControl(*run_, [this] { return file_.has_value(); });
    frame_->AddIdleControl(*useDesign_, [this] { return file_.has_value(); });
    frame_->SetIdleFocus([this]() -> QWidget* { return file_ ? run_ : open_; });

    connect(open_, &QPushButton::clicked, this, &WeatherWindow::OpenFile);
    connect(run_, &QPushButton::clicked, this, &WeatherWindow::Run);
    connect(useDesign_, &QPushButton::clicked, this, &WeatherWindow::UseDesignPoint);
    connect(frame_->ExportRowsButton(), &QPushButton::clicked, this, &WeatherWindow::ExportRows);
    connect(frame_->ExportWorkbookButton(), &QPushButton::clicked, this,
            &WeatherWindow::ExportWorkbook);
    connect(frame_->ExportPdfButton(), &QPushButton::clicked, this, &WeatherWindow::ExportPdf);
    connect(frame_, &AnalysisFrame::RunEnded, this, &WeatherWindow::RunEnded);

    // Through the window as its parts stand: the file, the settings, the
    // design point, the run, the summary, the plots, the exports.
    const std::vector<QWidget*> order{open_,
                                      outdoorFraction_,
                                      roomDb_,
                                      roomRh_,
                                      coilDb_,
                                      coilRh_,
                                      from_,
                                      to_,
                                      fanEfficiency_,
                                      cop_,
                                      heatEfficiency_,
                                      price_,
                                      useDesign_,
                                      run_,
                                      frame_->CancelButton(),
                                      table_,
                                      months_,
                                      dewPoints_,
                                      frame_->ExportRowsButton(),
                                      frame_->ExportWorkbookButton(),
                                      frame_->ExportPdfButton()};
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    ReadSettings();
    frame_->Refresh();
    resize(1120, 820);
}

WeatherWindow::~WeatherWindow() = default;

bool WeatherWindow::SI() const {
    return main_.Form().Case().SIUnits;
}

kestrix::Separators WeatherWindow::SeparatorsInUse() const {
    return {main_.Port().DecimalPoint(), main_.Port().GroupSeparator()};
}

void WeatherWindow::ShowTemperatureUnits() {
    const QString unit = SI() ? " °C" : " °F";
    roomDb_->setSuffix(unit);
    coilDb_->setSuffix(unit);
    roomRh_->setSuffix(" %");
    coilRh_->setSuffix(" %");
}

void WeatherWindow::ReadSettings() {
    analysis::AirHandler h; // the defaults
    for (const StoredSetting& s : kStored)
        h.*s.member = SettingNumber(ReadSetting(s.name), static_cast<float>(h.*s.member));
    h.scheduleStart = static_cast<int>(SettingNumber(ReadSetting("WeatherHoursFrom"), 0));
    h.scheduleEnd = static_cast<int>(SettingNumber(ReadSetting("WeatherHoursTo"), 24));
    const double price = SettingNumber(ReadSetting("WeatherPrice"), 0);
    if (h.Problem())
        h = analysis::AirHandler{};
    ShowTemperatureUnits();
    const auto t = [this](double f) { return SI() ? FToCelsius(f) : f; };
    outdoorFraction_->setValue(h.outdoorFraction);
    roomDb_->setValue(t(h.roomDb));
    roomRh_->setValue(h.roomRh);
    coilDb_->setValue(t(h.coilDb));
    coilRh_->setValue(h.coilRh);
    from_->setValue(h.scheduleStart);
    to_->setValue(h.scheduleEnd);
    fanEfficiency_->setValue(h.fanEfficiency);
    cop_->setValue(h.cop);
    heatEfficiency_->setValue(h.heatEfficiency);
    price_->setValue(price);
}

void WeatherWindow::WriteSettings() const {
    const analysis::AirHandler h = Handler();
    for (const StoredSetting& s : kStored)
        WriteSetting(s.name, SettingText(static_cast<float>(h.*s.member)));
    WriteSetting("WeatherHoursFrom", SettingText(static_cast<float>(h.scheduleStart)));
    WriteSetting("WeatherHoursTo", SettingText(static_cast<float>(h.scheduleEnd)));
    WriteSetting("WeatherPrice", SettingText(static_cast<float>(h.price.value_or(0))));
}

analysis::AirHandler WeatherWindow::Handler() const {
    analysis::AirHandler h;
    const auto f = [this](double t) { return SI() ? CelsiusToF(t) : t; };
    h.outdoorFraction = outdoorFraction_->value();
    h.roomDb = f(roomDb_->value());
    h.roomRh = roomRh_->value();
    h.coilDb = f(coilDb_->value());
    h.coilRh = coilRh_->value();
    h.scheduleStart = from_->value();
    h.scheduleEnd = to_->value();
    h.fanEfficiency = fanEfficiency_->value();
    h.cop = cop_->value();
    h.heatEfficiency = heatEfficiency_->value();
    if (price_->value() > 0)
        h.price = price_->value();
    return h;
}

void WeatherWindow::OpenFile() {
    const QString path = Dialogs().OpenFileName(this, kOpenTitle, kFileFilter);
    if (!path.isEmpty())
        Open(path);
}

void WeatherWindow::Open(const QString& path) {
    if (Busy())
        return;
    analysis::WeatherReading reading = analysis::ReadWeatherFile(path.toStdString());
    if (!reading.file) {
        frame_->Warn(QString("%1\n\n%2").arg(kCannotRead, Q(reading.error)));
        return;
    }
    path_ = path;
    file_ = std::move(*reading.file);
    summary_.reset();
    elevationFt_ = std::round(file_->elevationM / 0.3048);
    ShowFile();
    Run();
}

void WeatherWindow::ShowFile() {
    const bool si = SI();
    const double patm = PressureAtElevation(elevationFt_);
    const analysis::DesignPoints p = analysis::FindDesignPoints(*file_, patm);
    const auto t = [&](double f) {
        return Q(FormatNumber(si ? FToCelsius(f) : f, "##0.0", SeparatorsInUse())) +
               (si ? " °C" : " °F");
    };
    status_->setText(QString("%1 (%2), %3 %4, %5 hours")
                         .arg(Q(file_->name), Q(file_->format))
                         .arg(Q(FormatNumber(si ? FtToMetres(elevationFt_) : elevationFt_, "#,##0",
                                             SeparatorsInUse())))
                         .arg(si ? "m" : "ft")
                         .arg(file_->hours.size()));
    design_->setText(QString(kDesignPoints)
                         .arg(QFileInfo(path_).fileName(), t(p.dp04.dewPoint), t(p.dp1.dewPoint),
                              t(p.dp2.dewPoint)));
}

void WeatherWindow::Run() {
    if (Busy() || !file_)
        return;
    handler_ = Handler();
    if (const auto problem = handler_.Problem()) {
        frame_->Warn(QString("%1\n\n%2").arg(kCannotRun, Q(*problem)));
        return;
    }
    WriteSettings();
    // The main window's case as it stands, and the model its list shows.
    const DesignCase& c = main_.Form().Case();
    runner_ =
        std::make_unique<analysis::CaseRunner>(c, main_.Form().Component(), SeparatorsInUse());
    if (!runner_->UseModel(c.ModelName) && runner_->Model().empty()) {
        frame_->Warn(kCannotRun);
        return;
    }
    volume_ = c.Vsa;
    status_->setText(kCalculating);
    using YearJob = analysis::SteppedJob<analysis::WeatherYear>;
    frame_->Start(std::make_unique<YearJob>(std::make_unique<analysis::WeatherYear>(
                                                *runner_, *file_, handler_, elevationFt_, volume_),
                                            kHoursPerStep),
                  [this](analysis::Job& job) {
                      summary_ = static_cast<YearJob&>(job).Of().Summary();
                      frame_->SetHasResult(true);
                      ShowFile();
                      status_->setText(status_->text() + " – " + kDone);
                      ShowSummary();
                      ShowCharts();
                  });
}

void WeatherWindow::Cancel() {
    frame_->Cancel();
}

void WeatherWindow::UseDesignPoint() {
    if (Busy() || !file_)
        return;
    const analysis::AirHandler h = Handler();
    const double patm = PressureAtElevation(elevationFt_);
    const analysis::DesignInputs d =
        analysis::DesignCaseInputs(analysis::FindDesignPoints(*file_, patm).dp04, h, patm);
    const bool si = SI();
    const Separators s = SeparatorsInUse();
    const auto t = [si](double f) { return si ? FToCelsius(f) : f; };
    const auto w = [si](double gr) { return si ? GrlbToGkg(gr) : gr; };
    WidgetPort& port = main_.Port();
    port.SetText(ctl::txtToa, analysis::TypedText(t(d.toa), s));
    port.SetText(ctl::txtWoa, analysis::TypedText(w(d.woa), s));
    port.SetText(ctl::txtTra, analysis::TypedText(t(d.tra), s));
    port.SetText(ctl::txtWra, analysis::TypedText(w(d.wra), s));
    main_.Form().CmdCalc_Click();
}

void WeatherWindow::ShowSummary() {
    table_->setRowCount(0);
    for (const analysis::WeatherLine& l :
         analysis::WeatherSummaryLines(*summary_, handler_, SeparatorsInUse())) {
        AddSummaryLine(*table_, Q(l.label), Q(l.value), Q(l.unit));
    }
    table_->resizeColumnsToContents();
}

void WeatherWindow::ShowCharts() {
    const analysis::WeatherSummary& s = *summary_;
    const bool si = s.period.si;
    const std::vector<std::string> headings = analysis::WeatherMonthHeadings(si);

    auto* months = new QChart;
    months->setTitle(kMonthsTitle);
    auto* rotor = new QBarSet(Q(headings[5]));
    auto* alone = new QBarSet(Q(headings[6]));
    auto* reheat = new QBarSet(Q(headings[7]));
    QStringList names;
    double top = 0;
    for (int m = 0; m < 12; ++m) {
        const std::vector<double> v =
            analysis::WeatherMonthValues(s.months[static_cast<std::size_t>(m)], handler_, si);
        *rotor << v[4];
        *alone << v[5];
        *reheat << v[6];
        top = std::max({top, v[4], v[5], v[6]});
        names << QLocale::c().monthName(m + 1, QLocale::ShortFormat);
    }
    auto* series = new QBarSeries;
    series->append(rotor);
    series->append(alone);
    series->append(reheat);
    months->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(names);
    auto* y = new QValueAxis;
    // A flat year still shows an axis.
    y->setRange(0, top > 0 ? top * 1.05 : 1);
    y->applyNiceNumbers();
    months->addAxis(x, Qt::AlignBottom);
    months->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    months->legend()->setAlignment(Qt::AlignBottom);
    delete months_->chart();
    months_->setChart(months);

    // The file's hours by outdoor dew point, in 5 °F (3 °C) bins.
    const double width = si ? 3 : 5;
    std::map<int, int> bins;
    for (const analysis::WeatherHour& h : file_->hours) {
        const double dp = si ? h.dewPointC : CelsiusToF(h.dewPointC);
        ++bins[static_cast<int>(std::floor(dp / width))];
    }
    auto* dew = new QChart;
    dew->setTitle(kDewPointTitle);
    auto* hours = new QBarSet(kHoursAxis);
    QStringList labels;
    int most = 0;
    for (const auto& [bin, count] : bins) {
        *hours << count;
        most = std::max(most, count);
        labels << QString::number(bin * width) + "–" + QString::number((bin + 1) * width);
    }
    auto* dewSeries = new QBarSeries;
    dewSeries->append(hours);
    dew->addSeries(dewSeries);
    auto* dx = new QBarCategoryAxis;
    dx->append(labels);
    dx->setTitleText(si ? "°C" : "°F");
    auto* dy = new QValueAxis;
    dy->setRange(0, std::max(1, most) * 1.05);
    dy->applyNiceNumbers();
    dy->setLabelFormat("%.0f");
    dew->addAxis(dx, Qt::AlignBottom);
    dew->addAxis(dy, Qt::AlignLeft);
    dewSeries->attachAxis(dx);
    dewSeries->attachAxis(dy);
    dew->legend()->hide();
    delete dewPoints_->chart();
    dewPoints_->setChart(dew);
}

void WeatherWindow::ExportRows() {
    const QString target = frame_->AskExportName(kExportRowsTitle, kCsvFilter);
    if (target.isEmpty())
        return;
    analysis::WeatherRowsCsv rows(target.toStdString());
    if (rows.Error())
        return frame_->ExportDone(target, rows.Error());
    // The shown year again, every hour to the file: a year takes some tens of
    // milliseconds.
    analysis::WeatherYear year(*runner_, *file_, handler_, elevationFt_, volume_);
    year.SetHourSink([&rows](const analysis::WeatherHourResult& r) { rows.Write(r); });
    year.Run();
    frame_->ExportDone(target, rows.Commit());
}

void WeatherWindow::ExportWorkbook() {
    const QString target = frame_->AskExportName(kExportWorkbookTitle, kWorkbookFilter);
    if (target.isEmpty())
        return;
    frame_->ExportDone(target, analysis::SaveWeatherWorkbook(target.toStdString(), *summary_,
                                                             handler_, SeparatorsInUse()));
}

void WeatherWindow::ExportPdf() {
    const QString target = frame_->AskExportName(kExportPdfTitle, kPdfFilter);
    if (target.isEmpty())
        return;
    const QString error = report::WriteWeatherPdf(target, *summary_, handler_, SeparatorsInUse());
    frame_->ExportDone(target, error.isEmpty() ? std::nullopt : std::optional(error.toStdString()));
}

} // namespace kestrix::ui
