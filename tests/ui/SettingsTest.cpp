// The settings kept between runs: how stored texts become values, how a
// stored position is kept on a screen, and what the store holds after the
// load and unload steps.
#include "Settings.h"
#include "ProjectTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kestrix::ui {
namespace {

// The rule these rows pin down: "True" and "False" match in any letter case and with blanks around
// them, and any number counts, with zero ("0", "0.0") false and every other number ("1", "-1",
// "2.5") true. Other words, empty text, decorated text and a comma decimal give no value, so the
// caller's default applies.
TEST(SettingText, BooleansFollowTheTextToBooleanRule) {
    struct Row {
        const char* stored;
        std::optional<bool> value;
    };
    const Row rows[] = {
        {"True", true},
        {"False", false},
        {"TRUE", true},
        {"false", false},
        {"tRuE", true},
        {" True ", true},
        {"0", false},
        {"1", true},
        {"-1", true},
        {"0.0", false},
        {"2.5", true},
        {"Yes", std::nullopt},
        {"", std::nullopt},
        {"#TRUE#", std::nullopt},
        {"Truee", std::nullopt},
        {"1,5", std::nullopt},
    };
    // The quoted text is streamed after a failure so that a blank or spaced row can still be told
    // apart in the message.
    for (const Row& row : rows)
        EXPECT_EQ(BoolFromSettingText(row.stored), row.value) << '"' << row.stored << '"';
    EXPECT_EQ(SettingText(true), "True");
    EXPECT_EQ(SettingText(false), "False");
}

// Only one plain number, with blanks trimmed, counts; "1e3" gives 1000. Separators, trailing units
// and "nan" give no value, and so does "1e39", because it is beyond the largest float (about
// 3.4e38).
TEST(SettingText, NumbersAreSingleAndPlain) {
    struct Row {
        const char* stored;
        std::optional<float> value;
    };
    const Row rows[] = {
        {"1000", 1000.0f},      {"-240", -240.0f},       {"1012.5", 1012.5f},
        {" 15 ", 15.0f},        {"1e3", 1000.0f},        {"abc", std::nullopt},
        {"", std::nullopt},     {"1,000", std::nullopt}, {"12px", std::nullopt},
        {"1e39", std::nullopt}, {"nan", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NumberFromSettingText(row.stored), row.value) << '"' << row.stored << '"';

    // Writing keeps whole values free of a decimal point and an exponent, and keeps a fraction
    // only where there is one, as in 1012.5.
    EXPECT_EQ(SettingText(1000.0f), "1000");
    EXPECT_EQ(SettingText(-240.0f), "-240");
    EXPECT_EQ(SettingText(1012.5f), "1012.5");
    EXPECT_EQ(SettingText(151200.0f), "151200"); // wide desktops: still no exponent
    EXPECT_EQ(SettingText(0.0f), "0");
}

// A missing text (nullopt) or one that does not convert gives the default. Any text that converts
// wins over the default, so "true" with a default of false gives true, and "2400" with 1000 gives
// 2400.
TEST(SettingText, MissingOrUnconvertibleTextsGiveTheDefault) {
    EXPECT_TRUE(SettingBool(std::nullopt, true));
    EXPECT_FALSE(SettingBool(std::string("maybe"), false));
    EXPECT_TRUE(SettingBool(std::string("maybe"), true));
    EXPECT_TRUE(SettingBool(std::string("true"), false));
    EXPECT_EQ(SettingNumber(std::nullopt, 1000), 1000);
    EXPECT_EQ(SettingNumber(std::string("left"), 1000), 1000);
    EXPECT_EQ(SettingNumber(std::string("2400"), 1000), 2400);
}

// Only the standard atmosphere's own text chooses it; whatever else a file
// holds leaves the default fit. What is written reads back as itself.
TEST(SettingText, PressureModels) {
    // The text is matched after trimming and without regard to case, as " standardatmosphere "
    // shows, but the whole name must match, so "Standard" alone falls back to Fit.
    const std::pair<std::optional<std::string>, PressureModel> rows[] = {
        {"StandardAtmosphere", PressureModel::StandardAtmosphere},
        {" standardatmosphere ", PressureModel::StandardAtmosphere},
        {"Fit", PressureModel::Fit},
        {std::nullopt, PressureModel::Fit},
        {"", PressureModel::Fit},
        {"Standard", PressureModel::Fit},
        {"1", PressureModel::Fit},
    };
    for (const auto& [stored, model] : rows)
        EXPECT_EQ(PressureModelFromSetting(stored), model) << stored.value_or("(missing)");
    // Round trip: the text written for each model must read back as that same model.
    for (const PressureModel model : {PressureModel::Fit, PressureModel::StandardAtmosphere})
        EXPECT_EQ(PressureModelFromSetting(SettingText(model)), model);
}

TEST(Placement, AWindowOutsideEveryScreenComesBackToTheNearest) {
    // Two screens side by side: the second begins where the first ends at x 1920, and it is 50 px
    // less tall.
    const ScreenRect left{0, 0, 1920, 1050};
    const ScreenRect right{1920, 0, 1280, 1000};
    const std::vector<ScreenRect> two{left, right};
    struct Row {
        const char* name;
        ScreenRect window;
        std::vector<ScreenRect> screens;
        ScreenRect placed;
    };
    // Worked cases: 4000 is past the second screen's right edge (3200), so the window moves to
    // 3200 - 672 = 2528. A top of 5000 over the first screen comes up to 1050 - 455 = 595. With
    // only the first screen, 1880 leaves just 40 px showing, so it moves to 1920 - 672 = 1248. At
    // 3100 on the second screen, 100 px still show and the window stays. A window larger than its
    // screen goes to the screen's top-left corner at its own size.
    const Row rows[] = {
        {"inside the first screen stays", {67, 67, 672, 455}, two, {67, 67, 672, 455}},
        {"inside the second screen stays", {2000, 100, 672, 455}, two, {2000, 100, 672, 455}},
        {"across both screens stays", {1700, 100, 672, 455}, two, {1700, 100, 672, 455}},
        {"partly off the right edge with enough showing stays",
         {3100, 100, 672, 455},
         two,
         {3100, 100, 672, 455}},
        {"beyond the right of the second screen moves onto it",
         {4000, 100, 672, 455},
         two,
         {2528, 100, 672, 455}},
        {"a screen that was unplugged: back onto the first",
         {-3000, 200, 672, 455},
         two,
         {0, 200, 672, 455}},
        {"title bar above the top moves down", {100, -200, 672, 455}, two, {100, 0, 672, 455}},
        {"below the bottom moves up", {100, 5000, 672, 455}, two, {100, 595, 672, 455}},
        {"too little width showing moves in",
         {1880, 1500, 672, 455},
         {left},
         {1248, 595, 672, 455}},
        {"larger than the screen goes to its corner",
         {5000, 5000, 900, 700},
         {{0, 0, 800, 600}},
         {0, 0, 900, 700}},
        {"a screen not at the origin",
         {0, 0, 672, 455},
         {{100, 50, 1024, 768}},
         {100, 50, 672, 455}},
        {"no screens: left where it is", {-5000, -5000, 672, 455}, {}, {-5000, -5000, 672, 455}},
    };
    // The placed corner is printed with the row's name, so a failing row shows where it actually
    // went.
    for (const Row& row : rows) {
        const ScreenRect placed = PlaceOnScreens(row.window, row.screens);
        EXPECT_EQ(placed, row.placed) << row.name << ": " << placed.left << ", " << placed.top;
    }
}

// The store, in a folder of the test's own.
class SettingsStore : public ::testing::Test {
protected:
    // setPath comes before any store object is made, so the clear just below, and every store
    // opened later in the test, uses the folder of this fixture.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings(kSettingsApplication, kSettingsApplication).clear();
    }
    // "(missing)" comes back for an absent key, so a test can tell a key that was never written
    // from one written as empty text.
    static QString Stored(const char* name) {
        QSettings store(kSettingsApplication, kSettingsApplication);
        return store.value(QString("Settings/") + name, "(missing)").toString();
    }
    static void Store(const char* name, const QString& text) {
        QSettings store(kSettingsApplication, kSettingsApplication);
        store.setValue(QString("Settings/") + name, text);
    }
    // Removed when the fixture is destroyed, so each test starts with an empty store.
    QTemporaryDir dir;
};

// With nothing stored, both unit flags are off and the position is 1000, 1000.
TEST_F(SettingsStore, FirstStartUsesTheDefaults) {
    const StartupSettings settings = ReadStartupSettings();
    EXPECT_FALSE(settings.SIUnits);
    EXPECT_FALSE(settings.AcfmUnits);
    const StoredPosition position = ReadStoredPosition();
    EXPECT_EQ(position.left, 1000);
    EXPECT_EQ(position.top, 1000);
}

// Each key falls back on its own. Lower-case "true" is read, "sometimes" gives the default false,
// and "top" gives the default 1000 while "2400" for left is still read.
TEST_F(SettingsStore, StoredTextsAreReadAndUnconvertibleOnesFallBack) {
    Store(kSettingSIUnits, "true");
    Store(kSettingAcfm, "sometimes");
    Store(kSettingMainLeft, "2400");
    Store(kSettingMainTop, "top");
    const StartupSettings settings = ReadStartupSettings();
    EXPECT_TRUE(settings.SIUnits);
    EXPECT_FALSE(settings.AcfmUnits);
    const StoredPosition position = ReadStoredPosition();
    EXPECT_EQ(position.left, 2400);
    EXPECT_EQ(position.top, 1000);
}

// Placement is written at 15 per pixel: 80 gives 1200, 60 gives 900, 672 gives 10080 and 455 gives
// 6825. Both flags are written as "True".
TEST_F(SettingsStore, UnloadWritesPlacementAndFlagsUnlessMinimised) {
    QWidget window;
    window.setGeometry(80, 60, 672, 455);
    DesignCase dc;
    dc.SIUnits = true;
    dc.AcfmUnits = true;
    WriteShutdownSettings(window, dc);
    EXPECT_EQ(Stored(kSettingMainLeft), "1200");
    EXPECT_EQ(Stored(kSettingMainTop), "900");
    EXPECT_EQ(Stored(kSettingMainWidth), "10080");
    EXPECT_EQ(Stored(kSettingMainHeight), "6825");
    EXPECT_EQ(Stored(kSettingAcfm), "True");
    EXPECT_EQ(Stored(kSettingSIUnits), "True");

    // Closed while minimised: only the main units are written.
    window.move(300, 300);
    window.showMinimized();
    // If the window manager does not minimise the window, the checks below would test the wrong
    // path, so the test stops here.
    ASSERT_TRUE(window.isMinimized());
    dc.SIUnits = false;
    dc.AcfmUnits = false;
    WriteShutdownSettings(window, dc);
    // Had placement been written, the move to 300, 300 would have stored 4500. "1200" and "900"
    // show that the earlier values were kept.
    EXPECT_EQ(Stored(kSettingMainLeft), "1200");
    EXPECT_EQ(Stored(kSettingMainTop), "900");
    EXPECT_EQ(Stored(kSettingAcfm), "True");
    EXPECT_EQ(Stored(kSettingSIUnits), "False");
}

// 1500, 750 is 100, 50 px and comes back unchanged. Then -90000 and 1e30, which is still a finite
// float, are pulled onto the primary screen's available area: left goes to the screen's left edge,
// and top goes to the lowest place where a 455 px tall window fits, but never above the screen's
// top. Both results are in the ×15 units.
TEST_F(SettingsStore, AStoredPositionOffEveryScreenComesBack) {
    QWidget window;
    window.resize(672, 455);
    Store(kSettingMainLeft, "1500");
    Store(kSettingMainTop, "750");
    StoredPosition placed = PlaceStoredPosition(window);
    EXPECT_EQ(placed.left, 1500);
    EXPECT_EQ(placed.top, 750);

    Store(kSettingMainLeft, "-90000");
    Store(kSettingMainTop, "1e30");
    placed = PlaceStoredPosition(window);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(placed.left, screen.left() * 15.0f);
    EXPECT_EQ(placed.top, std::max(screen.top(), screen.bottom() + 1 - 455) * 15.0f);
}

TEST_F(SettingsStore, AStoreThatIsNoSaneRegularFileIsNeitherReadNorWritten) {
    // The own file must be the one QSettings itself uses, or replacing it below would not affect
    // what the reads see.
    const SettingsFiles files = SettingsStoreFiles();
    EXPECT_EQ(QString::fromStdString(files.own),
              QSettings(kSettingsApplication, kSettingsApplication).fileName());
    // The replacements below are made directly in the store's folder, which may not exist yet
    // after the clear.
    std::filesystem::create_directories(std::filesystem::path(files.own).parent_path());
    const std::string device = dir.filePath("device").toStdString();
    // mknod can be refused for want of privileges. The device row is added only when the node was
    // made, and the test goes on without it otherwise.
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const std::string stored = "[Settings]\nSIUnits=True\n";

    struct Row {
        const char* name;
        std::string path; // the store file that is replaced by something else
        std::function<void(const std::string&)> make;
        bool read; // the store is read: its SIUnits=True counts
    };
    // Only the read-only file is read. A pipe in either file, or an oversized own file, makes the
    // whole store go unread, so SIUnits stays at its default of false.
    std::vector<Row> rows = {
        {"its file is a named pipe", files.own,
         [](const std::string& p) { ::mkfifo(p.c_str(), 0666); }, false},
        {"the maker-wide file is a named pipe", files.shared,
         [](const std::string& p) { ::mkfifo(p.c_str(), 0666); }, false},
        {"its file is huge", files.own,
         [&](const std::string& p) {
             // The stored text comes first, and the filler then pushes the file past
             // kMaxSettingsFileBytes.
             std::ofstream(p) << stored << std::string(kMaxSettingsFileBytes, ';') << "\n";
         },
         false},
        {"its file is read-only", files.own,
         [&](const std::string& p) {
             // The file is read, but the writes below must still leave it unchanged.
             std::ofstream(p) << stored;
             ::chmod(p.c_str(), 0444);
         },
         true},
    };
    if (haveDevice)
        rows.push_back({"its file links to a device", files.own,
                        [&](const std::string& p) { std::filesystem::create_symlink(device, p); },
                        false});
    // Both files are removed before each row, so a row sees only what its own make step created.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(files.own);
        std::filesystem::remove(files.shared);
        row.make(row.path);
        // lstat describes a symlink itself rather than the device it points to. Contents are read
        // only for regular files, since opening a pipe to read it could block.
        const auto snapshot = [&] {
            struct stat st {};
            ::lstat(row.path.c_str(), &st);
            std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_size);
            if (S_ISREG(st.st_mode)) {
                std::ifstream in(row.path);
                what += std::string(std::istreambuf_iterator<char>(in), {});
            }
            return what;
        };
        const std::string before = snapshot();
        // lstat fills nothing when the path does not exist, leaving mode and size at 0.
        ASSERT_NE(before, "0 0") << "the store file could not be made";
        const auto started = std::chrono::steady_clock::now();
        // Neither read may block on a pipe or a device. The two-second bound catches a read that
        // waits.
        EXPECT_EQ(ReadStartupSettings().SIUnits, row.read);
        // A stored text with no MainLeft, or a store left unread, both give the default left.
        EXPECT_EQ(ReadStoredPosition().left, kDefaultMainLeftTwips);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        // These writes must leave the replaced file exactly as it was, which the snapshot below
        // compares.
        WriteSetting(kSettingSIUnits, "False");
        WriteSetting(kSettingMainLeft, "3000");
        EXPECT_EQ(snapshot(), before);
        // Removed so that the next row starts without this row's pipe, link or file.
        std::filesystem::remove(row.path);
    }
}

