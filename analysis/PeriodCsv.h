// The reader of a period file: a CSV file (RFC 4180, UTF-8, comma-separated,
// "." decimals) whose header row names its columns, in any order and in any
// case: the seven inputs ("toa", "woa", "tra", "wra", "vsa", "vra", "elev"),
// "time" (any text, echoed) and "hours" (the duration a row stands for,
// default 1). An input's name may carry its unit in square brackets
// ("toa [°C]", "vsa [m³/h]"); its values are then read in that unit whatever
// the units in force. The columns of an exported rows file ("line", the
// results, "warnings") are accepted and passed over, so such a file reads back.
// Rows are read one at a time, so a file of any length needs little memory.
// An input the file has no column for takes the given default.
#pragma once

#include "CaseRunner.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrix::analysis {

// The unit a column's name declares.
enum class HeaderUnit { None, DegF, DegC, GrLb, GKg, Scfm, Scmh, Acfm, Acmh, Ft, M };

// The units the rows' values are handed on in: the units in force, and for
// each volume input the ratio of actual over standard volume the fields use
// for it (the design case's stream state).
struct UnitsInForce {
    bool si = false;
    bool acfm = false;
    std::array<double, kInputFieldCount> actualRatio = [] {
        std::array<double, kInputFieldCount> one{};
        one.fill(1.0);
        return one;
    }();
};

// A value given in unit from (None: already in the units in force) in the
// units in force, for an input of that kind.
double ToUnitsInForce(double value, HeaderUnit from, InputKind kind, const UnitsInForce& units,
                      double actualRatio);

// The unit an input's column declares by its text between the brackets
// ("°C", "acfm"; any case), or None when the input is not measured in it.
HeaderUnit UnitOf(Input input, std::string_view unitText);
// Why a column cannot declare that unit, as the reader says it of a header
// ("the column \"toa [K]\" names an unknown unit \"K\" (toa takes ...).").
std::string UnknownUnitProblem(Input input, std::string_view unitText);

// Whether a declared unit is the unit in force for an input of that kind.
bool IsUnitInForce(HeaderUnit unit, InputKind kind, const UnitsInForce& units);

// A value given in a declared unit in inch-pound units (°F, gr/lb, scfm,
// ft): an actual volume at the ratio of actual over standard given.
double ToInchPound(double value, HeaderUnit from, InputKind kind, double actualRatio);

// One data row: each value in the units in force, or in inch-pound units
// where its column declared another unit (converted once, straight to the
// units the calculation takes).
struct PeriodRow {
    std::size_t line = 0; // where the row starts: the file's line (1-based), or its index
    std::string time;
    double hours = 1;
    InputValues values{};
    std::array<bool, kInputFieldCount> inchPound{};
};

// Where a period's rows come from: a period file, or columns of numbers.
class PeriodRows {
public:
    virtual ~PeriodRows() = default;

    // Why the rows cannot be used, or none.
    virtual const std::optional<std::string>& Error() const = 0;

    enum class Result { Row, BadRow, End };
    // The next data row. BadRow: the row is skipped; row.line, row.hours (when
    // readable, else 1) and reason say which and why. End: the rows are done,
    // or Error() is set.
    virtual Result Next(PeriodRow& row, std::string& reason) = 0;

    // The units the values of undeclared columns are taken to be in.
    virtual void UseUnits(const UnitsInForce& units) = 0;
    // Whether there is a column for the input.
    virtual bool HasColumn(Input input) const = 0;
    // Whether any input column declares its unit.
    virtual bool DeclaresUnits() const = 0;
    // Share of the rows read, 0 to 1 (0 when unknown).
    virtual double Progress() const = 0;
    // Whether some of the text was not UTF-8 and was read as Windows-1252.
    virtual bool ReadAsCp1252() const { return false; }
};

class PeriodCsvReader final : public PeriodRows {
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
    const std::optional<std::string>& Error() const override { return error_; }

    // Blank lines are passed over.
    Result Next(PeriodRow& row, std::string& reason) override;

    // The units the values of undeclared columns are taken to be in
    // (inch-pound, standard volumes until set).
    void UseUnits(const UnitsInForce& units) override { units_ = units; }
    bool HasColumn(Input input) const override {
        return inputColumn_[static_cast<std::size_t>(input)] >= 0;
    }
    bool DeclaresUnits() const override;
    double Progress() const override;

    // The most hours a row may stand for: a leap year.
    static constexpr double kMaxRowHours = 8784;

    // Bytes consumed so far and the total when known (0 otherwise), for progress.
    bool ReadAsCp1252() const override { return cp1252_; }
    std::uintmax_t BytesRead() const { return bytes_; }
    std::uintmax_t TotalBytes() const { return total_; }

private:
    PeriodCsvReader(std::unique_ptr<std::istream> owned, const InputValues& defaults,
                    std::uintmax_t total);
    // Reads one record into record_ and fieldEnds_; false at the end of the
    // input or on a fatal error.
    bool ReadRecord();
    // Whether a byte of the input is left to take (reads the next block when
    // the one in hand is used up).
    bool HasByte();
    // The record's values brought to UTF-8 one by one.
    void RecodeFields();
    std::size_t FieldCount() const { return fieldEnds_.size(); }
    std::string_view Field(std::size_t i) const;
    void ReadHeader();
    void Fail(std::size_t line, const std::string& what);

    // The input is taken from its stream in blocks of this size.
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    std::unique_ptr<std::istream> owned_;
    std::istream& in_;
    InputValues defaults_;
    std::optional<std::string> error_;
    // The input in blocks, and the next byte of the block in hand.
    std::vector<char> block_;
    std::size_t blockPos_ = 0;
    std::size_t blockEnd_ = 0;
    // The record's values one after another (quotes taken off), and where each ends.
    std::string record_;
    std::vector<std::size_t> fieldEnds_;
    std::size_t line_ = 0;       // lines consumed so far
    std::size_t recordLine_ = 0; // where the record in fields_ starts
    std::uintmax_t bytes_ = 0;
    bool cp1252_ = false;
    std::uintmax_t total_ = 0;
    std::array<int, kInputFieldCount> inputColumn_ = [] {
        std::array<int, kInputFieldCount> none{};
        none.fill(-1);
        return none;
    }();
    std::array<HeaderUnit, kInputFieldCount> declared_ = [] {
        std::array<HeaderUnit, kInputFieldCount> none{};
        none.fill(HeaderUnit::None);
        return none;
    }();
    UnitsInForce units_;
    int timeColumn_ = -1;
    int hoursColumn_ = -1;
    std::size_t columns_ = 0;
    std::size_t goodRows_ = 0;
    bool sawDataRow_ = false;
};

} // namespace kestrix::analysis
