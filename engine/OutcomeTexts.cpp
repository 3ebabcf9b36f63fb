// Warning and refusal texts of the calculation core's codes.
#include "OutcomeTexts.h"

#include "Texts.h"

namespace kestrix {

// Each core code maps to one fixed text. Only RhOrder is assembled at run time: the two relative
// humidities are placed between its three text pieces, each written with the "##0.0" pattern and
// the caller's separators, so the numbers match what the window's fields show.
std::string WarningText(const core::Warning& warning, const Separators& separators) {
    using core::Code;
    switch (warning.code) {
    case Code::TraMax:
        return text::kTraMax;
    case Code::WraMax:
        return text::kWraMax;
    case Code::ToaMax:
        return text::kToaMax;
    case Code::ToaMin:
        return text::kToaMin;
    case Code::ToaAboveTra:
        return text::kToaAboveTra;
    case Code::OaSupersaturated:
        return text::kOaSupersaturated;
    case Code::RaSupersaturated:
        return text::kRaSupersaturated;
    case Code::RhOrder:
        return std::string(text::kRhOrder1) + FormatNumber(warning.rhOa, "##0.0", separators) +
               text::kRhOrder2 + FormatNumber(warning.rhRa, "##0.0", separators) + text::kRhOrder3;
    case Code::VraMax:
        return text::kVraMax;
    case Code::NoMatchMax:
        return text::kNoMatchMax;
    case Code::NoMatchMin:
        return text::kNoMatchMin;
    case Code::NoModelInWindow:
        return text::kNoModelInWindow;
    case Code::SaturationNotFound:
        return text::kSaturationNotFound;
    case Code::Icing:
        return text::kIcing;
    case Code::ExcessiveVelocity:
        return text::kExcessiveVelocity;
    }
    // Reached only when warning.code holds a value that no case names; the caller then gets an
    // empty text instead of the function ending without a return.
    return {};
}

// NotFinite is shown with the same words as an incomplete run. None gives an empty text, as the
// header promises.
const char* RefusalText(core::Refusal refusal) {
    switch (refusal) {
    case core::Refusal::None:
        return "";
    case core::Refusal::SupplyMoistureNegative:
        return text::kSupplyMoistureNegative;
    case core::Refusal::ExhaustMoistureNegative:
        return text::kExhaustMoistureNegative;
    case core::Refusal::SupplyTooWarm:
        return text::kSupplyTooWarm;
    case core::Refusal::NotFinite:
        return text::kRunIncomplete;
    }
    // Reached only for a refusal value that no case names; it gives the same empty text as None.
    return "";
}

// Every kind starts from the warning title and the default exclamation icon with no help file.
// Only a Component notice replaces the title, the icon and the help fields.
NoticeWords NoticeMessage(const Notice& notice, const Separators& separators) {
    NoticeWords words;
    words.title = text::kWarningTitle;
    switch (notice.kind) {
    case Notice::Kind::Warning:
        words.text = WarningText(notice.warning, separators);
        break;
    case Notice::Kind::Refusal:
        words.text = RefusalText(notice.refusal);
        break;
    case Notice::Kind::Elevation:
        words.text = text::kElevation;
        break;
    case Notice::Kind::SavedModel:
        // The sentence is saved model, then the reason, then the model used. savedInCatalogue
        // picks the outside-window wording when true and the not-in-catalogue wording when false.
        words.text = text::kSavedModel1 + notice.savedModel +
                     (notice.savedInCatalogue ? text::kSavedModelOutsideWindow
                                              : text::kSavedModelNotInCatalogue) +
                     notice.usedModel + text::kSavedModel2;
        break;
    case Notice::Kind::Component:
        // An empty title falls back to the error title. An empty helpFile copied here means the
        // box gets no Help button.
        words.title = notice.title.empty() ? std::string(text::kErrorTitle) : notice.title;
        words.text = notice.text;
        words.icon = MessageIcon::Critical;
        words.helpFile = notice.helpFile;
        words.helpTopic = notice.helpTopic;
        break;
    }
    return words;
}

// Any model other than StandardAtmosphere, including values added to the enum, gets the fit
// wording.
const char* PressureModelStatement(PressureModel model) {
    return model == PressureModel::StandardAtmosphere ? text::kPressureStandardChoice
                                                      : text::kPressureFitChoice;
}

// Chooses between the same two models as PressureModelStatement, so a summary's value column and
// its statement agree.
const char* PressureModelName(PressureModel model) {
    return model == PressureModel::StandardAtmosphere ? text::kPressureStandardName
                                                      : text::kPressureFitName;
}

} // namespace kestrix
