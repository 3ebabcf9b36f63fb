// The project file's record (".pjt"): one comma-separated record of twelve
// fields that holds a design case's inputs, its title, the chosen model and
// the two unit flags, always in inch-pound units. This file reads and writes
// that record as text, without any toolkit, so the window and kestrix-cli
// save and open projects the same way.
//
// Writing: strings between double quotes with nothing escaped, numbers as
// plain decimal text with "." whatever the locale, Booleans as "#TRUE#" or
// "#FALSE#", the record ended by CR LF. Reading: commas and line ends separate
// fields, spaces around a field are ignored, double quotes delimit a string,
// text after the twelfth field is ignored. A record is checked whole before
// anything is handed back, so a bad file never half-loads a design case.
#pragma once

#include "DesignCase.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrix {

// The twelve fields, in file order; the names are the design case's, so
// ForEachSavedMember (DesignCase.h) visits a record as it visits a case.
struct ProjectRecord {
    std::string Title;
    double Vsa = 0;         // scfm
    double Toa = 0;         // °F
    double Woa = 0;         // gr/lb
    double Vra = 0;         // scfm
    double Tra = 0;         // °F
    double Wra = 0;         // gr/lb
    double Elev = 0;        // ft
    std::int16_t Depth = 0; // mm
    std::string SavedModel;
    bool SIUnits = false;
    bool AcfmUnits = false;

    bool operator==(const ProjectRecord&) const = default;
};

inline constexpr int kProjectFieldCount = 12;
// No project record comes near this size; a larger file is refused unread.
inline constexpr std::size_t kMaxProjectFileBytes = 64 * 1024;
inline constexpr const char* kProjectExtension = ".pjt";

namespace text {
// The file dialogs' one filter.
inline constexpr const char* kProjectFilterDescription = "Project Files (*.pjt)";
inline constexpr const char* kOpenDialogTitle = "Open";
// Shown by the title dialog when the title holds a character a project file
// cannot carry.
inline constexpr const char* kTitleHasQuote =
    "A project title cannot contain a double quote (\"), because the project file encloses "
    "the title in double quotes. Please use single quotes (') instead.";
inline constexpr const char* kTitleHasControl =
    "A project title must be one line of text without tabs or other control characters.";
} // namespace text

// The record a Save writes: the case's inputs, title, unit flags, Depth and
// SavedModel as they stand (Save sets SavedModel from ModelName first).
ProjectRecord RecordFromCase(const DesignCase& dc);

// Stores a checked record into the design case (the twelve fields, then
// ModelName = SavedModel), as step 3 of Open does.
void StoreRecord(const ProjectRecord& record, DesignCase& dc);

// Why a title cannot be carried by a project file (a double quote, a line
// break or another control character), or nullopt when it can.
std::optional<std::string> TitleProblem(std::string_view title);

// Why the record cannot be written so that it reads back exactly as it is
// (a title or model name a file cannot carry, a value that is not a number),
// or nullopt when it can.
std::optional<std::string> RecordProblem(const ProjectRecord& record);

// The record as it stands in a file, ended by CR LF.
std::string WriteProjectText(const ProjectRecord& record);

// Reads a record from a file's text. On failure the text says what is wrong,
// in words a user can act on (which field, what it holds), without the file name.
std::variant<ProjectRecord, std::string> ReadProjectText(std::string_view text);

// The settings a project keeps beside its record (the weather year's, the
// prices), one "name=value" line each after the record's line, so that a
// reader of the record alone passes over them. Names and values are the
// caller's; numbers in them are written with "." whatever the locale.
struct ProjectSetting {
    std::string key;
    std::string value;
    int line = 0; // the file's line it was read from (1 is the first); 0 when written
    bool operator==(const ProjectSetting& o) const { return key == o.key && value == o.value; }
};

// Why a setting cannot be written so that it reads back as it is (an empty
// name, a name with "=" or spaces around it, a control character), or nullopt.
std::optional<std::string> ProjectSettingProblem(const ProjectSetting& setting);

// The settings as the lines that follow the record, each ended by CR LF.
std::string WriteProjectSettingsText(const std::vector<ProjectSetting>& settings);

struct ProjectSettingsReading {
    std::vector<ProjectSetting> settings;
    // The lines passed over, each "line N "..." is not ...".
    std::vector<std::string> skipped;
};

// The settings a file's text holds after its record (none for a file of the
// record alone). Blank lines are passed over; a line that is not name=value
// is skipped and named. The record itself is read by ReadProjectText.
ProjectSettingsReading ReadProjectSettingsText(std::string_view text);

} // namespace kestrix
