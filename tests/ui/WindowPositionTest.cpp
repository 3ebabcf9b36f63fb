// The main window comes back where it was, restart after restart, on a real
// X server: with a window manager that draws a title bar and border around
// it, and without one. The test starts Xvfb (and openbox) on a free display
// and runs this program again as the "child" for each start of the window:
// the child loads and shows the main window, waits until the window manager
// has framed it, reports where it stands, closes it (the shut-down step
// stores the position) and ends. It skips, saying why, when Xvfb or openbox
// is not installed.
#include "ComponentLoader.h"
#include "ProductInfo.h"
#include "Settings.h"
#include "frmRotor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr const char* kChildFlag = "--child";

// One start of the window: where its own area and its frame stood while shown.
struct Placement {
    int clientX = 0, clientY = 0;
    int frameX = 0, frameY = 0;
    bool framed = false; // the window manager's frame was there
};

// The child: load, show, wait for the frame, report, close.
int RunChild(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kestrix");
    QApplication::setOrganizationName("Kestrix");
    kestrix::ui::ComponentLoader component;
    QString error;
    if (!component.Load(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 3;
    }
    kestrix::ui::frmRotor window(*component.Object(), [&component] { component.Release(); });
    kestrix::ui::InstallCommands(window);
    if (!window.SetCaption(kestrix::ui::kMainWindowTitle))
        return 1;
    window.show();
    // A window manager reparents the window into its frame some time after
    // the window is mapped; without one the frame never comes.
    const bool managed = qEnvironmentVariableIsSet("KESTRIX_TEST_WM");
    QDeadlineTimer deadline(managed ? 10000 : 1500);
    bool framed = false;
    while (!deadline.hasExpired()) {
        QTest::qWait(50);
        framed = window.frameGeometry().topLeft() != window.geometry().topLeft();
        if (framed && window.isVisible())
            break;
    }
    QTest::qWait(200); // let any move the window manager makes settle
    const QRect client = window.geometry();
    const QRect frame = window.frameGeometry();
    std::printf("%d %d %d %d %d\n", client.x(), client.y(), frame.x(), frame.y(), framed ? 1 : 0);
    std::fflush(stdout);
    window.close();
    return 0;
}

class XSession {
public:
    ~XSession() { Stop(); }

    // Starts Xvfb on a display it finds free, and openbox on it when asked.
    bool Start(bool withWindowManager, QString* why) {
        server_.setProgram(QStandardPaths::findExecutable("Xvfb"));
        // Xvfb picks a free display and writes its number to stdout.
        server_.setArguments(
            {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
        server_.start();
        if (!server_.waitForStarted(5000) || !server_.waitForReadyRead(10000)) {
            *why = "Xvfb did not start";
            return false;
        }
        display_ = ":" + QString::fromLatin1(server_.readAllStandardOutput()).trimmed();
        if (!withWindowManager)
            return true;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        manager_.setProcessEnvironment(env);
        manager_.setProgram(QStandardPaths::findExecutable("openbox"));
        manager_.setArguments({"--sm-disable"});
        manager_.start();
        if (!manager_.waitForStarted(5000)) {
            *why = "openbox did not start";
            return false;
        }
        // Ready once openbox has announced itself on the root window.
        const QString xprop = QStandardPaths::findExecutable("xprop");
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            if (xprop.isEmpty()) {
                QThread::msleep(2000);
                return true;
            }
            QProcess probe;
            probe.setProcessEnvironment(env);
            probe.start(xprop, {"-root", "_NET_SUPPORTING_WM_CHECK"});
            probe.waitForFinished(5000);
            if (probe.readAllStandardOutput().contains("window id"))
                return true;
            QThread::msleep(100);
        }
        *why = "openbox did not take over the display";
        return false;
    }
    void Stop() {
        for (QProcess* p : {&manager_, &server_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000))
                    p->kill();
                p->waitForFinished(2000);
            }
        }
    }
    QString Display() const { return display_; }

private:
    QProcess server_;
    QProcess manager_;
    QString display_;
};

std::optional<Placement> StartWindowOnce(const QString& display, const QString& configHome,
                                         bool managed, QString* output) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("QT_SCALE_FACTOR");
    env.insert("XDG_CONFIG_HOME", configHome);
    if (managed)
        env.insert("KESTRIX_TEST_WM", "1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {kChildFlag});
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    *output = QString::fromLocal8Bit(child.readAllStandardOutput() + child.readAllStandardError());
    const QStringList fields = output->section('\n', 0, 0).split(' ');
    if (child.exitCode() != 0 || fields.size() != 5)
        return std::nullopt;
    Placement p;
    p.clientX = fields[0].toInt();
    p.clientY = fields[1].toInt();
    p.frameX = fields[2].toInt();
    p.frameY = fields[3].toInt();
    p.framed = fields[4].toInt() == 1;
    return p;
}

void ExpectSamePlaceAcrossRestarts(bool withWindowManager) {
    for (const char* tool : {"Xvfb", "openbox"}) {
        if ((withWindowManager || std::strcmp(tool, "Xvfb") == 0) &&
            QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    }
    XSession session;
    QString why;
    ASSERT_TRUE(session.Start(withWindowManager, &why)) << why.toStdString();
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());

    std::vector<Placement> starts;
    for (int i = 0; i < 4; ++i) {
        QString output;
        const auto placed =
            StartWindowOnce(session.Display(), config.path(), withWindowManager, &output);
        ASSERT_TRUE(placed) << "start " << i + 1 << ": " << output.toStdString();
        starts.push_back(*placed);
    }
    // The first start uses the default place: 1000 twips from the left and
    // top; every restart puts the window's own area back there, and the
    // title bar the window manager adds stays on the screen above it.
    EXPECT_EQ(starts[0].clientX, 67);
    EXPECT_EQ(starts[0].clientY, 67);
    int framed = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1));
        EXPECT_EQ(starts[i].clientX, starts[0].clientX);
        EXPECT_EQ(starts[i].clientY, starts[0].clientY);
        if (starts[i].framed) {
            ++framed;
            EXPECT_GE(starts[i].frameY, 0) << "the title bar is off the screen";
            EXPECT_LT(starts[i].frameY, starts[i].clientY);
        }
    }
    if (withWindowManager) {
        EXPECT_GT(framed, 0) << "openbox framed none of the starts: the test shows nothing";
    }
}

TEST(WindowPosition, ComesBackWhereItWasUnderAWindowManager) {
    ExpectSamePlaceAcrossRestarts(true);
}

TEST(WindowPosition, ComesBackWhereItWasWithoutAWindowManager) {
    ExpectSamePlaceAcrossRestarts(false);
}

} // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kChildFlag) == 0)
            return RunChild(argc, argv);
    }
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
