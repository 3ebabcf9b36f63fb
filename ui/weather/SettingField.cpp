/*
 * Builds and runs the text fields for the air handler's number settings. FieldSpecOf copies a row
 * of the settings table into a FieldSpec. A SettingField keeps its value in inch-pound units in
 * value_ and converts it to and from the units shown through ShownSetting and StoredSetting with
 * si_. It formats the value with the field's decimals and the separators callback. Leaving the
 * field runs Commit, which parses, checks whole-ness and range, then either stores the value and
 * emits ValueChanged or shows the old text again and passes a message to the refuse callback. Show
 * keeps the text, the accessible name and the buddy label in step.
 */
#include "weather/SettingField.h"

#include "DisplayTexts.h"
#include "Units.h"

#include <common/NumberText.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace kestrix::ui::weather {

namespace {

// The display pattern with the field's decimals: "#,##0", "#,##0.00".
std::string Pattern(int decimals) {
    // Grouping always, decimals only when asked: 2 gives "#,##0.00", while 0 or less gives
    // "#,##0".
    std::string p = "#,##0";
    if (decimals > 0)
        p += "." + std::string(static_cast<std::size_t>(decimals), '0');
    return p;
}

} // namespace

// Both unit strings are taken here once, so SetSI only has to choose between them; the range
// bounds stay inch-pound, as the row gives them.
FieldSpec FieldSpecOf(const analysis::SettingRow& row, const char* objectName) {
    FieldSpec spec;
    spec.objectName = objectName;
    spec.name = row.label;
    spec.ipUnit = analysis::SettingUnit(row, false);
    spec.siUnit = analysis::SettingUnit(row, true);
    spec.quantity = row.quantity;
    spec.lo = row.range.min;
    spec.hi = row.range.max;
    spec.loIncluded = row.range.minIncluded;
    spec.hiIncluded = row.range.maxIncluded;
    spec.decimals = row.decimals;
    // A whole number of years is refused with a fraction where it is typed.
    spec.whole = row.quantity == analysis::SettingQuantity::Years;
    spec.optional = row.optional;
    spec.emptyText = row.emptyText;
    std::string tip = row.help;
    // The cast to unsigned char keeps std::toupper defined for bytes above 127; only the first
    // byte changes, to make the row's help start like a sentence.
    tip[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(tip[0])));
    spec.tooltip = tip;
    return spec;
}

// The separators are fetched through the callback each time a number is formatted or parsed, so a
// change of the main window's separators shows at the next Show or Commit without a rebuild.
SettingField::SettingField(QWidget* parent, const FieldSpec& spec,
                           std::function<kestrix::Separators()> separators, Refuse refuse)
    : QLineEdit(parent), spec_(spec), separators_(std::move(separators)),
      refuse_(std::move(refuse)) {
    setObjectName(spec.objectName);
    setAlignment(Qt::AlignRight);
    if (!spec.tooltip.empty())
        setToolTip(QString::fromStdString(spec.tooltip));
    // Leaving the field or pressing Enter both take the typed text; a refusal there puts the old
    // value back.
    connect(this, &QLineEdit::editingFinished, this, &SettingField::Commit);
    // The placeholder is checked on every keystroke, so it appears as soon as an optional field is
    // emptied.
    connect(this, &QLineEdit::textChanged, this, &SettingField::ShowPlaceholder);
    // value_ is still empty here, so the field starts blank with its caption set; a SetValue call
    // fills it later.
    Show();
    ShowPlaceholder();
}

void SettingField::ShowPlaceholder() {
    const bool shown = spec_.optional && text().isEmpty();
    setPlaceholderText(shown ? QString::fromUtf8(spec_.emptyText) : QString());
}

// Converts an inch-pound value to the units in force for this quantity; Stored is its inverse,
// used on what is typed.
double SettingField::Shown(double ip) const {
    return analysis::ShownSetting(spec_.quantity, ip, si_);
}

double SettingField::Stored(double shown) const {
    return analysis::StoredSetting(spec_.quantity, shown, si_);
}

// Example: 72.456 °F with one decimal and "." as the decimal point is shown as "72.5".
QString SettingField::Text(double ip) const {
    return QString::fromStdString(
        FormatNumber(Shown(ip), Pattern(spec_.decimals).c_str(), separators_()));
}

QString SettingField::Unit() const {
    return QString::fromStdString(si_ ? spec_.siUnit : spec_.ipUnit);
}

