// File > New, Edit > Title, File > Save and File > Open in the real main
// window: what the user sees, what the file holds, and that a bad file or a
// failed save changes nothing.
#include "../HostileFiles.h"
#include "ProjectTestSupport.h"

#include "ProjectFile.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <functional>

#include <unistd.h>

namespace kestrix::ui::test {
namespace {

using ProjectFiles = ProjectWindow;

// Reads the whole file, or returns the marker "(unreadable)" when it cannot be opened, so a
// missing file never compares equal to an expected empty content.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Truncates so that the new bytes replace any earlier file completely; the ASSERT_TRUE inside this
// void helper returns only from the helper, not from the calling test.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The snapshot is taken after the calculation and the title, so it holds the results that a
// reopened project should show again.
TEST_F(ProjectFiles, SaveThenOpenGivesBackTheProjectWithFreshResults) {
    Type("txtToa", "52.5");
    Type("txtWoa", "55.0");
    Type("txtVsa", "1200");
    Type("txtVra", "1000");
    Type("txtElev", "500");
    window->CmdCalc_Click();
    SetTitle("Hall 3, west wing, level 2");
    ASSERT_TRUE(Current());
    // Clears the earlier messages so the check after the save sees only what Save itself reported.
    Recorder->shown.clear();
    const auto before = Snapshot();

    SaveAs(Path("hall.pjt"));
    // The streamed text is only evaluated when the assertion fails, so shown[0] is read only when
    // there is a message to read.
    ASSERT_TRUE(Recorder->shown.empty()) << Recorder->shown[0].text.toStdString();
    // The record is built from the window's case after the save; the later Open must give back
    // this same record.
    const ProjectRecord saved = RecordFromCase(window->Form().Case());
    EXPECT_EQ(saved.SavedModel, window->Form().Case().ModelName);
    // The record is the file's first line; the weather year's settings follow it.
    EXPECT_TRUE(
        Contents(Path("hall.pjt")).startsWith(QByteArray::fromStdString(WriteProjectText(saved))));
    // Pins the field order and number format: the quoted title, then 1200 (txtVsa), 52.5 (txtToa),
    // and 55 (txtWoa, typed as 55.0 but written without ".0").
    EXPECT_TRUE(
        Contents(Path("hall.pjt")).startsWith("\"Hall 3, west wing, level 2\",1200,52.5,55,"));

    // Work on: other inputs, another title, other units.
    Type("txtToa", "45.0");
    Type("txtVsa", "800");
    window->CmdCalc_Click();
    SetTitle("Something else");
    ChooseMainUnits(true);
    ChooseAirFlow(true);
    Recorder->shown.clear();
    // Without this difference, the equality after Open could pass even if Open had restored
    // nothing.
    ASSERT_NE(Snapshot(), before);

    OpenFile(Path("hall.pjt"));
    EXPECT_TRUE(Recorder->shown.empty()) << Recorder->shown[0].text.toStdString();
    // The reopened case must give back the saved record field for field, which covers the title
    // and the unit choices changed above.
    EXPECT_EQ(RecordFromCase(window->Form().Case()), saved);
    // Open ends as the Main Units dialog's OK does, which resets the calculator.
    auto after = Snapshot();
    // 75.0 and 60.0 are the calculator's reset values in inch-pound units, which is the unit
    // system the saved project was in.
    EXPECT_EQ(after["txtT"], "75.0");
    EXPECT_EQ(after["txtM"], "60.0");
    // Copies the calculator fields from the earlier snapshot, so the next comparison covers only
    // what the project itself restores.
    for (const char* calculator : {"txtT", "txtM", "lblAnswer"})
        after[calculator] = before.at(calculator);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(Current());
    // Two file dialogs were asked for: first the Save (index 0), then the Open (index 1). Both
    // used the project filter.
    ASSERT_EQ(dialogs->asked.size(), 2u);
    EXPECT_EQ(dialogs->asked[1].title, "Open");
    for (const auto& asked : dialogs->asked)
        EXPECT_EQ(asked.filter, "Project Files (*.pjt)");
}

// 10 °C is written as 50 °F, and 7 g/kg as 49 gr/lb (1 g/kg is 7 grains per pound), so the file
// holds inch-pound values while the SI flag records the display units.
TEST_F(ProjectFiles, AProjectSavedInSIHoldsInchPoundValuesAndOpensInSI) {
    ChooseMainUnits(true);
    Type("txtToa", "10.0");
    Type("txtWoa", "7.0");
    window->CmdCalc_Click();
    SaveAs(Path("si.pjt"));
    const auto read = ReadProjectText(Contents(Path("si.pjt")).toStdString());
    ASSERT_TRUE(std::holds_alternative<ProjectRecord>(read));
    EXPECT_NEAR(std::get<ProjectRecord>(read).Toa, 50, 1e-9);
    EXPECT_NEAR(std::get<ProjectRecord>(read).Woa, 49, 1e-9);
    EXPECT_TRUE(std::get<ProjectRecord>(read).SIUnits);
    const QByteArray saved = Contents(Path("si.pjt"));
    // left(indexOf('\n') + 1) keeps the first line with its CRLF. If there is no newline, indexOf
    // gives -1, so the result is empty and the check fails.
    EXPECT_TRUE(saved.left(saved.indexOf('\n') + 1).endsWith(",#TRUE#,#FALSE#\r\n"));

    // The window is switched to inch-pound units first, so Open must switch it back to SI from the
    // file's flag.
    ChooseMainUnits(false);
    ASSERT_EQ(Shown("lblGrlb(0)"), "gr/lb");
    OpenFile(Path("si.pjt"));
    EXPECT_TRUE(window->Form().Case().SIUnits);
    EXPECT_EQ(Shown("lblGrlb(0)"), "g/kg");
    EXPECT_EQ(Shown("lblElev"), "m");
    // The stored 50 °F and 49 gr/lb are shown again as 10.0 and 7.0 in SI units.
    EXPECT_EQ(Shown("txtToa"), "10.0");
    EXPECT_EQ(Shown("txtWoa"), "7.0");
    EXPECT_TRUE(MainUnits().SIChosen());
    // The calculator was reset as the Main Units dialog's OK resets it.
    EXPECT_EQ(Shown("txtT"), "23.9");
    EXPECT_EQ(Shown("txtM"), "15.6");
    EXPECT_TRUE(Current());
}

TEST_F(ProjectFiles, NewWithOkSetsTheTitleOnly) {
    Type("txtToa", "53.0");
    window->CmdCalc_Click();
    auto before = Snapshot();

    Choose(*window, "mnuFileNew");
    EXPECT_TRUE(TitleDialog().isVisible());
    EXPECT_EQ(TitleDialog().windowTitle(), "New Project");
    In<QLineEdit>(TitleDialog(), "txtTitle")->setText("Level 2 office");
    Click(TitleDialog(), "CmdOK");

    EXPECT_FALSE(TitleDialog().isVisible());
    EXPECT_EQ(window->Form().Case().Title, "Level 2 office");
    EXPECT_EQ(Shown("lblTitle"), "Level 2 office");
    // Only the two title controls may differ from the earlier snapshot; every input, result and
    // unit choice must stay as it was.
    before["lblTitle"] = "Level 2 office";
    before["txtTitle"] = "Level 2 office";
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Recorder->shown.empty());
}

TEST_F(ProjectFiles, CancelInTheTitleDialogChangesNothing) {
    // Before any title is set the label keeps its design caption.
    Choose(*window, "mnuFileNew");
    In<QLineEdit>(TitleDialog(), "txtTitle")->setText("Typed, then cancelled");
    Click(TitleDialog(), "CmdCancel");
    EXPECT_EQ(Shown("lblTitle"), "Project Title");
    // The case's title stays empty, so the cancelled text reached neither the label nor the case.
    EXPECT_EQ(window->Form().Case().Title, "");

    SetTitle("Kept");
    Choose(*window, "mnuEditTitle");
    EXPECT_EQ(TitleDialog().windowTitle(), "Edit Title");
    EXPECT_EQ(In<QLineEdit>(TitleDialog(), "txtTitle")->text(), "Kept");
    In<QLineEdit>(TitleDialog(), "txtTitle")->setText("Typed, then cancelled");
    Click(TitleDialog(), "CmdCancel");
    EXPECT_FALSE(TitleDialog().isVisible());
    EXPECT_EQ(Shown("lblTitle"), "Kept");
    EXPECT_EQ(window->Form().Case().Title, "Kept");
    // The cancelled text does not come back the next time.
    Choose(*window, "mnuEditTitle");
    EXPECT_EQ(In<QLineEdit>(TitleDialog(), "txtTitle")->text(), "Kept");
}

// Enter is OK and Escape is Cancel wherever the focus is in the dialog (Enter
// on the focused Cancel button presses Cancel); the window's close button is
// Cancel too.
TEST_F(ProjectFiles, TheTitleDialogAnswersEnterAndEscape) {
    // taken is true when the key or action accepts the typed text as the new title.
    struct Row {
        const char* what;
        const char* focus; // the control with the focus
        std::function<void(FrmNew&)> press;
        bool taken;
    };
    // Builds a press that sends key k to whatever widget has the focus at the moment of the press.
    const auto key = [](Qt::Key k) {
        return [k](FrmNew& dialog) { QTest::keyClick(dialog.focusWidget(), k); };
    };
    const Row rows[] = {
        {"Enter in the field", "txtTitle", key(Qt::Key_Return), true},
        {"keypad Enter in the field", "txtTitle", key(Qt::Key_Enter), true},
        {"Enter on OK", "CmdOK", key(Qt::Key_Return), true},
        {"Enter on Cancel", "CmdCancel", key(Qt::Key_Return), false},
        {"Escape in the field", "txtTitle", key(Qt::Key_Escape), false},
        {"Escape on OK", "CmdOK", key(Qt::Key_Escape), false},
        {"the close button", "txtTitle", [](FrmNew& dialog) { dialog.close(); }, false},
    };
    SetTitle("Kept");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Choose(*window, "mnuEditTitle");
        In<QLineEdit>(TitleDialog(), "txtTitle")->setText("Typed");
        // Checks that the focus really moved, because a focus left elsewhere would test a
        // different control than the row names.
        In<QWidget>(TitleDialog(), row.focus)->setFocus();
        ASSERT_EQ(TitleDialog().focusWidget()->objectName(), row.focus);
        row.press(TitleDialog());
        EXPECT_FALSE(TitleDialog().isVisible());
        const std::string expected = row.taken ? "Typed" : "Kept";
        EXPECT_EQ(window->Form().Case().Title, expected);
        EXPECT_EQ(Shown("lblTitle").toStdString(), expected);
        // After a cancel the field is reset to the kept title, so reopening the dialog shows
        // "Kept" again.
        EXPECT_EQ(In<QLineEdit>(TitleDialog(), "txtTitle")->text().toStdString(), expected);
        // Each row starts from the same title, whether or not the previous row took its text.
        SetTitle("Kept");
    }
}

