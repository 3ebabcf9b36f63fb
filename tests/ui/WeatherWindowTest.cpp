// Tools > Weather Year… under the offscreen platform: a weather file opened
// through the dialog seam runs its year in chunks, the summary shows what the
// analysis library computes, the design point becomes the design case, the
// exports write their files, and a file that is no weather file leaves
// everything as it was.
#include "ProjectTestSupport.h"
#include "UiTestSupport.h"

#include "WeatherOutput.h"
#include "weather/WeatherWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>

#include <cstdlib>

namespace kestrix::ui::test {
namespace {

class WeatherWindowTest : public ScriptedWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(files.isValid());
        ScriptedWindow::SetUp();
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
    }
    QString Cell(const char* label) const {
        auto* table = weather->findChild<QTableWidget*>("tblSummary");
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == label)
                return table->item(r, 1)->text();
        return "(no row)";
    }

    QTemporaryDir files;
    WeatherWindow* weather = nullptr;
    const QString days = QStringLiteral(KESTRIX_WEATHER_DIR "/july-3days.epw");
};

TEST_F(WeatherWindowTest, OpensRunsShowsTheYearAndExports) {
    Click("cmdOpen", days);
    WaitForRun();
    const analysis::WeatherSummary* s = weather->Summary();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->fileHours, 72u);
    EXPECT_EQ(s->total.runningHours, 72);
    EXPECT_EQ(Cell("Running hours"), "72");
    EXPECT_EQ(Cell("Rotor model"), QString::fromStdString(window->Form().Case().ModelName));
    if (const char* dir = std::getenv("KESTRIX_SCREENSHOT_DIR"))
        weather->grab().save(QString(dir) + "/weather-window.png");

    const QString rows = files.filePath("hours.csv");
    const QString book = files.filePath("year.xlsx");
    const QString pdf = files.filePath("year.pdf");
    Click("cmdExportRows", rows);
    Click("cmdExportWorkbook", book);
    Click("cmdExportPdf", pdf);
    for (const QString& path : {rows, book, pdf})
        EXPECT_GT(QFile(path).size(), 1000) << path.toStdString();
    QFile csv(rows);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().count('\n'), 73); // the heading and 72 hours
    EXPECT_TRUE(Recorder->shown.empty());
}

TEST_F(WeatherWindowTest, TheSettingsChangeTheYearAndAreKept) {
    Click("cmdOpen", days);
    WaitForRun();
    const double coilBefore = weather->Summary()->total.coilRotorBtu;
    weather->findChild<QDoubleSpinBox*>("txtCoilDb")->setValue(52);
    Click("cmdRun");
    WaitForRun();
    EXPECT_NE(weather->Summary()->total.coilRotorBtu, coilBefore);
    EXPECT_DOUBLE_EQ(weather->Handler().coilDb, 52);
    EXPECT_EQ(ReadSetting("WeatherCoilDb"), std::optional<std::string>("52"));
}

TEST_F(WeatherWindowTest, TheDesignPointBecomesTheDesignCase) {
    Click("cmdOpen", days);
    WaitForRun();
    Click("cmdUseDesign");
    const DesignCase& c = window->Form().Case();
    // Off-coil at the coil's leaving state, return/mixed 30 % outdoor air.
    EXPECT_DOUBLE_EQ(c.Toa, 50);
    EXPECT_NEAR(c.Woa, 50.73, 0.01);
    EXPECT_GT(c.Wra, 65);
    EXPECT_FALSE(window->findChild<QPushButton*>("CmdCalc")->isEnabled());
}

TEST_F(WeatherWindowTest, AFileThatIsNoWeatherFileIsRefusedAndNothingChanges) {
    Click("cmdOpen", QStringLiteral(KESTRIX_EXAMPLES_DIR "/period-bins.csv"));
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_TRUE(Recorder->shown[0].text.contains("neither an EPW weather file"));
    EXPECT_EQ(weather->Summary(), nullptr);
    EXPECT_FALSE(weather->findChild<QPushButton*>("cmdRun")->isEnabled());
}

} // namespace
} // namespace kestrix::ui::test
