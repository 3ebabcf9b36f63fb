// The texts of the results display, as plain functions of the design case.
#include "DisplayTexts.h"

#include "ResultTable.h"
#include "Texts.h"
#include "Units.h"

#include <common/NumberPattern.h>
#include <common/NumberText.h>

#include <cmath>
#include <iterator>

namespace kestrix {

using common::Pattern;

// One tip per input field: the SI tip only when SI units are on and that field's SI tip has text,
// otherwise the inch-pound tip; the calculator's dry-bulb tip comes last.
std::vector<ControlText> ToolTipTexts(const DesignCase& c) {
    std::vector<ControlText> out;
    for (const InputField& f : kInputFields)
        out.push_back({f.control, c.SIUnits && *f.toolTipSi ? f.toolTipSi : f.toolTip});
    out.push_back({ctl::txtT, text::kCalculatorDryBulbTip});
    return out;
}

// The volume caption follows both flags: SI with actual volumes gives acmh, SI without gives scmh,
// and inch-pound gives acfm or scfm. Four rows of volume, temperature and moisture labels, two of
// pressure and velocity and seven single captions make 23 entries, within the 24 reserved.
std::vector<ControlText> UnitCaptionTexts(const DesignCase& c) {
    const bool si = c.SIUnits;
    const char* volume =
        si ? (c.AcfmUnits ? text::kAcmh : text::kScmh) : (c.AcfmUnits ? text::kAcfm : text::kScfm);
    std::vector<ControlText> out;
    out.reserve(24);
    for (int i = 0; i <= 3; ++i) {
        out.push_back({ctl::lblscfm(i), volume});
        out.push_back({ctl::lblFDB(i), si ? text::kCdb : text::kFdb});
        out.push_back({ctl::lblGrlb(i), si ? text::kGkg : text::kGrlb});
    }
    for (int i = 0; i <= 1; ++i) {
        out.push_back({ctl::lblInWC(i), si ? text::kPa : text::kInWc});
        out.push_back({ctl::lblFPM(i), si ? text::kAms : text::kAfpm});
    }
    out.push_back({"lblElev", si ? text::kM : text::kFt});
    out.push_back({"lbllbh", si ? text::kKgH2oH : text::kLbH2oH});
    out.push_back({"optUnits(0)", si ? text::kCWetBulb : text::kFWetBulb});
    out.push_back({"optUnits(1)", si ? text::kCDewPoint : text::kFDewPoint});
    out.push_back({"optUnits(3)", si ? text::kKgKg : text::kLbLb});
    out.push_back({"optUnits(4)", si ? text::kGkg : text::kGrlb});
    out.push_back({"lblTii(0)", si ? text::kDegC : text::kDegF});
    return out;
}

namespace {

// Each pattern text also builds its Pattern below, so the text InputPattern hands out and the
// pattern a field formats with stay the same.
constexpr const char* kTenthsText = "##0.0";
constexpr const char* kVolumeIpText = "###,###";
constexpr const char* kVolumeSiText = "###,##0";
constexpr const char* kMetresText = "##,##0";
// The window writes an elevation in feet as plain number text; tables and
// workbooks group its thousands.
constexpr const char* kFeetText = "#,##0";
constexpr Pattern kTenths(kTenthsText);
constexpr Pattern kVolumeIp(kVolumeIpText);
constexpr Pattern kVolumeSi(kVolumeSiText);
constexpr Pattern kMetres(kMetresText);

} // namespace

// The fall-through return gives an empty unit for a kind outside the four cases.
const char* InputUnit(InputKind kind, bool si, bool acfm) {
    switch (kind) {
    case InputKind::Temperature:
        return si ? text::kDegC : text::kDegF;
    case InputKind::Moisture:
        return si ? text::kGkg : text::kGrlb;
    case InputKind::Volume:
        return si ? (acfm ? text::kAcmh : text::kScmh) : (acfm ? text::kAcfm : text::kScfm);
    case InputKind::Elevation:
        return si ? text::kM : text::kFeet;
    }
    return "";
}

// The pattern tables and workbooks use. For feet this is the grouped kFeetText, although the field
// itself writes plain text (InputFieldPattern gives no pattern there).
const char* InputPattern(InputKind kind, bool si) {
    switch (kind) {
    case InputKind::Temperature:
    case InputKind::Moisture:
        return kTenthsText;
    case InputKind::Volume:
        return si ? kVolumeSiText : kVolumeIpText;
    case InputKind::Elevation:
        return si ? kMetresText : kFeetText;
    }
    return kTenthsText;
}

// The held inch-pound value converted to the units the user sees, not rounded. A volume goes
// through ShownVolume with its own stream's temperature and moisture, because the stream's
// conditions enter an actual volume.
double ShownInputValue(const DesignCase& c, const InputField& field, bool si) {
    const double v = c.*field.value;
    switch (field.kind) {
    case InputKind::Temperature:
        return si ? FToCelsius(v) : v;
    case InputKind::Moisture:
        return si ? GrlbToGkg(v) : v;
    case InputKind::Volume:
        return ShownVolume(c, v, c.*field.streamT, c.*field.streamW, si);
    case InputKind::Elevation:
        return si ? FtToMetres(v) : v;
    }
    return v;
}

namespace {

// The pattern an input field shows its value with; none for the elevation in
// feet, shown as plain number text (every digit, "." and no grouping).
const Pattern* InputFieldPattern(const InputField& field, bool si) {
    switch (field.kind) {
    case InputKind::Temperature:
    case InputKind::Moisture:
        return &kTenths;
    case InputKind::Volume:
        return si ? &kVolumeSi : &kVolumeIp;
    case InputKind::Elevation:
        return si ? &kMetres : nullptr;
    }
    return nullptr;
}

} // namespace

// The same shown value that ShownInputNumber rounds, so the text and the number read back from it
// agree.
std::string InputFieldText(const DesignCase& c, const InputField& field, const Separators& s,
                           bool si) {
    const double shown = ShownInputValue(c, field, si);
    const Pattern* pattern = InputFieldPattern(field, si);
    // In feet, plain number text: "." and no grouping, whatever the locale.
    return pattern ? FormatNumber(shown, *pattern, s) : common::PlainNumberText(shown);
}

double ShownInputNumber(const DesignCase& c, const InputField& field, bool si) {
    const double shown = ShownInputValue(c, field, si);
    const Pattern* pattern = InputFieldPattern(field, si);
    return pattern ? common::RoundedByPattern(shown, *pattern) : shown;
}

// The title comes first, then the fields in the window's writing order. This is one entry more
// than the field count, which the reserve covers exactly.
std::vector<ControlText> InputFieldTexts(const DesignCase& c, const Separators& s, bool si) {
    std::vector<ControlText> out;
    out.reserve(kInputFieldCount + 1);
    out.push_back({"txtTitle", c.Title});
    for (const InputField* field : InputsInOrder(&InputField::writePosition))
        out.push_back({field->control, InputFieldText(c, *field, s, si)});
    return out;
}

const char* HeatCaption(bool si) {
    return si ? text::kHeatSi : text::kHeatIp;
}

// A linear search of the unit captions for the current case. A control that is not one of them
// gets an empty text.
std::string UnitCaption(const DesignCase& c, Control control) {
    for (const ControlText& t : UnitCaptionTexts(c))
        if (t.control == control)
            return t.text;
    return {};
}

std::string CondensateText(const DesignCase& c, const Separators& separators) {
    // In lb/h in both unit systems.
    return FormatNumber(c.CondE, "##0.0", separators) + text::kLbPerHourSuffix;
}

// The heat frame's caption comes first, then only result rows that have a label, then the model
// caption on the status panel. The reserve allows for every row plus these two.
std::vector<ControlText> ResultTexts(const DesignCase& c, const Separators& s, bool si) {
    std::vector<ControlText> out;
    out.reserve(kResultCount + 2);
    out.push_back({ctl::fmeHeat, HeatCaption(si)});
    for (const ResultInfo& row : kResults)
        if (row.label)
            out.push_back({*row.label, ResultText(c, row.result, s, si)});
    out.push_back({ctl::sbrStatus_Panel3, c.ModelCaption});
    return out;
}

} // namespace kestrix
