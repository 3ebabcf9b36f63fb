// The reader of a period file: a CSV file (RFC 4180, UTF-8, comma-separated,
// "." decimals) whose header row names its columns, in any order and in any
// case: the seven inputs ("toa", "woa", "tra", "wra", "vsa", "vra", "elev"),
// "time" (any text, echoed) and "hours" (the duration a row stands for,
// default 1). Rows are read one at a time, so a file of any length needs
// little memory. An input the file has no column for takes the given default.
#pragma once

#include "CaseRunner.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrix::analysis {

// One data row: its values in the units in force.
struct PeriodRow {
    std::size_t line = 0; // the file's line number where the row starts (1-based)
    std::string time;
    double hours = 1;
    InputValues values{};
};

class PeriodCsvReader {
public:
    // A longer row ends the reading: no period file has one, a binary file may.
    static constexpr std::size_t kMaxRowBytes = 64 * 1024;
    // Files larger than this are refused before reading (about 15 million
    // hourly rows; a century of hours is under a million).
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 30;

    // Reads from a stream (the caller keeps it alive); check Error() after.
    PeriodCsvReader(std::istream& in, const InputValues& defaults);
    // Opens and reads a regular file; check Error() after.
    static std::unique_ptr<PeriodCsvReader> Open(const std::string& path,
                                                 const InputValues& defaults);
    ~PeriodCsvReader();

    // Why the file cannot be used ("Line 1: ..."), or none. Set by the header,
    // by a row the reader cannot go past (too long, not text), or by a file
    // that ended without any readable row.
    const std::optional<std::string>& Error() const { return error_; }

    enum class Result { Row, BadRow, End };
    // The next data row. BadRow: the row is skipped; row.line, row.hours (when
    // readable, else 1) and reason say which and why. End: the file is done,
    // or Error() is set. Blank lines are passed over.
    Result Next(PeriodRow& row, std::string& reason);

    // Bytes consumed so far and the total when known (0 otherwise), for progress.
    std::uintmax_t BytesRead() const { return bytes_; }
    std::uintmax_t TotalBytes() const { return total_; }

private:
    PeriodCsvReader(std::unique_ptr<std::istream> owned, const InputValues& defaults,
                    std::uintmax_t total);
    // Reads one record into fields_; false at the end of the input or on a fatal error.
    bool ReadRecord();
    void ReadHeader();
    void Fail(std::size_t line, const std::string& what);

    std::unique_ptr<std::istream> owned_;
    std::istream& in_;
    InputValues defaults_;
    std::optional<std::string> error_;
    std::vector<std::string> fields_;
    std::size_t line_ = 0;       // lines consumed so far
    std::size_t recordLine_ = 0; // where the record in fields_ starts
    std::uintmax_t bytes_ = 0;
    std::uintmax_t total_ = 0;
    std::array<int, kInputFieldCount> inputColumn_ = [] {
        std::array<int, kInputFieldCount> none{};
        none.fill(-1);
        return none;
    }();
    int timeColumn_ = -1;
    int hoursColumn_ = -1;
    std::size_t columns_ = 0;
    std::size_t goodRows_ = 0;
    bool sawDataRow_ = false;
};

} // namespace kestrix::analysis
