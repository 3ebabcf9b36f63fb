// The weather year's settings in a project; see WeatherProjectSettings.h.
#include "WeatherProjectSettings.h"

#include "WeatherEconomics.h"
#include "WeatherSettings.h"

#include <common/NumberText.h>

#include <cmath>

namespace kestrix::analysis {

namespace {

// compare() clamps the count to the text's length, so text shorter than the prefix compares
// unequal and gives false rather than throwing.
bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Each bound is inclusive or exclusive by its own flag: with min 0 excluded and max 1 included, 0
// fails, while 0.5 and 1 pass.
bool InRange(const SettingRange& r, double v) {
    return (r.minIncluded ? v >= r.min : v > r.min) && (r.maxIncluded ? v <= r.max : v < r.max);
}

} // namespace

// A row with neither a numeric nor a text getter is not written. A numeric getter that yields no
// value writes an empty value, which the reader takes as the optional setting left out.
std::vector<ProjectSetting> WeatherProjectSettings(const AirHandler& settings) {
    std::vector<ProjectSetting> out;
    for (const SettingRow& row : SettingRows()) {
        std::string value;
        if (row.get) {
            if (const std::optional<double> v = row.get(settings))
                value = common::PlainNumberText(*v);
        } else if (row.getText) {
            value = row.getText(settings);
        } else {
            continue;
        }
        out.push_back({std::string(kWeatherSettingPrefix) + row.jsonKey, std::move(value)});
    }
    // The price lines follow the setting lines, one per entry in the price list, in the list's
    // order.
    for (const auto& [model, cost] : settings.prices.costs)
        out.push_back({std::string(kPriceSettingPrefix) + model, common::PlainNumberText(cost)});
    return out;
}

WeatherProjectReading ReadWeatherProjectSettings(const std::vector<ProjectSetting>& lines) {
    WeatherProjectReading out;
    AirHandler& h = out.settings;
    const auto skip = [&out](const ProjectSetting& line, const std::string& why) {
        out.skipped.push_back("line " + std::to_string(line.line) + ": " + line.key + " " + why);
    };
    for (const ProjectSetting& line : lines) {
        if (StartsWith(line.key, kPriceSettingPrefix)) {
            out.found = true;
            // The model is whatever follows "price.", so the bare key "price." gives an empty
            // model and is skipped.
            const std::string model = line.key.substr(std::string_view(kPriceSettingPrefix).size());
            // Parsed with "." as the decimal point, the form the project lines are written in.
            const std::optional<double> cost = common::ParseNumberText(line.value, ".", "");
            if (model.empty())
                skip(line, "names no model");
            else if (!cost || !std::isfinite(*cost) || *cost < 0)
                skip(line, "needs a cost of at least 0, not '" + line.value + "'");
            else if (h.prices.Cost(model))
                skip(line, "names a model priced on an earlier line");
            else
                h.prices.Set(model, *cost);
            continue;
        }
        if (!StartsWith(line.key, kWeatherSettingPrefix))
            continue;
        out.found = true;
        const std::string key = line.key.substr(std::string_view(kWeatherSettingPrefix).size());
        const SettingRow* row = nullptr;
        for (const SettingRow& r : SettingRows())
            if (key == r.jsonKey)
                row = &r;
        // A key with the weather prefix that matches no row is reported, not dropped silently.
        if (!row) {
            skip(line, "is not a setting of this version");
            continue;
        }
        if (row->get) {
            // An empty value clears an optional setting; a required one keeps its default and the
            // line is reported.
            if (line.value.empty()) {
                if (row->optional)
                    row->set(h, std::nullopt);
                else
                    skip(line, "needs a value");
                continue;
            }
            const std::optional<double> v = common::ParseNumberText(line.value, ".", "");
            if (!v || !std::isfinite(*v))
                skip(line, "needs a number, not '" + line.value + "'");
            else if (!InRange(row->range, *v))
                skip(line, SettingRangeWords(*row, false));
            else
                row->set(h, *v);
        } else if (row->setText) {
            // The text is applied to a copy, so a rejected value leaves the settings read so far
            // untouched.
            AirHandler tried = h;
            if (const auto problem = row->setText(tried, line.value))
                skip(line, *problem);
            else
                h = std::move(tried);
        }
    }
    // The check waits until every line is read, because two settings may each be in range yet
    // conflict with each other.
    const std::optional<SettingProblem> problem = h.Problem();
    const std::optional<SettingProblem> decision = h.economics.Problem();
    if (problem || decision) {
        out.skipped.push_back("the weather settings do not go together (" +
                              (problem ? problem->message : decision->message) +
                              "), so the defaults are kept");
        // Only the price list survives the reset; every other setting returns to its default.
        // found stays true.
        PriceList prices = std::move(h.prices);
        h = AirHandler();
        h.prices = std::move(prices);
    }
    return out;
}

} // namespace kestrix::analysis
