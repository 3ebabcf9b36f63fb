// Tools > Weather Year… under the offscreen platform: a weather file opened
// through the dialog seam runs its year in chunks on the main window's
// calculated case; the summary shows what the analysis library computes; the
// settings are kept in inch-pound units, follow the units in force and are
// checked where they are typed; the design point carries the site's
// elevation into the design case; a changed or uncalculated main window
// marks the shown year stale; the rotors compared over the year can give the
// case its model; the exports write their files; a file that is no weather
// file leaves everything as it was.
#include "ProjectTestSupport.h"
#include "UiTestSupport.h"

#include "Settings.h"
#include "Texts.h"
#include "Units.h"
#include "WeatherDecisionOutput.h"
#include "WeatherOutput.h"
#include "WeatherProjectSettings.h"
#include "WeatherSettings.h"
#include "weather/SettingField.h"
#include "weather/WeatherWindow.h"
#include "weather/WeatherWindowTexts.h"

#include "../analysis/ZipEntry.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace kestrix::ui::test {
namespace {

using weather::SettingField;

class WeatherWindowTest : public ProjectWindow {
protected:
    void SetUp() override {
        ProjectWindow::SetUp();
        // The three July days are a part year: they run with the year's
        // design dry bulb given (the file's own 0.4 %, 96.62 °F).
        WriteSetting("WeatherDesignDbF", "96.62");
        Show();
    }
    void Show() {
        QAction* item = window->findChild<QAction*>("mnuToolsWeather");
        ASSERT_NE(item, nullptr);
        item->trigger();
        weather = window->findChild<WeatherWindow*>("frmWeather");
        ASSERT_NE(weather, nullptr);
        ASSERT_TRUE(weather->isVisible());
    }
    void Click(const char* button, const QString& answer = {}) {
        if (!answer.isEmpty())
            dialogs->answers.push_back(answer);
        auto* b = weather->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isEnabled()) << button;
        b->click();
    }
    void WaitForRun() {
        QElapsedTimer t;
        t.start();
        while (weather->Busy() && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(weather->Busy());
        // The main window's queued notices.
        QCoreApplication::processEvents();
    }
    QString Cell(const std::string& label) const {
        auto* table = weather->findChild<QTableWidget*>("tblSummary");
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == QString::fromStdString(label))
                return table->item(r, 1)->text();
        return "(no row)";
    }
    SettingField* Field(const char* name) const {
        auto* f = weather->findChild<SettingField*>(name);
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // Types text into a field and leaves it, as the user does.
    void Type(const char* name, const QString& text) {
        SettingField* f = Field(name);
        f->setText(text);
        f->Commit();
    }
    // The file with its station lifted to elevationM.
    QString Elevated(double elevationM) {
        std::ifstream in(days.toStdString());
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const std::size_t end = s.find('\n');
        const std::size_t comma = s.rfind(',', end);
        s.replace(comma + 1, end - comma - 1, std::to_string(elevationM));
        const QString path = files.filePath("high.epw");
        std::ofstream(path.toStdString(), std::ios::binary) << s;
        return path;
    }
    QString StaleNote() const { return weather->findChild<QLabel*>("lblStale")->text(); }

    QTemporaryDir files;
    WeatherWindow* weather = nullptr;
    const QString days = QStringLiteral(KESTRIX_WEATHER_DIR "/july-3days.epw");
};

TEST_F(WeatherWindowTest, OpensRunsShowsTheYearAndExports) {
    Click("cmdOpen", days);
    ASSERT_EQ(dialogs->asked.size(), 1u);
    // The default filter takes the files as engineers name them.
    const QString filter = dialogs->asked[0].filter.section(";;", 0, 0);
    for (const char* pattern : {"*.epw", "*.tmy3", "*.csv"})
        EXPECT_TRUE(filter.contains(pattern)) << filter.toStdString();
    WaitForRun();
    const analysis::WeatherSummary* s = weather->Summary();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->fileHours, 72u);
    EXPECT_EQ(s->total.Hours(), 72);
    EXPECT_EQ(s->model, window->Form().Case().ModelName);
    const Separators sep{window->Port().DecimalPoint(), window->Port().GroupSeparator()};
    for (const auto& lines :
         {analysis::WeatherResultLines(*s, sep), analysis::WeatherDesignLines(*s, sep),
          analysis::WeatherAssumptionLines(*s, sep)})
        for (const analysis::WeatherLine& l : lines)
            EXPECT_EQ(Cell(l.label), QString::fromStdString(l.value)) << l.label;
    // Three days, not a year: the note above the table says so.
    ASSERT_FALSE(s->notes.empty());
    EXPECT_TRUE(weather->findChild<QLabel*>("lblNote")->text().contains(
        QString::fromStdString(s->notes.front())));
    EXPECT_FALSE(weather->Stale());
    if (const char* dir = std::getenv("KESTRIX_SCREENSHOT_DIR")) {
        weather->findChild<QTabWidget*>("tabWeather")->setCurrentIndex(1);
        weather->grab().save(QString(dir) + "/weather-window-summary.png");
        weather->findChild<QTabWidget*>("tabWeather")->setCurrentIndex(2);
        weather->grab().save(QString(dir) + "/weather-window-hours.png");
        weather->findChild<QTabWidget*>("tabWeather")->setCurrentIndex(3);
        weather->grab().save(QString(dir) + "/weather-window-energy.png");
        weather->findChild<QTabWidget*>("tabWeather")->setCurrentIndex(4);
        weather->grab().save(QString(dir) + "/weather-window-rotors.png");
        weather->findChild<QTabWidget*>("tabWeather")->setCurrentIndex(0);
        weather->grab().save(QString(dir) + "/weather-window.png");
    }

    // Both plots say what they show and the largest value.
    for (const char* name : {"chtHours", "chtEnergy"}) {
        auto* plot = weather->findChild<QChartView*>(name);
        ASSERT_NE(plot, nullptr);
        EXPECT_TRUE(plot->accessibleDescription().contains("largest"))
            << plot->accessibleDescription().toStdString();
    }

