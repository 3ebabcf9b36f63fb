// The fields and columns of a comparison or sweep row.
#include "ResultFields.h"

#include "CsvText.h"
#include "Texts.h"
#include "Units.h"

#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace kestrix::analysis {

namespace {

// Below this exhaust condensate the window hides its condensate label.
constexpr double kCondensateShownLbh = 0.05;
constexpr double kSquareMetresPerSquareFoot = 0.09290304;
// The frost label's caption.
constexpr const char* kFrostShown = "Frost Warning";

struct FieldInfo {
    Field field;
    const char* key;
};
constexpr std::array<FieldInfo, kFieldCount> kFields = {{
    {Field::Depth, "Depth"},
    {Field::Area, "Area"},
    {Field::VelS, "VelS"},
    {Field::VelE, "VelE"},
    {Field::VelSa, "VelSa"},
    {Field::VelEa, "VelEa"},
    {Field::DPs, "DPs"},
    {Field::DPr, "DPr"},
    {Field::Tsa, "Tsa"},
    {Field::Wsa, "Wsa"},
    {Field::Tea, "Tea"},
    {Field::Wea, "Wea"},
    {Field::MoistRate, "MoistRate"},
    {Field::HeatS, "HeatS"},
    {Field::HeatL, "HeatL"},
    {Field::HeatT, "HeatT"},
    {Field::CondS, "CondS"},
    {Field::CondE, "CondE"},
    {Field::Frost, "Frost"},
}};

std::size_t Index(Field field) {
    return static_cast<std::size_t>(field);
}

// The result label that shows a field in the window, or null for the fields
// the label set does not carry.
std::optional<Control> ResultLabel(Field field) {
    switch (field) {
    case Field::VelSa:
        return ctl::lblVels;
    case Field::VelEa:
        return ctl::lblVelE;
    case Field::DPs:
        return ctl::lblDPs;
    case Field::DPr:
        return ctl::lblDPr;
    case Field::Tsa:
        return ctl::lblTsa;
    case Field::Wsa:
        return ctl::lblWsa;
    case Field::Tea:
        return ctl::lblTea;
    case Field::Wea:
        return ctl::lblWea;
    case Field::MoistRate:
        return ctl::lbldWh;
    case Field::HeatS:
        return ctl::lblHeatS;
    case Field::HeatL:
        return ctl::lblHeatL;
    case Field::HeatT:
        return ctl::lblHeatT;
    default:
        return std::nullopt;
    }
}

} // namespace

const char* FieldKey(Field field) {
    return kFields[Index(field)].key;
}

double CaseValue(const DesignCase& c, Field field) {
    switch (field) {
    case Field::Depth:
        return c.Depth;
    case Field::Area:
        return c.Area;
    case Field::VelS:
        return c.VelS;
    case Field::VelE:
        return c.VelE;
    case Field::VelSa:
        return c.VelSa;
    case Field::VelEa:
        return c.VelEa;
    case Field::DPs:
        return c.DPs;
    case Field::DPr:
        return c.DPr;
    case Field::Tsa:
        return c.Tsa;
    case Field::Wsa:
        return c.Wsa;
    case Field::Tea:
        return c.Tea;
    case Field::Wea:
        return c.Wea;
    case Field::MoistRate:
        return c.MoistRate;
    case Field::HeatS:
        return c.HeatS;
    case Field::HeatL:
        return c.HeatL;
    case Field::HeatT:
        return c.HeatT;
    case Field::CondS:
        return c.CondS;
    case Field::CondE:
        return c.CondE;
    case Field::Frost:
        return c.Frost;
    }
    return 0;
}

FieldValues CaseValues(const DesignCase& c) {
    FieldValues values{};
    for (const FieldInfo& f : kFields)
        values[Index(f.field)] = CaseValue(c, f.field);
    return values;
}

double ValueInUnits(Field field, double v, bool si) {
    if (!si)
        return v;
    switch (field) {
    case Field::Area:
        return v * kSquareMetresPerSquareFoot;
    case Field::VelS:
    case Field::VelE:
    case Field::VelSa:
    case Field::VelEa:
        return FpmToMs(v);
    case Field::DPs:
    case Field::DPr:
        return InWcToPa(v);
    case Field::Tsa:
    case Field::Tea:
        return FToCelsius(v);
    case Field::Wsa:
    case Field::Wea:
        return GrlbToGkg(v);
    case Field::MoistRate:
        return LbhToKgh(v);
    case Field::HeatS:
    case Field::HeatL:
    case Field::HeatT:
        return BtuhToW(v);
    default: // depth in mm, condensate in lb/h in both systems, the frost flag
        return v;
    }
}

