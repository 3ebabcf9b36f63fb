// A headless main window just after its load step, for fuzz targets that
// drive the window. The load step (catalogue file, start-up calculation,
// calculator seeds) runs once per unit choice when the target starts; every
// input then gets a fresh copy of that window from memory.
#pragma once

#include "calculator/modCalculator.h"
#include "engine/ComponentMessages.h"
#include "engine/HeadlessForm.h"
#include "engine/RotorForm.h"
#include "hygrovex/clsHygrovex.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

namespace kestrix::fuzzing {

class StartedForms {
public:
    // withCalculator: the moisture calculator panel is attached, as in the window.
    StartedForms(const char* catalogueDir, bool withCalculator)
        : component_(HygrovexCreateObject(hygrovex::kClassId)), withCalculator_(withCalculator) {
        if (!component_)
            std::abort();
        RouteComponentMessages(port_);
        for (int k = 0; k < 4; ++k) {
            port_ = HeadlessForm();
            auto& start = starts_[static_cast<std::size_t>(k)];
            start.form = std::make_unique<RotorForm>(port_, *component_);
            port_.SetEvents(start.form.get());
            if (withCalculator_)
                start.calculator = AttachCalculator(*start.form);
            if (!start.form->Form_Load({(k & 1) != 0, (k & 2) != 0}, catalogueDir))
                std::abort();
            start.port = port_;
        }
    }
    ~StartedForms() {
        calculator_.reset();
        form_.reset();
        HygrovexSetMessageHandler(nullptr, nullptr);
    }

    // A fresh window after start-up in these units; valid until the next call.
    RotorForm& Start(bool si, bool acfm) {
        calculator_.reset();
        form_.reset();
        const StartUp& start = starts_[(si ? 1u : 0u) | (acfm ? 2u : 0u)];
        port_ = start.port;
        form_.emplace(*start.form);
        port_.SetEvents(&*form_);
        RouteComponentMessages(port_);
        if (withCalculator_) {
            calculator_ = std::make_unique<modCalculator>(*form_);
            calculator_->CalcTempSeed = start.calculator->CalcTempSeed;
            calculator_->CalcMoistSeed = start.calculator->CalcMoistSeed;
            calculator_->CalcUnitIndex = start.calculator->CalcUnitIndex;
            calculator_->CalcUnitText = start.calculator->CalcUnitText;
            calculator_->CalcAnswer = start.calculator->CalcAnswer;
            modCalculator* calculator = calculator_.get();
            form_->SeedCalculator = [calculator] { calculator->SeedAtStartup(); };
        }
        return *form_;
    }

    HeadlessForm& Port() { return port_; }
    modCalculator& Calculator() { return *calculator_; }
    hygrovex::_clsHygrovex& Component() { return *component_; }

private:
    struct ComponentDeleter {
        void operator()(hygrovex::_clsHygrovex* p) const { HygrovexReleaseObject(p); }
    };
    struct StartUp {
        HeadlessForm port; // the controls right after the load step
        std::unique_ptr<RotorForm> form;
        std::unique_ptr<modCalculator> calculator;
    };

    std::unique_ptr<hygrovex::_clsHygrovex, ComponentDeleter> component_;
    bool withCalculator_;
    HeadlessForm port_; // the controls of the window in use
    std::array<StartUp, 4> starts_;
    std::optional<RotorForm> form_;
    std::unique_ptr<modCalculator> calculator_;
};

} // namespace kestrix::fuzzing