    const QString rows = files.filePath("hours.csv");
    const QString book = files.filePath("year.xlsx");
    const QString pdf = files.filePath("year.pdf");
    // The year runs again for the hours, on the run's thread.
    Click("cmdExportRows", rows);
    WaitForRun();
    Click("cmdExportWorkbook", book);
    WaitForRun();
    Click("cmdExportPdf", pdf);
    for (const QString& path : {rows, book, pdf})
        EXPECT_GT(QFile(path).size(), 1000) << path.toStdString();
    QFile csv(rows);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().count('\n'), 73); // the heading and 72 hours
    // The workbook kestrix-cli weather --xlsx writes, its hours included.
    const auto sheets = kestrix::testing::ReadZipEntry(book.toStdString(), "xl/workbook.xml");
    ASSERT_TRUE(sheets);
    for (const char* sheet : {"Summary", "Months", "Rotors", "Hours"})
        EXPECT_NE(sheets->find(std::string("name=\"") + sheet + "\""), std::string::npos) << sheet;
    std::string hours;
    for (int i = 1; i <= 4; ++i)
        if (const auto sheet = kestrix::testing::ReadZipEntry(
                book.toStdString(), "xl/worksheets/sheet" + std::to_string(i) + ".xml");
            sheet && sheet->find("Hour (0-23, start)") != std::string::npos)
            hours = *sheet;
    std::size_t rowsInSheet = 0;
    for (std::size_t at = hours.find("<row "); at != std::string::npos;
         at = hours.find("<row ", at + 1))
        ++rowsInSheet;
    EXPECT_EQ(rowsInSheet, 73u); // the heading and 72 hours
    EXPECT_TRUE(Recorder->shown.empty());
    if (const char* dir = std::getenv("KESTRIX_SCREENSHOT_DIR"))
        QFile::copy(pdf, QString(dir) + "/weather-year.pdf");
}

