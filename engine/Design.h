// The one door to a rotor design: the seven inputs as numbers (inch-pound),
// the unit flags, the pressure model, the catalogue and the model choice go
// in; the design case, the model list and what the run has to say (as codes)
// come out. It does everything the main window's Calc does that is not
// showing: the input limits, the sizing over the catalogue with its no-match
// fallbacks, the model, the frost check and the guard, the volume-ratio
// limit, the elevation's second run, the list pick, and the refusal that
// keeps the case as it was.
//
// The window (RotorForm) reads its fields into numbers, calls this and turns
// what it tells into message boxes and labels; kestrix-cli and the Python
// module call it directly. Inputs are read as numbers: a field the display
// wrote reads back as the exact value behind it. The one text it follows is
// what the display would write into the volume fields, because a change of
// that text is what makes the window size the rotor again.
#pragma once

#include "Calculation.h"
#include "Controls.h"
#include "DesignCase.h"
#include "NumberFormat.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrix {

struct ProjectRecord;

// One thing a design run has to tell the user, in the order the window shows
// it. Its words are made where it is shown (NoticeMessage).
struct Notice {
    enum class Kind : std::uint8_t {
        Warning,    // a core code: a limit, the sizing, the model, icing, velocity
        Refusal,    // the results cannot stand; the case is as it was before the run
        Elevation,  // the elevation changed: the run is repeated at the new site
        SavedModel, // the model a project was saved with was not the one used
        Component,  // the psychrometric component's range message
    };
    Kind kind = Kind::Warning;
    core::Warning warning{};
    core::Refusal refusal = core::Refusal::None;
    // SavedModel: the project's model, whether the catalogue has it, and the
    // model used instead.
    std::string savedModel;
    bool savedInCatalogue = false;
    std::string usedModel;
    // Component: its message as the component gives it.
    std::string title;
    std::string text;
    std::string helpFile;
    int helpTopic = 0;

    static Notice Of(const core::Warning& w) {
        Notice n;
        n.warning = w;
        return n;
    }
    static Notice Of(core::Code code) { return Of(core::Warning{code}); }
    static Notice Of(core::Refusal r) {
        Notice n;
        n.kind = Kind::Refusal;
        n.refusal = r;
        return n;
    }
    static Notice Of(Kind kind) {
        Notice n;
        n.kind = kind;
        return n;
    }
};

// What a design run reports while it runs, for a front end that shows it as
// it happens (the window). Every call has a do-nothing default.
class DesignEvents {
public:
    // A run has read its inputs and starts.
    virtual void RunStarts() {}
    // Something to tell the user.
    virtual void Tell(const Notice&) {}
    // The sizing filled the model list and selected an entry.
    virtual void ListFilled() {}
    // After each model run: whether the exhaust condensate is worth showing.
    virtual void CondensateShown(bool) {}
    // The exhaust may ice: the condensate is not shown.
    virtual void FrostShown() {}
    // The case holds current results to display (the nested run of a
    // no-match fallback displays too, before the run that holds it goes on).
    virtual void Show() {}

protected:
    ~DesignEvents() = default;
};

// Collects the notices of the runs it watches: what a caller without a
// display keeps of them.
class NoticeRecorder : public DesignEvents {
public:
    void Tell(const Notice& notice) override { notices.push_back(notice); }
    std::vector<Notice> notices;
};

// The model list as the sizing leaves it.
struct ModelList {
    std::vector<std::string> entries;
    int selected = -1;
};

// Where a run's inputs come from: the window reads its fields (none after a
// field refused its text, which the reader has already said); a caller
// without fields gives numbers (Design::Given).
using InputReader = std::function<std::optional<core::Inputs>()>;

class Design {
public:
    // How a run ended.
    enum class RunResult {
        Current, // the case holds current results
        Unread,  // the reader gave no inputs; nothing changed
        Refused, // the results could not stand; the case is as it was
    };

    // The wet bulbs come from wetBulbs, which must outlive the design.
    explicit Design(core::WetBulbSource& wetBulbs);
    Design(const Design&) = default;
    Design& operator=(const Design&) = delete;
    // The source a copy takes its wet bulbs from.
    void Rebind(core::WetBulbSource& wetBulbs) { wetBulbs_ = &wetBulbs; }

