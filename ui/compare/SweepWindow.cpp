// The sweep window: the range, the models, the plot and its exports.
#include "SweepWindow.h"
#include "BackgroundRun.h"
#include "CaseHost.h"
#include "ComponentLoader.h"
#include "Keyboard.h"
#include "SweepJob.h"

#include "AccessibleRoles.h"
#include "CsvText.h"
#include "Seams.h"
#include "Units.h"

#include "common/NumberText.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace kestrix::ui {

namespace {

// Builds the sweep window: what to vary and hold, a From–To–Step range, which models, which result
// to plot, a chart, a status line and exports. FollowCase keeps a copy of the main window's case
// after each Calc, rebuilds the input captions, which carry units, and refills the range only for
// the first case or a change of units. cmdRun_Click checks the three numbers and the range, then
// runs a SweepJob on a BackgroundRun one Step at a time until it is done or told to stop; its
// finish step stores the SweepResult and calls Plot. Plot rebuilds every series and axis from
// sweep_ for the result chosen, so choosing another result needs no new run.
constexpr const char* kTitle = "Sweep";
// Shown while a sweep runs; Plot replaces it when the result arrives.
constexpr const char* kSweeping = "Sweeping…";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The colours of the lines, one per model, in list order.
QColor LineColour(std::size_t i) {
    static const QColor colours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28),
                                     QColor(0x2c, 0xa0, 0x2c), QColor(0xff, 0x7f, 0x0e),
                                     QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                     QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f)};
    // Eight colours in turn: the ninth model gets the first colour again, so models i and i + 8
    // share one.
    return colours[i % (sizeof colours / sizeof colours[0])];
}

// A range start, end or step as a user would type it: the shortest text of
// the value rounded to a millionth, with the display's decimal point.
QString RangeText(double v, const Separators& s) {
    // 0.30000000000000004 rounds to 0.3; with a comma as decimal point "12.5" shows as "12,5".
    // Only the first '.' is replaced.
    std::string text = common::PlainNumberText(std::round(v * 1e6) / 1e6);
    if (const std::size_t dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, s.decimalPoint);
    return Q(text);
}

} // namespace