// The store holds inch-pound numbers under names that say so; the fields show
// and read them in the units in force, and follow Main Units while open.
TEST_F(WeatherWindowTest, TheSettingsFollowTheUnitsAndAreKeptInInchPound) {
    Type("txtRoomDb", "77");
    EXPECT_DOUBLE_EQ(weather->Handler().roomDb, 77);
    EXPECT_EQ(Field("txtRoomDb")->accessibleName(), "Room dry bulb, °F");

    ChooseMainUnits(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(Field("txtRoomDb")->text(), "25.0");
    EXPECT_EQ(Field("txtRoomDb")->accessibleName(), "Room dry bulb, °C");
    EXPECT_EQ(Field("txtRoomSensible")->Unit(), "W");
    // Unchanged by the switch.
    EXPECT_DOUBLE_EQ(weather->Handler().roomDb, 77);
    Type("txtCoilMin", "10");
    EXPECT_DOUBLE_EQ(weather->Handler().coilMinDb, 50);

    Click("cmdOpen", days);
    WaitForRun();
    EXPECT_DOUBLE_EQ(weather->Summary()->settings.roomDb, 77);
    EXPECT_EQ(ReadSetting("WeatherRoomDbF"), std::optional<std::string>("77"));
    EXPECT_EQ(ReadSetting("WeatherCoilMinF"), std::optional<std::string>("50"));

    // The next start shows the stored numbers in the units then in force.
    weather = nullptr;
    WriteSetting("SIUnits", "True");
    Restart();
    Show();
    EXPECT_TRUE(window->Form().Case().SIUnits);
    EXPECT_EQ(Field("txtRoomDb")->text(), "25.0");
    EXPECT_DOUBLE_EQ(weather->Handler().roomDb, 77);
}

// Every number row of the table of settings has its field, and the field's
// label and accessible name give the unit the field shows, in inch-pound and
// in SI, also when the window is first opened while SI is in force; what is
// typed is read in the units its label names.
TEST_F(WeatherWindowTest, EveryRowOfTheTableHasItsFieldLabelledInTheUnitsInForce) {
    const auto check = [this](bool si, const char* when) {
        for (const analysis::SettingRow& row : analysis::SettingRows()) {
            if (!row.get)
                continue;
            SettingField* f = Field(row.field);
            ASSERT_NE(f, nullptr) << row.field;
            const QString caption = QString::fromStdString(analysis::SettingCaption(row, si));
            EXPECT_EQ(f->accessibleName(), caption) << when << ": " << row.field;
            bool labelled = false;
            for (QLabel* l : f->parentWidget()->findChildren<QLabel*>())
                if (l->buddy() == f) {
                    EXPECT_EQ(l->text(), caption + ":") << when << ": " << row.field;
                    labelled = true;
                }
            EXPECT_TRUE(labelled) << when << ": " << row.field;
            EXPECT_FALSE(f->toolTip().isEmpty()) << row.field;
        }
    };
    check(false, "inch-pound");
    ChooseMainUnits(true);
    QCoreApplication::processEvents();
    check(true, "switched to SI");

    // Opened first under SI: 15,000 typed under "…, W" is 15,000 W.
    weather->close();
    weather = nullptr;
    WriteSetting("SIUnits", "True");
    Restart();
    Show();
    check(true, "opened under SI");
    if (const char* dir = std::getenv("KESTRIX_SCREENSHOT_DIR"))
        weather->grab().save(QString(dir) + "/weather-settings-si.png");
    Type("txtRoomSensible", "15000");
    EXPECT_NEAR(weather->Handler().roomSensibleBtuh.value_or(0), 15000 / BtuhToW(1), 1e-9);
    Type("txtRoomDb", "24");
    EXPECT_NEAR(weather->Handler().roomDb, CelsiusToF(24), 1e-12);
}

// An optional field's placeholder ("none", "from volume") stands for the
// empty field only: a field holding a value has no description to read.
TEST_F(WeatherWindowTest, APlaceholderDescribesOnlyAnEmptyField) {
    std::size_t optional = 0;
    for (const analysis::SettingRow& row : analysis::SettingRows()) {
        if (!row.get || !row.optional)
            continue;
        ++optional;
        SettingField* f = Field(row.field);
        ASSERT_NE(f, nullptr) << row.field;
        const auto description = [f] {
            return QAccessible::queryAccessibleInterface(f)->text(QAccessible::Description);
        };
        const QString placeholder = QString::fromUtf8(row.emptyText);
        f->setText("5");
        EXPECT_TRUE(f->placeholderText().isEmpty()) << row.field;
        EXPECT_FALSE(description().contains(placeholder)) << row.field;
        f->setText(QString());
        EXPECT_EQ(f->placeholderText(), placeholder) << row.field;
    }
    EXPECT_GE(optional, 2u);
}

// A typed value that is no number, not whole where hours are asked, or out
// of its range is refused where it is typed, naming the field; the field
// shows its value again and nothing else changes.
TEST_F(WeatherWindowTest, AValueOutOfRangeIsRefusedWhereItIsTyped) {
    const struct {
        const char* field;
        const char* typed;
        const char* named;
    } cases[] = {
        {"txtRoomDb", "23.3", "Room dry bulb"},
        {"txtHoursFrom", "25", "Schedule, from hour"},
        {"txtHoursTo", "1.5", "Schedule, to hour"},
        {"txtOutdoorFraction", "0", "Outdoor-air fraction"},
        {"txtRoomShr", "1.2", "Room sensible heat ratio"},
        {"txtRoomRh", "abc", "Room humidity limit"},
        {"txtRoomSensible", "-100", "Design room sensible load"},
        {"txtLife", "2.5", "Life"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Recorder->shown.clear();
        const analysis::AirHandler before = weather->Handler();
        const QString shown = Field(c.field)->text();
        Type(c.field, c.typed);
        ASSERT_EQ(Recorder->shown.size(), 1u);
        EXPECT_TRUE(Recorder->shown[0].text.startsWith(c.named))
            << Recorder->shown[0].text.toStdString();
        EXPECT_TRUE(Recorder->shown[0].text.contains(c.typed));
        EXPECT_EQ(Field(c.field)->text(), shown);
        const analysis::AirHandler after = weather->Handler();
        EXPECT_EQ(after.roomDb, before.roomDb);
        EXPECT_EQ(after.scheduleStart, before.scheduleStart);
        EXPECT_EQ(after.scheduleEnd, before.scheduleEnd);
        EXPECT_EQ(after.outdoorFraction, before.outdoorFraction);
        EXPECT_EQ(after.roomShr, before.roomShr);
        EXPECT_EQ(after.roomSensibleBtuh, before.roomSensibleBtuh);
        EXPECT_EQ(after.economics.lifeYears, before.economics.lifeYears);
    }
}

// Settings that each lie in range but leave no air handler together are
// refused at Run with the model's words naming the setting; nothing runs.
TEST_F(WeatherWindowTest, SettingsThatLeaveNoAirHandlerAreRefusedAtRun) {
    Type("txtDesignDb", "70"); // not above the room's 75 °F
    Click("cmdOpen", days);
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_TRUE(Recorder->shown[0].text.contains("The design dry bulb"))
        << Recorder->shown[0].text.toStdString();
    EXPECT_EQ(weather->Summary(), nullptr);
    EXPECT_FALSE(weather->Busy());
}

// A schedule from 22 to 6 runs the night: 8 of each day's 24 hours.
TEST_F(WeatherWindowTest, AnOvernightScheduleIsAccepted) {
    Type("txtHoursFrom", "22");
    Type("txtHoursTo", "6");
    EXPECT_TRUE(Recorder->shown.empty());
    Click("cmdOpen", days);
    WaitForRun();
    ASSERT_NE(weather->Summary(), nullptr);
    EXPECT_EQ(weather->Summary()->settings.scheduleStart, 22);
    EXPECT_EQ(weather->Summary()->settings.scheduleEnd, 6);
    EXPECT_EQ(weather->Summary()->total.offHours, 72 - 3 * 8);
    EXPECT_TRUE(Recorder->shown.empty());
}

// The purchase decision's choices: weekdays from the first day chosen, the
// wheel left in the airstream.
TEST_F(WeatherWindowTest, TheDaysFirstDayAndBypassAreChosenInTheWindow) {
    const auto choose = [this](const char* name, const QString& word) {
        auto* combo = weather->findChild<QComboBox*>(name);
        ASSERT_NE(combo, nullptr) << name;
        combo->setCurrentIndex(combo->findData(word));
    };
    choose("optDays", "weekdays");
    choose("optFirstDay", "sat"); // the file's July 15 and 16 are the weekend
    choose("optBypass", "none");
    Click("cmdOpen", days);
    WaitForRun();
    ASSERT_NE(weather->Summary(), nullptr);
    const analysis::WeatherSummary& s = *weather->Summary();
    EXPECT_EQ(s.settings.days, analysis::Days::Weekdays);
    EXPECT_EQ(s.settings.bypass, analysis::Bypass::None);
    EXPECT_EQ(s.firstDay.source, analysis::FirstDaySource::Option);
    EXPECT_EQ(s.total.offHours, 5 + 24); // the file starts at 19:00 on July 15
    EXPECT_GT(s.total.fanKwh, 0);
    EXPECT_TRUE(Recorder->shown.empty());
}

// The sensitivity runs on its own thread and draws each moved setting's low
// and high sides about the year in force, the largest swing at the top.
TEST_F(WeatherWindowTest, TheSensitivityDrawsATornadoOfTheMovedYears) {
    Type("txtPrice", "0.12");
    Type("txtFirstCost", "9000");
    Click("cmdOpen", days);
    WaitForRun();
    Click("cmdSensitivity");
    WaitForRun();
    auto* view = weather->findChild<QChartView*>("chtTornado");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->chart(), nullptr);
    const auto series = view->chart()->series();
    ASSERT_EQ(series.size(), 1);
    auto* bars = qobject_cast<QHorizontalBarSeries*>(series.front());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 2);
    EXPECT_EQ(bars->barSets()[0]->count(), 8);
    EXPECT_TRUE(Recorder->shown.empty());
    if (const char* dir = std::getenv("KESTRIX_SCREENSHOT_DIR"))
        weather->grab().save(QString(dir) + "/weather-window-sensitivity.png");

    // Export PDF… draws the same runs as a tornado on the first page (a part
    // year has no NPV: the bars are of the net kWh saved).
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
    const QString pdf = files.filePath("moved.pdf");
    Click("cmdExportPdf", pdf);
    QProcess process;
    process.start(pdftotext, {"-layout", "-f", "1", "-l", "1", pdf, "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString first = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* want :
         {"Economics", "Electricity by month", "How far the answer moves: Net saved (kWh)",
          "Wheel bypass", "Cooling COP", "every day 0-24"})
        EXPECT_TRUE(first.contains(want)) << want;
    EXPECT_FALSE(first.contains("not run"));
    if (const char* dir = std::getenv("KESTRIX_SCREENSHOT_DIR"))
        QFile::copy(pdf, QString(dir) + "/weather-year-sensitivity.pdf");
}

// The design point made the design case is at the site: the main window
// takes the file's elevation, and its moisture reads as the point's.
TEST_F(WeatherWindowTest, TheDesignPointBecomesTheDesignCaseAtTheSite) {
    Click("cmdOpen", Elevated(1609.1));
    WaitForRun();
    Recorder->shown.clear();
    // Asked first: Cancel leaves the main window's inputs as they were.
    const DesignCase before = window->Form().Case();
    Recorder->questions.clear();
    Recorder->confirmAnswers = {false};
    Click("cmdUseDesign");
    ASSERT_EQ(Recorder->questions.size(), 1u);
    EXPECT_EQ(Recorder->questions[0].text, weather::kUseDesignQuestion);
    EXPECT_EQ(window->Form().Case().Elev, before.Elev);
    EXPECT_EQ(window->Form().Case().Toa, before.Toa);
    EXPECT_EQ(window->Form().Case().Woa, before.Woa);
    Click("cmdUseDesign"); // OK
    EXPECT_EQ(Recorder->questions.size(), 2u);
    const DesignCase& c = window->Form().Case();
    EXPECT_DOUBLE_EQ(c.Elev, 5279);
    const analysis::WeatherSummary& s = *weather->Summary();
    const core::Inputs in = analysis::DesignCaseInputs(s.design.dp04, s.settings, s.site);
    EXPECT_NEAR(c.Toa, in.Toa, 0.05);
    EXPECT_NEAR(c.Woa, in.Woa, 0.05);
    EXPECT_NEAR(c.Wra, in.Wra, 0.05);
    // The design point's moistures are at the site's pressure: no reminder
    // to work them out again.
    for (const auto& shown : Recorder->shown) {
        EXPECT_FALSE(shown.text.contains("saturat", Qt::CaseInsensitive))
            << shown.text.toStdString();
        EXPECT_NE(shown.text, text::kElevation);
    }
    EXPECT_FALSE(window->findChild<QPushButton*>("CmdCalc")->isEnabled());
}

// The year is the main window's calculated case: typing there without Calc,
// or a Calc that changes the case, marks the shown year stale; Run refuses
// uncalculated typing and clears the mark once run again.
TEST_F(WeatherWindowTest, AChangedOrUncalculatedMainWindowMarksTheYearStale) {
    Click("cmdOpen", days);
    WaitForRun();
    ASSERT_FALSE(weather->Stale());
    window->Port().SetText(ctl::txtVsa, "4000");
    QCoreApplication::processEvents();
    EXPECT_TRUE(weather->Stale());
    EXPECT_TRUE(StaleNote().startsWith(weather::kRequiresCalc)) << StaleNote().toStdString();
    Click("cmdRun");
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_TRUE(Recorder->shown[0].text.contains(weather::kRequiresCalc));
    EXPECT_FALSE(weather->Busy());

    window->CmdCalc_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(weather->Stale());
    EXPECT_TRUE(StaleNote().contains("has changed")) << StaleNote().toStdString();
    if (const char* dir = std::getenv("KESTRIX_SCREENSHOT_DIR")) {
        weather->findChild<QTabWidget*>("tabWeather")->setCurrentIndex(1);
        weather->grab().save(QString(dir) + "/weather-window-stale.png");
    }
    Click("cmdRun");
    WaitForRun();
    EXPECT_FALSE(weather->Stale());
    EXPECT_DOUBLE_EQ(weather->Summary()->site.volumeScfm, window->Form().Case().Vsa);
}

// A setting taken after the run (a room value, a load, a price, the reheat
// source, the schedule, the currency) marks the shown year stale, as a changed
// main case does; Run clears the mark, and a value typed back as it ran does too.
TEST_F(WeatherWindowTest, ASettingChangedAfterTheRunMarksTheYearStale) {
    Click("cmdOpen", days);
    WaitForRun();
    ASSERT_FALSE(weather->Stale());
    const struct {
        const char* name;
        std::function<void()> change;
        std::function<void()> back;
    } rows[] = {
        {"room dry bulb", [&] { Type("txtRoomDb", "78"); }, [&] { Type("txtRoomDb", "75"); }},
        {"room load", [&] { Type("txtRoomSensible", "90000"); },
         [&] { Type("txtRoomSensible", ""); }},
        {"price", [&] { Type("txtPrice", "0.2"); }, [&] { Type("txtPrice", ""); }},
        {"schedule", [&] { Type("txtHoursFrom", "6"); }, [&] { Type("txtHoursFrom", "0"); }},
        {"reheat source", [&] { weather->findChild<QRadioButton*>("optReheatNew")->click(); },
         [&] { weather->findChild<QRadioButton*>("optReheatRecovered")->click(); }},
        {"currency",
         [&] {
             auto* c = weather->findChild<QLineEdit*>("txtCurrency");
             c->setText("EUR");
             emit c->editingFinished();
         },
         [&] {
             auto* c = weather->findChild<QLineEdit*>("txtCurrency");
             c->setText("");
             emit c->editingFinished();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        EXPECT_TRUE(weather->Stale());
        EXPECT_TRUE(StaleNote().startsWith(weather::kSettingsChanged)) << StaleNote().toStdString();
        EXPECT_TRUE(StaleNote().endsWith(weather::kStale)) << StaleNote().toStdString();
        row.back();
        EXPECT_FALSE(weather->Stale()) << StaleNote().toStdString();
    }
    Type("txtRoomDb", "78");
    ASSERT_TRUE(weather->Stale());
    Click("cmdRun");
    WaitForRun();
    EXPECT_FALSE(weather->Stale());
    EXPECT_DOUBLE_EQ(weather->Summary()->settings.roomDb, 78);
}

// The weather year's settings and prices are kept with the project: a change
// of one marks the project changed, a value typed back as it was saved clears
// the mark, and a Save settles it.
TEST_F(WeatherWindowTest, AChangedSettingIsAChangeOfTheProject) {
    SaveAs(Path("hall.pjt"));
    ASSERT_FALSE(window->isWindowModified());
    Type("txtPrice", "0.2");
    EXPECT_TRUE(window->isWindowModified());
    Type("txtPrice", "");
    EXPECT_FALSE(window->isWindowModified());
    weather->findChild<QRadioButton*>("optReheatNew")->click();
    EXPECT_TRUE(window->isWindowModified());
    Choose(*window, "mnuFileSave");
    EXPECT_FALSE(window->isWindowModified());
}

// The hours the window exports follow the units in force, the unit in every
// heading that has one: the same hours in °C, g/kg and W after a switch to SI.
TEST_F(WeatherWindowTest, TheExportedHoursFollowTheUnitsInForce) {
    Click("cmdOpen", days);
    WaitForRun();
    const auto lines = [this](const QString& name) {
        const QString path = files.filePath(name);
        Click("cmdExportRows", path);
        WaitForRun();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll()).split("\r\n");
    };
    const QStringList ip = lines("hours-ip.csv");
    ChooseMainUnits(true);
    QCoreApplication::processEvents();
    const QStringList si = lines("hours-si.csv");
    ASSERT_GT(ip.size(), 2);
    ASSERT_EQ(si.size(), ip.size());
    const QStringList ipHead = ip[0].split(','), siHead = si[0].split(',');
    const struct {
        const char* ipHeading;
        const char* siHeading;
        double (*convert)(double);
    } rows[] = {
        {"Tout [°F]", "Tout [°C]", &FToCelsius},
        {"Wout [gr/lb]", "Wout [g/kg]", &GrlbToGkg},
        {"Qs [Btu/h]", "Qs [W]", &BtuhToW},
        {"kwh_only [kWh]", "kwh_only [kWh]", [](double v) { return v; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.siHeading);
        const int column = ipHead.indexOf(row.ipHeading);
        ASSERT_GE(column, 0) << ip[0].toStdString();
        EXPECT_EQ(siHead.value(column), row.siHeading) << si[0].toStdString();
        const double ipValue = ip[1].split(',').value(column).toDouble();
        EXPECT_NEAR(si[1].split(',').value(column).toDouble(), row.convert(ipValue), 1e-9);
    }
}

// Tab and Shift+Tab go round the window from Open and back, through the page
// shown: each of its settings, its table or its plot, once each, then Run and
// the exports. A table takes one Tab in and one out.
TEST_F(WeatherWindowTest, TabGoesRoundEveryControlOfThePageShownOnce) {
    Click("cmdOpen", days);
    WaitForRun();
    QApplication::setActiveWindow(weather);
    const QStringList tail{"cmdRun", "cmdExportRows", "cmdExportWorkbook", "cmdExportPdf"};
    QStringList settings;
    for (const char* name : {"txtOutdoorFraction",
                             "txtRoomDb",
                             "txtRoomRh",
                             "txtRoomSensible",
                             "txtInternalShare",
                             "txtRoomShr",
                             "txtDesignDb",
                             "txtCoilMin",
                             "txtCoilRh",
                             "txtHoursFrom",
                             "txtHoursTo",
                             "txtCop",
                             "txtFanEfficiency",
                             "optReheatRecovered",
                             "txtHeatEfficiency",
                             "txtPrice",
                             "txtFirstCost",
                             "txtCurrency",
                             "optDays",
                             "optFirstDay",
                             "optBypass",
                             "txtInstallCost",
                             "txtDamperCost",
                             "txtDemandCharge",
                             "txtChillerCost",
                             "txtLife",
                             "txtMaintenance",
                             "txtDiscount",
                             "txtEscalation",
                             "cmdUseDesign"})
        settings << name;
    const struct {
        const char* page;
        QStringList controls;
    } rows[] = {
        {"Settings", settings},
        {"Summary", {"tblSummary"}},
        {"Hours", {"chtHours"}},
        {"Energy", {"chtEnergy"}},
        // The run lists the case's models for their prices, its own current.
        {"Rotors", {"cmdCompare", "cmdImportPrices", "cmdUseModel", "tblRotors"}},
    };
    auto* tabs = weather->findChild<QTabWidget*>("tabWeather");
    ASSERT_NE(tabs, nullptr);
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(rows[page].page);
        tabs->setCurrentIndex(page);
        const QStringList expected =
            QStringList{"qt_tabwidget_tabbar"} + rows[page].controls + tail;
        for (const Qt::KeyboardModifier direction : {Qt::NoModifier, Qt::ShiftModifier}) {
            weather->findChild<QPushButton*>("cmdOpen")->setFocus();
            QStringList walked;
            for (int i = 0; i < 60; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, direction);
                const QString name = QApplication::focusWidget()->objectName();
                if (name == "cmdOpen")
                    break;
                walked << name;
            }
            if (direction == Qt::ShiftModifier)
                std::reverse(walked.begin(), walked.end());
            EXPECT_EQ(walked, expected) << walked.join(' ').toStdString();
        }
    }
}

// Every model the case lists, over the same hours; a row's model becomes the
// case's.
TEST_F(WeatherWindowTest, TheRotorsComparedGiveTheCaseItsModel) {
    Click("cmdOpen", days);
    WaitForRun();
    Click("cmdCompare");
    WaitForRun();
    const std::vector<analysis::RotorYear>& rotors = weather->Rotors();
    ASSERT_FALSE(rotors.empty());
    auto* table = weather->findChild<QTableWidget*>("tblRotors");
    ASSERT_EQ(table->rowCount(), static_cast<int>(rotors.size()));
    if (const char* dir = std::getenv("KESTRIX_SCREENSHOT_DIR"))
        weather->grab().save(QString(dir) + "/weather-window-rotors.png");
    int other = -1;
    for (int i = 0; i < table->rowCount(); ++i)
        if (table->item(i, 0)->text().toStdString() != window->Form().Case().ModelName)
            other = i;
    if (other < 0)
        GTEST_SKIP() << "the case lists one model";
    const std::string model = table->item(other, 0)->text().toStdString();
    table->setCurrentCell(other, 0);
    Click("cmdUseModel");
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Form().Case().ModelName, model);
    EXPECT_TRUE(weather->Stale());
}