// The load and unload steps of the real main window with the store.
class SettingsWindow : public test::ProjectWindow {
protected:
    // Each stored pair goes into group "Settings". The return value tells whether anything was
    // written, which is false while stored is empty.
    bool StoreSettings() override {
        for (const auto& [name, text] : stored)
            QSettings(kSettingsApplication, kSettingsApplication)
                .setValue(QString("Settings/") + name, text);
        return !stored.empty();
    }
    static QString Stored(const char* name) {
        QSettings store(kSettingsApplication, kSettingsApplication);
        return store.value(QString("Settings/") + name, "(missing)").toString();
    }
    // Subclasses fill this before calling the base StoreSettings, which writes it.
    std::vector<std::pair<const char*, QString>> stored;
};

// With an empty store, the case, the labels, the window's place and both unit dialogs all show the
// inch-pound, standard-volume start.
TEST_F(SettingsWindow, FirstStartIsInchPoundStandardVolumesAtTheDefaultPlace) {
    EXPECT_FALSE(window->Form().Case().SIUnits);
    EXPECT_FALSE(window->Form().Case().AcfmUnits);
    EXPECT_EQ(Find<QLabel>("lblscfm(0)")->text(), "scfm");
    EXPECT_EQ(window->pos(), QPoint(67, 67)); // 1000 twips
    EXPECT_FALSE(MainUnits().SIChosen());
    EXPECT_FALSE(AirFlow().ActualChosen());
}