// The file writes the title between double quotes, as the save test shows; a title holding a
// double quote is refused while the dialog stays open with the text.
TEST_F(ProjectFiles, ATitleWithADoubleQuoteIsRefusedWithAHint) {
    SetTitle("Kept");
    Recorder->shown.clear();
    Choose(*window, "mnuEditTitle");
    In<QLineEdit>(TitleDialog(), "txtTitle")->setText("The \"big\" hall");
    Click(TitleDialog(), "CmdOK");
    // Exactly one hint is shown, and neither the case nor the label changes.
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_EQ(Recorder->shown[0].text, QString::fromUtf8(text::kTitleHasQuote));
    EXPECT_TRUE(TitleDialog().isVisible());
    EXPECT_EQ(In<QLineEdit>(TitleDialog(), "txtTitle")->text(), "The \"big\" hall");
    EXPECT_EQ(window->Form().Case().Title, "Kept");
    EXPECT_EQ(Shown("lblTitle"), "Kept");

    // Enter is OK again: refused again, the dialog stays.
    QTest::keyClick(In<QLineEdit>(TitleDialog(), "txtTitle"), Qt::Key_Return);
    EXPECT_TRUE(TitleDialog().isVisible());
    // The second refusal adds a second message and does not replace the first.
    EXPECT_EQ(Recorder->shown.size(), 2u);

    // Single quotes are fine.
    In<QLineEdit>(TitleDialog(), "txtTitle")->setText("The 'big' hall");
    Click(TitleDialog(), "CmdOK");
    EXPECT_EQ(Shown("lblTitle"), "The 'big' hall");
    EXPECT_FALSE(TitleDialog().isVisible());
}

