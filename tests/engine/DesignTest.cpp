// The design as the one door to a calculation: a session without a window
// gives the window's case, model list and messages; what it tells are codes;
// and the pressure model travels with each run, so threads and alternating
// runs never see each other's model.
#include "Design.h"
#include "ComponentWetBulbs.h"
#include "DesignSession.h"
#include "EngineRig.h"
#include "OutcomeTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace kestrix {
namespace {

using testing::Model;

const std::vector<Model> kCatalogue = {{"RW19-100", 100, 2},   {"RW22-100", 100, 2.64},
                                       {"RW25-100", 100, 3.4}, {"RW28-200", 200, 4.3},
                                       {"RW31-200", 200, 5.2}, {"RW36-200", 200, 7.1}};

core::Catalogue Rows() {
    core::Catalogue rows;
    for (const Model& m : kCatalogue)
        rows.push_back({static_cast<double>(m.depth), m.name, m.area});
    return rows;
}

// Every scalar member of two cases, compared by name.
void ExpectSameCase(const DesignCase& got, const DesignCase& want) {
    ForEachCaseMember(
        []<class T>(const char* name, const T& a, const T& b) {
            if constexpr (std::is_same_v<T, double>) {
                if (std::isnan(a) && std::isnan(b))
                    return;
            }
            EXPECT_EQ(a, b) << name;
        },
        const_cast<DesignCase&>(got), const_cast<DesignCase&>(want));
}

struct Typed {
    const char* name;
    std::vector<std::pair<Control, std::string>> typed;
    const char* model = nullptr; // picked in the list after the Calc
};

// Cases that take each path of a Calc: the start-up values, a corrected
// input, an elevation change and its second run, no model between the
// velocity limits, the fallbacks that force both volumes, a pick after a
// sizing, a refused run and a field that refuses its text.
const Typed kTyped[] = {
    {"startup", {}},
    {"corrected_input", {{ctl::txtToa, "150"}, {ctl::txtWoa, "400"}}},
    {"elevation_changed", {{ctl::txtElev, "5000"}}},
    {"same_elevation_retyped", {{ctl::txtElev, "0.0"}}},
    {"rounded_volume", {{ctl::txtVsa, "600.4"}}},
    {"too_much_air", {{ctl::txtVsa, "100000"}, {ctl::txtVra, "100000"}}},
    {"too_little_air", {{ctl::txtVsa, "50"}, {ctl::txtVra, "50"}}},
    {"pick_after_sizing", {{ctl::txtVsa, "1200"}, {ctl::txtVra, "1200"}}, "RW25-100"},
    {"condensing", {{ctl::txtToa, "50"}, {ctl::txtWoa, "54"}, {ctl::txtWra, "120"}}},
    {"ratio_limit", {{ctl::txtVsa, "600"}, {ctl::txtVra, "3000"}}},
    {"refused_field", {{ctl::txtVsa, "abc"}}},
};

class SessionAgreesWithTheWindow : public ::testing::TestWithParam<Typed> {};

TEST_P(SessionAgreesWithTheWindow, SameCaseListAndMessages) {
    const Typed& t = GetParam();

    testing::Rig window;
    ASSERT_TRUE(window.Load(kCatalogue));
    for (const auto& [control, text] : t.typed)
        window.Type(control, text);
    window.Calc();
    if (t.model) {
        const std::vector<std::string> listed = window.Port().ListItems("lstRotor");
        for (std::size_t i = 0; i < listed.size(); ++i)
            if (listed[i] == t.model)
                window.Port().SetListIndex("lstRotor", static_cast<int>(i));
        window.Calc();
    }

    hygrovex::_clsHygrovex* component = HygrovexCreateObject(hygrovex::kClassId);
    ASSERT_NE(component, nullptr);
    {
        ComponentWetBulbs wetBulbs(*component);
        Design design(wetBulbs);
        design.SetCatalogue(Rows());
        NoticeRecorder recorder;
        RouteComponentNotices(recorder);
        SessionRequest request;
        for (const auto& [control, text] : t.typed)
            request.typed.push_back({FindInputField(control), text});
        if (t.model)
            request.model = t.model;
        const SessionOutcome out = RunSession(design, request, recorder);
        HygrovexSetMessageHandler(nullptr, nullptr);

        if (!window.Form().FieldError.empty()) {
            EXPECT_EQ(out.stop, SessionOutcome::Stop::Field);
            EXPECT_EQ(out.message, window.Form().FieldError);
        } else {
            ASSERT_EQ(out.stop, SessionOutcome::Stop::None) << out.message;
            ExpectSameCase(design.Case(), window.Case());
            EXPECT_EQ(design.List().entries, window.Port().ListItems("lstRotor"));
            EXPECT_EQ(design.List().selected, window.Port().ListIndex("lstRotor"));
            EXPECT_EQ(out.current, !window.Port().Enabled("CmdCalc"));
            std::vector<std::string> words;
            for (const Notice& n : out.notices)
                words.push_back(NoticeMessage(n, {}).text);
            EXPECT_EQ(words, window.MessageTexts());
        }
    }
    HygrovexReleaseObject(component);
}

INSTANTIATE_TEST_SUITE_P(Calcs, SessionAgreesWithTheWindow, ::testing::ValuesIn(kTyped),
                         [](const auto& info) { return std::string(info.param.name); });

// A design with the shipped test catalogue, started up, whose notices are kept.
struct Started {
    hygrovex::_clsHygrovex* component = HygrovexCreateObject(hygrovex::kClassId);
    ComponentWetBulbs wetBulbs{*component};
    Design design{wetBulbs};
    NoticeRecorder recorder;
    explicit Started(PressureModel pressure = PressureModel::Fit) {
        design.SetCatalogue(Rows());
        design.SetEvents(&recorder);
        design.SetPressure(pressure);
        StartUp(design, false, false);
        recorder.notices.clear();
    }
    ~Started() { HygrovexReleaseObject(component); }
    std::vector<core::Code> Codes() const {
        std::vector<core::Code> codes;
        for (const Notice& n : recorder.notices)
            if (n.kind == Notice::Kind::Warning)
                codes.push_back(n.warning.code);
        return codes;
    }
};

TEST(Design, TellsCodesAndARefusedRunKeepsTheCase) {
    Started s;
    core::Inputs in = s.design.Case();
    in.Vsa = in.Vra = 100000; // more than the largest rotor takes
    s.design.Case().SelMode = SelectionMode::SizeAutomatically;
    ASSERT_TRUE(s.design.Calc(in, false));
    const std::vector<core::Code> codes = s.Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), core::Code::NoMatchMax);
    EXPECT_EQ(s.design.List().entries, std::vector<std::string>{"RW36-200"});
    EXPECT_EQ(s.design.Case().Vsa, s.design.Case().Vra);
    EXPECT_LT(s.design.Case().Vsa, 100000);

    // Inputs the model carries outside the finite numbers: refused, and the
    // case is the one before the run.
    const DesignCase before = s.design.Case();
    s.recorder.notices.clear();
    in = s.design.Case();
    in.Vra = 1e-300;
    EXPECT_EQ(s.design.Run(in), Design::RunResult::Refused);
    ASSERT_FALSE(s.recorder.notices.empty());
    EXPECT_EQ(s.recorder.notices.back().kind, Notice::Kind::Refusal);
    ExpectSameCase(s.design.Case(), before);
}

