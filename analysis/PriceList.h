// A list of first costs by rotor model, as a CSV file a buyer keeps: a header
// naming the columns model and first_cost (trimmed, case ignored, in any
// order) and one row per model. Models are matched case ignored; a model the
// catalogue does not list is kept and unused.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kestrix::analysis {

struct PriceList {
    // Keyed by the model's name in upper case; the cost in the currency in force.
    std::map<std::string, double> costs;
    // The model's first cost, when the list names it.
    std::optional<double> Cost(std::string_view model) const;
    void Set(std::string_view model, double cost);
    bool Empty() const { return costs.empty(); }
};

struct PriceListReading {
    std::optional<PriceList> list;
    // Why the text is no price list, starting with "line N: " when a line is
    // to blame; empty when it was read.
    std::string error;
};

// Blank lines are skipped; a missing or unknown column, a row with another
// number of fields, a model named twice or a cost that is not a finite number
// of at least 0 is refused with its line. Fields may be quoted.
PriceListReading ParsePriceList(std::string_view text);
// Reads a regular file (at most a megabyte); the error names the file.
PriceListReading ReadPriceList(const std::string& path);

} // namespace kestrix::analysis