// Each model's own first cost, typed into the rotors table or read from a
// price list, is the comparison's, as the command's --prices makes it: the
// install cost added, the rows ranked as the command ranks them.
TEST_F(WeatherWindowTest, TheRotorsTableTakesEachModelsOwnFirstCost) {
    Type("txtInstallCost", "1000");
    Click("cmdOpen", days);
    WaitForRun();
    auto* table = weather->findChild<QTableWidget*>("tblRotors");
    // The case's models are listed before any comparison, for their prices.
    ASSERT_GE(table->rowCount(), 2) << "the case lists one model";
    const int cost = 1; // beside the model's name
    EXPECT_TRUE(table->horizontalHeaderItem(cost)->text().startsWith("Model's first cost"));
    for (int column : {0, 2, table->columnCount() - 1})
        EXPECT_FALSE(table->item(0, column)->flags() & Qt::ItemIsEditable) << column;
    EXPECT_TRUE(table->item(0, cost)->flags() & Qt::ItemIsEditable);
    const std::string first = table->item(0, 0)->text().toStdString();
    const std::string second = table->item(1, 0)->text().toStdString();

    // Typed as the window's numbers are typed; a bad one is refused by name
    // and the cell keeps the cost in force.
    table->item(1, cost)->setText("25,000.5");
    ASSERT_TRUE(weather->Stale());
    EXPECT_EQ(StaleNote().toStdString(), std::string(weather::kPricesChanged) + weather::kStale);
    Recorder->shown.clear();
    table->item(1, cost)->setText("-3");
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_TRUE(Recorder->shown[0].text.contains(QString::fromStdString(second)));
    EXPECT_EQ(table->item(1, cost)->text(), "25000.5");
    table->item(0, cost)->setText("9000");
    table->item(0, cost)->setText("");
    EXPECT_FALSE(weather->Handler().prices.Cost(first));
    EXPECT_EQ(weather->Handler().prices.Cost(second), std::optional<double>(25000.5));

    Click("cmdRun");
    WaitForRun();
    EXPECT_FALSE(weather->Stale());
    Click("cmdCompare");
    WaitForRun();
    std::vector<std::string> ranked, rows;
    for (const analysis::RotorYear* r : analysis::RankedRotors(weather->Rotors()))
        ranked.push_back(r->model);
    for (int i = 0; i < table->rowCount(); ++i)
        rows.push_back(table->item(i, 0)->text().toStdString());
    EXPECT_EQ(rows, ranked);
    // The priced model first: the others have no first cost.
    EXPECT_EQ(rows.front(), second);
    for (const analysis::RotorYear& r : weather->Rotors()) {
        SCOPED_TRACE(r.model);
        if (r.model == second) {
            EXPECT_EQ(r.economics.modelCost, std::optional<double>(25000.5));
            EXPECT_EQ(r.economics.firstCost, std::optional<double>(26000.5));
        } else {
            EXPECT_FALSE(r.economics.firstCost);
        }
    }

    // A price list with a model twice is refused with its line, the prices
    // in force kept; a good one replaces them.
    const QString twice = files.filePath("twice.csv");
    std::ofstream(twice.toStdString()) << "model,first_cost\n"
                                       << first << ",1\n"
                                       << first << ",2\n";
    Recorder->shown.clear();
    Click("cmdImportPrices", twice);
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_TRUE(Recorder->shown[0].text.contains("line 3"))
        << Recorder->shown[0].text.toStdString();
    EXPECT_EQ(weather->Handler().prices.costs.size(), 1u);
    EXPECT_FALSE(weather->Stale());
    const QString list = files.filePath("prices.csv");
    std::ofstream(list.toStdString()) << " First_Cost , MODEL\n12000," << first << "\n";
    Click("cmdImportPrices", list);
    EXPECT_EQ(dialogs->asked.back().title, weather::kImportPricesTitle);
    EXPECT_EQ(weather->Handler().prices.Cost(first), std::optional<double>(12000));
    EXPECT_FALSE(weather->Handler().prices.Cost(second));
    EXPECT_TRUE(weather->Stale());
    for (int i = 0; i < table->rowCount(); ++i)
        EXPECT_EQ(table->item(i, cost)->text(),
                  table->item(i, 0)->text().toStdString() == first ? "12000" : "");
}