// Left and top are taken from geometry(), but width and height from frameGeometry(), both ×15. The
// restart then places the window's area at the stored values / 15.
TEST_F(SettingsWindow, ClosingStoresTheChoicesAndTheNextStartUsesThem) {
    ChooseMainUnits(true);
    ChooseAirFlow(true);
    window->show();
    window->move(90, 75);
    window->close();
    EXPECT_EQ(Stored(kSettingSIUnits), "True");
    EXPECT_EQ(Stored(kSettingAcfm), "True");
    // The place of the window's own area, inside its frame.
    EXPECT_EQ(Stored(kSettingMainLeft), QString::number(window->geometry().x() * 15));
    EXPECT_EQ(Stored(kSettingMainTop), QString::number(window->geometry().y() * 15));
    EXPECT_EQ(Stored(kSettingMainWidth), QString::number(window->frameGeometry().width() * 15));
    EXPECT_EQ(Stored(kSettingMainHeight), QString::number(window->frameGeometry().height() * 15));

    // The next start.
    Restart();
    EXPECT_TRUE(window->Form().Case().SIUnits);
    EXPECT_TRUE(window->Form().Case().AcfmUnits);
    EXPECT_EQ(Find<QLabel>("lblGrlb(0)")->text(), "g/kg");
    EXPECT_EQ(Find<QLabel>("lblscfm(0)")->text(), "acmh");
    EXPECT_TRUE(MainUnits().SIChosen());
    EXPECT_TRUE(AirFlow().ActualChosen());
    EXPECT_EQ(window->geometry().topLeft(),
              QPoint(Stored(kSettingMainLeft).toInt() / 15, Stored(kSettingMainTop).toInt() / 15));
}