// One run of each model: a fit site and a standard-atmosphere site at 8,000 ft.
DesignCase RunAt8000(PressureModel pressure) {
    Started s(pressure);
    core::Inputs in = s.design.Case();
    in.Elev = 8000;
    s.design.Calc(in, true);
    return s.design.Case();
}

TEST(Design, ThePressureModelTravelsWithTheRunsOnEveryThread) {
    const DesignCase fit = RunAt8000(PressureModel::Fit);
    const DesignCase standard = RunAt8000(PressureModel::StandardAtmosphere);
    ASSERT_NE(fit.Patm, standard.Patm);
    ASSERT_NE(fit.Tsa, standard.Tsa);

    // Alternating on one thread: each run is its own model's.
    for (int i = 0; i < 3; ++i) {
        ExpectSameCase(RunAt8000(PressureModel::StandardAtmosphere), standard);
        ExpectSameCase(RunAt8000(PressureModel::Fit), fit);
    }

    // Two threads at once, each with its own model, many times over.
    DesignCase a, b;
    bool aSame = true, bSame = true;
    std::thread ta([&] {
        for (int i = 0; i < 20; ++i) {
            a = RunAt8000(PressureModel::Fit);
            aSame = aSame && a.Tsa == fit.Tsa && a.Patm == fit.Patm && a.WBsa == fit.WBsa;
        }
    });
    std::thread tb([&] {
        for (int i = 0; i < 20; ++i) {
            b = RunAt8000(PressureModel::StandardAtmosphere);
            bSame = bSame && b.Tsa == standard.Tsa && b.Patm == standard.Patm &&
                    b.WBsa == standard.WBsa;
        }
    });
    ta.join();
    tb.join();
    EXPECT_TRUE(aSame);
    EXPECT_TRUE(bSame);
    ExpectSameCase(a, fit);
    ExpectSameCase(b, standard);
}

} // namespace
} // namespace kestrix
