// The main window reaches the report commands: its menu items and toolbar
// buttons print, export and copy the case the window shows.
#include "../HeadlessQt.h"
#include "report/CopyResults.h"
#include "report/ReportCommands.h"

#include "ComponentLoader.h"
#include "Seams.h"
#include "frmRotor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kestrix::report {
namespace {

// Shared record of what the test seams did: saveName is the path the save dialog answers with, and
// the two counters count the print dialogs asked for and the messages shown.
struct Answers {
    QString saveName;
    int printDialogs = 0;
    int messages = 0;
};

// Dialog seam that opens no window: an open dialog answers with an empty name, a save dialog with
// answers.saveName, and every print dialog is counted and then cancelled, so nothing is sent to a
// printer.
class AnsweringDialogs : public ui::DialogSeam {
public:
    explicit AnsweringDialogs(Answers& answers) : answers_(answers) {}
    QString OpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&) override {
        return answers_.saveName;
    }
    bool Print(QWidget*, QPrinter&) override {
        ++answers_.printDialogs;
        return false; // cancelled
    }

private:
    Answers& answers_;
};

// Message seam that only counts: any message the commands show adds one to answers.messages,
// whatever its kind or text.
class CountingMessages : public ui::MessageSeam {
public:
    explicit CountingMessages(Answers& answers) : answers_(answers) {}
    void Show(QWidget*, const QString&, const QString&, ui::MessageKind, const QString&,
              int) override {
        ++answers_.messages;
    }

private:
    Answers& answers_;
};

class ReportWiring : public ::testing::Test {
protected:
    // Settings are pointed at a temporary folder before the window is built, and both seams are
    // installed first, so the window and its commands never reach the user's settings or real
    // dialogs; InstallCommands then wires the report commands into the window's menus and toolbar.
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        ui::SetDialogSeam(std::make_unique<AnsweringDialogs>(answers));
        ui::SetMessageSeam(std::make_unique<CountingMessages>(answers));
        QString error;
        ASSERT_TRUE(component.Load(&error)) << error.toStdString();
        window =
            std::make_unique<ui::frmRotor>(*component.Object(), [this] { component.Release(); });
        ui::InstallCommands(*window);
        ASSERT_TRUE(window->SetCaption("Kestrix"));
    }
    void TearDown() override { window.reset(); }

    // Looks the menu item or toolbar button up by its object name and fails the test at once if
    // the window has no such action.
    void Trigger(const char* action) {
        QAction* item = window->findChild<QAction*>(action);
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
    }

    QTemporaryDir settings;
    QTemporaryDir folder;
    Answers answers;
    ui::ComponentLoader component;
    std::unique_ptr<ui::frmRotor> window;
};

TEST_F(ReportWiring, MenusAndToolbarReachTheReportCommands) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    Trigger("mnuEditCopyWord");
    // The clipboard must hold exactly the Word layout that CopyResults builds for the form the
    // window shows.
    EXPECT_EQ(clipboard->text().toStdString(), CopyResults(window->Form(), kWordLayout).value());
    Trigger("mnuEditCopy");
    const std::string excel = CopyResults(window->Form(), kExcelLayout).value();
    EXPECT_EQ(clipboard->text().toStdString(), excel);
    // The clipboard is overwritten first, so the following check shows that the toolbar's Copy
    // wrote the Excel layout again and did not just leave the earlier text.
    clipboard->setText("other");
    Trigger("tbCopy");
    EXPECT_EQ(clipboard->text().toStdString(), excel);

    Trigger("mnuFilePrint");
    Trigger("tbPrint");
    // The menu item and the toolbar button each reach the print dialog once; the seam cancels
    // both.
    EXPECT_EQ(answers.printDialogs, 2);

    // The save answer has no extension, yet the file opened below is AHU-2.pdf, so the export must
    // add ".pdf"; a PDF starts with "%PDF-" and the zero message count shows no error was
    // reported.
    answers.saveName = folder.filePath("AHU-2");
    Trigger("mnuFileExportPdf");
    QFile pdf(folder.filePath("AHU-2.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_EQ(answers.messages, 0);
}

} // namespace
} // namespace kestrix::report

// Qt is prepared for running without a screen before the QApplication exists; widgets and the
// clipboard need that QApplication.
int main(int argc, char** argv) {
    kestrix::test::PrepareHeadlessQt();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
