// The array-backed main window used by kestrix-cli and the tests.
#include "HeadlessForm.h"

#include "Texts.h"

#include <string_view>
#include <utility>

namespace kestrix {

namespace {

// Design captions of the main window's static controls, as the window shows
// them before any display step.
struct DesignCaption {
    Control control;
    std::string_view caption;
};
// Captions written in the constructor, so Texts() reports them before any display step writes a
// control; a display step that writes one of these controls replaces its caption.
constexpr DesignCaption kDesignCaptions[] = {
    {"lblTitle", "Project Title"},
    {"CmdCalc", "&Calc"},
    {"lblFrost", text::kFrostWarning},
    {"lblWeaCondensed", "Condensed"},
    {"lblCondensate", "Condensate"},
    {"lblWsaCondensed", "Condensed"},
    {"Frame1(0)", "Off Coil Air"},
    {"Frame1(1)", "Return/Mixed Air"},
    {"Frame1(2)", "Supply Air"},
    {"Frame1(3)", "Exit Air"},
    {"Label3", "Elevation"},
    {"fmeHeat", "Heat Transfer BTU/h"},
    {"Label4", "Sensible"},
    {"Label5", "Latent"},
    {"Label6", "Total"},
    {"Frame2", "Rotor Selection"},
    {"Label1(1)", "Moisture Calculator"},
    {"fmInputs(0)", "Inputs"},
    {"fmeUnits", "Input Units"},
    {"optUnits(2)", "%RH"},
};

} // namespace

// Starts every control visible, enabled and on the button face colour, with no check marks
// (checked_ is value-initialised), then seeds the design captions; no change handler runs, since
// texts_ is written directly.
HeadlessForm::HeadlessForm() {
    visible_.fill(true);
    enabled_.fill(true);
    backColor_.fill(kButtonFace);
    for (const auto& [control, caption] : kDesignCaptions) {
        texts_[control.Id()] = std::string(caption);
        hasText_[control.Id()] = true;
    }
    // Text fields count as having a text from the start, even while empty, so Texts() lists all of
    // them whether or not a display step has written them yet.
    for (int id = 0; id < kControlCount; ++id)
        if (IsTextField(Control::FromId(id)))
            hasText_[id] = true;
    // Shown only when a run finds frost.
    visible_[ctl::lblFrost.Id()] = false;
}

// Lists only controls flagged in hasText_, keyed by name, so a std::map gives them in name order.
std::map<std::string, std::string> HeadlessForm::Texts() const {
    std::map<std::string, std::string> out;
    for (int id = 0; id < kControlCount; ++id)
        if (hasText_[id])
            out.emplace(Control::FromId(id).NameString(), texts_[id]);
    return out;
}

void HeadlessForm::SetSeparators(std::string decimalPoint, std::string groupSeparator) {
    decimalPoint_ = std::move(decimalPoint);
    groupSeparator_ = std::move(groupSeparator);
}

// A list's text is its selected entry, or empty when nothing is selected (index -1).
std::string HeadlessForm::Text(Control control) const {
    if (IsList(control)) {
        const List& l = lists_[control.Id()];
        return l.index < 0 ? std::string() : l.items[static_cast<std::size_t>(l.index)];
    }
    return texts_[control.Id()];
}

// Flags the control before the equality check, so writing its current text, even an empty one,
// still makes it appear in Texts().
void HeadlessForm::SetText(Control control, const std::string& text) {
    hasText_[control.Id()] = true;
    std::string& held = texts_[control.Id()];
    // An unchanged text returns here without an event, matching the window: rewriting a field with
    // the same text never runs TextChanged.
    if (held == text)
        return;
    held = text;
    // Labels, frames and status panels take texts silently; only text fields notify, and only when
    // an event sink was set.
    if (events_ && IsTextField(control))
        events_->TextChanged(control);
}

bool HeadlessForm::Visible(Control control) const {
    return visible_[control.Id()];
}

void HeadlessForm::SetVisible(Control control, bool visible) {
    visible_[control.Id()] = visible;
}

bool HeadlessForm::Enabled(Control control) const {
    return enabled_[control.Id()];
}

void HeadlessForm::SetEnabled(Control control, bool enabled) {
    enabled_[control.Id()] = enabled;
}

void HeadlessForm::SetBackColor(Control control, std::uint32_t rgb) {
    backColor_[control.Id()] = rgb;
}

std::uint32_t HeadlessForm::BackColor(Control control) const {
    return backColor_[control.Id()];
}

bool HeadlessForm::Checked(Control control) const {
    return checked_[control.Id()];
}

void HeadlessForm::SetChecked(Control control, bool checked) {
    checked_[control.Id()] = checked;
}

void HeadlessForm::ListClear(Control list) {
    List& l = lists_[list.Id()];
    l.items.clear();
    // Clearing takes the selection away silently, as the toolkit's list does.
    l.index = -1;
}

void HeadlessForm::ListAdd(Control list, const std::string& item) {
    lists_[list.Id()].items.push_back(item);
}

// Out-of-range indexes become -1: selecting entry 5 of a three-entry list clears the selection,
// and if it was already -1 no ListClicked follows.
void HeadlessForm::SetListIndex(Control list, int index) {
    List& l = lists_[list.Id()];
    if (index < -1 || index >= static_cast<int>(l.items.size()))
        index = -1;
    if (l.index == index)
        return;
    l.index = index;
    if (events_)
        events_->ListClicked(list);
}

int HeadlessForm::ListIndex(Control list) const {
    return lists_[list.Id()].index;
}

int HeadlessForm::ListCount(Control list) const {
    return static_cast<int>(lists_[list.Id()].items.size());
}

// Out-of-range requests give an empty string rather than failing.
std::string HeadlessForm::ListItem(Control list, int index) const {
    const List& l = lists_[list.Id()];
    if (index < 0 || index >= static_cast<int>(l.items.size()))
        return {};
    return l.items[static_cast<std::size_t>(index)];
}

std::vector<std::string> HeadlessForm::ListItems(Control list) const {
    return lists_[list.Id()].items;
}

// Only the title and text are recorded; the icon and help topic are dropped.
void HeadlessForm::MessageBox(const std::string& title, const std::string& text, MessageIcon,
                              const std::string&, int) {
    messages_.push_back({title, text});
}

} // namespace kestrix
