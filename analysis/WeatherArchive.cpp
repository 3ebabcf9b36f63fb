// The ZIP archive reader of the weather files.
#include "WeatherArchive.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace kestrix::analysis {

namespace {

// zip_discard closes the archive without writing anything back, which fits one opened read-only
// from memory; both closers let unique_ptr release on every early return.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct MemberCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // Each byte goes through unsigned char before std::tolower, since a negative char value is
    // outside what tolower accepts.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// A path that leaves the folder the archive would unpack into: absolute,
// with a drive, or with a ".." part.
bool LeavesFolder(std::string_view name) {
    // An empty name, a leading slash or backslash, or a colon second as in "C:x" counts as leaving
    // the folder.
    if (name.empty() || name.front() == '/' || name.front() == '\\' ||
        (name.size() > 1 && name[1] == ':'))
        return true;
    std::size_t start = 0;
    // Walks the parts between slashes and backslashes; since start may equal the size, the last
    // part is checked too, and start then passes the size to end the loop. For "a/../b" the second
    // part is "..".
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

bool IsWeatherName(std::string_view name) {
    const std::string lower = Lower(name);
    // Folders and anything under a top __MACOSX folder are skipped; the extension test is on the
    // lowered name, so "Site.EPW" counts.
    if (lower.rfind("__macosx/", 0) == 0 || EndsWith(lower, "/"))
        return false;
    return EndsWith(lower, ".epw") || EndsWith(lower, ".csv") || EndsWith(lower, ".tmy3");
}

std::string FileName(std::string_view name) {
    // Only '/' splits here, so a name with backslashes stays whole.
    const std::size_t slash = name.find_last_of('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

ArchiveMember Refuse(std::string error) {
    ArchiveMember m;
    m.error = std::move(error);
    return m;
}

} // namespace

bool IsZipArchive(std::string_view bytes) {
    // The ZIP signatures: a local file header, or the end-of-central-directory record an empty
    // archive starts with.
    return bytes.size() >= 4 && bytes.substr(0, 2) == "PK" &&
           ((bytes[2] == '\x03' && bytes[3] == '\x04') ||
            (bytes[2] == '\x05' && bytes[3] == '\x06'));
}

ArchiveMember ReadArchiveWeatherMember(std::string_view bytes, const std::string& wanted,
                                       const std::string& askMember) {
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0 libzip does not free the bytes, which the caller keeps alive; all reading ends
    // before this function returns.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return Refuse("the ZIP archive cannot be opened");
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        // A failed open leaves the source to the caller; once open, the archive owns and frees it.
        zip_source_free(source);
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        return Refuse("the ZIP archive cannot be read (" + why + ")");
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::vector<std::string> weather;
    std::vector<zip_uint64_t> indices;
    std::vector<std::string> all;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (!raw)
            return Refuse("the ZIP archive's member " + std::to_string(i + 1) + " has no name");
        const std::string name = raw;
        // One bad name refuses the whole archive, even when it is not a weather file.
        if (LeavesFolder(name))
            return Refuse("the ZIP archive's member \"" + name +
                          "\" has a path that leaves its folder");
        all.push_back(name);
        if (IsWeatherName(name)) {
            weather.push_back(name);
            indices.push_back(static_cast<zip_uint64_t>(i));
        }
    }
    // weather.size() stands for no pick yet.
    std::size_t pick = weather.size();
    if (!wanted.empty()) {
        // The wanted name matches a full path or a base name, and the first match in archive order
        // wins: "x.epw" picks "a/x.epw" before "b/x.epw".
        for (std::size_t i = 0; i < weather.size() && pick == weather.size(); ++i)
            if (weather[i] == wanted || FileName(weather[i]) == wanted)
                pick = i;
        if (pick == weather.size())
            return Refuse("the ZIP archive holds no weather file named \"" + wanted +
                          "\" (it holds " + (weather.empty() ? "none" : Listed(weather)) + ")");
    } else if (weather.size() == 1) {
        pick = 0;
    } else if (weather.empty()) {
        return Refuse("the ZIP archive holds no weather file (*.epw, *.csv or *.tmy3)" +
                      (all.empty() ? std::string(": it is empty") : "; it holds " + Listed(all)));
    } else {
        // Several weather files and no wanted name: the error carries choices, so a caller can
        // offer them and ask again by name.
        ArchiveMember several =
            Refuse("the ZIP archive holds " + std::to_string(weather.size()) + " weather files (" +
                   Listed(weather) + "): name one with " + askMember);
        several.choices = weather;
        return several;
    }

    ArchiveMember m;
    m.name = weather[pick];
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size must be known to size the buffer, and it is checked against kMaxArchiveMemberBytes
    // before anything is allocated.
    if (zip_stat_index(archive.get(), indices[pick], 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE))
        return Refuse("the ZIP archive's member \"" + m.name + "\" cannot be read");
    if (stat.size > kMaxArchiveMemberBytes)
        return Refuse("the ZIP archive's member \"" + m.name + "\" is larger than " +
                      std::to_string(kMaxArchiveMemberBytes / (1024 * 1024)) +
                      " MB, far more than a year of hourly weather");
    std::unique_ptr<zip_file_t, MemberCloser> file(
        zip_fopen_index(archive.get(), indices[pick], 0));
    if (!file)
        return Refuse("the ZIP archive's member \"" + m.name + "\" cannot be opened (" +
                      zip_strerror(archive.get()) + ")");
    m.text.resize(static_cast<std::size_t>(stat.size));
    std::size_t done = 0;
    // zip_fread may return fewer bytes than asked, so reading loops; a zero return ends it early,
    // and a short total is refused below.
    while (done < m.text.size()) {
        const zip_int64_t got = zip_fread(file.get(), m.text.data() + done, m.text.size() - done);
        if (got < 0)
            return Refuse("the ZIP archive's member \"" + m.name + "\" is damaged (" +
                          zip_file_strerror(file.get()) + ")");
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    if (done != m.text.size())
        return Refuse("the ZIP archive's member \"" + m.name + "\" ends before its stated size");
    return m;
}

} // namespace kestrix::analysis
