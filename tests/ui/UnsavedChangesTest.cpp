// Unsaved work in the main window: the question before Exit, close, New,
// Open and a recent project set it aside; File > Save to the project's own
// file; the project's name and modified mark in the title bar.
#include "ProjectTestSupport.h"

#include "ProductInfo.h"
#include "ProjectFile.h"
#include "ProjectState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace kestrix::ui::test {
namespace {

using UnsavedChanges = ProjectWindow;

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ProjectName, FileNameThenTitleThenUntitled) {
    ProjectState project;
    EXPECT_EQ(project.Name(""), "Untitled");
    EXPECT_EQ(project.Name("Level 2 office"), "Level 2 office");
    project.Settle({}, {}, "/home/ann/jobs/hall.pjt");
    EXPECT_EQ(project.Name("Level 2 office"), "hall.pjt");
}

// Each command that sets the project aside, after an input was changed and
// calculated: Cancel leaves everything as it was, Discard goes on.
TEST_F(UnsavedChanges, EveryCommandThatSetsTheProjectAsideAsksFirst) {
    // Another project on disk for Open and the recent list.
    Type("txtToa", "45.0");
    window->CmdCalc_Click();
    SaveAs(Path("other.pjt"));

    struct Row {
        const char* what;
        std::function<void()> command;
        // Whether the command went on, seen in the window afterwards.
        std::function<bool()> wentOn;
    };
    const Row rows[] = {
        {"File > Exit", [&] { Choose(*window, "mnuFileExit"); },
         [&] { return !window->isVisible(); }},
        {"closing the window", [&] { window->close(); }, [&] { return !window->isVisible(); }},
        {"File > New", [&] { Choose(*window, "mnuFileNew"); },
         [&] { return TitleDialog().isVisible(); }},
        {"File > Open",
         [&] {
             dialogs->answers = {Path("other.pjt")};
             Choose(*window, "mnuFileOpen");
         },
         [&] { return Shown("txtToa") == "45.0"; }},
        {"a recent project", [&] { Choose(*window, "mnuRecent(0)"); },
         [&] { return Shown("txtToa") == "45.0"; }},
        {"File > Close", [&] { Choose(*window, "mnuFileClose"); },
         [&] { return !window->isWindowModified(); }},
    };
    for (const Row& row : rows) {
        for (const SaveAnswer answer : {SaveAnswer::Cancel, SaveAnswer::Discard}) {
            const bool discard = answer == SaveAnswer::Discard;
            SCOPED_TRACE(std::string(row.what) + (discard ? ", Discard" : ", Cancel"));
            Restart(); // a new, untitled project
            window->show();
            Type("txtToa", "55.0");
            window->CmdCalc_Click();
            ASSERT_TRUE(window->isWindowModified());
            Recorder->questions.clear();
            Recorder->saveAnswers = {answer};
            dialogs->asked.clear();

            row.command();

            ASSERT_EQ(Recorder->questions.size(), 1u);
            EXPECT_EQ(Recorder->questions[0].text, "Save changes to Untitled?");
            EXPECT_EQ(row.wentOn(), discard);
            if (!discard) {
                EXPECT_EQ(Shown("txtToa"), "55.0");
                EXPECT_TRUE(window->isWindowModified());
                EXPECT_TRUE(dialogs->asked.empty()); // no file dialog after Cancel
            }
        }
    }
}

// File > Close sets the project aside: the window goes on with the inputs
// as they stand in an untitled project no file holds, so the saved file is
// not overwritten by the next Save.
TEST_F(UnsavedChanges, CloseLeavesAnUntitledProjectOfTheInputs) {
    Choose(*window, "mnuEditTitle");
    TitleDialog().findChild<QLineEdit*>("txtTitle")->setText("Hall 3");
    Click(TitleDialog(), "CmdOK");
    SaveAs(Path("hall.pjt"));
    const QByteArray saved = Contents(Path("hall.pjt"));
    window->show();
    Type("txtToa", "55.0");
    window->CmdCalc_Click();
    Recorder->saveAnswers = {SaveAnswer::Discard};

    Choose(*window, "mnuFileClose");

    ASSERT_EQ(Recorder->questions.size(), 1u);
    EXPECT_EQ(Recorder->questions[0].text, "Save changes to hall.pjt?");
    EXPECT_EQ(Shown("txtToa"), "55.0");
    EXPECT_EQ(window->Form().Case().Title, "");
    EXPECT_TRUE(window->windowFilePath().isEmpty() ||
                !window->windowFilePath().contains("hall.pjt"));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(Contents(Path("hall.pjt")), saved);

    // Closing again asks nothing; Save now asks for a name.
    Recorder->questions.clear();
    Choose(*window, "mnuFileClose");
    EXPECT_TRUE(Recorder->questions.empty());
    dialogs->answers = {QString()};
    dialogs->asked.clear();
    Choose(*window, "mnuFileSave");
    ASSERT_EQ(dialogs->asked.size(), 1u);
    EXPECT_EQ(dialogs->asked[0].kind, "save");
    EXPECT_EQ(Contents(Path("hall.pjt")), saved);
}

