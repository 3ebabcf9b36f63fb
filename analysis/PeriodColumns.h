// A period's rows from columns of numbers rather than a file: what the Python
// module gives (numpy arrays, a data frame's columns). Each value is checked
// as a period file's cell is, and a column that declares a unit other than
// the one in force is converted once, to inch-pound units.
#pragma once

#include "PeriodCsv.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kestrix::analysis {

class PeriodColumns final : public PeriodRows {
public:
    struct Columns {
        std::size_t rows = 0;
        // By input; null: no column (the input takes the default).
        std::array<const double*, kInputFieldCount> values{};
        // By input: the unit the column declares (None: the units in force).
        std::array<HeaderUnit, kInputFieldCount> units{};
        const double* hours = nullptr;                   // null: 1 h each
        const std::vector<std::string>* times = nullptr; // null: no times
    };
    // The columns must outlive the rows. defaults: the inputs without a
    // column, in the units in force.
    PeriodColumns(const Columns& columns, const InputValues& defaults);

    const std::optional<std::string>& Error() const override { return error_; }
    // A row's line is its index in the columns (from 0).
    Result Next(PeriodRow& row, std::string& reason) override;
    void UseUnits(const UnitsInForce& units) override { units_ = units; }
    bool HasColumn(Input input) const override {
        return columns_.values[static_cast<std::size_t>(input)] != nullptr;
    }
    bool DeclaresUnits() const override;
    double Progress() const override;

private:
    Columns columns_;
    InputValues defaults_;
    UnitsInForce units_;
    std::optional<std::string> error_;
    std::size_t next_ = 0;
    std::size_t goodRows_ = 0;
};

} // namespace kestrix::analysis
