// The FormPort over the main window's widgets: the window logic reads and
// writes the window's controls through it. A control is found by its name
// among the window's client area (the status panels in its status bar) and
// remembered; a control of another window is registered when that window is
// built, and a text written to it before then is kept until it is.
#pragma once

#include "FormPort.h"

#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <string>

class QMainWindow;
class QWidget;

namespace kestrix::ui {

class WidgetPort : public FormPort {
public:
    // resultsShown runs each time the display step has shown current results.
    WidgetPort(QMainWindow& window, std::function<void()> resultsShown);

    // textsWritten runs after the logic wrote a text or a check mark, so that
    // what depends on the texts shown (the controls' accessible names) follows.
    void OnTextsWritten(std::function<void()> textsWritten) {
        textsWritten_ = std::move(textsWritten);
    }
    // Makes a control of another window (the title dialog's txtTitle) known.
    void RegisterControl(Control control, QWidget* widget);
    // The widget of a control, or null while no window holds it.
    QWidget* Widget(Control control) const;

    std::string Text(Control control) const override;
    void SetText(Control control, const std::string& text) override;
    bool Visible(Control control) const override;
    void SetVisible(Control control, bool visible) override;
    bool Enabled(Control control) const override;
    void SetEnabled(Control control, bool enabled) override;
    void SetBackColor(Control control, std::uint32_t rgb) override;
    bool Checked(Control control) const override;
    void SetChecked(Control control, bool checked) override;
    void ListClear(Control list) override;
    void ListAdd(Control list, const std::string& item) override;
    void SetListIndex(Control list, int index) override;
    int ListIndex(Control list) const override;
    int ListCount(Control list) const override;
    std::string ListItem(Control list, int index) const override;
    void MessageBox(const std::string& title, const std::string& text, MessageIcon icon,
                    const std::string& helpFile = {}, int helpTopic = 0) override;
    std::string DecimalPoint() const override;
    std::string GroupSeparator() const override;
    void ResultsShown() override;

private:
    QMainWindow& window_;
    std::function<void()> resultsShown_;
    std::function<void()> textsWritten_;
    std::array<QPointer<QWidget>, kControlCount> registered_;
    mutable std::array<QPointer<QWidget>, kControlCount> found_;
    std::map<Control, std::string> detachedTexts_; // controls no window holds yet
};

} // namespace kestrix::ui
