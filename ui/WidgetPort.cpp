// The main window's controls as the window logic sees them.
#include "WidgetPort.h"

#include "Seams.h"
#include "Style.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>

namespace kestrix::ui {

namespace {

// The smallest size a value label's font is brought down to, points.
constexpr double kSmallestValuePoints = 5.5;

// A value label shows its whole number: a text wider than the label is drawn
// in a smaller font, never cut (a cut number is a wrong number). Its designed
// font is the label's "designFont" property.
void FitValueLabel(QLabel* label) {
    // Each fit starts again from the designed font, so a shorter text gets the full size back. The
    // size drops 0.25 points a step: from 8.25 it takes at most 11 steps to reach 5.5. At 5.5 the
    // loop stops, even if the text is still wider than the label.
    QFont font = label->property("designFont").value<QFont>();
    const double room = label->contentsRect().width();
    while (QFontMetricsF(font).horizontalAdvance(label->text()) > room &&
           font.pointSizeF() > kSmallestValuePoints)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    label->setFont(font);
}

} // namespace

WidgetPort::WidgetPort(QMainWindow& window, std::function<void()> resultsShown)
    : window_(window), resultsShown_(std::move(resultsShown)) {}

// A registered widget takes precedence over one found by name. A text written while no window held
// the control is moved into the field and then forgotten. Only a line edit receives it.
void WidgetPort::RegisterControl(Control control, QWidget* widget) {
    registered_[control.Id()] = widget;
    auto* field = qobject_cast<QLineEdit*>(widget);
    const auto detached = detachedTexts_.find(control);
    if (field && detached != detachedTexts_.end()) {
        field->setText(QString::fromStdString(detached->second));
        detachedTexts_.erase(detached);
    }
}

QWidget* WidgetPort::Widget(Control control) const {
    const int id = control.Id();
    // The arrays are indexed by control.Id(). A QPointer turns null when its widget is destroyed,
    // so a deleted widget is looked up again.
    if (registered_[id])
        return registered_[id];
    if (found_[id])
        return found_[id];
    // The status panels sit in the status bar, every other control in the
    // client area; menu items are actions, not widgets.
    QWidget* area =
        control.Kind() == ControlKind::StatusPanel ? window_.statusBar() : window_.centralWidget();
    QWidget* widget = nullptr;
    // A menu item is never a widget, so it stays null. A name that is not found is stored as null
    // too, so the next call searches again.
    if (area && control.Kind() != ControlKind::MenuItem)
        widget = area->findChild<QWidget*>(QString::fromUtf8(
            control.Name().data(), static_cast<qsizetype>(control.Name().size())));
    found_[id] = widget;
    return widget;
}

// The widget kinds are tried in this order. A missing widget, or one of any other class, answers
// with the text kept for it, or an empty string.
std::string WidgetPort::Text(Control control) const {
    QWidget* widget = Widget(control);
    QString text;
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        text = field->text();
    else if (auto* label = qobject_cast<QLabel*>(widget))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        text = button->text();
    else if (auto* frame = qobject_cast<QGroupBox*>(widget))
        text = frame->title();
    else {
        const auto detached = detachedTexts_.find(control);
        return detached != detachedTexts_.end() ? detached->second : std::string();
    }
    return text.toStdString();
}

void WidgetPort::SetText(Control control, const std::string& text) {
    QWidget* widget = Widget(control);
    const QString value = QString::fromStdString(text);
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        field->setText(value); // reports the change when the text differs
    else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
        // Only labels that carry a "designFont" property are fitted; other labels keep their font.
        if (label->property("designFont").isValid())
            FitValueLabel(label);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(value);
    else if (auto* frame = qobject_cast<QGroupBox*>(widget))
        frame->setTitle(value);
    else
        detachedTexts_[control] = text; // a control of a window not built yet
    if (textsWritten_)
        textsWritten_();
}

bool WidgetPort::Visible(Control control) const {
    QWidget* widget = Widget(control);
    // The control's visibility is measured within its own window, so it counts as visible while
    // that window is hidden.
    return widget && widget->isVisibleTo(widget->window());
}

void WidgetPort::SetVisible(Control control, bool visible) {
    if (QWidget* widget = Widget(control))
        widget->setVisible(visible);
}

bool WidgetPort::Enabled(Control control) const {
    QWidget* widget = Widget(control);
    return widget && widget->isEnabled();
}

void WidgetPort::SetEnabled(Control control, bool enabled) {
    if (QWidget* widget = Widget(control))
        widget->setEnabled(enabled);
}

void WidgetPort::SetBackColor(Control control, std::uint32_t rgb) {
    QWidget* widget = Widget(control);
    if (!widget)
        return;
    // kButtonFace asks for the system face. A push button gets the face its own class is drawn
    // with, and any other widget gets the application's face.
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        SetButtonColour(button,
                        rgb == kButtonFace ? ButtonFaceColour(button) : QColor::fromRgb(rgb));
        return;
    }
    SetBackColour(widget, rgb == kButtonFace ? ButtonFaceColour() : QColor::fromRgb(rgb));
}

