// The rotor catalogue file "qvdcmd121.dta": comma-separated records of media
// depth (mm), model name and total face area (ft²), in increasing face area.
#pragma once

#include "Rotors.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix {

inline constexpr const char* kCatalogueFileName = "qvdcmd121.dta";
// Fifty records fill a few kilobytes; a larger file is no catalogue and is
// refused unread.
inline constexpr std::size_t kMaxCatalogueBytes = 1024 * 1024;

using CatalogueRow = core::CatalogueRow;

// The catalogue file a window reads: the one it was given, else the one named
// kCatalogueFileName in catalogueDir.
inline std::string CataloguePath(const std::string& file, const std::string& catalogueDir) {
    return file.empty() ? catalogueDir + "/" + kCatalogueFileName : file;
}

struct CatalogueReading {
    std::vector<CatalogueRow> rows;
    // Empty when the text was read; otherwise what is wrong, starting with
    // "line N: " when a line is to blame.
    std::string error;
};

// Reads catalogue text in the sequential-input format: values are separated by
// commas or line ends, a name may stand in double quotes (it must, to hold a
// comma), numbers are plain decimals; every three values make one record.
// Refuses more than 50 records, no records, a record cut short, a depth or
// area that is not a number, a face area that is not above zero and an empty
// name. Never throws.
CatalogueReading ParseCatalogue(std::string_view text);

// Reads and parses a catalogue file (a regular file of at most
// kMaxCatalogueBytes); the error, ending with a full stop, says what is wrong
// with it.
CatalogueReading ReadCatalogueFile(const std::string& path);

// Catalogue readings kept for a caller that reads the same files again and
// again (a script's many calls of the Python module): a file is read and
// parsed again only when it changed on disk since its last reading. Its owner
// decides how long readings are kept and who shares them; one cache may
// serve many threads at once (a mutex guards its table, and the readings it
// hands out never change).
class CatalogueCache {
public:
    // The file's reading as the file is now: the same object as the last
    // call's for as long as the file is unchanged (its device, inode, size,
    // modification and change times the same, and while it changed only
    // moments ago, its text), so a caller may key what it derives from a
    // catalogue by the reading's address. A file that cannot be read gives a
    // reading with its error, which is not kept.
    std::shared_ptr<const CatalogueReading> Read(const std::string& path);

    // How many files' readings are kept at most; the one read longest ago
    // goes first.
    static constexpr std::size_t kKeptFiles = 8;

private:
    // Which version of a file is on disk: a file rewritten, replaced or
    // touched since has another stamp.
    struct Stamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNs = 0;
        std::int64_t changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Kept {
        std::string path;
        Stamp stamp;
        // Changed too shortly before it was read for its stamp to tell a
        // later change (one within the same tick of the file system's
        // clock, of the same size): its text is kept to compare with.
        bool recent = false;
        std::string text;
        std::shared_ptr<const CatalogueReading> reading;
    };
    // How long after its change a file counts as recent: well beyond any
    // file system's timestamp granularity.
    static constexpr std::int64_t kRecentNs = 2'000'000'000;
    static bool StampOf(const std::string& path, Stamp& stamp);

    std::mutex mutex_;
    std::vector<Kept> kept_; // the file read last at the back
};

// The folder whose catalogue the program reads when none is named: the
// program's own folder, else the installed share folder beside it
// (programDir/../share/kestrix), else the one the program was built to be
// installed with. When none holds a catalogue, programDir, so the load step
// names the file missing beside the program.
std::string DefaultCatalogueDir(const std::string& programDir);

} // namespace kestrix
