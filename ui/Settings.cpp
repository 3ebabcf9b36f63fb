// The settings Kestrix keeps between runs; see Settings.h.
#include "Settings.h"

#include "SafeFile.h"
#include "Twips.h"
#include "common/NumberText.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <sys/stat.h>

namespace kestrix::ui {

namespace {

std::string_view Trimmed(std::string_view text) {
    // Only spaces and tabs are removed; any other white space stays part of the text.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator std::equal is false when the lengths differ; case is folded for ASCII
    // letters only.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Distance between two rectangles; 0 when they overlap or touch.
double Distance(const ScreenRect& a, const ScreenRect& b) {
    // Each gap is positive only when one rectangle lies wholly beyond the other on that axis: a at
    // left 0, width 100 and b at left 150 give dx 50.
    const double dx = std::max({0.0, b.left - (a.left + a.width), a.left - (b.left + b.width)});
    const double dy = std::max({0.0, b.top - (a.top + a.height), a.top - (b.top + b.height)});
    return std::hypot(dx, dy);
}

bool ShowsEnough(const ScreenRect& window, const ScreenRect& screen) {
    // The width of the horizontal intersection, negative when the two do not meet.
    const double overlap = std::min(window.left + window.width, screen.left + screen.width) -
                           std::max(window.left, screen.left);
    // A window narrower than kMinVisibleWidth needs only its whole width on the screen.
    const double neededWidth = std::min(kMinVisibleWidth, window.width);
    // The top edge must leave at least kMinVisibleHeight pixels below it on the screen: for a
    // screen at top 0, height 1080, top may be 0 to 1050.
    const bool topOnScreen =
        window.top >= screen.top && window.top <= screen.top + screen.height - kMinVisibleHeight;
    return overlap >= neededWidth && topOnScreen;
}

// The nearest position that puts [start, start + size) inside [low, low + room).
double Inside(double start, double size, double low, double room) {
    // A window at least as large as the room goes to its low edge; otherwise it is clamped: start
    // 1900, size 800, low 0, room 1920 gives 1120.
    if (size >= room)
        return low;
    return std::clamp(start, low, low + room - size);
}

// Stored coordinates beyond any desktop are kept in a range where the
// arithmetic below stays exact and the conversion to pixels cannot overflow.
constexpr double kFarestTwips = 1.0e7;

} // namespace

std::optional<bool> BoolFromSettingText(std::string_view text) {
    // The words are tried before numbers, so "TRUE" and " false " convert; numbers use "." as
    // decimal point and no grouping, so "2" is true and "0.0" false.
    text = Trimmed(text);
    if (EqualsIgnoringCase(text, "true"))
        return true;
    if (EqualsIgnoringCase(text, "false"))
        return false;
    const auto number = common::ParseNumberText(text, ".", "");
    if (!number)
        return std::nullopt;
    return *number != 0;
}

std::optional<float> NumberFromSettingText(std::string_view text) {
    const auto number = common::ParseNumberText(Trimmed(text), ".", "");
    // A value beyond the float range is refused instead of becoming infinity.
    if (!number || std::fabs(*number) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*number);
}

std::string SettingText(bool value) {
    return value ? "True" : "False";
}

std::string SettingText(float value) {
    // Zero, negative zero included, is written as "0".
    if (value == 0)
        return "0";
    char buffer[64];
    // Below 1e7 in magnitude, fixed notation with no precision given writes the shortest text that
    // reads back as the same float (1012.5f gives "1012.5"); larger values may take an exponent.
    const auto format =
        std::fabs(value) < 1.0e7f ? std::chars_format::fixed : std::chars_format::general;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

bool SettingBool(const std::optional<std::string>& stored, bool fallback) {
    // A missing text and one that cannot be converted both give the fallback.
    if (!stored)
        return fallback;
    return BoolFromSettingText(*stored).value_or(fallback);
}

float SettingNumber(const std::optional<std::string>& stored, float fallback) {
    if (!stored)
        return fallback;
    return NumberFromSettingText(*stored).value_or(fallback);
}

ScreenRect PlaceOnScreens(const ScreenRect& window, const std::vector<ScreenRect>& screens) {
    if (screens.empty())
        return window;
    // A window that enough of one screen shows is returned exactly as given.
    for (const ScreenRect& screen : screens) {
        if (ShowsEnough(window, screen))
            return window;
    }
    // The nearest screen is the one with the smallest gap; with strict <, a tie keeps the earlier
    // screen, and any screen the window touches has gap 0.
    const ScreenRect* nearest = &screens.front();
    for (const ScreenRect& screen : screens) {
        if (Distance(window, screen) < Distance(window, *nearest))
            nearest = &screen;
    }
    ScreenRect placed = window;
    // Each axis is fitted on its own: on a screen at 0, 0, 1920 by 1080, a window at left 3000,
    // top 200, size 800 by 600 goes to left 1120 and keeps top 200.
    placed.left = Inside(window.left, window.width, nearest->left, nearest->width);
    placed.top = Inside(window.top, window.height, nearest->top, nearest->height);
    return placed;
}

// ---------------------------------------------------------------------------
// The store

SettingsFiles SettingsStoreFiles() {
    // A store of another name shows the user's settings folder without
    // reading Kestrix's own files.
    const QSettings probe(QSettings::NativeFormat, QSettings::UserScope,
                          QStringLiteral(".kestrix-settings-folder"));
    // The folder is the one holding the probe's file.
    const std::string folder = QFileInfo(probe.fileName()).absolutePath().toStdString();
    const std::string name = kSettingsApplication;
    // Both the organisation and the application are named kSettingsApplication, hence the file
    // inside a folder of that name and the shared file beside that folder.
    return {folder + "/" + name + "/" + name + ".conf", folder + "/" + name + ".conf"};
}

namespace {

// Missing, or a regular file of sane size.
bool SafeToRead(const std::string& path) {
    struct stat st {};
    // A stat failure other than a missing file (no permission, say) counts as not safe; stat
    // follows links, so a link to a small regular file passes.
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= kMaxSettingsFileBytes;
}

} // namespace

bool SettingsStoreReadable() {
    const SettingsFiles files = SettingsStoreFiles();
    // Both files must pass, since the store reads both.
    return SafeToRead(files.own) && SafeToRead(files.shared);
}

bool SettingsStoreWritable() {
    if (!SettingsStoreReadable())
        return false;
    const std::string own = SettingsStoreFiles().own;
    struct stat st {};
    // lstat looks at the link itself: only a path that does not exist at all counts as writable
    // here; anything else, a dangling link included, goes to files::WriteProblem.
    if (::lstat(own.c_str(), &st) != 0 && errno == ENOENT)
        return true; // the store makes its folder and file
    return !files::WriteProblem(own);
}

std::optional<std::string> ReadSetting(const char* name) {
    if (!SettingsStoreReadable())
        return std::nullopt;
    QSettings store(kSettingsApplication, kSettingsApplication);
    store.beginGroup(kSettingsGroup);
    // The contains check makes a missing key nullopt rather than empty text.
    if (!store.contains(name))
        return std::nullopt;
    return store.value(name).toString().toStdString();
}

void WriteSetting(const char* name, const std::string& text) {
    if (!SettingsStoreWritable())
        return;
    QSettings store(kSettingsApplication, kSettingsApplication);
    store.beginGroup(kSettingsGroup);
    store.setValue(name, QString::fromStdString(text));
}

StartupSettings ReadStartupSettings() {
    StartupSettings settings;
    // Both unit flags default to false when missing or unreadable.
    settings.SIUnits = SettingBool(ReadSetting(kSettingSIUnits), false);
    settings.AcfmUnits = SettingBool(ReadSetting(kSettingAcfm), false);
    return settings;
}

PressureModel PressureModelFromSetting(const std::optional<std::string>& stored) {
    if (!stored)
        return PressureModel::Fit;
    std::string text;
    // Spaces and tabs are removed anywhere in the text, not only around it, and letters are
    // lowered, so " Standard Atmosphere " names the standard atmosphere.
    for (const char c : *stored)
        if (c != ' ' && c != '\t')
            text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Any other text, garbage included, gives the fit.
    return text == "standardatmosphere" ? PressureModel::StandardAtmosphere : PressureModel::Fit;
}

std::string SettingText(PressureModel model) {
    return model == PressureModel::StandardAtmosphere ? kPressureStandardText : kPressureFitText;
}

PressureModel ReadPressureSetting() {
    return PressureModelFromSetting(ReadSetting(kSettingPressure));
}

void WriteMainUnitsSetting(bool si) {
    WriteSetting(kSettingSIUnits, SettingText(si));
}

void WritePressureSetting(PressureModel model) {
    WriteSetting(kSettingPressure, SettingText(model));
}

StoredPosition ReadStoredPosition() {
    StoredPosition position;
    // Each edge falls back to 1000 twips on its own when missing or unconvertible.
    position.left = SettingNumber(ReadSetting(kSettingMainLeft), kDefaultMainLeftTwips);
    position.top = SettingNumber(ReadSetting(kSettingMainTop), kDefaultMainTopTwips);
    return position;
}

StoredPosition PlaceStoredPosition(const QWidget& window) {
    const StoredPosition stored = ReadStoredPosition();
    ScreenRect rect;
    // Each edge is clamped to ±kFarestTwips before it becomes pixels.
    rect.left = std::clamp<double>(stored.left, -kFarestTwips, kFarestTwips) / kTwipsPerPixel;
    rect.top = std::clamp<double>(stored.top, -kFarestTwips, kFarestTwips) / kTwipsPerPixel;
    // A window not yet shown has no frame and may not have its final size:
    // its size hint is the size it will show at.
    const QSize size = window.isVisible() || !window.sizeHint().isValid()
                           ? window.frameGeometry().size()
                           : window.sizeHint();
    rect.width = size.width();
    rect.height = size.height();

    std::vector<ScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back(
            {double(area.x()), double(area.y()), double(area.width()), double(area.height())});
    }
    const ScreenRect placed = PlaceOnScreens(rect, screens);
    if (placed == rect)
        return stored; // unchanged, to the twip
    StoredPosition position;
    // Only a moved position is converted back to twips, as a float.
    position.left = static_cast<float>(placed.left * kTwipsPerPixel);
    position.top = static_cast<float>(placed.top * kTwipsPerPixel);
    return position;
}

void WriteShutdownSettings(const QWidget& window, const DesignCase& dc) {
    // When the window is minimised, the stored position, size and air flow flag are left as they
    // were; only SIUnits is written.
    if (!window.isMinimized()) {
        // The place is that of the window's own area, without the title bar
        // and border a window manager adds: the load step puts that area
        // back at the stored point, so the window returns exactly where it
        // was, whatever frame the desktop draws around it.
        const QRect frame = window.frameGeometry();
        const QPoint place = window.geometry().topLeft();
        WriteSetting(kSettingMainLeft, SettingText(static_cast<float>(Twips(place.x()))));
        WriteSetting(kSettingMainTop, SettingText(static_cast<float>(Twips(place.y()))));
        WriteSetting(kSettingMainWidth, SettingText(static_cast<float>(Twips(frame.width()))));
        WriteSetting(kSettingMainHeight, SettingText(static_cast<float>(Twips(frame.height()))));
        WriteSetting(kSettingAcfm, SettingText(dc.AcfmUnits));
    }
    WriteSetting(kSettingSIUnits, SettingText(dc.SIUnits));
}

} // namespace kestrix::ui
