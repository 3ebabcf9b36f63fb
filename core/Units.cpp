// The pressure model in force for the process.
#include "Units.h"

#include <atomic>

namespace kestrix {

namespace {

std::atomic<PressureModel> gPressureModel{PressureModel::Fit};

} // namespace

PressureModel PressureModelInForce() {
    return gPressureModel.load(std::memory_order_relaxed);
}

void SetPressureModel(PressureModel model) {
    gPressureModel.store(model, std::memory_order_relaxed);
}

} // namespace kestrix