// Placement and acfm are preset. After a minimised close, the SI choice is written, while acfm and
// all four placement values keep their preset texts.
TEST_F(SettingsWindow, ClosingWhileMinimisedKeepsThePlacementAndVolumeChoice) {
    QSettings store(kSettingsApplication, kSettingsApplication);
    store.setValue("Settings/MainLeft", "2000");
    store.setValue("Settings/MainTop", "1500");
    store.setValue("Settings/MainWidth", "9000");
    store.setValue("Settings/MainHeight", "7000");
    store.setValue("Settings/acfm", "False");
    // sync puts the preset values in the file before the window opens its own store objects on the
    // same file.
    store.sync();
    ChooseMainUnits(true);
    ChooseAirFlow(true);
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    window->close();
    EXPECT_EQ(Stored(kSettingSIUnits), "True");
    EXPECT_EQ(Stored(kSettingAcfm), "False");
    EXPECT_EQ(Stored(kSettingMainLeft), "2000");
    EXPECT_EQ(Stored(kSettingMainTop), "1500");
    EXPECT_EQ(Stored(kSettingMainWidth), "9000");
    EXPECT_EQ(Stored(kSettingMainHeight), "7000");
}

class SettingsWindowOffScreen : public SettingsWindow {
protected:
    // Unusable texts for all four keys are handed to the base, which writes them and returns true.
    bool StoreSettings() override {
        stored = {{kSettingMainLeft, "-45000"},
                  {kSettingMainTop, "1e30"},
                  {kSettingSIUnits, "metric"},
                  {kSettingAcfm, "1"}};
        return SettingsWindow::StoreSettings();
    }
};

TEST_F(SettingsWindowOffScreen, UnusableTextsFallBackAndThePositionComesOntoTheScreen) {
    EXPECT_FALSE(window->Form().Case().SIUnits);  // "metric" is no Boolean
    EXPECT_TRUE(window->Form().Case().AcfmUnits); // "1" is true
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window->show();
    // processEvents lets the window manager frame and place the window before its frame is
    // measured.
    QApplication::processEvents();
    // Placed before the window had a frame: allow for the frame's margins.
    const QRect frame = window->frameGeometry();
    // The 10 px margins allow for the frame added after placement. The left sits at the screen's
    // left, and the bottom sits at the screen's bottom because the top of 1e30 came down to the
    // lowest fit.
    EXPECT_GE(frame.left(), screen.left());
    EXPECT_GE(frame.top(), screen.top());
    EXPECT_LE(frame.left(), screen.left() + 10);
    EXPECT_LE(frame.bottom(), screen.bottom() + 10);
    EXPECT_GE(frame.bottom(), screen.bottom() - 10);
}

} // namespace
} // namespace kestrix::ui
