/*
 * Names the rows file's columns from the design-case record. InputRecordNames takes the input
 * names from a visit over core::Inputs, PeriodRowsCsvColumns lists all columns without units, and
 * PeriodRowsCsvHeader adds each column's unit.
 */
#include "PeriodRowsLayout.h"

#include "DesignCase.h"
#include "DisplayTexts.h"

namespace kestrix::analysis {

const std::array<const char*, kInputFieldCount>& InputRecordNames() {
    // The names are built once, on the first call, in the order ForEachInputMember visits a
    // throwaway Inputs whose values are ignored.
    static const std::array<const char*, kInputFieldCount> keys = [] {
        std::array<const char*, kInputFieldCount> out{};
        std::size_t i = 0;
        core::Inputs probe;
        core::ForEachInputMember([&](const char* name, double&) { out[i++] = name; }, probe);
        return out;
    }();
    return keys;
}

const std::vector<std::string>& PeriodRowsCsvColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> c = {"line", "time", "hours"};
        for (const char* key : InputRecordNames())
            c.emplace_back(key);
        for (const Result r : kPeriodRowsResults)
            c.emplace_back(Info(r).key);
        c.emplace_back("warnings");
        return c;
    }();
    return columns;
}

std::vector<std::string> PeriodRowsCsvHeader(bool si, bool acfm) {
    std::vector<std::string> h = PeriodRowsCsvColumns();
    const auto withUnit = [](std::string& cell, const char* unit) {
        if (*unit)
            cell += std::string(" [") + unit + "]";
    };
    // The inputs follow line, time and hours; the results follow the inputs.
    std::size_t i = 3;
    for (const InputField& f : kInputFields)
        withUnit(h[i++], InputUnit(f.kind, si, si && acfm));
    for (const Result r : kPeriodRowsResults)
        withUnit(h[i++], UnitText(Info(r).quantity, si, si && acfm));
    return h;
}

} // namespace kestrix::analysis