SweepWindow::SweepWindow(CaseHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host) {
    setObjectName("frmSweep");
    setWindowTitle(kTitle);
    CloseOnEscape(*this);

    cboInput_ = new QComboBox(this);
    cboInput_->setObjectName("cboInput");
    // A screen reader names the boxes by their labels, as a sighted user
    // reads them; their choice is their value. Named before they hold
    // anything: the interface is made at the first item.
    NameByLabel(*cboInput_, "Vary");
    // activated fires only on the user's choice, so FollowCase refilling the box keeps a typed
    // range; currentIndexChanged fires on every change, the refill too, and keeps the hold and the
    // field names in step.
    connect(cboInput_, &QComboBox::activated, this, [this] { FillRange(); });
    connect(cboInput_, &QComboBox::currentIndexChanged, this, [this] { InputChosen(); });
    cboHold_ = new QComboBox(this);
    cboHold_->setObjectName("cboHold");
    NameByLabel(*cboHold_, "Hold");
    // The box's index maps one to one onto kHolds, as cmdRun_Click reads it.
    for (const analysis::Hold hold : analysis::kHolds)
        cboHold_->addItem(analysis::HoldCaption(hold));
    cboHold_->setToolTip("What stays as in the case while a dry bulb is varied");

    txtStart_ = new QLineEdit(this);
    txtStart_->setObjectName("txtStart");
    txtEnd_ = new QLineEdit(this);
    txtEnd_->setObjectName("txtEnd");
    txtStep_ = new QLineEdit(this);
    txtStep_->setObjectName("txtStep");
    for (QLineEdit* field : {txtStart_, txtEnd_, txtStep_}) {
        field->setMaximumWidth(90);
        // Enter runs, as in a dialog with Run its default button.
        connect(field, &QLineEdit::returnPressed, this, &SweepWindow::cmdRun_Click);
    }

    optModel_ = new QRadioButton("The &model in use", this);
    optModel_->setObjectName("optModel");
    optModel_->setChecked(true);
    optAllListed_ = new QRadioButton("Every &listed model", this);
    optAllListed_->setObjectName("optAllListed");

    cboResult_ = new QComboBox(this);
    cboResult_->setObjectName("cboResult");
    NameByLabel(*cboResult_, "Plot");
    // The box's index maps onto PlotResults, as Plot reads it; a new choice redraws the last sweep
    // without a new run.
    for (const analysis::Column& r : analysis::PlotResults())
        cboResult_->addItem(r.heading);
    connect(cboResult_, &QComboBox::currentIndexChanged, this, [this] { Plot(); });

    auto* run = cmdRun_ = new QPushButton("&Run", this);
    run->setObjectName("cmdRun");
    // The default button, so Enter elsewhere in the window runs too.
    run->setDefault(true);
    connect(run, &QPushButton::clicked, this, &SweepWindow::cmdRun_Click);
    auto* picture = new QPushButton("Export &Picture…", this);
    picture->setObjectName("cmdExportPicture");
    picture->setToolTip("Save the plot as PNG or SVG");
    connect(picture, &QPushButton::clicked, this, &SweepWindow::cmdExportPicture_Click);
    auto* csv = new QPushButton("Export C&SV…", this);
    csv->setObjectName("cmdExportCsv");
    connect(csv, &QPushButton::clicked, this, &SweepWindow::cmdExportCsv_Click);

    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignRight);
    view_ = new QChartView(chart, this);
    view_->setObjectName("chtSweep");
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(480, 240);
    view_->setAccessibleName("Sweep plot");
    // Neither the plot nor its drawing area is a tab stop.
    view_->viewport()->setFocusPolicy(Qt::NoFocus);

    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName("lblStatus");
    lblStatus_->setWordWrap(true);

    auto* range = new QVBoxLayout;
    // Each label names its field for its mnemonic, is one average character wider than its text
    // and keeps that width, so the fields take the stretch.
    const auto labelled = [this](const char* caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        label->setMinimumWidth(label->sizeHint().width() + label->fontMetrics().averageCharWidth());
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        return label;
    };
    auto* vary = new QHBoxLayout;
    vary->addWidget(labelled("&Vary", cboInput_));
    vary->addWidget(cboInput_, 1);
    vary->addSpacing(8);
    vary->addWidget(labelled("&Hold", cboHold_));
    vary->addWidget(cboHold_);
    range->addLayout(vary);
    auto* steps = new QHBoxLayout;
    steps->setSpacing(6);
    steps->addWidget(labelled("&From", txtStart_));
    steps->addWidget(txtStart_);
    steps->addSpacing(8);
    steps->addWidget(labelled("&To", txtEnd_));
    steps->addWidget(txtEnd_);
    steps->addSpacing(8);
    steps->addWidget(labelled("St&ep", txtStep_));
    steps->addWidget(txtStep_);
    steps->addStretch();
    range->addLayout(steps);
    auto* plot = new QHBoxLayout;
    plot->addWidget(labelled("Pl&ot", cboResult_));
    plot->addWidget(cboResult_, 1);
    range->addLayout(plot);

    // The models and the buttons in one row under the range, so the window
    // stays narrow enough for a small screen at twice the scale.
    auto* actions = new QHBoxLayout;
    actions->addWidget(optModel_);
    actions->addSpacing(8);
    actions->addWidget(optAllListed_);
    actions->addStretch();
    actions->addWidget(run);
    actions->addWidget(picture);
    actions->addWidget(csv);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addLayout(actions);
    layout->addWidget(view_, 1);
    layout->addWidget(lblStatus_);

    // Row by row as the window reads: what to vary and hold, the range, the
    // result to plot, the models and the buttons.
    QWidget* const chain[] = {cboInput_, cboHold_,      txtStart_, txtEnd_, txtStep_, cboResult_,
                              optModel_, optAllListed_, run,       picture, csv};
    // Each pair of neighbours in turn: ten calls for the eleven widgets.
    for (std::size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // The input box is still empty here: index -1 is taken as 0.
    InputChosen();
    resize(760, 560);

    worker_ = new BackgroundRun(this);
    // The next sweep starts from the case of the last Calc.
    connect(&host_, &CaseHost::CaseChanged, this, &SweepWindow::FollowCase);
    // base_ is empty until this call, so it also fills the range.
    FollowCase();
}

SweepWindow::~SweepWindow() {
    // The sweep under way ends before its component goes.
    worker_->Stop();
}

bool SweepWindow::Busy() const {
    return worker_->Busy();
}

// The hold applies to a dry bulb only; for the other inputs the rest of the
// case stays as it is.
void SweepWindow::InputChosen() {
    // An empty box gives -1, read as the first input.
    const auto input = static_cast<analysis::Input>(std::max(0, cboInput_->currentIndex()));
    const bool dryBulb = analysis::PairedMoisture(input).has_value();
    cboHold_->setEnabled(dryBulb);
    // Any other input puts the hold back to its first entry, which cmdRun_Click then passes as
    // kHolds[0].
    if (!dryBulb)
        cboHold_->setCurrentIndex(0);
    NameRangeFields();
}