QString SettingField::Caption() const {
    const QString unit = Unit();
    const QString name = QString::fromStdString(spec_.name);
    // With no unit the caption is the bare name, so a unitless ratio reads "Name", not "Name, ".
    return unit.isEmpty() ? name : QString("%1, %2").arg(name, unit);
}

void SettingField::Show() {
    // An optional field with no value shows empty text, and then its placeholder.
    setText(value_ ? Text(*value_) : QString());
    // The name, the label and the value always in the same units.
    setAccessibleName(Caption());
    if (label_)
        label_->setText(Caption() + ":");
}

void SettingField::SetCaptionLabel(QLabel* label) {
    label_ = label;
    // The buddy lets the label's mnemonic move the focus here; Show at once gives the label its
    // caption in the current units.
    label_->setBuddy(this);
    Show();
}

void SettingField::SetValue(std::optional<double> ip) {
    value_ = ip;
    Show();
}

// Only the display changes: value_ stays in inch-pound units, so switching back and forth loses no
// precision.
void SettingField::SetSI(bool si) {
    if (si == si_)
        return;
    si_ = si;
    Show();
}

bool SettingField::Commit() {
    const QString typed = text().trimmed();
    // Unchanged: the value keeps its full precision.
    if (typed == (value_ ? Text(*value_) : QString()))
        return true;
    const QString name = QString::fromStdString(spec_.name);
    // Restoring the text comes before the callback, because the message may take the focus and
    // leave the field showing rejected input.
    const auto refuse = [this](const QString& message) {
        Show(); // the value as it was, before the message takes the focus
        if (refuse_)
            refuse_(message);
        return false;
    };
    // An empty entry clears an optional field and is refused for a required one.
    if (typed.isEmpty()) {
        if (!spec_.optional)
            return refuse(QString("%1: a value is needed.").arg(name));
        value_.reset();
        Show();
        emit ValueChanged();
        return true;
    }
    const kestrix::Separators s = separators_();
    const std::optional<double> number =
        common::ParseNumberText(typed.toStdString(), s.decimalPoint, s.groupSeparator);
    if (!number)
        return refuse(QString("%1: \u201c%2\u201d is not a number.").arg(name, typed));
    // The range bounds are converted and formatted as the value would be, so the message quotes
    // them in the user's units.
    const auto bound = [&](double ip) {
        return QString::fromStdString(FormatNumber(Shown(ip), Pattern(spec_.decimals).c_str(), s));
    };
    const QString unit = Unit();
    const QString low = bound(spec_.lo), high = bound(spec_.hi);
    // Example: an included lower bound and an excluded upper one give "at least 0 and below 100
    // °F"; both included give "from 0 to 100 °F".
    const QString range = (spec_.loIncluded && spec_.hiIncluded
                               ? QString("from %1 to %2").arg(low, high)
                               : QString("%1 %2 and %3 %4")
                                     .arg(spec_.loIncluded ? "at least" : "above", low,
                                          spec_.hiIncluded ? "at most" : "below", high)) +
                          (unit.isEmpty() ? "" : " " + unit);
    // The whole-number test is made on the typed number in shown units, before any conversion
    // could bring in a fraction.
    if (spec_.whole && *number != std::floor(*number))
        return refuse(QString("%1 must be a whole number %2; \u201c%3\u201d is not taken.")
                          .arg(name, range, typed));
    const double ip = Stored(*number);
    // Bounds compared in the units shown: an included bound typed as shown
    // (37.8 for 100 °F) is taken; an excluded one is not.
    const double half = 0.5 * std::pow(10.0, -spec_.decimals);
    const double lo = Shown(spec_.lo), hi = Shown(spec_.hi);
    // An excluded bound gets no tolerance: a typed value equal to it, or rounded onto it, is
    // refused.
    const bool above = spec_.loIncluded ? *number >= lo - half : *number > lo;
    const bool below = spec_.hiIncluded ? *number <= hi + half : *number < hi;
    if (!above || !below)
        return refuse(
            QString("%1 must lie %2; \u201c%3\u201d is not taken.").arg(name, range, typed));
    // The clamp pulls a bound typed as shown back inside the range: 37.8 °C stores as slightly
    // above 100 °F, which becomes 100.
    value_ = std::clamp(ip, spec_.lo, spec_.hi);
    Show();
    emit ValueChanged();
    return true;
}

} // namespace kestrix::ui::weather
