// A FormPort over plain maps, for kestrix-cli and the tests: it holds every
// control's text, visibility, enabled state, back colour and check mark, the
// model list, and a record of every message box in the order shown. Like the
// window, writing a text field's text runs the field's change handler when the
// text changes, and a change of the list's selection runs its handler before
// SetListIndex returns.
#pragma once

#include "FormPort.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kestrix {

class HeadlessForm : public FormPort {
public:
    HeadlessForm();

    // Where change and selection events go (the RotorForm); may be null.
    void SetEvents(FormEvents* events) { events_ = events; }
    void SetSeparators(std::string decimalPoint, std::string groupSeparator);

    // True for the controls that are text fields (the seven inputs, the
    // calculator's txtT and txtM, the title dialog's txtTitle) and lists.
    static bool IsTextField(Control control) { return control.Kind() == ControlKind::TextField; }
    static bool IsList(Control control) { return control.Kind() == ControlKind::List; }

    std::string Text(Control control) const override;
    void SetText(Control control, const std::string& text) override;
    bool Visible(Control control) const override;
    void SetVisible(Control control, bool visible) override;
    bool Enabled(Control control) const override;
    void SetEnabled(Control control, bool enabled) override;
    void SetBackColor(Control control, std::uint32_t rgb) override;
    std::uint32_t BackColor(Control control) const;
    bool Checked(Control control) const override;
    void SetChecked(Control control, bool checked) override;

    void ListClear(Control list) override;
    void ListAdd(Control list, const std::string& item) override;
    void SetListIndex(Control list, int index) override;
    int ListIndex(Control list) const override;
    int ListCount(Control list) const override;
    std::string ListItem(Control list, int index) const override;
    std::vector<std::string> ListItems(Control list) const;

    void MessageBox(const std::string& title, const std::string& text, MessageIcon icon,
                    const std::string& helpFile = {}, int helpTopic = 0) override;
    const std::vector<MessageRecord>& Messages() const { return messages_; }
    void ClearMessages() { messages_.clear(); }

    std::string DecimalPoint() const override { return decimalPoint_; }
    std::string GroupSeparator() const override { return groupSeparator_; }

    // Every control that has a text, in name order.
    std::map<std::string, std::string> Texts() const;

private:
    struct List {
        std::vector<std::string> items;
        int index = -1;
    };
    FormEvents* events_ = nullptr;
    // By control id; a control has a text once one is written.
    std::array<std::string, kControlCount> texts_;
    std::array<bool, kControlCount> hasText_{};
    std::array<bool, kControlCount> visible_;
    std::array<bool, kControlCount> enabled_;
    std::array<std::uint32_t, kControlCount> backColor_;
    std::array<bool, kControlCount> checked_{};
    std::array<List, kControlCount> lists_;
    std::vector<MessageRecord> messages_;
    std::string decimalPoint_ = ".";
    std::string groupSeparator_ = ",";
};

} // namespace kestrix