// From, To and Step are in the unit of the input varied, which the box's
// caption gives in brackets ("Off-coil dry bulb (°F)"): a screen reader
// hears it with each field's name ("From, °F").
void SweepWindow::NameRangeFields() {
    const QString caption = cboInput_->currentText();
    const qsizetype open = caption.lastIndexOf(" (");
    // For "Off-coil dry bulb (°F)" the unit starts two characters after " (" and stops before the
    // ')': "°F".
    const QString unit = open >= 0 && caption.endsWith(')')
                             ? caption.mid(open + 2, caption.size() - open - 3)
                             : QString();
    const std::pair<QLineEdit*, const char*> fields[] = {
        {txtStart_, "From"}, {txtEnd_, "To"}, {txtStep_, "Step"}};
    for (const auto& [field, name] : fields)
        field->setAccessibleName(unit.isEmpty() ? QString(name)
                                                : QStringLiteral("%1, %2").arg(name, unit));
}

void SweepWindow::FollowCase() {
    const DesignCase& base = host_.Case();
    // Both flags are read before base_ takes the new case.
    const bool first = !base_;
    const bool unitsChanged =
        base_ && (base_->SIUnits != base.SIUnits || base_->AcfmUnits != base.AcfmUnits);
    base_ = base;
    separators_ = host_.SeparatorsInUse();
    // The index is kept before clear, which sets it to -1; the captions are rebuilt since they
    // carry the units of the new case.
    const int input = std::max(0, cboInput_->currentIndex());
    cboInput_->clear();
    for (const analysis::Input i : analysis::kInputs)
        cboInput_->addItem(Q(analysis::InputCaption(i, base.SIUnits, base.AcfmUnits)));
    cboInput_->setCurrentIndex(input);
    NameRangeFields();
    // Other Calcs keep a range the user typed; a change of units would change what its numbers
    // mean.
    if (first || unitsChanged)
        FillRange();
}

// A range around the case's value of the chosen input: about ±20 % (±10 °
// for a temperature), in twenty steps.
void SweepWindow::FillRange() {
    // Nothing to centre on before the first case.
    if (!base_)
        return;
    const auto input = static_cast<analysis::Input>(std::max(0, cboInput_->currentIndex()));
    const double value = ShownInputValue(*base_, analysis::FieldOf(input), base_->SIUnits);
    const InputKind kind = analysis::FieldOf(input).kind;
    // A value of 400 gives half 80, step 10^floor(log10 8) = 1, range 320 to 480. An SI
    // temperature of 25 gives half 5, step 0.1, range 20 to 30.
    double half = std::fabs(value) * 0.2;
    if (kind == InputKind::Temperature)
        half = base_->SIUnits ? 5 : 10;
    if (kind == InputKind::Elevation)
        half = std::max(half, base_->SIUnits ? 300.0 : 1000.0);
    // A value of 0 gives half 1 and step 0.1: -1 to 1, or 0 to 1 where the start may not fall
    // below zero.
    if (half <= 0)
        half = 1;
    const double step = std::pow(10.0, std::floor(std::log10(half / 10)));
    // Only a temperature may start below zero; any other input starts at 0 at least.
    const double start = std::max(kind == InputKind::Temperature ? -1e9 : 0.0,
                                  std::round((value - half) / step) * step);
    const double end = std::round((value + half) / step) * step;
    txtStart_->setText(RangeText(start, separators_));
    txtEnd_->setText(RangeText(end, separators_));
    txtStep_->setText(RangeText(step, separators_));
}

std::optional<double> SweepWindow::Number(QLineEdit* field, const char* what) {
    // The text is read with the display's decimal point and group separator, as FillRange wrote
    // it.
    const auto v = common::ParseNumberText(field->text().toStdString(), separators_.decimalPoint,
                                           separators_.groupSeparator);
    if (!v) {
        Messages().Show(this, kTitle,
                        QString("The %1 value '%2' is not a number.").arg(what, field->text()),
                        MessageKind::Warning);
        // On failure the warning names the field and the cursor goes back to it.
        field->setFocus();
    }
    return v;
}