// The weather settings and the prices are saved with the project and given
// back when it opens, to the window or, when none is open, to the one opened
// next; the record stays the file's first line, byte for byte.
TEST_F(WeatherWindowTest, AProjectKeepsEveryWeatherSettingAndThePrices) {
    // Every row of the table of settings away from its default.
    analysis::AirHandler h;
    for (const analysis::SettingRow& row : analysis::SettingRows()) {
        if (!row.get)
            continue;
        const analysis::SettingRange& r = row.range;
        const double v = std::isfinite(r.max) ? r.min + (r.max - r.min) * 0.4 : r.min + 7.25;
        row.set(h, v);
    }
    h.roomRh = 52;
    h.coilRh = 93;
    h.coilMinDb = 47;
    h.roomDb = 74;
    h.designDb = 97.5;
    h.economics.lifeYears = 12;
    for (const auto& [key, text] : std::vector<std::pair<analysis::Setting, const char*>>{
             {analysis::Setting::Hours, "8-18"},
             {analysis::Setting::Reheat, "new"},
             {analysis::Setting::Currency, "\u20ac"},
             {analysis::Setting::Days, "weekdays"},
             {analysis::Setting::FirstDay, "fri"},
             {analysis::Setting::Bypass, "none"}})
        ASSERT_FALSE(analysis::FindSettingRow(key)->setText(h, text)) << text;
    ASSERT_FALSE(h.Problem()) << h.Problem()->message;
    ASSERT_FALSE(h.economics.Problem()) << h.economics.Problem()->message;
    h.prices.Set("RW19-100", 25000);
    h.prices.Set("NOT-LISTED", 0.5);
    const std::vector<ProjectSetting> kept = analysis::WeatherProjectSettings(h);
    for (const analysis::SettingRow& row : analysis::SettingRows())
        EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](const ProjectSetting& s) {
            return s.key == std::string("weather.") + row.jsonKey;
        })) << row.jsonKey;

    weather->UseSettings(h);
    ASSERT_EQ(analysis::WeatherProjectSettings(weather->Handler()), kept);
    const QString path = files.filePath("year.pjt");
    dialogs->answers = {path};
    Choose(*window, "mnuFileSaveAs");
    ASSERT_TRUE(Recorder->shown.empty()) << Recorder->shown[0].text.toStdString();
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              WriteProjectText(RecordFromCase(window->Form().Case())));
    EXPECT_NE(text.find("\r\nweather.room_db=74\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nprice.RW19-100=25000\r\n"), std::string::npos);

    // Opened into the window, after its settings went back to the defaults.
    weather->UseSettings(analysis::AirHandler());
    dialogs->answers = {path};
    Choose(*window, "mnuFileOpen");
    EXPECT_TRUE(Recorder->shown.empty()) << Recorder->shown[0].text.toStdString();
    EXPECT_EQ(analysis::WeatherProjectSettings(weather->Handler()), kept);

    // Opened with no window: the window opened next shows them.
    weather->UseSettings(analysis::AirHandler());
    delete weather;
    weather = nullptr;
    dialogs->answers = {path};
    Choose(*window, "mnuFileOpen");
    EXPECT_TRUE(Recorder->shown.empty()) << Recorder->shown[0].text.toStdString();
    Show();
    EXPECT_EQ(analysis::WeatherProjectSettings(weather->Handler()), kept);
}