bool WidgetPort::Checked(Control control) const {
    if (auto* button = qobject_cast<QAbstractButton*>(Widget(control)))
        return button->isChecked();
    // A control that is not a checkable widget is looked for as an action of the same name
    // anywhere in the main window.
    if (auto* action = window_.findChild<QAction*>(QString::fromStdString(control.NameString())))
        return action->isChecked();
    return false;
}

void WidgetPort::SetChecked(Control control, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(Widget(control)))
        button->setChecked(checked);
    else if (auto* action =
                 window_.findChild<QAction*>(QString::fromStdString(control.NameString())))
        action->setChecked(checked);
    if (textsWritten_)
        textsWritten_();
}

void WidgetPort::ListClear(Control list) {
    if (auto* widget = qobject_cast<QListWidget*>(Widget(list))) {
        // Emptying the list is no selection by the user or the engine.
        const QSignalBlocker quiet(widget);
        widget->clear();
    }
}

void WidgetPort::ListAdd(Control list, const std::string& item) {
    if (auto* widget = qobject_cast<QListWidget*>(Widget(list))) {
        // This is blocked like ListClear, so filling the list reports no selection.
        const QSignalBlocker quiet(widget);
        widget->addItem(QString::fromStdString(item));
    }
}

void WidgetPort::SetListIndex(Control list, int index) {
    auto* widget = qobject_cast<QListWidget*>(Widget(list));
    // An index of -1 is allowed and leaves no entry current. Any other index outside 0..count-1 is
    // ignored. The signals are not blocked here.
    if (!widget || index < -1 || index >= widget->count())
        return;
    // Runs the list's selection handler before returning when the entry changes.
    widget->setCurrentRow(index);
}

int WidgetPort::ListIndex(Control list) const {
    auto* widget = qobject_cast<QListWidget*>(Widget(list));
    return widget ? widget->currentRow() : -1;
}

int WidgetPort::ListCount(Control list) const {
    auto* widget = qobject_cast<QListWidget*>(Widget(list));
    return widget ? widget->count() : 0;
}

std::string WidgetPort::ListItem(Control list, int index) const {
    auto* widget = qobject_cast<QListWidget*>(Widget(list));
    // An index outside the list answers with an empty string, not an error.
    if (!widget || index < 0 || index >= widget->count())
        return {};
    return widget->item(index)->text().toStdString();
}

void WidgetPort::MessageBox(const std::string& title, const std::string& text, MessageIcon icon,
                            const std::string& helpFile, int helpTopic) {
    // Any icon other than Information or Critical is shown as a warning.
    const MessageKind kind = icon == MessageIcon::Information ? MessageKind::Information
                             : icon == MessageIcon::Critical  ? MessageKind::Error
                                                              : MessageKind::Warning;
    // The message has the main window as its parent only while that window is shown.
    Messages().Show(window_.isVisible() ? &window_ : nullptr, QString::fromStdString(title),
                    QString::fromStdString(text), kind, QString::fromStdString(helpFile),
                    helpTopic);
}

std::string WidgetPort::DecimalPoint() const {
    // Both separators come from the system locale, not from the application's default locale.
    return QLocale::system().decimalPoint().toStdString();
}

std::string WidgetPort::GroupSeparator() const {
    return QLocale::system().groupSeparator().toStdString();
}

// The chart and the comparison follow every display of current results.
void WidgetPort::ResultsShown() {
    // With no callback given, this does nothing.
    if (resultsShown_)
        resultsShown_();
}

} // namespace kestrix::ui