    DesignCase& Case() { return case_; }
    const DesignCase& Case() const { return case_; }
    const ModelList& List() const { return list_; }
    void SetEvents(DesignEvents* events) { events_ = events; }

    // The start-up values the load step gives the fields, in the unit
    // system given, with the sizing due at the next run.
    void LoadStartValues(bool si, bool acfm);
    void SetCatalogue(core::Catalogue rows);
    // How the pressure follows the elevation, for every following run.
    void SetPressure(PressureModel model) { case_.pressure = model; }
    PressureModel Pressure() const { return case_.pressure; }
    // The separators the fields show numbers with: what the inputs read
    // back as after a display (ShownInputs) depends on them.
    void SetSeparators(Separators separators) { separators_ = std::move(separators); }
    const Separators& NumberSeparators() const { return separators_; }

    // The Calc command: a run, and when the elevation changed to one above or
    // below sea level, the elevation notice and a second run from the inputs
    // as the first run's display left them (read through read again). True
    // when the case holds current results. elevationChanged is cleared once
    // the run has used the new elevation; a first run that fails leaves it
    // for the next Calc.
    bool Calc(const InputReader& read, bool& elevationChanged);
    bool Calc(const core::Inputs& inputs, bool elevationChanged);
    // One run.
    RunResult Run(const InputReader& read);
    RunResult Run(const core::Inputs& inputs);

    // A selection of entry index of the model list, by the user: the next run
    // uses that model. True when the list's handler runs the calculation at
    // once (not while the list is busy after an automatic sizing).
    bool SelectListEntry(int index);
    // The selection and, when due, that run.
    std::optional<RunResult> Pick(int index, const InputReader& read);

    // An input field's text changed, typed or written by a display: a new
    // volume text makes the next run size the rotor. The design follows the
    // volume fields' texts, so that a display rewriting a volume (a volume
    // rounded, forced or shown in other units) has the same effect with or
    // without a window.
    void FieldTextChanged(const InputField& field, const std::string& text);
    // A volume given as a number that differs from what its field shows:
    // the next run sizes the rotor, and the display's next writing of the
    // field counts as a change of its text.
    void VolumeGiven(const InputField& field);

    // A project opened: its record stored (the model it was saved with
    // offered at the next sizing, which is due).
    void Open(const ProjectRecord& record);
    // The unit system, as Main Units leaves it: the inputs are unchanged and
    // the fields show them in the new units.
    void SetUnits(bool si);

    // The inputs as the fields read them back right after a display wrote
    // them: temperatures, moistures and the elevation exactly as held, a
    // standard volume as its rounded text reads, an actual volume as the
    // standard volume it showed. None (with the field's warning) when a field
    // would refuse its text.
    std::optional<core::Inputs> ShownInputs(std::string* warning = nullptr) const;
    InputReader ShownReader();
    // A reader that gives inputs once, then the inputs as shown.
    InputReader Given(const core::Inputs& inputs);

    // The model a project just opened was saved with; cleared by the next run.
    std::string OpenedModel;

private:
    void RotorModel();
    core::Rotor ChooseRotor();
    void Modelled(const core::Report& report);
    void SelectRotor();
    void SizeRotor();
    void UseListRotor();
    void ForceRotor(const core::Sizing& sizing);
    void FrostCheck();
    void Shown();
    void ReportOpenedModel();
    void Tell(const core::Report& report);
    void Tell(const Notice& notice);
    bool ResultsFinite() const;
    // The fields rewritten from the case, as a display writes them.
    void WriteFields();

    DesignCase case_;
    ModelList list_;
    core::WetBulbSource* wetBulbs_;
    DesignEvents* events_ = nullptr;
    Separators separators_;
    bool satSearchWarned_ = false;
    // The volume fields' texts, by the input's place in kInputFields.
    std::array<std::string, kInputFieldCount> volumeTexts_;
    // The case to put back after a refused run; kept from run to run so its
    // strings keep their storage.
    DesignCase before_;
};

} // namespace kestrix