TEST_F(ProjectFiles, CancelInTheSaveDialogWritesNothing) {
    SaveAs(Path("first.pjt"));
    OpenFile(Path("first.pjt"));
    const QByteArray first = Contents(Path("first.pjt"));
    Type("txtToa", "45.0");
    window->CmdCalc_Click();
    Recorder->shown.clear();

    SaveAs(QString()); // the user cancels
    // Hidden files are listed too, so a temporary file left behind by an abandoned save would also
    // fail the check.
    EXPECT_EQ(QDir(filesDir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"first.pjt"});
    EXPECT_EQ(Contents(Path("first.pjt")), first);
    EXPECT_TRUE(Recorder->shown.empty());
}

// Any name that does not end in ".pjt" gets it, so that Open lists the file:
// a dot inside the name ("1.5", a version) is no extension of its own.
TEST_F(ProjectFiles, SaveAddsTheExtensionUnlessTheNameEndsInIt) {
    // A trailing dot is not doubled ("hall." becomes hall.pjt), and the ending is matched without
    // regard to case ("lobby.PJT" is kept as it is).
    const std::pair<const char*, const char*> rows[] = {
        {"office", "office.pjt"}, {"1.5", "1.5.pjt"},       {"office.backup", "office.backup.pjt"},
        {"hall.", "hall.pjt"},    {"hall.pjt", "hall.pjt"}, {"lobby.PJT", "lobby.PJT"},
    };
    for (const auto& [typed, written] : rows) {
        SaveAs(Path(typed));
        EXPECT_TRUE(QFileInfo::exists(Path(written))) << typed;
        // Only when the names differ must the typed name be absent, which shows the file was
        // written under the extended name alone.
        if (QString(typed) != written) {
            EXPECT_FALSE(QFileInfo::exists(Path(typed))) << typed;
        }
        // The window's file path is the name actually written, including the added extension.
        EXPECT_EQ(window->windowFilePath(), Path(written)) << typed;
    }
    EXPECT_TRUE(Recorder->shown.empty());
}

