// Shared pieces of the window tests: the message recorder and a fixture that
// loads the real component library and builds a loaded main window.
#pragma once

#include "ComponentLoader.h"
#include "ProductInfo.h"
#include "Seams.h"
#include "frmRotor.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>
#include <vector>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace kestrix::ui::test {

struct ShownMessage {
    QString title;
    QString text;
    MessageKind kind;
    QString helpFile;
    int helpTopic;
};

class MessageRecorder : public MessageSeam {
public:
    void Show(QWidget* parent, const QString& title, const QString& text, MessageKind kind,
              const QString& helpFile, int helpTopic) override;
    // Answers with the next scripted answer (Discard when none is left) and
    // records the question.
    SaveAnswer AskSave(QWidget* parent, const QString& title, const QString& text) override;
    // Answers with the next scripted answer (OK when none is left) and
    // records the question.
    bool Confirm(QWidget* parent, const QString& title, const QString& text) override;
    std::vector<ShownMessage> shown;
    std::vector<ShownMessage> questions;
    std::deque<SaveAnswer> saveAnswers;
    std::deque<bool> confirmAnswers;
};

// Installed by the test program's main for the whole run.
extern MessageRecorder* Recorder;

// Chooses a menu item or toolbar button of window by its object name, as a
// click on it does.
inline void Choose(QWidget& window, const char* item) {
    QAction* action = window.findChild<QAction*>(item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
}

// Points the per-user settings store at an empty folder of the test run, so a
// window starts as on a fresh account: IP units, standard volumes, default place.
// Runs the event loop until done() holds (work on another thread has come
// back); false when it still does not after a long wait.
template <class Done> bool WaitUntil(Done done, int timeoutMs = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

inline void FreshSettings() {
    static QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings("Kestrix", "Kestrix").clear();
}

// A main window loaded as the splash loads it, over the real libhygrovex.so
// and the catalogue beside the test program.
class LoadedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder->shown.clear();
        Recorder->saveAnswers.clear();
        Recorder->confirmAnswers.clear();
        Recorder->questions.clear();
        FreshSettings();
        LoadWindow();
    }

    void TearDown() override { window.reset(); }

    // Loads the component and a new main window over the settings store in force.
    void LoadWindow() {
        QString error;
        ASSERT_TRUE(component.Load(&error)) << error.toStdString();
        window = std::make_unique<frmRotor>(*component.Object(), [this] {
            ++releases;
            component.Release();
        });
        InstallCommands(*window);
        component.SetMessageSink(
            [this](const QString& title, const QString& text, const QString& helpFile, int topic) {
                window->Port().MessageBox(title.toStdString(), text.toStdString(),
                                          MessageIcon::Exclamation, helpFile.toStdString(), topic);
            });
        ASSERT_TRUE(window->SetCaption(kMainWindowTitle));
        Recorder->shown.clear();
    }

    template <typename T = QWidget> T* Find(const char* name) const {
        T* widget = window->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QPushButton* Calc() const { return Find<QPushButton>("CmdCalc"); }
    QString Panel3() const {
        return QString::fromStdString(window->Port().Text("sbrStatus.Panel3"));
    }
    bool Current() const { return !Calc()->isEnabled() && Panel3() != "Requires Calculation"; }

    ComponentLoader component;
    std::unique_ptr<frmRotor> window;
    int releases = 0;
};

} // namespace kestrix::ui::test
