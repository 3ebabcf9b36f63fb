// View > Compare Rotors against the main window: the table fills after every
// Calc with the texts the window shows for each model, a double-click picks
// the model in the list, Copy and the exports write what the table shows.
#include "ProjectTestSupport.h"
#include "UiTestSupport.h"

#include "../ControlNamed.h"
#include "compare/CompareWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace kestrix::ui::test {
namespace {

class CompareWindowTest : public ScriptedWindow {
protected:
    void SetUp() override {
        ScriptedWindow::SetUp();
        window->show();
        window->mnuViewCompare_Click();
        compare = window->findChild<CompareWindow*>("frmCompare");
        ASSERT_NE(compare, nullptr);
        Settle();
        table = compare->findChild<QTableWidget*>("tblCompare");
        ASSERT_NE(table, nullptr);
    }

    QStringList ListedModels() const {
        QStringList models;
        const auto* list = Find<QListWidget>("lstRotor");
        for (int i = 0; i < list->count(); ++i)
            models << list->item(i)->text();
        return models;
    }
    // The table row of a model, or -1.
    int RowOf(const QString& model) const {
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->data(Qt::UserRole).toString() == model)
                return r;
        return -1;
    }
    // The text of a column (by heading start) in a row.
    QString Cell(int row, const QString& heading) const {
        for (int c = 0; c < table->columnCount(); ++c)
            if (table->horizontalHeaderItem(c)->text().startsWith(heading))
                return table->item(row, c)->text();
        ADD_FAILURE() << heading.toStdString();
        return {};
    }
    QString Shown(Control control) const {
        return QString::fromStdString(window->Port().Text(control));
    }
    void ExpectRowShowsTheWindow() {
        const int row = RowOf(QString::fromStdString(window->Form().Case().ModelName));
        ASSERT_GE(row, 0);
        const struct {
            const char* heading;
            const char* control;
        } kColumns[] = {
            {"Supply dry bulb", "lblTsa"},      {"Supply moisture", "lblWsa"},
            {"Exhaust dry bulb", "lblTea"},     {"Exhaust moisture", "lblWea"},
            {"Moisture removed", "lbldWh"},     {"Total heat", "lblHeatT"},
            {"Sensible heat", "lblHeatS"},      {"Supply face velocity", "lblVels"},
            {"Supply pressure drop", "lblDPs"}, {"Exhaust pressure drop", "lblDPr"},
        };
        for (const auto& c : kColumns)
            EXPECT_EQ(Cell(row, c.heading), Shown(kestrix::testing::ControlNamed(c.control)))
                << c.heading;
    }

    // The comparison a Calc or a choice started has come back and is shown.
    void Settle() {
        QApplication::processEvents(); // the window hears of a new case queued
        ASSERT_TRUE(WaitUntil([this] { return !compare->Busy(); }));
    }

    CompareWindow* compare = nullptr;
    QTableWidget* table = nullptr;
};

