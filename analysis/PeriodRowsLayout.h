// The layout of a period's rows file: its columns in order, the results it
// carries after the inputs, and its header cells with their units. The
// writer (PeriodOutput) writes this layout, and the period file reader
// passes over its result columns, so that a rows file reads back.
#pragma once

#include "Controls.h"
#include "ResultTable.h"

#include <array>
#include <string>
#include <vector>

namespace kestrix::analysis {

// The results a row carries after its inputs, in the rows file's order.
inline constexpr Result kPeriodRowsResults[] = {
    Result::Tsa,   Result::Wsa,   Result::Tea,   Result::Wea,       Result::WBoa,
    Result::WBsa,  Result::WBra,  Result::WBea,  Result::MoistRate, Result::HeatS,
    Result::HeatL, Result::HeatT, Result::CondS, Result::CondE,     Result::Frost,
    Result::VelS,  Result::VelE,  Result::DPs,   Result::DPr,
};

// The inputs by their design-case names ("Toa" ... "Elev"), in the order of
// the table of input fields.
const std::array<const char*, kInputFieldCount>& InputRecordNames();

// The column names of the rows file, in order, without units: line, time,
// hours, the inputs and the results by their design-case names, warnings.
const std::vector<std::string>& PeriodRowsCsvColumns();
// The rows file's header cells, in the same order: each input and result
// with its unit in the units given (inch-pound by default).
std::vector<std::string> PeriodRowsCsvHeader(bool si = false, bool acfm = false);

} // namespace kestrix::analysis
