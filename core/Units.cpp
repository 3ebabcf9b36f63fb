// The pressure model in force on a thread.
#include "Units.h"

namespace kestrix {

namespace {

thread_local PressureModel tPressureModel = PressureModel::Fit;

} // namespace

PressureModel PressureModelInForce() {
    return tPressureModel;
}

void SetPressureModel(PressureModel model) {
    tPressureModel = model;
}

} // namespace kestrix
