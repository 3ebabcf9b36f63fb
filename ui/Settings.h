// The per-user settings Kestrix keeps between runs: the two unit flags and the
// main window's placement, in QSettings("Kestrix", "Kestrix"), group
// "Settings", every value as text ("True"/"False", plain number text).
//
// The rules that turn stored texts into values, and a stored position into
// one on a screen, are plain functions without Qt, so they can be tested
// alone; the store access below them is thin.
#pragma once

#include "RotorForm.h"
#include "Units.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace kestrix::ui {

inline constexpr const char* kSettingsApplication = "Kestrix";
inline constexpr const char* kSettingsGroup = "Settings";
inline constexpr const char* kSettingSIUnits = "SIUnits";
inline constexpr const char* kSettingAcfm = "acfm";
inline constexpr const char* kSettingMainLeft = "MainLeft";
inline constexpr const char* kSettingMainTop = "MainTop";
inline constexpr const char* kSettingMainWidth = "MainWidth";
inline constexpr const char* kSettingMainHeight = "MainHeight";
// The pressure model: "StandardAtmosphere", or "Fit" (also what a missing or
// unknown text means).
inline constexpr const char* kSettingPressure = "PressureModel";
inline constexpr const char* kPressureFitText = "Fit";
inline constexpr const char* kPressureStandardText = "StandardAtmosphere";

// The main window's left and top edge on first start, twips.
inline constexpr float kDefaultMainLeftTwips = 1000;
inline constexpr float kDefaultMainTopTwips = 1000;

// Conversions between stored texts and values.

// "True" and "False" in any letter case (spaces around ignored), or a number:
// 0 is false, any other value true. Anything else cannot be converted.
std::optional<bool> BoolFromSettingText(std::string_view text);
// A plain decimal number (optional sign, optional fraction and exponent) that
// fits a single-precision value. Anything else cannot be converted.
std::optional<float> NumberFromSettingText(std::string_view text);
// "True" or "False".
std::string SettingText(bool value);
// The plain decimal text of a single-precision value: no grouping, "." as the
// decimal point, no exponent for window-sized values ("1000", "-240", "1012.5").
std::string SettingText(float value);

// The pressure model a stored text names (letter case and spaces around
// ignored); the fit for a missing or unknown text.
PressureModel PressureModelFromSetting(const std::optional<std::string>& stored);
// The text kept for a pressure model.
std::string SettingText(PressureModel model);

// A stored text, or its default when it is missing or cannot be converted.
bool SettingBool(const std::optional<std::string>& stored, bool fallback);
float SettingNumber(const std::optional<std::string>& stored, float fallback);

// Placement on the screens, in pixels.
struct ScreenRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// How much of a window must lie on a screen for the user to reach it: this
// much of its width, and its title bar (the top edge) inside the screen.
inline constexpr double kMinVisibleWidth = 100;
inline constexpr double kMinVisibleHeight = 30;

// The window's rectangle moved just far enough to lie on a screen: unchanged
// when a screen shows enough of it (its top edge on that screen and at least
// kMinVisibleWidth of its width), otherwise moved wholly onto the screen
// nearest to it (a window larger than that screen goes to its top-left
// corner). With no screens the window is left where it is.
ScreenRect PlaceOnScreens(const ScreenRect& window, const std::vector<ScreenRect>& screens);

// The store itself (QSettings, group "Settings").

// The store's files in the user's settings folder: its own file
// ("Kestrix/Kestrix.conf") and the maker-wide one ("Kestrix.conf") that the
// store reads beside it.
struct SettingsFiles {
    std::string own;
    std::string shared;
};
SettingsFiles SettingsStoreFiles();
// No settings file is larger than this; a larger one is not read.
inline constexpr std::size_t kMaxSettingsFileBytes = 256 * 1024;
// Whether the store may be read: each of its files is missing or a regular
// file of sane size. Otherwise (a named pipe would hang the start, a device
// or a huge file delay it) the store is left unread and every value takes its
// default.
bool SettingsStoreReadable();
// Whether the store may be written: it is readable and its own file is
// missing or a regular file the user may write. Otherwise nothing is written.
bool SettingsStoreWritable();

// Reads a value's text; nullopt when it is missing or the store is not readable.
std::optional<std::string> ReadSetting(const char* name);
// Writes a value, unless the store is not writable.
void WriteSetting(const char* name, const std::string& text);

// The unit flags the main window's load step reads ("SIUnits", "acfm").
StartupSettings ReadStartupSettings();
// The pressure model kept in the settings ("PressureModel").
PressureModel ReadPressureSetting();
// Keeps the pressure model in the settings, unless the store is not writable.
// The Main Units choice, stored when it is made, as the pressure model is: a
// program ended without its shut-down step keeps it. (The air flow units keep
// their shut-down rule: a minimised window's close leaves them as stored.)
void WriteMainUnitsSetting(bool si);
void WritePressureSetting(PressureModel model);
// The main window's stored left and top edges, twips ("MainLeft", "MainTop").
struct StoredPosition {
    float left = kDefaultMainLeftTwips;
    float top = kDefaultMainTopTwips;
};
StoredPosition ReadStoredPosition();
// The window's left and top edges in twips for the load step: the stored
// position, brought back onto the nearest screen when the window placed there
// would lie outside every screen. window gives the outer size.
StoredPosition PlaceStoredPosition(const QWidget& window);

// The unload step's writes: when the window is not minimised "MainLeft",
// "MainTop" (the top-left corner of the window's own area, inside any frame
// a window manager draws, as the load step restores it), "MainWidth",
// "MainHeight" (its outer size, twips) and
// "acfm", in this order; then, always, "SIUnits".
void WriteShutdownSettings(const QWidget& window, const DesignCase& dc);

} // namespace kestrix::ui
