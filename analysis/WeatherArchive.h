// Weather files as the public collections ship them: a ZIP archive holding a
// station's EPW beside its STAT and DDY files. The member is read into memory
// (nothing is written to disk) through libzip.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix::analysis {

// A member larger than this is refused unread (a year of EPW is about 1.6 MB).
inline constexpr std::size_t kMaxArchiveMemberBytes = 64 * 1024 * 1024;

// Whether bytes begin as a ZIP archive does.
bool IsZipArchive(std::string_view bytes);

struct ArchiveMember {
    std::string name; // as the archive names it
    std::string text;
    // Why no member was read: the archive is broken, a member's path leaves
    // its folder, it holds no weather file or several (named), the member
    // asked for is not there, or is too large. Empty when read.
    std::string error;
    // The weather members to choose from, when the archive holds several and
    // none was named.
    std::vector<std::string> choices;
};

// The archive's weather file (a member named *.epw, *.csv or *.tmy3, outside
// the folders macOS adds): the one there is, or the one named member (its
// whole path or its file name); several without one named are refused
// asking for it as askMember says ("--member NAME").
ArchiveMember ReadArchiveWeatherMember(std::string_view archive, const std::string& member,
                                       const std::string& askMember);

} // namespace kestrix::analysis
