// Row texts of the output window and the hooks to the window itself.
#include "OutputRows.h"

#include "common/NumberPattern.h"
#include "hygrovex/OutputText.h"

namespace hygrovex {

namespace {

OutputWindowHooks gHooks;

// Each row is the formatted number with the unit text appended directly, so any space between them
// must be in the unit text itself; the temperature and percent units have none.
std::string Row(double value, const char* pattern, const char* unit) {
    return kestrix::common::FormatPattern(value, pattern) + unit;
}

double Celsius(double fahrenheit) {
    return (fahrenheit - 32.0) / 1.8;
}

} // namespace

// Picks the metric set only when s.Metric is exactly 1 and converts from the record's inch-pound
// values before formatting, e.g. a DryBulb of 212 becomes (212 − 32) / 1.8 = 100 and a HumRatio of
// 0.01 becomes 10 g/kg; any other Metric value gives the inch-pound set.
std::array<std::string, kOutputRowCount> OutputValueTexts(const PsyStateRecord& s) {
    if (s.Metric == 1) {
        return {
            Row(Celsius(s.DryBulb), "###.0", "°C"),
            Row(Celsius(s.WetBulb), "###.0", "°C"),
            Row(Celsius(s.DewPoint), "###.0", "°C"),
            Row(s.RelHum * 100.0, "##0.0", "%"),
            Row(s.HumRatio * 1000.0, "###.0", " g/kg"),
            Row(s.HumRatio, "0.###0", " kg/kg"),
            Row(2.33 * s.Enthalpy, "###.#0", " kJ/kg"),
            Row(s.SpecVol / 16.0185, "0.##0", " cu.m/kg"),
            Row(s.StdVolume / 1.699014, "#,###,###.0", " scmh"),
            Row(s.ActVolume / 1.699014, "#,###,###.0", " acmh"),
        };
    }
    return {
        Row(s.DryBulb, "###.0", "°F"),
        Row(s.WetBulb, "###.0", "°F"),
        Row(s.DewPoint, "###.0", "°F"),
        Row(s.RelHum * 100.0, "##0.0", "%"),
        Row(s.HumRatio * 7000.0, "###.0", " gr/lb"),
        Row(s.HumRatio, "0.####0", " lb/lb"),
        Row(s.Enthalpy, "###.#0", " BTU/lb"),
        Row(s.SpecVol, "###.#0", " cu.ft/lb"),
        Row(s.StdVolume, "#,###,###.0", " scfm"),
        Row(s.ActVolume, "#,###,###.0", " acfm"),
    };
}

void SetOutputWindowHooks(const OutputWindowHooks& hooks) {
    gHooks = hooks;
}

const OutputWindowHooks& GetOutputWindowHooks() {
    return gHooks;
}

// The refresh hook runs even when CalcRecord fails, so a shown window displays whatever PsyState
// then holds; with no hooks installed only the calculation runs.
bool OutputCalc() {
    const bool ok = CalcRecord();
    if (gHooks.refresh)
        gHooks.refresh();
    return ok;
}

// Pairs each caption with the value text in the same position, both taken from the current shared
// PsyState.
std::array<OutputRowText, 10> LastOutputRows() {
    const auto values = OutputValueTexts(PsyState);
    std::array<OutputRowText, 10> rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = OutputRowText{kOutputCaptions[i], values[i]};
    return rows;
}

} // namespace hygrovex