const std::vector<Column>& Columns() {
    static const std::vector<Column> columns = {
        {Field::Depth, "Depth"},
        {Field::Area, "Face area"},
        {Field::VelSa, "Supply face velocity"},
        {Field::VelEa, "Exhaust face velocity"},
        {Field::DPs, "Supply pressure drop"},
        {Field::DPr, "Exhaust pressure drop"},
        {Field::Tsa, "Supply dry bulb"},
        {Field::Wsa, "Supply moisture"},
        {Field::Tea, "Exhaust dry bulb"},
        {Field::Wea, "Exhaust moisture"},
        {Field::MoistRate, "Moisture removed"},
        {Field::HeatS, "Sensible heat"},
        {Field::HeatL, "Latent heat"},
        {Field::HeatT, "Total heat"},
        {Field::CondE, "Condensate"},
        {Field::Frost, "Frost"},
    };
    return columns;
}

std::string ColumnUnit(const Column& column, bool si) {
    switch (column.field) {
    case Field::Depth:
        return "mm";
    case Field::Area:
        return si ? "m²" : "ft²";
    case Field::VelS:
    case Field::VelE:
    case Field::VelSa:
    case Field::VelEa:
        return si ? text::kAms : text::kAfpm;
    case Field::DPs:
    case Field::DPr:
        return si ? text::kPa : text::kInWc;
    case Field::Tsa:
    case Field::Tea:
        return si ? text::kDegC : text::kDegF;
    case Field::Wsa:
    case Field::Wea:
        return si ? text::kGkg : text::kGrlb;
    case Field::MoistRate:
        return si ? text::kKgH2oH : text::kLbH2oH;
    case Field::HeatS:
    case Field::HeatL:
    case Field::HeatT:
        return si ? "W" : "BTU/h";
    case Field::CondS:
    case Field::CondE:
        return "lb/h"; // the window shows condensate in lb/h in both systems
    case Field::Frost:
        return "";
    }
    return "";
}

std::vector<std::string> ColumnTexts(const DesignCase& c, bool si, const Separators& separators) {
    // The window's own texts for the result labels, then the columns the
    // label set does not carry.
    const std::vector<ControlText> shown = ResultTexts(c, separators, si);
    const auto labelText = [&shown](Control control) {
        for (const ControlText& t : shown)
            if (t.control == control)
                return t.text;
        return std::string();
    };
    std::vector<std::string> texts;
    texts.reserve(Columns().size());
    for (const Column& column : Columns()) {
        if (const std::optional<Control> label = ResultLabel(column.field)) {
            texts.push_back(labelText(*label));
            continue;
        }
        switch (column.field) {
        case Field::Depth:
            texts.push_back(FormatNumber(c.Depth, "##0", separators));
            break;
        case Field::Area:
            texts.push_back(
                FormatNumber(ValueInUnits(Field::Area, c.Area, si), "##0.00", separators));
            break;
        case Field::CondE:
            // The window hides the condensate below its threshold and when
            // the frost warning takes its place.
            texts.push_back(c.CondE >= kCondensateShownLbh && c.Frost != 1
                                ? FormatNumber(c.CondE, "##0.0", separators)
                                : std::string());
            break;
        case Field::Frost:
            texts.push_back(c.Frost == 1 ? kFrostShown : "");
            break;
        default:
            texts.emplace_back();
        }
    }
    return texts;
}

std::vector<std::string> RowCsvHeading() {
    std::vector<std::string> heading = {"ModelName"};
    for (const FieldInfo& f : kFields)
        heading.emplace_back(f.key);
    heading.insert(heading.end(), {"valid", "corrected", "messages"});
    return heading;
}

std::vector<std::string> RowCsvCells(const ResultRow& row) {
    std::vector<std::string> cells = {row.model};
    for (const double v : row.values)
        cells.push_back(CsvNumber(v));
    cells.insert(cells.end(), {row.valid ? "true" : "false", row.corrected ? "true" : "false",
                               JoinMessages(row.messages)});
    return cells;
}

ResultRow RowFromRun(const CaseRunner& runner, RunOutcome outcome) {
    ResultRow row;
    row.model = runner.Model();
    row.valid = outcome.valid;
    row.corrected = outcome.corrected;
    row.messages = std::move(outcome.messages);
    if (row.valid)
        row.values = CaseValues(runner.Case());
    else
        row.values.fill(std::numeric_limits<double>::quiet_NaN());
    return row;
}

} // namespace kestrix::analysis