// A project of the record alone (older versions) opens as it always did and
// leaves the window's settings; bad weather lines are skipped and named, the
// record and the good lines used.
TEST_F(WeatherWindowTest, OldProjectsAndBadWeatherLinesOpen) {
    Type("txtCop", "4.5");
    const std::vector<ProjectSetting> before = analysis::WeatherProjectSettings(weather->Handler());
    ProjectRecord record = RecordFromCase(window->Form().Case());
    record.Title = "Old hall";
    const QString old = files.filePath("old.pjt");
    std::ofstream(old.toStdString(), std::ios::binary) << WriteProjectText(record);
    dialogs->answers = {old};
    Choose(*window, "mnuFileOpen");
    EXPECT_TRUE(Recorder->shown.empty()) << Recorder->shown[0].text.toStdString();
    EXPECT_EQ(window->Form().Case().Title, "Old hall");
    EXPECT_EQ(analysis::WeatherProjectSettings(weather->Handler()), before);

    record.Title = "Bad lines";
    const QString bad = files.filePath("bad.pjt");
    std::ofstream(bad.toStdString(), std::ios::binary)
        << WriteProjectText(record)
        << "weather.room_db=77\r\nweather.cop=three\r\nweather.room_rh=140\r\nweather.days="
           "sometimes\r\n"
           "weather.wheel_speed=3\r\nnot a setting\r\nprice.RW19-100=-1\r\nprice.RW19-200=800\r\n";
    Recorder->shown.clear();
    dialogs->answers = {bad};
    Choose(*window, "mnuFileOpen");
    EXPECT_EQ(window->Form().Case().Title, "Bad lines");
    ASSERT_EQ(Recorder->shown.size(), 1u);
    const QString said = Recorder->shown[0].text;
    for (const char* line :
         {"line 3: weather.cop", "line 4: weather.room_rh", "line 5: weather.days",
          "line 6: weather.wheel_speed", "line 7 ", "line 8: price.RW19-100"})
        EXPECT_TRUE(said.contains(line)) << line << "\n" << said.toStdString();
    const analysis::AirHandler now = weather->Handler();
    EXPECT_DOUBLE_EQ(now.roomDb, 77);
    EXPECT_DOUBLE_EQ(now.cop, analysis::AirHandler().cop);
    EXPECT_DOUBLE_EQ(now.roomRh, analysis::AirHandler().roomRh);
    EXPECT_FALSE(now.prices.Cost("RW19-100"));
    EXPECT_EQ(now.prices.Cost("RW19-200"), std::optional<double>(800));
}

