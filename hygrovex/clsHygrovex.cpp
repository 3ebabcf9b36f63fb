// clsHygrovex: the component's one class. It keeps its properties as plain
// values; Calculate copies the inputs into the shared calculation record, runs
// the output window's Calc and converts the results back to the caller's units.
#include "hygrovex/clsHygrovex.h"

#include "ObjectOutputs.h"
#include "OutputRows.h"
#include "modPsych.h"

#include <cctype>
#include <new>

namespace hygrovex {

namespace {

// Unit labels that Calculate copies into the object's unit properties; the one temperature text
// serves the dry-bulb, wet-bulb and dew-point temperatures.
struct UnitTexts {
    const char* temp;
    const char* humidRatio1;
    const char* humidRatio2;
    const char* enthalpy;
    const char* specVol;
    const char* airVolStand;
    const char* airVolAct;
};

constexpr UnitTexts kInchPoundUnits{"°F", "gr/lb", "lb/lb", "BTU/lb", "cu.ft/lb", "scfm", "cfm"};
constexpr UnitTexts kMetricUnits{"°C", "g/kg", "kg/kg", "kJ/kg", "cu.m/kg", "scmh", "cmh"};

// Expands to a getter and setter overriding the interface's pair, backed by a value-initialized
// member m_Name, so numeric properties start at 0 and flags at false; the expansion ends in a
// private section.
#define HYGROVEX_PROPERTY(Type, Name)                                                              \
public:                                                                                            \
    Type Name() const override {                                                                   \
        return m_##Name;                                                                           \
    }                                                                                              \
    void Name(Type v) override {                                                                   \
        m_##Name = v;                                                                              \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Type m_##Name{};

// Same pattern for text properties, which start as empty strings.
#define HYGROVEX_TEXT_PROPERTY(Name)                                                               \
public:                                                                                            \
    std::string Name() const override {                                                            \
        return m_##Name;                                                                           \
    }                                                                                              \
    void Name(const std::string& v) override {                                                     \
        m_##Name = v;                                                                              \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    std::string m_##Name;

// Setters only store values; nothing is computed until Calculate, which is the only place the
// output values and unit texts change.
class clsHygrovex final : public _clsHygrovex {
    HYGROVEX_PROPERTY(double, MoistureI)
    HYGROVEX_PROPERTY(double, TemperatureI)
    HYGROVEX_PROPERTY(double, VolumeI)
    HYGROVEX_PROPERTY(std::int16_t, MoistUnitsI)
    HYGROVEX_PROPERTY(double, ElevationI)
    HYGROVEX_PROPERTY(bool, StandardUnitsI)
    HYGROVEX_PROPERTY(std::int16_t, PosX)
    HYGROVEX_PROPERTY(std::int16_t, PosY)
    HYGROVEX_PROPERTY(bool, SI)
    HYGROVEX_PROPERTY(double, DBTempO)
    HYGROVEX_PROPERTY(double, WBTempO)
    HYGROVEX_PROPERTY(double, DPTempO)
    HYGROVEX_PROPERTY(double, RHO)
    HYGROVEX_PROPERTY(double, HumidRatio1O)
    HYGROVEX_PROPERTY(double, HumidRatio2O)
    HYGROVEX_PROPERTY(double, EnthalpyO)
    HYGROVEX_PROPERTY(double, SpecVolO)
    HYGROVEX_PROPERTY(double, AirVolStandO)
    HYGROVEX_PROPERTY(double, AirVolActO)
    HYGROVEX_TEXT_PROPERTY(DBTempUnits)
    HYGROVEX_TEXT_PROPERTY(WBTempUnits)
    HYGROVEX_TEXT_PROPERTY(DPTempUnits)
    HYGROVEX_TEXT_PROPERTY(HumidRatio1Units)
    HYGROVEX_TEXT_PROPERTY(HumidRatio2Units)
    HYGROVEX_TEXT_PROPERTY(EnthalpyUnits)
    HYGROVEX_TEXT_PROPERTY(SpecVolUnits)
    HYGROVEX_TEXT_PROPERTY(AirVolStandUnits)
    HYGROVEX_TEXT_PROPERTY(AirVolActUnits)
    HYGROVEX_PROPERTY(bool, SuperSatFlag)
    HYGROVEX_PROPERTY(std::int16_t, PressureModelI)

public:
    void Calculate() override;
    void ShowForm() override;
    void HideForm() override;
    // False until the first Calculate, then reflects only the most recent call.
    bool LastCalculateFailed() const override { return m_lastCalculateFailed; }

private:
    bool m_lastCalculateFailed = false;
};

#undef HYGROVEX_PROPERTY
#undef HYGROVEX_TEXT_PROPERTY

// Works through the shared PsyState record, so another object's Calculate overwrites it; inputs
// must be copied in before OutputCalc and the outputs read back after it.
void clsHygrovex::Calculate() {
    PsyStateRecord& s = PsyState;
    s.Moisture = m_MoistureI;
    s.Volume = m_VolumeI;
    s.DryBulb = m_TemperatureI;
    s.MoistUnits = m_MoistUnitsI;
    s.Elevation = m_ElevationI;
    s.Metric = m_SI ? 1 : 0;
    // A true StandardUnitsI means the volume is standard, so the record's flag for actual volume
    // is 0.
    s.VolumeIsActual = m_StandardUnitsI ? 0 : 1;
    // Only kPressureStandardAtmosphere selects pressure model 1; every other value maps to 0.
    s.PressureModel = m_PressureModelI == kPressureStandardAtmosphere ? 1 : 0;

    // The outputs below are converted even when the calculation fails, so after a failure they
    // carry whatever the record holds.
    m_lastCalculateFailed = !OutputCalc();

    // Units and conversions both follow the record's Metric flag as it stands after the
    // calculation.
    const UnitTexts& units = IsMetric(s) ? kMetricUnits : kInchPoundUnits;
    // In metric a record DryBulb of 68 gives (68 − 32) / 1.8 = 20.
    m_DBTempO = DBTempOf(s);
    m_WBTempO = WBTempOf(s);
    m_DPTempO = DPTempOf(s);
    m_RHO = RHOf(s);
    // A HumRatio of 0.01 gives 10 g/kg in metric or 70 gr/lb in inch-pound.
    m_HumidRatio1O = HumidRatio1Of(s);
    m_HumidRatio2O = HumidRatio2Of(s);
    m_EnthalpyO = EnthalpyOf(s);
    m_SpecVolO = SpecVolOf(s);
    m_AirVolStandO = AirVolStandOf(s);
    m_AirVolActO = AirVolActOf(s);

    m_DBTempUnits = units.temp;
    m_WBTempUnits = units.temp;
    m_DPTempUnits = units.temp;
    m_HumidRatio1Units = units.humidRatio1;
    m_HumidRatio2Units = units.humidRatio2;
    m_EnthalpyUnits = units.enthalpy;
    m_SpecVolUnits = units.specVol;
    m_AirVolStandUnits = units.airVolStand;
    m_AirVolActUnits = units.airVolAct;
}

// Passes the stored PosX and PosY unchanged to the show hook; with no show hook installed nothing
// happens.
void clsHygrovex::ShowForm() {
    if (const auto show = GetOutputWindowHooks().show)
        show(m_PosX, m_PosY);
}

void clsHygrovex::HideForm() {
    if (const auto hide = GetOutputWindowHooks().hide)
        hide();
}

} // namespace

} // namespace hygrovex

namespace {

// Class identifiers compare without regard to the case of their hex digits.
bool SameClassId(const char* a, const char* b) {
    // The loop stops at the end of the shorter text; for "AB" against "abc" every compared pair
    // matches, but only one side has ended, so they differ.
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    }
    return *a == *b;
}

} // namespace

// Returns null for a null or unmatched identifier, and nothrow new also yields null if allocation
// fails; a returned object belongs to the caller until it is passed to HygrovexReleaseObject.
extern "C" hygrovex::_clsHygrovex* HygrovexCreateObject(const char* classId) {
    if (!classId || !SameClassId(classId, hygrovex::kClassId))
        return nullptr;
    return new (std::nothrow) hygrovex::clsHygrovex();
}

extern "C" void HygrovexReleaseObject(hygrovex::_clsHygrovex* object) {
    // Deleting a null pointer does nothing; the object must be one HygrovexCreateObject returned.
    delete object;
}
