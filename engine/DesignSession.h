// A case run as a user of the main window runs it, without a window: the
// start-up with its unit settings and first calculation, a project opened,
// values typed into their fields, the Calc command, a pick in the model list.
// kestrix-cli's case commands and the Python module call this; it runs every
// step through the design (Design.h), so the case, the model list and the
// notices are the window's to the last digit.
#pragma once

#include "Controls.h"
#include "Design.h"
#include "ProjectRecord.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kestrix {

// A value typed into an input field, as the user types it (units in force,
// the separators of the session).
struct TypedValue {
    const InputField* field = nullptr;
    std::string text;
};

struct SessionRequest {
    bool si = false; // the unit settings the start-up reads
    bool acfm = false;
    PressureModel pressure = PressureModel::Fit;
    Separators separators;                // of the fields
    core::Catalogue catalogue;            // read by the caller
    std::optional<ProjectRecord> project; // opened after the start-up
    std::vector<TypedValue> typed;        // typed in this order, then Calc
    std::optional<std::string> model;     // then picked in the model list, and Calc
};

// What the session ended with.
struct SessionOutcome {
    enum class Stop {
        None,         // every step ran
        ProjectValue, // the project holds a value the fields refuse (message)
        Field,        // a typed value the field refuses (message): nothing ran
        Model,        // the model asked for is not in the model list (message:
                      // "no model named 'X' in the model list (A, B)")
    };
    Stop stop = Stop::None;
    std::string message; // why it stopped
    // The last run ended with current results.
    bool current = false;
    // Every notice since the start-up, in order.
    std::vector<Notice> notices;
};

// Runs the session on design, whose catalogue and wet-bulb source are set;
// the notices go to recorder (which the caller may also route the
// component's messages to) and are copied into the outcome.
SessionOutcome RunSession(Design& design, const SessionRequest& request, NoticeRecorder& recorder);

// The session's steps, for a caller that keeps a design after its start-up
// and starts later sessions from a copy.
// The load step: start-up values and the first calculation. True when it
// ended with current results.
bool StartUp(Design& design, bool si, bool acfm);
// File > Open: the record checked whole (its problem, with nothing changed),
// stored, its unit system applied and calculated (current set).
std::optional<std::string> OpenProject(Design& design, const ProjectRecord& record, bool& current);
// The values typed, Calc, and the model picked with Calc again; the outcome's
// stop, message and current (its notices are the caller's).
void TypeAndCalc(Design& design, const std::vector<TypedValue>& typed,
                 const std::optional<std::string>& model, SessionOutcome& out);

// The inputs a Calc reads after texts were typed into their fields (the others
// as the last display wrote them), and whether the elevation's and a volume's
// text changed; or the warning of the first field, in the window's reading
// order, that refuses its text.
struct TypedInputs {
    core::Inputs inputs;
    bool elevationChanged = false;
    std::vector<std::pair<const InputField*, std::string>> volumesChanged;
    // Volumes given as numbers that differ from what their fields show.
    std::vector<const InputField*> volumesGiven;
};
std::variant<TypedInputs, std::string> ReadTyped(const Design& design,
                                                 const std::vector<TypedValue>& typed);

// A value given as a number (units in force) for an input field, by a caller
// that has numbers, not texts (the Python module).
struct GivenValue {
    const InputField* field = nullptr;
    double value = 0;
};
// The inputs a Calc reads after numbers were given: a number equal to what
// the field shows (rounded as shown, or exactly) leaves the field's own
// value; any other is read as the field reads a typed value. No text is made.
std::variant<TypedInputs, std::string> ReadGiven(const Design& design,
                                                 const std::vector<GivenValue>& given);
// As TypeAndCalc, with numbers.
void GiveAndCalc(Design& design, const std::vector<GivenValue>& given,
                 const std::optional<std::string>& model, SessionOutcome& out);

} // namespace kestrix