// The PDF states every assumption (the project, the file and its station, the
// airflow, the model, the reheat source, the price and its currency), the
// economics, the monthly plot, the months by name and the rotors compared,
// nothing cut at the page's edge.
TEST_F(WeatherWindowTest, ThePdfStatesEveryAssumption) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (poppler-utils)";
    Type("txtPrice", "0.12");
    Type("txtFirstCost", "25000");
    weather->findChild<QLineEdit*>("txtCurrency")->setText("EUR");
    weather->findChild<QRadioButton*>("optReheatNew")->setChecked(true);
    Click("cmdOpen", days);
    WaitForRun();
    Click("cmdCompare");
    WaitForRun();
    ASSERT_FALSE(weather->Rotors().empty());
    const QString pdf = files.filePath("year.pdf");
    Click("cmdExportPdf", pdf);
    QProcess process;
    process.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    const analysis::WeatherSummary& s = *weather->Summary();
    const QStringList want = {"Harbour Point",
                              "july-3days.epw",
                              "Supply air volume",
                              QString::fromStdString(s.model),
                              "Reheat source",
                              "new heat",
                              "0.120",
                              "EUR",
                              "January",
                              "December",
                              "Cost",
                              "NPV",
                              "The purchase",
                              "Net present value",
                              "Electricity by month",
                              "Electricity (kWh)",
                              QString::fromStdString(weather->Rotors().back().model)};
    for (const QString& w : want)
        EXPECT_TRUE(text.contains(w)) << w.toStdString();
    EXPECT_TRUE(Recorder->shown.empty());
}

