// The wet bulbs of a run from the Hygrovex object, and the component's code
// of a pressure model.
#pragma once

#include "Calculation.h"
#include "Units.h"

#include <cstdint>

namespace hygrovex {
class _clsHygrovex;
}

namespace kestrix {

// The component's code of a pressure model, for its PressureModelI.
std::int16_t ComponentPressureModel(PressureModel model);

// IP, grains, standard units at the run's elevation and pressure model; NaN
// for a state the component cannot compute.
class ComponentWetBulbs final : public core::WetBulbSource {
public:
    explicit ComponentWetBulbs(hygrovex::_clsHygrovex& component) : component_(component) {}
    double WetBulb(double T, double W, double elevFt, PressureModel pressure) override;

private:
    hygrovex::_clsHygrovex& component_;
};

} // namespace kestrix
