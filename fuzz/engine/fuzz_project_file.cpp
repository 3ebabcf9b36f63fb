// The project file reader on arbitrary bytes: it never crashes, and a record
// it accepts is written back to a text that reads as the same record (unless
// a text of it holds a double quote, which a save refuses). The settings after
// a record read back as themselves once written.
#include "ProjectFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kestrix::ProjectSettingsReading settings = kestrix::ReadProjectSettingsText(text);
    for (const kestrix::ProjectSetting& s : settings.settings)
        if (kestrix::ProjectSettingProblem(s))
            std::abort(); // a setting read is one a save can write
    const auto read = kestrix::ReadProjectText(text);
    const auto* record = std::get_if<kestrix::ProjectRecord>(&read);
    if (!record) {
        if (std::get<std::string>(read).empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    if (!(record->Vsa > 0) || !(record->Vra > 0))
        std::abort();
    if (record->Title.find('"') != std::string::npos ||
        record->SavedModel.find('"') != std::string::npos)
        return 0;
    const std::string written =
        kestrix::WriteProjectText(*record) + kestrix::WriteProjectSettingsText(settings.settings);
    const auto back = kestrix::ReadProjectText(written);
    if (!(kestrix::ReadProjectSettingsText(written).settings == settings.settings))
        std::abort();
    const auto* again = std::get_if<kestrix::ProjectRecord>(&back);
    if (!again || !(*again == *record))
        std::abort();
    return 0;
}