// A window that goes away while the rotors are compared on their threads
// stops them first: nothing runs on after the component objects are gone.
TEST_F(WeatherWindowTest, AWindowDestroyedDuringAComparisonStopsItsThreads) {
    Click("cmdOpen", days);
    WaitForRun();
    Click("cmdCompare");
    ASSERT_TRUE(weather->Busy());
    delete weather;
    weather = nullptr;
    QCoreApplication::processEvents();
    // The main window goes on calculating.
    window->Port().SetText(ctl::txtVsa, "700");
    window->CmdCalc_Click();
    EXPECT_DOUBLE_EQ(window->Form().Case().Vsa, 700);
}

// The rotors of a whole year compared on their threads: the window's own
// thread keeps answering, a timer due every 10 ms never more than 50 ms late.
TEST_F(WeatherWindowTest, TheWindowAnswersWhileAYearsRotorsAreCompared) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString year = dir.filePath("year.epw");
    const std::string make =
        "python3 " KESTRIX_WEATHER_DIR "/make_weather.py epw " + year.toStdString();
    ASSERT_EQ(std::system(make.c_str()), 0);
    Click("cmdOpen", year);
    WaitForRun();
    ASSERT_TRUE(weather->Summary() != nullptr);
    Click("cmdCompare");
    ASSERT_TRUE(weather->Busy());

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    int ticks = 0;
    QEventLoop loop;
    QTimer ping;
    ping.setTimerType(Qt::PreciseTimer);
    ping.setInterval(10);
    QObject::connect(&ping, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (!weather->Busy()) {
            loop.quit(); // the gap that ends here holds the results being shown
            return;
        }
        longest = std::max(longest, now - last);
        last = now;
        ++ticks;
    });
    QTimer::singleShot(300000, &loop, &QEventLoop::quit); // fail-safe
    ping.start();
    loop.exec();
    ping.stop();
    ASSERT_FALSE(weather->Busy());
    EXPECT_GE(ticks, 5) << "the comparison ended before it could be watched";
    EXPECT_LE(longest, 50) << "over " << ticks << " ticks";
    EXPECT_FALSE(weather->Rotors().empty());
}

// At twice the scale the window fits a 1600 x 1100 screen: its smallest size
// is at most 800 x 550 (less a frame) in the window's own pixels.
TEST_F(WeatherWindowTest, FitsASmallScreen) {
    Click("cmdOpen", days);
    WaitForRun();
    const QSize least = weather->minimumSizeHint();
    EXPECT_LE(least.width(), 800 - 24);
    EXPECT_LE(least.height(), 550 - 48);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(weather)->role(), QAccessible::Window);
}

TEST_F(WeatherWindowTest, AFileThatIsNoWeatherFileIsRefusedAndNothingChanges) {
    Click("cmdOpen", QStringLiteral(KESTRIX_EXAMPLES_DIR "/period-bins.csv"));
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_TRUE(Recorder->shown[0].text.contains("neither an EPW weather file"));
    EXPECT_EQ(weather->Summary(), nullptr);
    EXPECT_FALSE(weather->findChild<QPushButton*>("cmdRun")->isEnabled());
}

// A station's archive with two weather files asks which to open; the three
// July days are a part year, which runs only once a design dry bulb is given;
// the design label says what the file publishes.
TEST_F(WeatherWindowTest, AnArchiveAsksForItsMemberAndAPartYearForItsDesignDryBulb) {
    std::ifstream in(days.toStdString(), std::ios::binary);
    const std::string epw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const QString path = files.filePath("stations.zip");
    int error = 0;
    zip_t* archive = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const char* name : {"North.epw", "South.epw"})
        ASSERT_GE(zip_file_add(archive, name, zip_source_buffer(archive, epw.data(), epw.size(), 0),
                               ZIP_FL_ENC_UTF_8),
                  0);
    ASSERT_EQ(zip_close(archive), 0);

    Type("txtDesignDb", "");
    dialogs->answers.push_back(path);
    dialogs->answers.push_back("South.epw");
    Click("cmdOpen");
    ASSERT_EQ(dialogs->asked.size(), 2u);
    EXPECT_EQ(dialogs->asked[1].kind, "choose");
    EXPECT_EQ(dialogs->asked[1].filter, "North.epw|South.epw");
    EXPECT_TRUE(weather->findChild<QLabel*>("lblDesign")->text().contains("publishes no design"));
    ASSERT_FALSE(Recorder->shown.empty());
    EXPECT_TRUE(Recorder->shown.back().text.contains("give the design dry bulb"))
        << Recorder->shown.back().text.toStdString();
    EXPECT_EQ(weather->Summary(), nullptr);

    Type("txtDesignDb", "96.6");
    Click("cmdRun");
    WaitForRun();
    ASSERT_NE(weather->Summary(), nullptr);
    EXPECT_EQ(weather->Summary()->settings.designDb, std::optional<double>(96.6));
}

} // namespace
} // namespace kestrix::ui::test