void SweepWindow::cmdRun_Click() {
    // Enter in a range field reaches here even while the Run button is off, hence the Busy check.
    if (!base_ || Busy())
        return;
    // The fields are checked in order; only the first bad one is reported.
    const auto start = Number(txtStart_, "From");
    if (!start)
        return;
    const auto end = Number(txtEnd_, "To");
    if (!end)
        return;
    const auto step = Number(txtStep_, "Step");
    if (!step)
        return;
    // An empty box's index -1 is read as the first entry, as elsewhere.
    const analysis::SweepRange range{
        static_cast<analysis::Input>(std::max(0, cboInput_->currentIndex())), *start, *end, *step,
        analysis::kHolds[static_cast<std::size_t>(std::max(0, cboHold_->currentIndex()))]};
    if (const auto problem = analysis::RangeProblem(range)) {
        QString text = Q(*problem);
        // The problem text gets a capital first letter and a full stop for the message box.
        text[0] = text[0].toUpper();
        Messages().Show(this, kTitle, text + ".", MessageKind::Warning);
        return;
    }
    // The component is made once, at the first run; on failure the warning shows why and
    // component_ stays null for the next try.
    if (!component_) {
        QString error;
        component_ = host_.NewComponent(&error);
        if (!component_) {
            Messages().Show(this, kTitle, error, MessageKind::Warning);
            return;
        }
    }
    // The main window's case as it stands, on a thread of its own; a model
    // at a time, so that closing the window ends it soon.
    const DesignCase base = host_.Case();
    const Separators separators = host_.SeparatorsInUse();
    const bool allListed = optAllListed_->isChecked();
    hygrovex::_clsHygrovex* component = component_->Object();
    lblStatus_->setText(kSweeping);
    // Run stays off until the finish step turns it on again.
    cmdRun_->setEnabled(false);
    worker_->Start([this, base, separators, range, allListed,
                    component](const std::atomic<bool>& stop) -> BackgroundRun::Finish {
        analysis::CaseRunner runner(base, *component, separators);
        const std::vector<std::string> models =
            allListed ? runner.ListedModels() : std::vector<std::string>{base.ModelName};
        analysis::SweepJob job(runner, range, models, separators);
        // The stop flag is read between steps; a stopped job still gives back what it has done so
        // far.
        while (!job.Done() && !stop.load())
            job.Step();
        auto result = std::make_shared<analysis::SweepResult>(job.Result());
        return [this, result] {
            sweep_ = std::move(*result);
            cmdRun_->setEnabled(true);
            Plot();
        };
    });
}