TEST_F(CompareWindowTest, FillsWithTheListedModelsAndFollowsEveryCalc) {
    EXPECT_TRUE(compare->isVisible());
    // Filled after it is shown, it opens at its left edge.
    EXPECT_EQ(table->horizontalScrollBar()->value(), 0);
    const QStringList listed = ListedModels();
    ASSERT_FALSE(listed.isEmpty());
    ASSERT_EQ(table->rowCount(), listed.size());
    for (int r = 0; r < listed.size(); ++r)
        EXPECT_EQ(table->item(r, 0)->data(Qt::UserRole).toString(), listed[r]);
    ExpectRowShowsTheWindow();

    // New inputs and Calc: the table follows once the Calc has finished.
    Find<QLineEdit>("txtVsa")->setText("4000");
    Find<QLineEdit>("txtVra")->setText("3800");
    Find<QLineEdit>("txtToa")->setText("53");
    QTest::mouseClick(Calc(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(table->rowCount(), ListedModels().size());
    EXPECT_NE(ListedModels(), listed);
    ExpectRowShowsTheWindow();

    // Every catalogue model on request.
    compare->findChild<QCheckBox*>("chkAllModels")->setChecked(true);
    Settle();
    EXPECT_GT(table->rowCount(), ListedModels().size());
}

TEST_F(CompareWindowTest, DoubleClickPicksTheModelInTheList) {
    const QStringList listed = ListedModels();
    ASSERT_GE(listed.size(), 2);
    const QString other = listed.back() == QString::fromStdString(window->Form().Case().ModelName)
                              ? listed.front()
                              : listed.back();
    const int row = RowOf(other);
    ASSERT_GE(row, 0);
    const QRect cell = table->visualItemRect(table->item(row, 3));
    // A click selects the row, the second press of the double-click picks it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    Settle();
    EXPECT_EQ(QString::fromStdString(window->Form().Case().ModelName), other);
    EXPECT_EQ(Find<QListWidget>("lstRotor")->currentItem()->text(), other);
    ExpectRowShowsTheWindow();

    // A model the list does not hold is refused with a message.
    compare->findChild<QCheckBox*>("chkAllModels")->setChecked(true);
    Settle();
    Recorder->shown.clear();
    const QString first = table->item(0, 0)->data(Qt::UserRole).toString();
    ASSERT_FALSE(listed.contains(first));
    window->PickModel(first);
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_EQ(Recorder->shown[0].text, first + " is not in the model list for these inputs.");
    EXPECT_EQ(QString::fromStdString(window->Form().Case().ModelName), other);
}

// Enter on a row picks its model like a double-click; the model in use is
// marked, and the mark follows the pick.
TEST_F(CompareWindowTest, EnterPicksTheModelAndTheModelInUseIsMarked) {
    const auto expectMarked = [this] {
        const QString inUse = QString::fromStdString(window->Form().Case().ModelName);
        for (int r = 0; r < table->rowCount(); ++r) {
            const QTableWidgetItem* model = table->item(r, 0);
            const bool marked = model->data(Qt::UserRole).toString() == inUse;
            EXPECT_EQ(model->text().endsWith("(in use)"), marked) << model->text().toStdString();
            EXPECT_EQ(model->font().bold(), marked) << model->text().toStdString();
        }
    };
    expectMarked();
    const QStringList listed = ListedModels();
    ASSERT_GE(listed.size(), 3);
    for (const auto& [key, model] :
         {std::pair{Qt::Key_Return, listed[1]}, std::pair{Qt::Key_Enter, listed[2]}}) {
        SCOPED_TRACE(model.toStdString());
        table->setCurrentCell(RowOf(model), 4);
        QTest::keyClick(table, key);
        Settle();
        EXPECT_EQ(QString::fromStdString(window->Form().Case().ModelName), model);
        EXPECT_EQ(Find<QListWidget>("lstRotor")->currentItem()->text(), model);
        expectMarked();
    }
}

// Scrolled to the right-hand columns, the Model column stays at the left
// edge, row for row with the table.
TEST_F(CompareWindowTest, TheModelColumnStaysInViewWhenScrolling) {
    compare->findChild<QCheckBox*>("chkAllModels")->setChecked(true);
    Settle();
    compare->resize(500, 400);
    Settle();
    auto* frozen = compare->findChild<QTableView*>("tblCompareModel");
    ASSERT_NE(frozen, nullptr);
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    Settle();
    ASSERT_GT(table->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->geometry().left(), table->frameWidth());
    EXPECT_EQ(frozen->width(), table->columnWidth(0));
    const int last = table->rowCount() - 1;
    const int lastColumn = table->columnCount() - 1;
    EXPECT_EQ(frozen->visualRect(frozen->model()->index(last, 0)).top(),
              table->visualRect(table->model()->index(last, lastColumn)).top());
    EXPECT_EQ(frozen->model()->index(last, 0).data().toString(), table->item(last, 0)->text());
}

// As first shown, the frozen Model column lines up with the table: its
// heading as tall as the table's two-line heading, its rows at the same height.
// One Tab into the table and one out of it, the arrows moving within. (That
// each cell is read once, by the table and not by the model column drawn over
// it, the keyboard walk hears through the accessibility bus.)
TEST_F(CompareWindowTest, TabEntersAndLeavesTheTableTheArrowsMoveWithin) {
    ASSERT_GE(table->rowCount(), 2);
    QApplication::setActiveWindow(compare);
    table->setFocus();
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), table);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Backtab);
    EXPECT_NE(QApplication::focusWidget(), table);

    table->setFocus();
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_EQ(QApplication::focusWidget(), table);
}