// The real save dialog: the name typed is "1.5", the file written 1.5.pjt;
// one already there is replaced only when the user says so.
TEST(SaveDialog, AsksBeforeReplacingTheFileTheExtensionLeadsTo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath("1.5.pjt");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    SetDialogSeam(nullptr); // the program's own dialogs
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Yes" : "No");
        // What the user does, step by step, in whichever box is open.
        int step = 0, ticks = 0;
        QStringList asked;
        QTimer user;
        // SaveFileName blocks in its own event loop, so a 50 ms timer acts as the user on
        // whichever modal box is active.
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // A step that never came: every box is closed, the test fails.
            if (++ticks > 200) {
                if (auto* open = qobject_cast<QDialog*>(modal))
                    open->reject();
                return;
            }
            if (auto* files = qobject_cast<QFileDialog*>(modal); files && step == 0) {
                ++step;
                // The name typed, then Save.
                files->findChild<QLineEdit*>("fileNameEdit")->setText(dir.filePath("1.5"));
                files->findChild<QDialogButtonBox*>("buttonBox")
                    ->button(QDialogButtonBox::Save)
                    ->click();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && step == 1) {
                ++step;
                asked << box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            } else if (files && step == 2) {
                ++step;
                files->reject(); // after No, the dialog again: Cancel
            }
        });
        user.start(50);
        const QString chosen = Dialogs().SaveFileName(
            nullptr, "Save", QString::fromUtf8(text::kProjectFilterDescription));
        user.stop();
        // The question names 1.5.pjt, not 1.5, so the extension is added before the check for an
        // existing file.
        EXPECT_EQ(asked, QStringList{"1.5.pjt already exists.\nDo you want to replace it?"});
        // After Yes the chosen path is the existing file with its extension; after No and Cancel
        // the result is empty.
        EXPECT_EQ(chosen, replace ? existing : QString());
    }
}

TEST_F(ProjectFiles, ASaveIntoAMissingFolderSaysWhy) {
    SaveAs(Path("missing-folder/office.pjt"));
    ASSERT_EQ(Recorder->shown.size(), 1u);
    EXPECT_EQ(Recorder->shown[0].title, "Warning");
    // The warning names the full path that could not be written.
    EXPECT_TRUE(Recorder->shown[0].text.contains(Path("missing-folder/office.pjt")))
        << Recorder->shown[0].text.toStdString();
}