void SweepWindow::Plot() {
    QChart* chart = view_->chart();
    // The chart is emptied first; with no sweep yet it stays empty.
    chart->removeAllSeries();
    // Removed axes are the caller's to delete; the series go with removeAllSeries.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    if (!sweep_)
        return;
    const int index = std::max(0, cboResult_->currentIndex());
    const analysis::Column& result = analysis::PlotResults()[static_cast<std::size_t>(index)];
    const std::vector<analysis::PlotLine> lines = analysis::PlotLines(*sweep_, result.result);

    auto* x = new QValueAxis;
    x->setTitleText(Q(analysis::InputCaption(sweep_->range.input, sweep_->si, sweep_->acfm)));
    auto* y = new QValueAxis;
    const std::string unit = analysis::ColumnUnit(result, sweep_->si);
    y->setTitleText(QString("%1 (%2)").arg(result.heading, Q(unit)));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    double ylo = INFINITY, yhi = -INFINITY;
    std::size_t missing = 0, corrected = 0;
    bool correctedInLegend = false;
    for (std::size_t m = 0; m < lines.size(); ++m) {
        const analysis::PlotLine& line = lines[m];
        missing += line.missing;
        corrected += line.corrected.size();
        bool named = false;
        for (const auto& segment : line.segments) {
            // A lone point between gaps has no neighbour to draw a line to, so it is shown as a
            // marker.
            auto* series = segment.size() == 1 ? static_cast<QXYSeries*>(new QScatterSeries)
                                               : static_cast<QXYSeries*>(new QLineSeries);
            if (auto* lone = qobject_cast<QScatterSeries*>(series))
                lone->setMarkerSize(6);
            series->setName(Q(line.model));
            QPen pen(LineColour(m), 2);
            series->setPen(pen);
            series->setColor(LineColour(m));
            for (const analysis::PlotPoint& p : segment) {
                series->append(p.x, p.y);
                ylo = std::min(ylo, p.y);
                yhi = std::max(yhi, p.y);
            }
            chart->addSeries(series);
            series->attachAxis(x);
            series->attachAxis(y);
            // One legend entry per model.
            for (QLegendMarker* marker : chart->legend()->markers(series))
                marker->setVisible(!named);
            named = true;
        }
    }
    // The corrected points over every line, listed once after the models.
    for (std::size_t m = 0; m < lines.size(); ++m) {
        const analysis::PlotLine& line = lines[m];
        if (!line.corrected.empty()) {
            auto* marks = new QScatterSeries;
            marks->setName("Input corrected");
            marks->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
            marks->setMarkerSize(7);
            // A white square edged in the model's colour stands out on its line.
            marks->setColor(Qt::white);
            marks->setBorderColor(LineColour(m));
            for (const analysis::PlotPoint& p : line.corrected)
                marks->append(p.x, p.y);
            chart->addSeries(marks);
            marks->attachAxis(x);
            marks->attachAxis(y);
            for (QLegendMarker* marker : chart->legend()->markers(marks))
                marker->setVisible(!correctedInLegend);
            correctedInLegend = true;
        }
    }
    const std::vector<double> values = analysis::SweepValues(sweep_->range);
    if (!values.empty()) {
        const double lo = values.front();
        // A single value would give the axis no width: it runs from that value to one more.
        const double hi = values.back() > lo ? values.back() : lo + 1;
        x->setRange(lo, hi);
        // Ticks on round values, about eight across.
        const double rough = (hi - lo) / 8;
        // For 20 to 30, rough is 1.25 and decade 1, so the interval is 2 and ticks fall on 20, 22,
        // … 30; for 0 to 1000, rough 125 gives 200.
        const double decade = std::pow(10.0, std::floor(std::log10(rough)));
        const double interval = rough <= decade       ? decade
                                : rough <= 2 * decade ? 2 * decade
                                : rough <= 5 * decade ? 5 * decade
                                                      : 10 * decade;
        x->setTickType(QValueAxis::TicksDynamic);
        x->setTickAnchor(std::ceil(lo / interval) * interval);
        x->setTickInterval(interval);
        x->setLabelFormat("%g");
    }
    // With no point at all ylo stays infinite and the axis keeps its default range.
    if (std::isfinite(ylo)) {
        // A flat line at 50 gets a pad of 2.5 (47.5 to 52.5); one at 0 gets a pad of 1.
        const double pad = yhi > ylo ? (yhi - ylo) * 0.05 : std::max(1.0, std::fabs(yhi) * 0.05);
        y->setRange(ylo - pad, yhi + pad);
        y->applyNiceNumbers();
    }
    // The caption loses its bracketed unit and is lowercased: "… against off-coil dry bulb".
    chart->setTitle(
        QString("%1 against %2")
            .arg(result.heading)
            .arg(Q(analysis::InputCaption(sweep_->range.input, sweep_->si, sweep_->acfm))
                     .section(" (", 0, 0)
                     .toLower()));

    QString status =
        QString("%1 points for %2 model(s).").arg(values.size()).arg(sweep_->models.size());
    if (const std::string held = analysis::HeldText(*sweep_, separators_); !held.empty())
        status += " " + Q(held) + ".";
    if (corrected > 0)
        status += QString(" %1 with a corrected input (square markers).").arg(corrected);
    if (missing > 0)
        status += QString(" %1 without a result (gaps).").arg(missing);
    lblStatus_->setText(status);
}

void SweepWindow::cmdExportPicture_Click() {
    QString path = Dialogs().SaveFileName(this, "Export Sweep Plot",
                                          "PNG pictures (*.png);;SVG drawings (*.svg)");
    if (path.isEmpty())
        return;
    // A name without an extension is saved as PNG.
    if (!path.section('/', -1).contains('.'))
        path += ".png";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Only a ".svg" name gives a drawing; any other name gets PNG bytes.
    if (path.endsWith(".svg", Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(view_->size());
        svg.setViewBox(view_->rect());
        svg.setTitle(view_->chart()->title());
        // The painter ends with this block, which finishes the drawing before the buffer is
        // closed.
        QPainter painter(&svg);
        view_->render(&painter);
    } else {
        // The picture is the view as it stands on screen, at its current size.
        view_->grab().toImage().save(&buffer, "PNG");
    }
    buffer.close();
    // The bytes in memory go to the file through WriteTextFile as one std::string.
    if (const auto error = analysis::WriteTextFile(path.toStdString(), bytes.toStdString()))
        Messages().Show(this, kTitle, Q(*error), MessageKind::Error);
}

void SweepWindow::cmdExportCsv_Click() {
    // Unlike the picture, a CSV needs a sweep to write.
    if (!sweep_) {
        Messages().Show(this, kTitle, "Run the sweep first.", MessageKind::Information);
        return;
    }
    QString path = Dialogs().SaveFileName(this, "Export Sweep", "CSV files (*.csv);;All files (*)");
    if (path.isEmpty())
        return;
    // A name without an extension gets ".csv".
    if (!path.section('/', -1).contains('.'))
        path += ".csv";
    if (const auto error = analysis::WriteTextFile(path.toStdString(), analysis::SweepCsv(*sweep_)))
        Messages().Show(this, kTitle, Q(*error), MessageKind::Error);
}

} // namespace kestrix::ui