TEST_F(CompareWindowTest, TheModelColumnLinesUpWithTheTableAsShown) {
    Settle();
    auto* frozen = compare->findChild<QTableView*>("tblCompareModel");
    ASSERT_NE(frozen, nullptr);
    ASSERT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->horizontalHeader()->height(), table->horizontalHeader()->height());
    const auto top = [](QTableView* view, int column) {
        return view->viewport()
            ->mapToGlobal(view->visualRect(view->model()->index(0, column)).topLeft())
            .y();
    };
    EXPECT_EQ(top(frozen, 0), top(table, 1));
}

// At its first size the window shows 20 rows where the screen has room, and
// the user can make it taller.
TEST_F(CompareWindowTest, ShowsTwentyRowsAndCanBeMadeTaller) {
    compare->findChild<QCheckBox*>("chkAllModels")->setChecked(true);
    Settle();
    ASSERT_GT(table->rowCount(), 20);
    Settle();
    const int rowHeight = table->verticalHeader()->defaultSectionSize();
    const int room = compare->screen()->availableGeometry().height() - 60;
    const int visible = (table->viewport()->height()) / rowHeight;
    EXPECT_GE(visible, compare->height() < room ? 20 : (room - 200) / rowHeight);
    EXPECT_GT(compare->maximumHeight(), 2000);
    const int before = compare->height();
    compare->resize(compare->width(), before + 200);
    Settle();
    EXPECT_EQ(compare->height(), before + 200);
}

TEST_F(CompareWindowTest, CopyGivesTheTableInItsSortOrder) {
    // Sorted by total heat, highest first.
    int heatColumn = -1;
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->horizontalHeaderItem(c)->text().startsWith("Total heat"))
            heatColumn = c;
    ASSERT_GE(heatColumn, 0);
    table->sortByColumn(heatColumn, Qt::DescendingOrder);
    QTest::mouseClick(compare->findChild<QPushButton*>("cmdCopy"), Qt::LeftButton);
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), table->rowCount() + 1);
    EXPECT_TRUE(
        lines[0].startsWith("Model\tDepth (mm)\tFace area (ft²)\tSupply face velocity (afpm)"));
    double previous = 1e300;
    for (int r = 1; r < lines.size(); ++r) {
        const QStringList cells = lines[r].split('\t');
        ASSERT_EQ(cells.size(), table->columnCount());
        EXPECT_EQ(cells[0], table->item(r - 1, 0)->data(Qt::UserRole).toString());
        const double heat = QString(cells[heatColumn]).remove(',').toDouble();
        EXPECT_LE(heat, previous) << cells[0].toStdString();
        previous = heat;
    }
}

TEST_F(CompareWindowTest, ExportsCsvAndWorkbook) {
    QTemporaryDir folder;
    dialogs->answers = {folder.filePath("rotors"), folder.filePath("rotors.xlsx"),
                        folder.filePath("missing/rotors.csv")};
    QTest::mouseClick(compare->findChild<QPushButton*>("cmdExportCsv"), Qt::LeftButton);
    QFile csv(folder.filePath("rotors.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    EXPECT_TRUE(lines[0].startsWith("ModelName,Depth,Area,VelS,VelE,VelSa,VelEa,DPs,DPr,Tsa"));
    EXPECT_EQ(lines.size(), table->rowCount() + 2); // the heading, the rows, the last LF

    QTest::mouseClick(compare->findChild<QPushButton*>("cmdExportXlsx"), Qt::LeftButton);
    QFile xlsx(folder.filePath("rotors.xlsx"));
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xlsx.read(2) == "PK");
    EXPECT_TRUE(Recorder->shown.empty());

    // A folder that does not exist: the user is told, nothing is written.
    QTest::mouseClick(compare->findChild<QPushButton*>("cmdExportCsv"), Qt::LeftButton);
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_EQ(Recorder->shown[0].title, "Compare Rotors");
    EXPECT_TRUE(Recorder->shown[0].text.contains("missing/rotors.csv"));
}

} // namespace
} // namespace kestrix::ui::test
