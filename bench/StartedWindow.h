// The main window's logic after start-up, over a headless form with the real
// Hygrovex object and the shipped catalogue: what the benchmarks run from.
#pragma once

#include "ComponentMessages.h"
#include "HeadlessForm.h"
#include "RotorForm.h"

#include <hygrovex/clsHygrovex.h>

#include <memory>
#include <stdexcept>

namespace kestrix::bench {

struct ComponentDeleter {
    void operator()(hygrovex::_clsHygrovex* p) const { HygrovexReleaseObject(p); }
};

struct StartedWindow {
    HeadlessForm port;
    std::unique_ptr<hygrovex::_clsHygrovex, ComponentDeleter> component{
        HygrovexCreateObject(hygrovex::kClassId)};
    RotorForm form{port, *component};

    explicit StartedWindow(const char* catalogueDir) {
        port.SetEvents(&form);
        RouteComponentMessages(port);
        if (!form.Form_Load({}, catalogueDir))
            throw std::runtime_error("the catalogue could not be loaded");
    }
};

} // namespace kestrix::bench