TEST_F(UnsavedChanges, NothingIsAskedWhenNothingChanged) {
    window->show();
    OpenFile(QString()); // Open's dialog cancelled
    Choose(*window, "mnuFileNew");
    Click(TitleDialog(), "CmdCancel");
    // A calculation that changes no input (a click on the status bar) is no change.
    window->sbrStatus_PanelClick(1);
    Choose(*window, "mnuFileExit");
    EXPECT_TRUE(Recorder->questions.empty());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(UnsavedChanges, SaveInTheQuestionWritesTheProjectBeforeTheWindowCloses) {
    SaveAs(Path("hall.pjt"));
    window->show();
    Type("txtToa", "55.0");
    window->CmdCalc_Click();
    Recorder->saveAnswers = {SaveAnswer::Save};
    dialogs->asked.clear();

    Choose(*window, "mnuFileExit");

    ASSERT_EQ(Recorder->questions.size(), 1u);
    EXPECT_EQ(Recorder->questions[0].text, "Save changes to hall.pjt?");
    EXPECT_TRUE(dialogs->asked.empty()); // the project's own file, no dialog
    EXPECT_TRUE(Contents(Path("hall.pjt")).contains(",55,"));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(UnsavedChanges, ACancelledSaveDialogInTheQuestionKeepsTheWindowOpen) {
    window->show();
    Type("txtToa", "55.0");
    window->CmdCalc_Click();
    Recorder->saveAnswers = {SaveAnswer::Save};
    dialogs->answers = {QString()}; // Cancel in the save dialog

    EXPECT_FALSE(window->close());

    ASSERT_EQ(dialogs->asked.size(), 1u);
    EXPECT_EQ(dialogs->asked[0].kind, "save");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(releases, 0); // no shut-down step ran
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(UnsavedChanges, SaveWritesToTheProjectsFileAndSaveAsAsks) {
    // Without a file, Save asks for one.
    dialogs->answers = {Path("hall.pjt")};
    Choose(*window, "mnuFileSave");
    ASSERT_EQ(dialogs->asked.size(), 1u);
    ASSERT_TRUE(QFileInfo::exists(Path("hall.pjt")));

    // With one, Save writes to it without a question.
    Type("txtToa", "52.5");
    window->CmdCalc_Click();
    Choose(*window, "mnuFileSave");
    EXPECT_EQ(dialogs->asked.size(), 1u);
    EXPECT_TRUE(Contents(Path("hall.pjt")).contains(",52.5,"));

    // Save As asks, and the project is then the new file.
    dialogs->answers = {Path("copy.pjt")};
    Choose(*window, "mnuFileSaveAs");
    ASSERT_EQ(dialogs->asked.size(), 2u);
    EXPECT_EQ(dialogs->asked[1].title, "Save As");
    Type("txtToa", "47.5");
    window->CmdCalc_Click();
    Choose(*window, "mnuFileSave");
    EXPECT_EQ(dialogs->asked.size(), 2u);
    EXPECT_TRUE(Contents(Path("copy.pjt")).contains(",47.5,"));
    EXPECT_TRUE(Contents(Path("hall.pjt")).contains(",52.5,"));
}

// A value typed and not calculated is never lost: Save calculates it first,
// as Calc does, whether Ctrl+S or Save in the question started it.
TEST_F(UnsavedChanges, SaveCalculatesTheValuesTypedFirst) {
    const std::pair<const char*, std::function<void()>> rows[] = {
        {"Ctrl+S", [&] { QTest::keyClick(Find("txtVsa"), Qt::Key_S, Qt::ControlModifier); }},
        {"Save in the question",
         [&] {
             Recorder->saveAnswers = {SaveAnswer::Save};
             Choose(*window, "mnuFileExit");
         }},
    };
    for (const auto& [what, save] : rows) {
        SCOPED_TRACE(what);
        Restart();
        SaveAs(Path("hall.pjt"));
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        Find("txtVsa")->setFocus();
        Type("txtVsa", "4000");
        ASSERT_TRUE(Calc()->isEnabled());

        save();

        EXPECT_TRUE(Contents(Path("hall.pjt")).startsWith("\"\",4000,"))
            << Contents(Path("hall.pjt")).toStdString();
        EXPECT_FALSE(Calc()->isEnabled()); // the results are those of 4000 scfm
        EXPECT_EQ(window->Form().Case().Vsa, 4000);
        EXPECT_FALSE(window->isWindowModified());
        EXPECT_TRUE(Recorder->shown.empty());
    }
}

// A value the calculation refuses is not saved either: the file keeps what
// it held, the user is told why, and the title keeps its mark.
TEST_F(UnsavedChanges, SaveWritesNothingWhenTheValuesTypedAreRefused) {
    SaveAs(Path("hall.pjt"));
    const QByteArray saved = Contents(Path("hall.pjt"));
    window->show();
    Type("txtVsa", "abc");

    Choose(*window, "mnuFileSave");

    EXPECT_EQ(Contents(Path("hall.pjt")), saved);
    EXPECT_TRUE(window->isWindowModified());
    ASSERT_EQ(Recorder->shown.size(), 2u);
    EXPECT_EQ(Recorder->shown[0].text, QString::fromStdString(window->Form().FieldError));
    EXPECT_TRUE(Recorder->shown[1].text.startsWith(
        "The project was not saved: the values typed could not be calculated: " +
        Recorder->shown[0].text.chopped(1) + ". The file is unchanged"))
        << Recorder->shown[1].text.toStdString();
    EXPECT_FALSE(Recorder->shown[1].text.contains("..")) << "the warning's period joined once";

    // Save in the question: the window stays open, nothing is written.
    Recorder->shown.clear();
    Recorder->saveAnswers = {SaveAnswer::Save};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Contents(Path("hall.pjt")), saved);
    EXPECT_EQ(Recorder->shown.size(), 2u);
    EXPECT_EQ(releases, 0);
}

// The real question box: each answer has an access key, and the key gives
// that answer.
TEST(SaveQuestion, EachAnswerHasItsAccessKey) {
    struct Row {
        Qt::Key key;
        SaveAnswer answer;
    };
    const Row rows[] = {{Qt::Key_S, SaveAnswer::Save},
                        {Qt::Key_D, SaveAnswer::Discard},
                        {Qt::Key_C, SaveAnswer::Cancel}};
    SetMessageSeam(nullptr); // the program's own boxes, in place of the recorder
    struct PutRecorderBack {
        ~PutRecorderBack() {
            auto recorder = std::make_unique<MessageRecorder>();
            Recorder = recorder.get();
            SetMessageSeam(std::move(recorder));
        }
    } putBack;
    for (const Row& row : rows) {
        QStringList captions;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton* button : box->buttons())
                captions << button->text();
            QApplication::setActiveWindow(box);
            if (!QTest::qWaitForWindowActive(box))
                return;
            QTest::keyClick(box, row.key, Qt::AltModifier);
        });
        QTimer failSafe;
        failSafe.setSingleShot(true);
        QObject::connect(&failSafe, &QTimer::timeout, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        failSafe.start(5000);
        const SaveAnswer answer =
            Messages().AskSave(nullptr, "Kestrix", "Save changes to hall.pjt?");
        captions.sort();
        EXPECT_EQ(captions, (QStringList{"&Cancel", "&Discard", "&Save"}));
        EXPECT_EQ(answer, row.answer) << captions.join(" ").toStdString();
    }
}