// The superuser writes into read-only folders, so this case means something
// only for an ordinary user; under root, CTest runs it again as "nobody".
TEST_F(ProjectFiles, ASaveRefusedByTheFolderSaysWhyAndKeepsTheExistingFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write into a read-only folder";
    SaveAs(Path("office.pjt"));
    const QByteArray good = Contents(Path("office.pjt"));
    // Leaves the owner read and search rights on the folder but no write right.
    QFile::setPermissions(filesDir.path(), QFile::ReadOwner | QFile::ExeOwner);
    Type("txtToa", "45.0");
    window->CmdCalc_Click();
    Recorder->shown.clear();
    SaveAs(Path("office.pjt"));
    // Write rights are restored before any ASSERT can return early, so the temporary folder can
    // still be removed.
    QFile::setPermissions(filesDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(Recorder->shown.size(), 1u);
    // The message carries the system's reason, and the file saved earlier keeps its bytes.
    EXPECT_TRUE(Recorder->shown[0].text.contains("Permission denied"));
    EXPECT_EQ(Contents(Path("office.pjt")), good);
}

TEST_F(ProjectFiles, SaveOverWhatIsNoRegularWritableFileWarnsAndChangesNothing) {
    kestrix::testing::HostileFolder folder;
    const auto targets = folder.Targets("pjt");
    const std::string before = folder.Snapshot();
    for (const kestrix::testing::HostileTarget& target : targets) {
        SCOPED_TRACE(target.name);
        Recorder->shown.clear();
        SaveAs(QString::fromStdString(target.path));
        ASSERT_EQ(Recorder->shown.size(), 1u);
        EXPECT_EQ(Recorder->shown[0].title, "Warning");
        EXPECT_TRUE(Recorder->shown[0].text.contains(QString::fromUtf8(target.says)))
            << Recorder->shown[0].text.toStdString();
    }
    // After every target has been tried, the folder must look exactly as it did before.
    EXPECT_EQ(folder.Snapshot(), before);
}

TEST_F(ProjectFiles, OpeningWhatIsNotAProjectChangesNothing) {
    // A window with a project of its own: SI units, actual volumes, a title.
    SetTitle("Current work");
    ChooseMainUnits(true);
    ChooseAirFlow(true);
    Type("txtToa", "11.0");
    window->CmdCalc_Click();
    Recorder->shown.clear();
    const auto before = Snapshot();
    const ProjectRecord record = RecordFromCase(window->Form().Case());

    QByteArray garbage;
    // 131 is odd and so shares no factor with 256; each run of 256 values of i yields every byte
    // value once, 16 times over the 4096 bytes.
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 131 + 7) % 256));
    WriteFile(Path("empty.pjt"), "");
    // This file has only three fields and then ends, which the warning must report as 3 of the 12.
    WriteFile(Path("short.pjt"), "\"Only a title\",600,50\r\n");
    WriteFile(Path("words.pjt"), "\"t\",600,fifty,51.8,600,75,65,0,200,\"m\",#TRUE#,#FALSE#\r\n");
    WriteFile(Path("garbage.pjt"), garbage);
    // 200 KiB of commas.
    WriteFile(Path("huge.pjt"), QByteArray(200 * 1024, ','));
    struct Row {
        const char* file;
        const char* says;
    };
    // missing.pjt is never written, so its row expects the system's text for a file that does not
    // exist.
    const Row rows[] = {
        {"empty.pjt", "the file is empty"},
        {"short.pjt", "ends after 3 of the 12 fields"},
        {"words.pjt", "field 3 (the off-coil air temperature)"},
        {"garbage.pjt", "is not a Kestrix project file"},
        {"huge.pjt", "far larger than any project file"},
        {"missing.pjt", "No such file or directory"},
    };
    for (const Row& row : rows) {
        Recorder->shown.clear();
        OpenFile(Path(row.file));
        ASSERT_EQ(Recorder->shown.size(), 1u) << row.file;
        EXPECT_EQ(Recorder->shown[0].title, "Warning");
        EXPECT_TRUE(Recorder->shown[0].text.contains(row.says))
            << row.file << ": " << Recorder->shown[0].text.toStdString();
        // Each warning names the file's full path, and neither the window nor the case changes.
        EXPECT_TRUE(Recorder->shown[0].text.contains(Path(row.file))) << row.file;
        EXPECT_EQ(Snapshot(), before) << row.file;
        EXPECT_EQ(RecordFromCase(window->Form().Case()), record) << row.file;
    }
}

TEST_F(ProjectFiles, CancellingTheOpenDialogChangesNothing) {
    const auto before = Snapshot();
    // An empty answer is the user cancelling the Open dialog.
    OpenFile(QString());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Recorder->shown.empty());
}

} // namespace
} // namespace kestrix::ui::test
