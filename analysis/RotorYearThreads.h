// What the year's rotor comparison runs on: the models the sizing lists (the
// year's own model when it lists none) and one component object for each
// thread, as many threads as there are cores and models. Header-only, for
// the callers that link the component (kestrix-cli, the Python module).
#pragma once

#include "CaseRunner.h"

#include <hygrovex/clsHygrovex.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kestrix::analysis {

struct RotorYearThreads {
    std::vector<std::string> models;
    std::vector<std::unique_ptr<hygrovex::_clsHygrovex, decltype(&HygrovexReleaseObject)>> owned;
    std::vector<hygrovex::_clsHygrovex*> components;

    // False when a component object could not be created.
    bool Prepare(const CaseRunner& runner) {
        models = runner.ListedModels();
        if (models.empty())
            models.push_back(runner.Model());
        const std::size_t threads =
            std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, models.size());
        for (std::size_t i = 0; i < threads; ++i) {
            owned.emplace_back(HygrovexCreateObject(hygrovex::kClassId), &HygrovexReleaseObject);
            if (!owned.back())
                return false;
            components.push_back(owned.back().get());
        }
        return true;
    }

    // One component object for each core and no models: for the runs of one
    // model with its settings moved (the sensitivity).
    bool PrepareCores() {
        const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
        for (std::size_t i = 0; i < threads; ++i) {
            owned.emplace_back(HygrovexCreateObject(hygrovex::kClassId), &HygrovexReleaseObject);
            if (!owned.back())
                return false;
            components.push_back(owned.back().get());
        }
        return true;
    }
};

} // namespace kestrix::analysis
