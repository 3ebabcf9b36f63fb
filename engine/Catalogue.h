// The rotor catalogue file "qvdcmd121.dta": comma-separated records of media
// depth (mm), model name and total face area (ft²), in increasing face area.
#pragma once

#include "Rotors.h"

#include <cstddef>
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

// The folder whose catalogue the program reads when none is named: the
// program's own folder, else the installed share folder beside it
// (programDir/../share/kestrix), else the one the program was built to be
// installed with. When none holds a catalogue, programDir, so the load step
// names the file missing beside the program.
std::string DefaultCatalogueDir(const std::string& programDir);

} // namespace kestrix
