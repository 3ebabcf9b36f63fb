// The calculation driver: reads the seven fields into the design case, runs
// the input checks, the exchange model and the frost check, then the display.
#include "MoistAir.h"
#include "RotorForm.h"
#include "Texts.h"
#include "Units.h"

#include <common/NumberText.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <type_traits>

namespace kestrix {

namespace {

// The elevations the pressure formula is used for: from below the lowest dry
// land to above the highest towns. Far outside, the quadratic gives pressures
// that are zero, negative or below the vapour pressure of the inputs.
constexpr double kElevMinFt = -2000, kElevMaxFt = 20000;
constexpr double kElevMinM = -610, kElevMaxM = 6096;
constexpr double kAbsoluteZeroF = -459.67;
// Heat of adsorption of water on the desiccant, Btu/lb, and the specific heat
// of dry air, Btu/lb·°F: the bound on how far adsorption can warm the supply.
constexpr double kAdsorptionHeat = 1060;
constexpr double kDryAirSpecificHeat = 0.24;

// A field's caption at the start of a message: "Off-coil air temperature".
std::string SentenceStart(const char* caption) {
    std::string text = caption;
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

} // namespace

bool RotorForm::ReadVolumeField(Control control, const VolumeShown& shown, const char* what,
                                double& scfm) {
    const std::string text = port_.Text(control);
    // The field holds actual volumes while they are in force, and also right
    // after Air Flow Units switched back to standard, until the display
    // rewrites it.
    const bool actualShown = case_.AcfmUnits || shown.actualRatio != 1.0;
    if (actualShown && !shown.text.empty() && text == shown.text) {
        // Unchanged since the display wrote it: the standard volume it showed,
        // so repeated runs in actual units do not drift the volume.
        scfm = shown.standard;
        return true;
    }
    const std::optional<double> n =
        common::ParseNumberText(text, port_.DecimalPoint(), port_.GroupSeparator());
    double v = n ? (case_.SIUnits ? M3hToScfm(*n) : *n) : 0;
    // A volume typed in actual units goes back to standard at the state the
    // display showed it for.
    if (n && actualShown)
        v /= shown.actualRatio;
    if (!n || !std::isfinite(v) || !(v > 0)) {
        FieldError = SentenceStart(what) + text::kMustBePositive;
        port_.MessageBox(text::kWarningTitle, FieldError, MessageIcon::Exclamation);
        return false;
    }
    scfm = v;
    return true;
}

std::optional<double> RotorForm::ShownValue(Control control, const std::string& text) const {
    const InputField* field = FindInputField(control);
    if (!field)
        return std::nullopt;
    const FieldShown& shown = fieldsShown_[InputIndex(*field)];
    if (!shown.written || shown.si != case_.SIUnits || shown.text != text)
        return std::nullopt;
    return shown.value;
}

bool RotorForm::ReadFields() {
    FieldError.clear();
    const bool si = case_.SIUnits;
    const auto warn = [this](const char* what, const char* problem) {
        FieldError = SentenceStart(what) + problem;
        port_.MessageBox(text::kWarningTitle, FieldError, MessageIcon::Exclamation);
        return false;
    };
    const auto number = [this](Control control) {
        return common::ParseNumberText(port_.Text(control), port_.DecimalPoint(),
                                       port_.GroupSeparator());
    };
    // A temperature or a moisture: the exact value the display wrote, else
    // the number typed, in inch-pound units and checked.
    const auto temperatureOrMoisture = [&](Control control, const char* what, bool temperature,
                                           double& out) {
        if (const auto exact = ShownValue(control, port_.Text(control))) {
            out = *exact;
            return true;
        }
        const std::optional<double> n = number(control);
        if (!n)
            return warn(what, text::kMustBeNumber);
        out = !si ? *n : temperature ? CelsiusToF(*n) : GkgToGrlb(*n);
        if (!std::isfinite(out))
            return warn(what, text::kMustBeNumber);
        if (temperature && !(out > kAbsoluteZeroF))
            return warn(what, text::kMustBeAboveAbsoluteZero);
        if (!temperature && out < 0)
            return warn(what, text::kMustNotBeNegative);
        return true;
    };
    const auto elevation = [&](Control control, double& out) {
        const std::string text = port_.Text(control);
        const std::optional<double> shown = ShownValue(control, text);
        const std::optional<double> e = text == "0" ? std::optional<double>(0) : number(control);
        const bool inRange = e && (si ? (*e >= kElevMinM && *e <= kElevMaxM)
                                      : (*e >= kElevMinFt && *e <= kElevMaxFt));
        if (!inRange) {
            FieldError = si ? text::kElevationRangeSi : text::kElevationRangeIp;
            port_.MessageBox(text::kWarningTitle, FieldError, MessageIcon::Exclamation);
            return false;
        }
        out = shown ? *shown : si && text != "0" ? MetresToFt(*e) : *e;
        return true;
    };

    // Read in the window's order; nothing is stored unless all seven are good.
    double values[kInputFieldCount] = {};
    for (const InputField* field : InputsInOrder(&InputField::readPosition)) {
        const Control control = field->control;
        double& out = values[InputIndex(*field)];
        const char* what = field->caption;
        switch (field->kind) {
        case InputKind::Temperature:
        case InputKind::Moisture:
            if (!temperatureOrMoisture(control, what, field->kind == InputKind::Temperature, out))
                return false;
            break;
        case InputKind::Volume:
            if (!ReadVolumeField(control, volumesShown_[InputIndex(*field)], what, out))
                return false;
            break;
        case InputKind::Elevation:
            if (!elevation(control, out))
                return false;
            break;
        }
    }
    DesignCase& c = case_;
    for (const InputField& field : kInputFields)
        c.*field.value = values[InputIndex(field)];
    // The pressure of the elevation just read, so a run after an elevation
    // change already works at the new site.
    c.Patm = PressureAtElevation(c.Elev);
    return true;
}

bool RotorForm::ResultsFinite() const {
    bool finite = true;
    ForEachCalculationMember(
        [&finite]<class T>(const char*, const T& v) {
            if constexpr (std::is_same_v<T, double>)
                finite = finite && std::isfinite(v);
        },
        case_);
    return finite;
}

bool RotorForm::RunCalc() {
    // Kept to put back should the inputs carry the model outside finite
    // numbers. A run never changes the catalogue, so the case's scalar members
    // are enough; they go into storage kept from run to run, one per level,
    // since the model list's handler may start a run inside a run.
    const auto copy = [](const char*, auto& to, const auto& from) { to = from; };
    if (rollback_.size() <= static_cast<std::size_t>(calcDepth_))
        rollback_.emplace_back();
    DesignCase& before = rollback_[static_cast<std::size_t>(calcDepth_)];
    ForEachCaseMember(copy, before, case_);
    ++calcDepth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{calcDepth_};

    if (!ReadFields()) {
        ChangeStatus();
        return false;
    }
    const auto volumesBefore = volumesShown_;
    satSearchWarned_ = false;
    CheckLimits();
    RotorModel();
    FrostCheck();
    // A run the model cannot carry is never shown, printed or copied: the
    // previous results stay, marked stale, and the user is told why. A
    // negative moisture is named before the numbers it leaves the component
    // unable to compute (its wet bulb).
    std::string problem = PhysicalProblem();
    if (problem.empty() && !ResultsFinite())
        problem = text::kRunIncomplete;
    if (!problem.empty()) {
        ForEachCaseMember(copy, case_, before);
        volumesShown_ = volumesBefore;
        OpenedModel.clear();
        port_.MessageBox(text::kWarningTitle, problem, MessageIcon::Exclamation);
        ChangeStatus();
        return false;
    }
    ShowResults();
    ReportOpenedModel();
    return true;
}

std::string RotorForm::PhysicalProblem() const {
    const DesignCase& c = case_;
    if (c.Wsa < 0)
        return text::kSupplyMoistureNegative;
    if (c.Wea < 0)
        return text::kExhaustMoistureNegative;
    // The most the supply can be warmed: to the warmer inlet, plus the heat
    // released were all of the off-coil moisture adsorbed (°F).
    const double adsorptionRise = c.Woa / 7000 * kAdsorptionHeat / kDryAirSpecificHeat;
    if (c.Tsa > std::max(c.Toa, c.Tra) + adsorptionRise)
        return text::kSupplyTooWarm;
    return {};
}

void RotorForm::ReportOpenedModel() {
    if (OpenedModel.empty())
        return;
    const std::string saved = std::move(OpenedModel);
    OpenedModel.clear();
    const DesignCase& c = case_;
    if (c.ModelName == saved)
        return;
    bool inCatalogue = false;
    for (int i = 1; i <= c.RowCount; ++i)
        inCatalogue = inCatalogue || c.CatName[static_cast<std::size_t>(i)] == saved;
    port_.MessageBox(
        text::kWarningTitle,
        text::kSavedModel1 + saved +
            (inCatalogue ? text::kSavedModelOutsideWindow : text::kSavedModelNotInCatalogue) +
            c.ModelName + text::kSavedModel2,
        MessageIcon::Exclamation);
}

void RotorForm::ShowResults() {
    DesignCase& c = case_;
    c.VelChanged = c.VelS != c.VelPrev;
    c.VelPrev = c.VelS;
    UnitLabels();
    if (c.SIUnits) {
        FillTextSI();
        FillCaptionsSI();
    } else {
        FillText();
        FillCaptions();
    }
    VelCheckMsg();
}

} // namespace kestrix