TEST_F(UnsavedChanges, TheTitleBarShowsTheProjectAndItsModifiedMark) {
    const auto title = [](const QString& name) { return name + "[*] - " + kMainWindowTitle; };
    EXPECT_EQ(window->windowTitle(), title("Untitled"));
    EXPECT_FALSE(window->isWindowModified());

    // An edit marks it at once, before any Calc; so does a new title.
    Type("txtElev", "500");
    EXPECT_TRUE(window->isWindowModified());
    window->CmdCalc_Click();
    EXPECT_TRUE(window->isWindowModified());

    SaveAs(Path("hall.pjt"));
    EXPECT_EQ(window->windowTitle(), title("hall.pjt"));
    EXPECT_EQ(window->windowFilePath(), Path("hall.pjt"));
    EXPECT_FALSE(window->isWindowModified());

    SetTitle("Hall 3");
    EXPECT_TRUE(window->isWindowModified());
    Choose(*window, "mnuFileSave");
    EXPECT_FALSE(window->isWindowModified());

    // A unit choice is stored in the project, so it is a change too.
    ChooseMainUnits(true);
    EXPECT_TRUE(window->isWindowModified());

    // Opening a project shows it unmodified, whatever was there before.
    OpenFile(Path("hall.pjt"));
    EXPECT_EQ(window->windowTitle(), title("hall.pjt"));
    EXPECT_FALSE(window->isWindowModified());

    // File > New begins an unsaved project named by its title.
    Choose(*window, "mnuFileNew");
    In<QLineEdit>(TitleDialog(), "txtTitle")->setText("Level 2 office");
    Click(TitleDialog(), "CmdOK");
    EXPECT_EQ(window->windowTitle(), title("Level 2 office"));
    EXPECT_TRUE(window->windowFilePath().isEmpty());
    EXPECT_FALSE(window->isWindowModified());
}

} // namespace
} // namespace kestrix::ui::test
